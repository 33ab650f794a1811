// A process that routes the toolkit's messages as the program's start does,
// then faults: in a build with AddressSanitizer the sanitizer's report (the
// faulting address and the stack) must reach standard error, which the
// program's own handling of faults would otherwise replace.
#include <cstdint>

#include "app/qt/doors/toolkit_messages.h"

int main() {
    velmorade::app::OpenStandardStreams();
    velmorade::app::RouteToolkitMessages();
    // Not null, which the undefined-behaviour sanitizer would report first:
    // an address no page is ever mapped at.
    volatile int* nowhere = reinterpret_cast<volatile int*>(std::uintptr_t(16));
    return *nowhere;
}
