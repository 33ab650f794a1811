// The measurement of opening a second window: once the main window's first
// paint is over and the program has settled, `open` is called to create and
// show the window. Prints the times (CLOCK_MONOTONIC, ns) just before the
// call, at the window's first Paint event and at the end of that paint, and
// the peak resident memory (KiB) before the call and at the last two; then
// quits. With VELMORADE_BENCH_AFTER_OPEN=close it does not quit: a moment
// after that paint the window is closed as a person closes it (`close`),
// "closed_ns" is printed, and the program runs on until it is ended from
// outside (bench/run_life.py reads its memory then). With
// VELMORADE_BENCH_AFTER_OPEN=callgrind, the program being run under
// callgrind, the opening waits kCallgrindSettleMs instead, and callgrind's
// count from just before the call to the end of that paint is dumped
// ("open", bench/run_callgrind.py) before it quits.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>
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
    // The same under callgrind, which runs the program tens of times slower.
    static constexpr int kCallgrindSettleMs = 3000;

    // `close` closes what `open` opened; it is called only in the "close"
    // mode above.
    OpenAfterStart(QWidget* mainWindow, std::function<QWidget*()> open,
                   std::function<void()> close)
        : open_(std::move(open)),
          close_(std::move(close)),
          mainPaint_(mainWindow, [this](long long, long) {
              QTimer::singleShot(Mode() == Kind::Callgrind ? kCallgrindSettleMs : kSettleMs,
                                 [this] { measure(); });
          }) {}

private:
    void measure() {
        const long rssBefore = PeakRssKib();
        const long long openNs = NowNs();
        if (Mode() == Kind::Callgrind) CallgrindZero();
        QWidget* window = open_();
        windowPaint_ = std::make_unique<FirstPaint>(
            window, [this, openNs, rssBefore](long long paintStartNs, long paintRssKib) {
                if (Mode() == Kind::Callgrind) CallgrindDump("open");
                const long long paintedNs = NowNs();
                Report("open_ns", openNs);
                Report("paint_start_ns", paintStartNs);
                Report("painted_ns", paintedNs);
                Report("rss_before_kib", rssBefore);
                Report("paint_rss_kib", paintRssKib);
                Report("maxrss_kib", PeakRssKib());
                if (Mode() == Kind::Close)
                    QTimer::singleShot(kSettleMs, [this] {
                        close_();
                        Report("closed_ns", NowNs());
                    });
                else
                    QApplication::quit();
            });
    }

    enum class Kind { Quit, Close, Callgrind };
    static Kind Mode() {
        const char* mode = std::getenv("VELMORADE_BENCH_AFTER_OPEN");
        if (mode && std::strcmp(mode, "close") == 0) return Kind::Close;
        if (mode && std::strcmp(mode, "callgrind") == 0) return Kind::Callgrind;
        return Kind::Quit;
    }

    std::function<QWidget*()> open_;
    std::function<void()> close_;
    FirstPaint mainPaint_;
    std::unique_ptr<FirstPaint> windowPaint_;
};

// The references' window: a top-level window of the pictures' size (249x289
// pixels) with a single label showing the base chart, decoded as the binding
// does, shown; `window` owns it, and resetting `window` destroys it.
inline QWidget* ShowOnePictureWindow(std::unique_ptr<QWidget>& window) {
    window = std::make_unique<QWidget>(nullptr, Qt::Window);
    window->setFixedSize(249, 289);
    auto* picture = new QLabel(window.get());
    picture->setScaledContents(true);
    picture->setGeometry(0, 0, 249, 289);
    picture->setPixmap(QPixmap(QStringLiteral(":/assets/Image1.gif")));
    window->show();
    return window.get();
}

}  // namespace velmorade::bench
