// The reference for start-up: a bare Qt Widgets window of the main window's
// size (581x301 pixels) with one label, measured as bench_velmorade_start.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "bench/probe.h"

using namespace velmorade::bench;

int main(int argc, char* argv[]) {
    const long long mainNs = NowNs();
    QApplication application(argc, argv);
    QWidget window;
    window.resize(581, 301);
    QLabel label(QStringLiteral("Velmorade"), &window);
    window.show();
    const long long builtNs = NowNs();
    const auto probe = ReportStartAtFirstPaint(&window, mainNs, builtNs);
    return application.exec();
}
