// The program's own start-up, step for step as app/main.cpp takes it, for
// the benchmarks that measure the real program: the application's name and
// icon, the toolkit's French catalogue, the system's draws and QtProgram,
// which builds the main window and shows it.
#pragma once

#include <QApplication>
#include <QIcon>
#include <QTranslator>
#include <memory>

#include "app/qt/qt_program.h"

namespace velmorade::bench {

class ProgramStart {
public:
    // Needs the QApplication to exist.
    ProgramStart() {
        QApplication::setApplicationName(QStringLiteral("Velmorade"));
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/velmorade.ico")));
        if (toolkitFrench_.load(QStringLiteral(":/i18n/qtbase_fr.qm")))
            QApplication::installTranslator(&toolkitFrench_);
        draws_ = rules::MakeSystemDrawSource();
        program_ = std::make_unique<app::QtProgram>(*draws_, app::QtProgram::SystemNumberFormat());
    }

    app::QtProgram& program() { return *program_; }
    // The main window on screen.
    QWidget* mainWindow() { return program_->window(program_->program().mainWindow()); }

private:
    QTranslator toolkitFrench_;
    std::unique_ptr<rules::DrawSource> draws_;
    std::unique_ptr<app::QtProgram> program_;
};

}  // namespace velmorade::bench
