// The picture of the program that its metainfo shows: the main window after
// a resistance roll and burst fire at one target, the focus on the burst's
// "Calculer" (no text selected), as the display server has it with the
// window manager's frame around it (take_screenshot.sh runs it under Xvfb
// with a window manager, at the scale a software centre's picture needs).
// The draws are fixed, so that every build takes the same picture.
// Usage: velmorade_screenshot OUTPUT.png; status 1 when no picture is saved.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWindow>
#include <cstdio>

#include "app/qt/windows/qt_program.h"

namespace {

// Every draw is the same value: the rolls the picture shows are fixed.
class FixedDraws : public velmorade::rules::DrawSource {
public:
    float DrawUniform() override { return 0.37f; }
};

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: velmorade_screenshot OUTPUT.png\n", stderr);
        return 2;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmorade"));
    FixedDraws draws;
    velmorade::app::QtProgram program(draws, velmorade::rules::NumberFormat{","});
    velmorade::app::Window& w = *program.program().mainWindow();
    w.type(w.id("Text1"), "12");
    w.type(w.id("Text2"), "10");
    w.press(w.id("Command2"));
    w.choose(w.id("Option1"));
    w.type(w.id("Text5"), "40");
    w.pick(w.id("Combo1"), 2);
    w.press(w.id("Command7"));

    QWidget* window = program.window(&w);
    QElapsedTimer waited;
    waited.start();
    // Until the server has the window's pixels inside the manager's frame:
    // exposed, framed, then painted.
    while (!(window->windowHandle() && window->windowHandle()->isExposed() &&
             window->frameGeometry() != window->geometry()) &&
           waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::sync();
    const QRect frame = window->frameGeometry();
    const QImage picture = window->screen()
                               ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
    if (picture.isNull() || frame == window->geometry() ||
        picture.size() != frame.size() * window->devicePixelRatio() ||
        !picture.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "velmorade_screenshot: no picture of the main window saved to %s\n",
                     argv[1]);
        return 1;
    }
    return 0;
}
