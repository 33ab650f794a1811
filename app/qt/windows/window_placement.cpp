#include "app/qt/windows/window_placement.h"

#include <QGuiApplication>
#include <algorithm>
#include <climits>
#include <QScreen>
#include <QWidget>

namespace velmorade::app {

namespace {

// The start of a span of `length` moved the least into [low, high), the
// start kept on it when the span is longer than the room. In 64 bits: the
// toolkit's geometry may be anything a scale factor gives.
int MoveInto(qint64 start, qint64 length, qint64 low, qint64 high) {
    if (start + length > high) start = high - length;
    if (start < low) start = low;
    return static_cast<int>(std::clamp<qint64>(start, INT_MIN, INT_MAX));
}

qint64 Overlap(const QRect& a, const QRect& b) {
    const qint64 width = std::min<qint64>(qint64(a.left()) + a.width(), qint64(b.left()) + b.width()) -
                         std::max(a.left(), b.left());
    const qint64 height = std::min<qint64>(qint64(a.top()) + a.height(), qint64(b.top()) + b.height()) -
                          std::max(a.top(), b.top());
    return width > 0 && height > 0 ? width * height : 0;
}

bool Fits(const QRect& frame, const QRect& screen) {
    return frame.width() <= screen.width() && frame.height() <= screen.height();
}

QMargins FrameMargins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}

}  // namespace

QRect MoveOntoScreen(QRect frame, const QRect& screen) {
    // QRect's right() and bottom() are the last pixels inside; the spans
    // here run to one past them.
    frame.moveTo(MoveInto(frame.left(), frame.width(), screen.left(), qint64(screen.left()) + screen.width()),
                 MoveInto(frame.top(), frame.height(), screen.top(), qint64(screen.top()) + screen.height()));
    return frame;
}

QRect PlaceBesideMainWindow(const QRect& mainFrame, QSize frameSize, QPoint designPosition,
                            const QRect& screen) {
    const QRect design = MoveOntoScreen(QRect(designPosition, frameSize), screen);
    if (Overlap(design, mainFrame) == 0) return design;
    const int w = frameSize.width();
    const int h = frameSize.height();
    // Right, left, below, above; each kept where a rectangle of its size
    // can lie.
    const auto at = [w, h](qint64 x, qint64 y) {
        return QPoint(static_cast<int>(std::clamp<qint64>(x, INT_MIN, qint64(INT_MAX) - w)),
                      static_cast<int>(std::clamp<qint64>(y, INT_MIN, qint64(INT_MAX) - h)));
    };
    const QPoint sides[] = {
        at(qint64(mainFrame.left()) + mainFrame.width(), mainFrame.top()),
        at(qint64(mainFrame.left()) - w, mainFrame.top()),
        at(mainFrame.left(), qint64(mainFrame.top()) + mainFrame.height()),
        at(mainFrame.left(), qint64(mainFrame.top()) - h),
    };
    // Each side, slid along the main window's edge onto the screen: the
    // first that leaves the main window clear and lies wholly on the screen.
    QRect least = design;
    qint64 leastOverlap = Overlap(design, mainFrame);
    for (int i = 0; i < 4; ++i) {
        const QRect wanted(sides[i], frameSize);
        const bool horizontal = i < 2;
        QRect slid = wanted;
        if (horizontal)
            slid.moveTop(MoveInto(wanted.top(), h, screen.top(), qint64(screen.top()) + screen.height()));
        else
            slid.moveLeft(MoveInto(wanted.left(), w, screen.left(), qint64(screen.left()) + screen.width()));
        if (Fits(slid, screen) && screen.contains(slid) && Overlap(slid, mainFrame) == 0) return slid;
        // Otherwise the side moved wholly onto the screen, should it cover
        // the least of the main window.
        const QRect onScreen = MoveOntoScreen(wanted, screen);
        const qint64 overlap = Overlap(onScreen, mainFrame);
        if (overlap < leastOverlap) {
            least = onScreen;
            leastOverlap = overlap;
        }
    }
    return least;
}

void KeepFrameOnScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen) return;
    const QRect frame = window->frameGeometry();
    const QRect placed = MoveOntoScreen(frame, screen->availableGeometry());
    if (placed.topLeft() != frame.topLeft()) window->move(placed.topLeft());
}

void PlaceOpeningWindow(QWidget* window, const QWidget* mainWindow) {
    const QRect client = window->geometry();
    QRect placed;
    if (!mainWindow) {
        const QScreen* screen = QGuiApplication::screenAt(client.center());
        if (!screen) screen = QGuiApplication::primaryScreen();
        if (!screen) return;
        placed = MoveOntoScreen(client, screen->availableGeometry());
    } else {
        const QMargins margins = FrameMargins(mainWindow);
        const QRect frame = PlaceBesideMainWindow(
            mainWindow->frameGeometry(), FrameOf(client, margins).size(),
            client.topLeft() - QPoint(margins.left(), margins.top()),
            mainWindow->screen()->availableGeometry());
        placed = frame.marginsRemoved(margins);
    }
    if (placed.topLeft() != client.topLeft()) window->setGeometry(placed);
}

}  // namespace velmorade::app
