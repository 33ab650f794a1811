// What the start-up and window-opening benchmarks share: the monotonic
// clock, the peak resident memory, the time the launcher took just before it
// executed the benchmark, a watch on a window's first paint, and the marks
// a run under callgrind is counted between.
//
// These executables exist for measurement only: each quits by itself after
// the paint it measures, unless VELMORADE_BENCH_AFTER_FRAME says otherwise
// (AfterFrame below). The program a person runs (app/main.cpp) has no such
// way out.
#pragma once

#include <QEvent>
#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <functional>
#include <memory>
#include <cstring>
#include <sys/resource.h>
#include <utility>

// The client requests of callgrind: a handful of instructions, which do
// nothing unless the program runs under valgrind.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define VELMORADE_BENCH_HAS_CALLGRIND 1
#endif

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

// Callgrind's counts, when the program runs under it: Zero forgets what was
// counted so far, Dump writes what was counted since the last Zero or Dump
// to a part file whose description names `mark`, and starts again from
// zero. Without valgrind (or its header at build time) both do nothing.
inline void CallgrindZero() {
#ifdef VELMORADE_BENCH_HAS_CALLGRIND
    CALLGRIND_ZERO_STATS;
#endif
}
inline void CallgrindDump(const char* mark) {
#ifdef VELMORADE_BENCH_HAS_CALLGRIND
    CALLGRIND_DUMP_STATS_AT(mark);
#else
    (void)mark;
#endif
}

// What a start-up benchmark does once its window's first frame is on the
// display, from VELMORADE_BENCH_AFTER_FRAME:
//   unset           quits (the time to the first frame);
//   "stay"          keeps running until it is ended from outside (the CPU
//                   time and the memory a few seconds after the start,
//                   read from /proc by bench/run_life.py);
//   "callgrind=MS"  dumps callgrind's count from the start to the frame
//                   ("to-frame"), runs MS more milliseconds, dumps the count
//                   of those ("after-frame") and quits (bench/run_callgrind.py).
struct AfterFrame {
    enum class Kind { Quit, Stay, Callgrind } kind = Kind::Quit;
    int callgrindMs = 0;

    static AfterFrame FromEnvironment() {
        AfterFrame after;
        const char* text = std::getenv("VELMORADE_BENCH_AFTER_FRAME");
        if (!text) return after;
        if (std::strcmp(text, "stay") == 0) {
            after.kind = Kind::Stay;
        } else if (std::strncmp(text, "callgrind=", 10) == 0) {
            after.kind = Kind::Callgrind;
            after.callgrindMs = std::atoi(text + 10);
        }
        return after;
    }
};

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
// What follows the report is AfterFrame's.
inline std::unique_ptr<FirstPaint> ReportStartAtFirstPaint(QWidget* window, long long mainNs,
                                                           long long builtNs) {
    const AfterFrame after = AfterFrame::FromEnvironment();
    return std::make_unique<FirstPaint>(window, [mainNs, builtNs, after](long long paintStartNs,
                                                                         long paintRssKib) {
        if (after.kind == AfterFrame::Kind::Callgrind) CallgrindDump("to-frame");
        const long long paintedNs = NowNs();
        Report("launch_ns", LaunchNs());
        Report("main_ns", mainNs);
        Report("built_ns", builtNs);
        Report("paint_start_ns", paintStartNs);
        Report("painted_ns", paintedNs);
        Report("paint_rss_kib", paintRssKib);
        Report("maxrss_kib", PeakRssKib());
        Report("threads", ThreadCount());
        switch (after.kind) {
        case AfterFrame::Kind::Quit:
            QApplication::quit();
            break;
        case AfterFrame::Kind::Stay:
            break;
        case AfterFrame::Kind::Callgrind:
            // The reports above are the bench's own: they are left out.
            CallgrindZero();
            QTimer::singleShot(after.callgrindMs, [] {
                CallgrindDump("after-frame");
                QApplication::quit();
            });
            break;
        }
    });
}

}  // namespace velmorade::bench
