// Where the windows open. Pure functions of rectangles: frames (the window
// with its title bar and borders) and screens' available areas, all in
// device-independent pixels of the desktop. The two windows of fixed size
// are moved, never resized; the journal and the help, which the person may
// resize, open at the size that fits beside the windows in use.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace velmorade::app {

// `frame` moved the least that puts it wholly in `screen`. A frame larger
// than the screen along one direction keeps its top or left edge on the
// screen's (where the title bar and the window's start are) and runs over
// the far edge.
QRect MoveOntoScreen(QRect frame, const QRect& screen);

// The frame of a second window (the hit-location window) of `frameSize`
// whose design puts its frame's top-left corner at `designPosition`, beside
// the main window's frame `mainFrame`, which lies on `screen`:
//  - the design position, moved onto the screen, when the frame then
//    covers no part of the main window's;
//  - otherwise the first of these places where it covers nothing of the
//    main window's frame and lies wholly on the screen: right of it, left of
//    it (top edges aligned, slid up or down onto the screen), below it,
//    above it (left edges aligned, slid left or right onto the screen);
//  - otherwise, of the design position and the four places, each moved
//    wholly onto the screen, the one that covers the least of the main
//    window (the first of them on a tie). A frame larger than the screen
//    keeps its top-left corner, and so its title bar, on the screen.
QRect PlaceBesideMainWindow(const QRect& mainFrame, QSize frameSize, QPoint designPosition,
                            const QRect& screen);

// The frame of a resizable window (the journal, the help) that would open
// at `preferred` with its frame's top-left corner at `designPosition`, and
// is of use down to `minimum`, on `screen`, clear of the frames `inUse`
// (the windows in use, the most important first):
//  - the largest frame, up to `preferred` and no smaller than `minimum`,
//    that lies wholly on the screen and covers none of `inUse`, as near the
//    design position as the room it lies in allows; the largest room wins,
//    and of rooms that take the same size, the nearest the design position;
//  - when no room takes `minimum`, the same clear of all but the last of
//    `inUse`, then of all but the last two, and so on down to the first;
//  - otherwise a frame of `minimum` wholly on the screen where it covers
//    the least of all the frames `inUse`, each counting twice the next
//    (the nearest the design position on a tie).
// Sizes are first cut to the screen's, so the frame always fits on it.
QRect PlaceClearOf(const std::vector<QRect>& inUse, QSize preferred, QSize minimum,
                   QPoint designPosition, const QRect& screen);

// Moves `window`, shown and framed by the window manager, so that its frame
// lies on its screen's available area, as MoveOntoScreen says: its title
// bar is then on the screen even when the window is larger than it. A window
// is placed by its client area before it is shown, when the frame is not
// known yet; the main window is checked again once its first frame is on
// screen.
void KeepFrameOnScreen(QWidget* window);

// A client rectangle's frame, given the frame's margins around the client.
inline QRect FrameOf(const QRect& client, const QMargins& margins) {
    return client.marginsAdded(margins);
}

// Moves `window`, set to its design geometry and not shown yet, to where it
// opens. With no `mainWindow` it is the main window: moved onto the screen
// at its design place (the primary screen when none is there). Otherwise it
// goes beside `mainWindow`, on that window's screen, as PlaceBesideMainWindow
// says; its frame is taken to have the main window's margins, which the
// window manager gives a window only once it is shown.
void PlaceOpeningWindow(QWidget* window, const QWidget* mainWindow);

// Sets `window` (a journal or help window, set to its design geometry and
// not shown yet) to where and at the size it opens, as PlaceClearOf() says,
// clear of the shown windows `inUse` (null ones are skipped), on the first
// one's screen (the primary screen when none is given). `minimumClient` is
// the least client area of use; the frame is taken to have the first
// window's margins.
void PlaceResizableWindow(QWidget* window, QSize minimumClient,
                          const std::vector<const QWidget*>& inUse);

}  // namespace velmorade::app
