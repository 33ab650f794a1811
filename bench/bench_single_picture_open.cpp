// The reference for opening the hit-location window: the same start as the
// program, then a top-level window of the pictures' size (249x289 pixels)
// with a single label showing the base chart, decoded as the binding does.
// Measured as bench_location_open; closed, the window is destroyed, as the
// program discards its hit-location window.
#include <QWidget>
#include <memory>

#include "bench/open_probe.h"
#include "bench/program_start.h"

using namespace velmorade::bench;

int main(int argc, char* argv[]) {
    std::unique_ptr<QWidget> window;
    std::unique_ptr<OpenAfterStart> bench;
    return RunVelmorade(argc, argv, [&](ProgramStart& start) {
        bench = std::make_unique<OpenAfterStart>(
            start.mainWindow(), [&window] { return ShowOnePictureWindow(window); },
            [&window] { window.reset(); });
        ResetOnQuit(bench);
        ResetOnQuit(window);
    });
}
