#include "app/qt/start/first_frame.h"

#include <QEvent>
#include <utility>

namespace velmorade::app {

namespace {

// Watches the window's Paint events from inside it (a child object): the
// window gets its first Paint event at the start of the pass that paints it
// and its children and then flushes, so a call queued from there runs once
// the frame is on the display.
class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(QWidget* window, std::function<void()> then)
        : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == parent()) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    then_();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> then_;
};

}  // namespace

void AfterFirstFrame(QWidget* window, std::function<void()> then) {
    new FirstFrameWatch(window, std::move(then));
}

}  // namespace velmorade::app
