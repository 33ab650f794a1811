// What the click benchmarks' Qt programs share: once the window's first frame
// is on screen and the program has settled, the ready line click_probe waits
// for (the window, the button's centre and the label's box, in root
// coordinates); and a way to ready the label for the next click a moment
// after each click, when the probe measures nothing.
//
// With VELMORADE_BENCH_CALLGRIND_CLICK=1 (the program runs under callgrind,
// bench/run_callgrind.py), each click is counted: callgrind's count is
// zeroed when the button's release reaches the application, and dumped
// ("click") once the event loop has been idle for kSettledMs since, the
// label's paint and flush included; the label is readied again only after
// that dump, so that its typing is never counted.
#pragma once

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include "bench/probe.h"

namespace velmorade::bench {

class ClickTarget {
public:
    // Time between a click and `ready`'s run; click_probe waits 250 ms.
    static constexpr int kReadyAgainMs = 150;
    // The idle time after which a counted click is over. Under callgrind the
    // program runs many times slower; a pause this long in its event loop
    // means the click's work is done.
    static constexpr int kSettledMs = 100;

    ClickTarget(QWidget* window, QAbstractButton* button, QWidget* label,
                std::function<void()> readyAgain = {})
        : window_(window), button_(button), label_(label),
          firstPaint_(window, [this](long long, long) {
              QTimer::singleShot(300, [this] { reportReady(); });
          }),
          readyAgain_(std::move(readyAgain)) {
        const char* counted = std::getenv("VELMORADE_BENCH_CALLGRIND_CLICK");
        if (counted && *counted == '1') {
            counter_ = std::make_unique<ClickCounter>(*this);
        } else if (readyAgain_) {
            QObject::connect(button, &QAbstractButton::clicked, button, [this] {
                QTimer::singleShot(kReadyAgainMs, readyAgain_);
            });
        }
    }

private:
    // Counts every click from its release to the idle loop after it.
    class ClickCounter : public QObject {
    public:
        explicit ClickCounter(ClickTarget& target) : target_(target) {
            settled_.setSingleShot(true);
            settled_.setInterval(kSettledMs);
            QObject::connect(&settled_, &QTimer::timeout, this, [this] { settle(); });
            QObject::connect(QAbstractEventDispatcher::instance(),
                             &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                                 if (counting_) settled_.start();
                             });
            QCoreApplication::instance()->installEventFilter(this);
        }

        bool eventFilter(QObject*, QEvent* event) override {
            // The release reaches the native window's object first.
            if (event->type() == QEvent::MouseButtonRelease && !counting_) {
                counting_ = true;
                CallgrindZero();
            }
            return false;
        }

    private:
        void settle() {
            counting_ = false;
            CallgrindDump("click");
            if (target_.readyAgain_) target_.readyAgain_();
        }

        ClickTarget& target_;
        QTimer settled_;
        bool counting_ = false;
    };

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
    std::function<void()> readyAgain_;
    std::unique_ptr<ClickCounter> counter_;
};

}  // namespace velmorade::bench
