// Velmorade: start-up. Builds the program on screen and runs the event loop
// until the last window closes. No handler of the program runs before the
// person acts.
#include <QApplication>
#include <QTranslator>

#include "app/qt/qt_program.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmorade"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Velmorade"));

    // The toolkit's own texts (context menus, box buttons) in French, from the
    // catalogue embedded in the program.
    QTranslator toolkitFrench;
    if (toolkitFrench.load(QStringLiteral(":/i18n/qtbase_fr.qm")))
        QApplication::installTranslator(&toolkitFrench);

    const auto draws = velmorade::rules::MakeSystemDrawSource();
    velmorade::app::QtProgram program(*draws, velmorade::app::QtProgram::SystemNumberFormat());
    return application.exec();
}
