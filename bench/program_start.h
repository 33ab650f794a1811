// The benchmarks start the real program exactly as `main` does.
#pragma once

#include "app/qt/startup.h"

namespace velmorade::bench {

using app::ProgramStart;

}  // namespace velmorade::bench
