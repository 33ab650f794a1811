// The program's start, step for step: the application's name and desktop
// file, one program per session and display (the bus work,
// single_instance.h), the system's draws, and QtProgram, which builds the
// main window hidden, the toolkit's French installed before it; once this
// copy is the one to run, the window is shown with its icon. Nothing is
// built or decoded after the first frame that the person did not ask for:
// what a window needs is built when it opens (bench/README.md says what
// each choice costs and buys).
//
// `main` (through RunVelmorade, program_main.h), the benchmarks that measure
// the real program's start, and the start's tests all go through here, so
// that what is measured and tested is what a person starts. The binding knows
// the program's windows only as tables: main hands them in (StartTables).
#pragma once

#include <memory>
#include <vector>

#include "app/model/control_model.h"
#include "app/qt/windows/qt_program.h"
#include "app/qt/doors/single_instance.h"
#include "app/qt/start/toolkit_french.h"

namespace velmorade::app {

// The makers of the program's windows' tables, which only main knows; each
// table is made when the start needs it, and kept no longer.
struct StartTables {
    using Maker = WindowTable (*)();
    // Every window the program opens: their captions set the one layout
    // scale they share (LayoutScale::FitCaptionsOf).
    std::vector<Maker> laidOut;
};

class StartSeam {
public:
    // Needs the QApplication, made after SingleInstance::ReadLaunchContext()
    // read `launch`. Begins the bus work (nothing without a bus, or on a
    // platform that shows no window, as in the tests), then builds the main
    // window hidden. Throws std::system_error when the system gives no
    // entropy for the dice, or no thread can be made; nothing is shown then.
    explicit StartSeam(const StartTables& tables, LaunchContext launch = {});
    ~StartSeam();
    StartSeam(const StartSeam&) = delete;
    StartSeam& operator=(const StartSeam&) = delete;

    // Blocks until the bus work has decided, at most kBusPatienceMs after
    // the construction began it (SingleInstance::handOver): true when a copy
    // already open on this display was brought to the front instead, and
    // this start is to end without a window.
    bool handOver();
    // Shows the main window and serves the bus's calls. Once.
    void show();

    // The program on screen.
    QtProgram& screen() { return *program_; }
    // The main window on screen; null once it has been closed.
    QWidget* mainWindow() { return program_->window(program_->program().mainWindow()); }
    // At the end of the event loop: SingleInstance::settled().
    bool settled() const { return instance_.settled(); }

private:
    SingleInstance instance_;
    ToolkitFrench french_;
    std::unique_ptr<rules::DrawSource> draws_;
    std::unique_ptr<QtProgram> program_;
};

}  // namespace velmorade::app
