// The reference for opening the hit-location window: the same start as the
// program, then a top-level window of the pictures' size (249x289 pixels)
// with a single label showing the base chart, decoded as the binding does.
// Measured as bench_location_open; closed, the window is destroyed, as the
// program discards its hit-location window.
#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <memory>

#include "bench/open_probe.h"
#include "bench/program_start.h"

using namespace velmorade::bench;

int main(int argc, char* argv[]) {
    std::unique_ptr<QWidget> window;
    std::unique_ptr<OpenAfterStart> bench;
    return RunVelmorade(argc, argv, [&](ProgramStart& start) {
        bench = std::make_unique<OpenAfterStart>(start.mainWindow(), [&window] {
            window = std::make_unique<QWidget>(nullptr, Qt::Window);
            window->setFixedSize(249, 289);
            auto* picture = new QLabel(window.get());
            picture->setScaledContents(true);
            picture->setGeometry(0, 0, 249, 289);
            picture->setPixmap(QPixmap(QStringLiteral(":/assets/Image1.gif")));
            window->show();
            return window.get();
        }, [&window] { window.reset(); });
        ResetOnQuit(bench);
        ResetOnQuit(window);
    });
}
