// Everything `main` does, from the command line to the end of the event loop,
// in one function, so that the benchmarks of the program's start run exactly
// the steps a person's start runs: the standard streams opened
// (toolkit_messages.h), the command line, the platform and the display
// settings (command_line.h), the system's limits (system_limits.h), the
// toolkit's messages held while it connects to the display, the bus checked
// (single_instance.h), QApplication, one program per session and display,
// then the start's seam (start_seam.h) and the event loop.
#pragma once

#include <functional>

#include "app/qt/start/start_seam.h"

namespace velmorade::app {

// The program's exit status. `tables` are the program's windows (main's
// ProgramWindowTables()). `started`, when given, runs once the program is on
// screen and serves its session, just before the event loop (a benchmark
// watches the first paint from there); it does not run when the command
// line, the platform, the system's limits, another running program or a lack
// of entropy ends the start.
int RunVelmorade(int argc, char* argv[], const StartTables& tables,
                 const std::function<void(StartSeam&)>& started = {});

}  // namespace velmorade::app
