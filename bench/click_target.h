// What the click benchmarks' Qt programs share: once the window's first frame
// is on screen and the program has settled, the ready line click_probe waits
// for (the window, the button's centre and the label's box, in root
// coordinates); and a way to ready the label for the next click a moment
// after each click, when the probe measures nothing.
#pragma once

#include <QAbstractButton>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

#include "bench/probe.h"

namespace velmorade::bench {

class ClickTarget {
public:
    // Time between a click and `ready`'s run; click_probe waits 250 ms.
    static constexpr int kReadyAgainMs = 150;

    ClickTarget(QWidget* window, QAbstractButton* button, QWidget* label,
                std::function<void()> readyAgain = {})
        : window_(window), button_(button), label_(label),
          firstPaint_(window, [this](long long, long) {
              QTimer::singleShot(300, [this] { reportReady(); });
          }) {
        if (readyAgain)
            QObject::connect(button, &QAbstractButton::clicked, button, [readyAgain] {
                QTimer::singleShot(kReadyAgainMs, readyAgain);
            });
    }

private:
    void reportReady() {
        const QPoint centre = button_->mapToGlobal(button_->rect().center());
        const QPoint corner = label_->mapToGlobal(QPoint(0, 0));
        std::printf("ready window=%llu button=%d,%d label=%d,%d,%d,%d\n",
                    static_cast<unsigned long long>(window_->winId()), centre.x(), centre.y(),
                    corner.x(), corner.y(), label_->width(), label_->height());
        std::fflush(stdout);
    }

    QWidget* window_;
    QAbstractButton* button_;
    QWidget* label_;
    FirstPaint firstPaint_;
};

}  // namespace velmorade::bench
