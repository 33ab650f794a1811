#include "app/qt/startup.h"

#include <QApplication>
#include <QImageReader>
#include <QTimer>

#include "app/qt/first_frame.h"
#include "app/qt/group_box_frame.h"

namespace velmorade::app {

ProgramStart::ProgramStart() {
    QApplication::setApplicationName(QStringLiteral("Velmorade"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.velmorade"));

    // The toolkit's own texts (context menus, box buttons) in French, from the
    // catalogue embedded in the program.
    if (toolkitFrench_.load(QStringLiteral(":/i18n/qtbase_fr.qm")))
        QApplication::installTranslator(&toolkitFrench_);

    InstallGroupBoxFrameStyle();

    draws_ = rules::MakeSystemDrawSource();
    program_ = std::make_unique<QtProgram>(*draws_, QtProgram::SystemNumberFormat());
    // Once the first frame is on the display, and after what that frame
    // queued (the icon's large sides).
    if (QWidget* window = mainWindow())
        AfterFirstFrame(window, [] { QTimer::singleShot(0, [] { WarmUpPictureReader(); }); });
}

void ProgramStart::WarmUpPictureReader() {
    // Loads the GIF plug-in, which the hit-location window's pictures need,
    // while the person reads the main window: "Loc." then pays for one decode
    // only. The reader only checks that it can read; nothing is decoded or
    // kept.
    QImageReader reader(QStringLiteral(":/assets/Image1.gif"));
    reader.canRead();
}

ProgramStart::~ProgramStart() {
    // The windows go before the draws they roll from.
    program_.reset();
    QApplication::removeTranslator(&toolkitFrench_);
}

}  // namespace velmorade::app
