// Start-up of the real program, up to the main window's first paint. Prints
// the launcher's time and the times main() began, the main window was built,
// its first Paint event came and that paint ended (CLOCK_MONOTONIC, ns), and
// the peak resident memory at the last two (KiB); then quits.
#include <memory>

#include "bench/probe.h"
#include "bench/program_start.h"

using namespace velmorade::bench;

int main(int argc, char* argv[]) {
    const long long mainNs = NowNs();
    std::unique_ptr<FirstPaint> probe;
    return RunVelmorade(argc, argv, [&probe, mainNs](ProgramStart& start) {
        probe = ReportStartAtFirstPaint(start.mainWindow(), mainNs, NowNs());
        ResetOnQuit(probe);
    });
}
