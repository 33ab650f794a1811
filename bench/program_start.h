// The benchmarks start the real program exactly as `main` does: through
// RunVelmorade, which hands them the program once it is on screen.
#pragma once

#include "app/qt/program_main.h"

namespace velmorade::bench {

using app::ProgramStart;
using app::RunVelmorade;

}  // namespace velmorade::bench
