// The program's start, step for step: the application's name and desktop
// file, the style (group_box_frame.h), the system's draws, and QtProgram,
// which builds the main window with its icon and shows it; once the main
// window's first frame is on screen, the toolkit's French catalogue (the
// toolkit's file, qtbase_fr.qm of its translations folder) is installed, the
// hit-location window's picture reader readied, and that window made ahead,
// hidden, without its pictures (QtProgram::prepareWindow).
// `main` and the benchmarks that measure the real program's start both go
// through here, so that what is measured is what a person starts.
#pragma once

#include <QTranslator>
#include <functional>
#include <memory>

#include "app/qt/qt_program.h"

namespace velmorade::app {

class ProgramStart {
public:
    // Needs the QApplication to exist. Throws std::system_error when the
    // system gives no entropy for the dice; nothing is shown then. The main
    // window is shown at once unless `showMainWindow` is false; show() then
    // shows it. `openingIcon` as QtProgram takes it.
    explicit ProgramStart(bool showMainWindow = true, std::function<QIcon()> openingIcon = {});
    ~ProgramStart();
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    QtProgram& program() { return *program_; }
    void show() { program_->showMainWindow(); }
    // The main window on screen; null once it has been closed.
    QWidget* mainWindow() { return program_->window(program_->program().mainWindow()); }

private:
    // Installs the toolkit's French catalogue; once only.
    void SpeakFrench();
    static void WarmUpPictureReader();

    QTranslator toolkitFrench_;
    std::unique_ptr<rules::DrawSource> draws_;
    std::unique_ptr<QtProgram> program_;
};

}  // namespace velmorade::app
