// The window icon's large sides, given once a window's first frame is on
// screen: a window opens with the small sides only (up to
// kLargestOpeningSide, program_icon.h), which are what a title bar, a task
// bar or a window list shows, and gets every side from its first frame on.
// The window manager takes every side a window offers as it maps it: what
// this keeps from the start to the first frame is measured by
// bench_velmorade_start against the same start with every side given at the
// opening.
#pragma once

#include <QIcon>

class QWidget;

namespace velmorade::app {

class LargeIconSides {
public:
    // `window` gets the full icon once its first frame is on screen. The
    // icon holds no pixels (icon_on_demand.h): its sides are decoded as the
    // window hands them to the display, again for each window.
    void giveAfterFirstFrame(QWidget* window);

private:
    QIcon full_;
};

}  // namespace velmorade::app
