// The reference for the memory after "Loc." was opened and closed: the bare
// window of bench_bare_start, which, a moment after its first paint, opens a
// top-level window of the pictures' size (249x289 pixels) with a single
// label showing the base chart, decoded as the binding does, and destroys
// it once closed (open_probe.h). Measured against bench_location_open by
// bench/run_life.py.
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <memory>

#include "bench/open_probe.h"

using namespace velmorade::bench;

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget main;
    main.resize(581, 301);
    QLabel label(QStringLiteral("Velmorade"), &main);
    main.show();
    std::unique_ptr<QWidget> window;
    OpenAfterStart bench(&main, [&window] {
        window = std::make_unique<QWidget>(nullptr, Qt::Window);
        window->setFixedSize(249, 289);
        auto* picture = new QLabel(window.get());
        picture->setScaledContents(true);
        picture->setGeometry(0, 0, 249, 289);
        picture->setPixmap(QPixmap(QStringLiteral(":/assets/Image1.gif")));
        window->show();
        return window.get();
    }, [&window] { window.reset(); });
    return application.exec();
}
