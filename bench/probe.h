// What the start-up and window-opening benchmarks share: the monotonic
// clock, the peak resident memory, the time the launcher took just before it
// executed the benchmark, and a watch on a window's first paint.
//
// These executables exist for measurement only: each quits by itself after
// the paint it measures. The program a person runs (app/main.cpp) has no
// such way out.
#pragma once

#include <QEvent>
#include <QApplication>
#include <QObject>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <utility>

namespace velmorade::bench {

// CLOCK_MONOTONIC in nanoseconds: the clock the launcher reads too.
inline long long NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Peak resident set of this process so far, in KiB.
inline long PeakRssKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The threads this process has now.
inline long long ThreadCount() {
    long long count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks))
            if (entry->d_name[0] != '.') ++count;
        closedir(tasks);
    }
    return count;
}

// The time bench_exec read just before it executed this program, or 0 when
// the program was started some other way.
inline long long LaunchNs() {
    const char* text = std::getenv("VELMORADE_BENCH_T0");
    return text ? std::strtoll(text, nullptr, 10) : 0;
}

// One "key=value" line on standard output, flushed at once so that nothing
// is lost when the program quits.
inline void Report(const char* key, long long value) {
    std::printf("%s=%lld\n", key, value);
    std::fflush(stdout);
}

// Destroys `object` when the event loop ends, while the application it
// belongs to still exists (RunVelmorade's application ends before the
// benchmark's main does).
template <class T>
void ResetOnQuit(std::unique_ptr<T>& object) {
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&object] { object.reset(); });
}

// Watches the first paint of `window`. The top-level widget receives the
// first Paint event of the pass that paints it and all its children and then
// puts the result on the display: the time and the peak memory are taken at
// that event, and `done` is queued then, so that it runs once the whole pass,
// flush included, is over.
class FirstPaint : public QObject {
public:
    // `done` gets the time of the Paint event and the peak resident memory
    // at that moment; it can read the clock again for the end of the pass.
    FirstPaint(QWidget* window, std::function<void(long long paintStartNs, long paintRssKib)> done)
        : window_(window), done_(std::move(done)) {
        window_->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            const long long start = NowNs();
            const long rss = PeakRssKib();
            QMetaObject::invokeMethod(
                this, [this, start, rss] { done_(start, rss); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* window_;
    std::function<void(long long, long)> done_;
    bool seen_ = false;
};

// What both start-up benchmarks print once `window` has painted for the
// first time, before they quit: `mainNs` when main() began, `builtNs` when
// the window had been built and shown.
inline std::unique_ptr<FirstPaint> ReportStartAtFirstPaint(QWidget* window, long long mainNs,
                                                           long long builtNs) {
    return std::make_unique<FirstPaint>(window, [mainNs, builtNs](long long paintStartNs,
                                                                  long paintRssKib) {
        const long long paintedNs = NowNs();
        Report("launch_ns", LaunchNs());
        Report("main_ns", mainNs);
        Report("built_ns", builtNs);
        Report("paint_start_ns", paintStartNs);
        Report("painted_ns", paintedNs);
        Report("paint_rss_kib", paintRssKib);
        Report("maxrss_kib", PeakRssKib());
        Report("threads", ThreadCount());
        QApplication::quit();
    });
}

}  // namespace velmorade::bench
