// Opening the hit-location window: the program starts as it does for a
// person; a moment after the main window's first paint, "Loc." is pressed
// through the model, and the time runs until the new window's first paint
// (see open_probe.h for what is printed); then it quits, or closes the window
// through the model's close box and runs on (open_probe.h).
#include <memory>

#include "bench/open_probe.h"
#include "bench/program_start.h"

using namespace velmorade::bench;

int main(int argc, char* argv[]) {
    std::unique_ptr<OpenAfterStart> bench;
    return RunVelmorade(argc, argv, [&bench](ProgramStart& start) {
        velmorade::app::QtProgram& program = start.screen();
        bench = std::make_unique<OpenAfterStart>(start.mainWindow(), [&program] {
            velmorade::app::Window& main = *program.program().mainWindow();
            main.press(main.id("Command9"));
            return program.window(program.program().locationWindow());
        }, [&program] {
            if (velmorade::app::Window* location = program.program().locationWindow())
                program.program().close(*location);
        });
        ResetOnQuit(bench);
    });
}
