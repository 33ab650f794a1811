#include "app/qt/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace velmorade::app {

namespace {

// The start of a span of `length` moved the least into [low, high), the
// start kept on it when the span is longer than the room.
int MoveInto(int start, int length, int low, int high) {
    if (start + length > high) start = high - length;
    if (start < low) start = low;
    return start;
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
    frame.moveTo(MoveInto(frame.left(), frame.width(), screen.left(), screen.left() + screen.width()),
                 MoveInto(frame.top(), frame.height(), screen.top(), screen.top() + screen.height()));
    return frame;
}

QRect PlaceBesideMainWindow(const QRect& mainFrame, QSize frameSize, QPoint designPosition,
                            const QRect& screen) {
    const QRect design = MoveOntoScreen(QRect(designPosition, frameSize), screen);
    if (!design.intersects(mainFrame)) return design;
    const QRect beside(QPoint(mainFrame.left() + mainFrame.width(), mainFrame.top()), frameSize);
    if (beside.left() >= screen.left() &&
        beside.left() + beside.width() <= screen.left() + screen.width())
        return MoveOntoScreen(beside, screen);
    return design;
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
