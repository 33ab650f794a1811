// The benchmarks start the real program exactly as `main` does: through
// RunVelmorade with main's own window tables, which hands them the program
// once it is on screen. Those that measure what follows the start (a click,
// a paste) go through the same seam, without the command line and the bus:
// ShownStart.
#pragma once

#include <functional>

#include "app/program_windows.h"
#include "app/qt/start/program_main.h"

namespace velmorade::bench {

using ProgramStart = app::StartSeam;

inline int RunVelmorade(int argc, char* argv[], const std::function<void(ProgramStart&)>& started) {
    return app::RunVelmorade(argc, argv, app::ProgramWindowTables(), started);
}

// The start's seam, shown at once as a start that no other copy answered.
// Needs the QApplication.
class ShownStart : public app::StartSeam {
public:
    ShownStart() : StartSeam(app::ProgramWindowTables()) { show(); }
};

}  // namespace velmorade::bench
