/*
 * Hands images from a worker thread to take(), whose join() must come before it reads images_ or
 * failure_.
 */
#include "app/qt/start/icon_ahead.h"

#include "app/qt/start/program_icon.h"

namespace velmorade::app {

IconAhead::IconAhead()
    : decoding_([this] {
          try {
              images_ = ProgramIconImages(kLargestOpeningSide);
          } catch (...) {
              // Escaping the thread's function, it would end the program.
              failure_ = std::current_exception();
          }
      }) {}

QIcon IconAhead::take() {
    decoding_.join();
    if (failure_) std::rethrow_exception(failure_);
    return IconOf(images_);
}

}  // namespace velmorade::app
