// Velmorade: start-up. Everything main does (the standard streams first, the
// command line, the toolkit's settings and the system's limits checked, the
// toolkit's messages while it connects to the display, one program per
// session, the windows and the event loop until the last window closes) is
// RunVelmorade, which the start-up benchmarks run too, with the same window
// tables. No handler of the program runs before the person acts.
#include "app/program_windows.h"
#include "app/qt/start/program_main.h"

int main(int argc, char* argv[]) {
    return velmorade::app::RunVelmorade(argc, argv, velmorade::app::ProgramWindowTables());
}
