// A byte string read as a person's session on the program: the first byte
// picks the decimal separator and seeds the dice, every following choice
// (window, action, control, item, text) takes a byte, and the windows are
// checked after each action (see person_session.h). The session runs until
// the bytes are used up; a broken invariant aborts with the actions that led
// to it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/person_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velmorade::testing::ByteChoices;
    using velmorade::testing::PersonSession;

    ByteChoices choices(data, size);
    const std::size_t first = choices.below(256);
    PersonSession session(static_cast<std::uint32_t>(first),
                          velmorade::rules::NumberFormat{first & 1 ? "." : ","});
    while (choices.more()) {
        const std::string breach = session.step(choices);
        if (!breach.empty()) {
            std::fprintf(stderr, "action %zu: %s\nlast actions:\n%s", session.actions(),
                         breach.c_str(), session.history().c_str());
            std::abort();
        }
    }
    return 0;
}
