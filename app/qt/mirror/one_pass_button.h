// A push button whose click reaches the screen in one paint.
//
// On the release that clicks it, Qt's button repaints itself at once and puts
// that frame on the display before it reports the click; the handler's
// changes then paint and flush a second frame. This button holds that first
// repaint back until the click is reported, so the button's new look and what
// the click changed are painted together, in the next pass of the event loop.
// What ends on screen is the same; only the intermediate frame is gone.
#pragma once

#include "app/qt/mirror/input_widgets.h"

namespace velmorade::app {

class OnePassButton : public PushButton {
    Q_OBJECT
public:
    OnePassButton(const QString& text, QWidget* parent);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // Stops the button's own painting until resume(); nothing when its
    // updates are off already (a parent's, say).
    void hold();
    // Turns the button's painting back on, which schedules its repaint.
    void resume();

    bool holding_ = false;
};

}  // namespace velmorade::app
