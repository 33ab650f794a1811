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

// The square of the distance between two corners, in 64 bits.
qint64 Distance(const QPoint& a, const QPoint& b) {
    const qint64 dx = qint64(a.x()) - b.x(), dy = qint64(a.y()) - b.y();
    return dx * dx + dy * dy;
}

// A rectangle of `size` inside `room`, its corner as near `wanted` as the
// room allows.
QRect PlaceInside(const QRect& room, QSize size, QPoint wanted) {
    const QRect inside(wanted, size);
    return MoveOntoScreen(inside, room);
}

// Every rectangle of the screen whose edges lie on the screen's or on the
// frames', covering none of the frames: the maximal empty rooms are among
// them. A few frames give a few hundred rectangles at most.
std::vector<QRect> EmptyRooms(const std::vector<QRect>& frames, const QRect& screen) {
    const qint64 left = screen.left(), top = screen.top();
    const qint64 right = left + screen.width(), bottom = top + screen.height();
    std::vector<qint64> xs{left, right}, ys{top, bottom};
    for (const QRect& f : frames) {
        for (qint64 x : {qint64(f.left()), qint64(f.left()) + f.width()})
            if (x > left && x < right) xs.push_back(x);
        for (qint64 y : {qint64(f.top()), qint64(f.top()) + f.height()})
            if (y > top && y < bottom) ys.push_back(y);
    }
    for (auto* edges : {&xs, &ys}) {
        std::sort(edges->begin(), edges->end());
        edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
    }
    std::vector<QRect> rooms;
    for (std::size_t x1 = 0; x1 < xs.size(); ++x1)
        for (std::size_t x2 = x1 + 1; x2 < xs.size(); ++x2)
            for (std::size_t y1 = 0; y1 < ys.size(); ++y1)
                for (std::size_t y2 = y1 + 1; y2 < ys.size(); ++y2) {
                    const QRect room(static_cast<int>(xs[x1]), static_cast<int>(ys[y1]),
                                     static_cast<int>(std::min<qint64>(xs[x2] - xs[x1], INT_MAX)),
                                     static_cast<int>(std::min<qint64>(ys[y2] - ys[y1], INT_MAX)));
                    const bool empty = std::none_of(frames.begin(), frames.end(),
                                                    [&](const QRect& f) { return Overlap(room, f) > 0; });
                    if (empty) rooms.push_back(room);
                }
    return rooms;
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

QRect PlaceClearOf(const std::vector<QRect>& inUse, QSize preferred, QSize minimum,
                   QPoint designPosition, const QRect& screen) {
    const QSize most = preferred.boundedTo(screen.size()).expandedTo(QSize(1, 1));
    const QSize least = minimum.boundedTo(most).expandedTo(QSize(1, 1));
    // With no window in use, the whole screen is the one room.
    for (std::size_t kept = inUse.size();; --kept) {
        const std::vector<QRect> frames(inUse.begin(), inUse.begin() + static_cast<long>(kept));
        QRect best;
        qint64 bestArea = 0, bestDistance = 0;
        for (const QRect& room : EmptyRooms(frames, screen)) {
            if (room.width() < least.width() || room.height() < least.height()) continue;
            const QSize size = most.boundedTo(room.size());
            const QRect placed = PlaceInside(room, size, designPosition);
            const qint64 area = qint64(size.width()) * size.height();
            const qint64 distance = Distance(placed.topLeft(), designPosition);
            if (area > bestArea || (area == bestArea && distance < bestDistance)) {
                best = placed;
                bestArea = area;
                bestDistance = distance;
            }
        }
        if (bestArea > 0) return best;
        if (kept <= 1) break;
    }
    // No room anywhere: the least size, where it covers the least, tried at
    // the design position and against each edge of each frame. Covering a
    // window counts twice what covering the next one in `inUse` does, so
    // that the main window is the last to be covered.
    const int w = least.width(), h = least.height();
    std::vector<qint64> xs{designPosition.x(), screen.left()}, ys{designPosition.y(), screen.top()};
    for (const QRect& f : inUse) {
        xs.insert(xs.end(), {qint64(f.left()) + f.width(), qint64(f.left()) - w, f.left()});
        ys.insert(ys.end(), {qint64(f.top()) + f.height(), qint64(f.top()) - h, f.top()});
    }
    QRect best;
    qint64 bestCover = -1, bestDistance = 0;
    for (qint64 x : xs)
        for (qint64 y : ys) {
            const QPoint corner(static_cast<int>(std::clamp<qint64>(x, INT_MIN, qint64(INT_MAX) - w)),
                                static_cast<int>(std::clamp<qint64>(y, INT_MIN, qint64(INT_MAX) - h)));
            const QRect placed = MoveOntoScreen(QRect(corner, least), screen);
            qint64 cover = 0;
            for (std::size_t i = 0; i < inUse.size(); ++i)
                cover += Overlap(placed, inUse[i]) << std::min<std::size_t>(inUse.size() - 1 - i, 16);
            const qint64 distance = Distance(placed.topLeft(), designPosition);
            if (bestCover < 0 || cover < bestCover ||
                (cover == bestCover && distance < bestDistance)) {
                best = placed;
                bestCover = cover;
                bestDistance = distance;
            }
        }
    return best;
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

namespace velmorade::app {

void PlaceResizableWindow(QWidget* window, QSize minimumClient,
                          const std::vector<const QWidget*>& inUse) {
    std::vector<QRect> frames;
    const QWidget* first = nullptr;
    for (const QWidget* w : inUse) {
        if (!w || !w->isVisible()) continue;
        if (!first) first = w;
        frames.push_back(w->frameGeometry());
    }
    const QScreen* screen = first ? first->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QMargins margins = first ? FrameMargins(first) : QMargins();
    const QRect client = window->geometry();
    const QSize grow(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QRect frame =
        PlaceClearOf(frames, client.size() + grow, minimumClient + grow,
                     client.topLeft() - QPoint(margins.left(), margins.top()),
                     screen->availableGeometry());
    window->setGeometry(frame.marginsRemoved(margins));
}

}  // namespace velmorade::app
