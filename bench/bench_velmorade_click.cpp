// The program, for the click-to-screen probe (click_probe.cpp): started as a
// person starts it (RunVelmorade, main's own steps), with the resistance
// panel's two characteristics typed, so that "Calculer" rolls and writes its
// result. A moment after each click the panel is reset and the
// characteristics typed again (through the model), so that every measured
// click is the same roll from an empty result. The window stands at the top
// left of the display.
#include <QPushButton>
#include <memory>

#include "bench/click_target.h"
#include "bench/program_start.h"

using namespace velmorade::bench;

int main(int argc, char* argv[]) {
    std::unique_ptr<ClickTarget> target;
    return RunVelmorade(argc, argv, [&target](ProgramStart& start) {
        velmorade::app::QtWindow* window =
            start.screen().window(start.screen().program().mainWindow());
        velmorade::app::Window* panel = window->model();
        const auto type = [panel] {
            panel->type(panel->id("Text1"), "12");
            panel->type(panel->id("Text2"), "9");
        };
        type();
        window->move(0, 0);
        // "Réinitialise" after the roll clears the result; typing shows "Calculer".
        target = std::make_unique<ClickTarget>(
            window, qobject_cast<QPushButton*>(window->widget("Command2")),
            window->widget("Label6"), [panel, type] {
                panel->press(panel->id("Command2"));
                type();
            });
        ResetOnQuit(target);
    });
}
