#include "app/qt/startup.h"

#include <QApplication>

namespace velmorade::app {

ProgramStart::ProgramStart() {
    QApplication::setApplicationName(QStringLiteral("Velmorade"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Velmorade"));

    // The toolkit's own texts (context menus, box buttons) in French, from the
    // catalogue embedded in the program.
    if (toolkitFrench_.load(QStringLiteral(":/i18n/qtbase_fr.qm")))
        QApplication::installTranslator(&toolkitFrench_);

    draws_ = rules::MakeSystemDrawSource();
    program_ = std::make_unique<QtProgram>(*draws_, QtProgram::SystemNumberFormat());
}

ProgramStart::~ProgramStart() {
    // The windows go before the draws they roll from.
    program_.reset();
    QApplication::removeTranslator(&toolkitFrench_);
}

}  // namespace velmorade::app
