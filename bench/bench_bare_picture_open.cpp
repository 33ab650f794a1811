// The reference for the memory after "Loc." was opened and closed: the bare
// window of bench_bare_start, which, a moment after its first paint, opens a
// top-level window of the pictures' size (249x289 pixels) with a single
// label showing the base chart, decoded as the binding does, and destroys
// it once closed (open_probe.h). Measured against bench_location_open by
// bench/run_life.py.
#include <QApplication>
#include <QLabel>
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
    OpenAfterStart bench(
        &main, [&window] { return ShowOnePictureWindow(window); }, [&window] { window.reset(); });
    return application.exec();
}
