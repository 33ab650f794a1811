// The measurement of opening a second window: once the main window's first
// paint is over and the program has settled, `open` is called to create and
// show the window. Prints the times (CLOCK_MONOTONIC, ns) just before the
// call, at the window's first Paint event and at the end of that paint, and
// the peak resident memory (KiB) before the call and at the last two; then
// quits.
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

#include "bench/probe.h"

namespace velmorade::bench {

class OpenAfterStart {
public:
    // Time left to the program between the main window's first paint and
    // the opening, so that what start-up still has pending is done.
    static constexpr int kSettleMs = 100;

    OpenAfterStart(QWidget* mainWindow, std::function<QWidget*()> open)
        : open_(std::move(open)),
          mainPaint_(mainWindow, [this](long long, long) {
              QTimer::singleShot(kSettleMs, [this] { measure(); });
          }) {}

private:
    void measure() {
        const long rssBefore = PeakRssKib();
        const long long openNs = NowNs();
        QWidget* window = open_();
        windowPaint_ = std::make_unique<FirstPaint>(
            window, [=](long long paintStartNs, long paintRssKib) {
                const long long paintedNs = NowNs();
                Report("open_ns", openNs);
                Report("paint_start_ns", paintStartNs);
                Report("painted_ns", paintedNs);
                Report("rss_before_kib", rssBefore);
                Report("paint_rss_kib", paintRssKib);
                Report("maxrss_kib", PeakRssKib());
                QApplication::quit();
            });
    }

    std::function<QWidget*()> open_;
    FirstPaint mainPaint_;
    std::unique_ptr<FirstPaint> windowPaint_;
};

}  // namespace velmorade::bench
