#include "app/qt/startup.h"

#include <QApplication>
#include <QImageReader>
#include <QLibraryInfo>
#include <QTimer>

#include "app/qt/first_frame.h"
#include "app/qt/group_box_frame.h"
#include "location/location_window.h"

namespace velmorade::app {

ProgramStart::ProgramStart(bool showMainWindow, std::function<QIcon()> openingIcon) {
    QApplication::setApplicationName(QStringLiteral("Velmorade"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.velmorade"));

    InstallGroupBoxFrameStyle();

    draws_ = rules::MakeSystemDrawSource();
    program_ = std::make_unique<QtProgram>(*draws_, QtProgram::SystemNumberFormat(),
                                           showMainWindow, std::move(openingIcon));
    // Once the first frame is on the display, and after what that frame
    // queued (the icon's large sides). The first frame shows none of the
    // toolkit's own texts, which appear only on demand (context menus, box
    // buttons): its catalogue is opened and mapped from then on, and its
    // pages are not resident before.
    if (QWidget* window = mainWindow())
        AfterFirstFrame(window, [this] {
            SpeakFrench();
            // Tied to the program, so that a start ended before it runs
            // (its windows gone) drops it.
            QTimer::singleShot(0, program_.get(), [this] {
                WarmUpPictureReader();
                // "Loc." then shows a window made already (qt_program.h).
                program_->prepareWindow(location::LocationWindowTable());
            });
        });
    else
        SpeakFrench();
}

void ProgramStart::SpeakFrench() {
    // The toolkit's own texts in French, whatever the locale, from the
    // toolkit's own catalogue in its translations folder (mapped in place,
    // not copied). Without that file they stay in English.
    if (toolkitFrench_.isEmpty() &&
        toolkitFrench_.load(QStringLiteral("qtbase_fr.qm"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitFrench_);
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
