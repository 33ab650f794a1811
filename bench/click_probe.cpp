// The click-to-screen probe: clicks a button through XTest, as a person's
// mouse would, and times the click until the changed label is on the
// display.
//
//     click_probe [--rounds N] [--idle-rounds K] [--idle-seconds S]
//                 [--settle-ms M] PROGRAM...
//
// Starts every PROGRAM on the display in $DISPLAY. Each must print, once its
// window is on screen and settled, one line
//
//     ready window=ID button=X,Y label=X,Y,W,H
//
// (root coordinates: the button's centre and the label's box) and change the
// label's pixels at every click of the button. The windows must not overlap.
//
// Once all are ready, the probe waits M ms (default 300) for them to settle.
// First K idle rounds: the probe waits S seconds, in which nothing happens on
// the display, then clicks every program once. Then N rounds of one click of
// each program in turn. A click: the pointer moves onto the button, 100 ms
// later the button goes down, 50 ms later (a person's short click) it goes
// up; the time runs from that release, just before it is sent, until the
// probe reads the first Damage event over the label's box after which the
// label's pixels differ from those just before the release. The event comes
// once the server has drawn the pixels; the probe wakes on it within its
// scheduling delay, which a raw Xlib window answering the same click (the
// method's floor) shows.
//
// Prints one line per click: "click program=I round=R idle=0|1 ns=T", or
// "lost program=I round=R idle=0|1" when the label did not change within a
// second. Exits with status 1 when a program does not start.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

long long NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void SleepMs(int ms) {
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0) {
    }
}

struct Program {
    pid_t pid = -1;
    Window window = 0;
    int buttonX = 0, buttonY = 0;
    int labelX = 0, labelY = 0, labelW = 0, labelH = 0;
    int originX = 0, originY = 0;  // the window's place on the root
    Damage damage = 0;
};

// Starts `path` with its standard output on a pipe and reads its ready line.
bool Start(const char* path, Program& p) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    p.pid = fork();
    if (p.pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(path, path, static_cast<char*>(nullptr));
        std::perror(path);
        _exit(127);
    }
    close(fds[1]);
    FILE* out = fdopen(fds[0], "r");
    char line[256];
    bool ready = false;
    while (!ready && std::fgets(line, sizeof line, out)) {
        unsigned long window = 0;
        ready = std::sscanf(line, "ready window=%lu button=%d,%d label=%d,%d,%d,%d", &window,
                            &p.buttonX, &p.buttonY, &p.labelX, &p.labelY, &p.labelW,
                            &p.labelH) == 7;
        p.window = window;
    }
    // The pipe stays open (the program may print more), unread.
    return ready;
}

bool SamePixels(XImage* a, XImage* b) {
    if (a->width != b->width || a->height != b->height) return false;
    for (int y = 0; y < a->height; ++y)
        for (int x = 0; x < a->width; ++x)
            if (XGetPixel(a, x, y) != XGetPixel(b, x, y)) return false;
    return true;
}

void Drain(Display* d) {
    XSync(d, False);
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
    }
}

// One click of p's button; the time from the release to the changed label,
// or -1 when it did not change within a second.
long long Click(Display* d, int damageBase, const Program& p, int holdMs) {
    const Window root = DefaultRootWindow(d);
    XTestFakeMotionEvent(d, -1, p.buttonX, p.buttonY, 0);
    XFlush(d);
    SleepMs(100);
    XTestFakeButtonEvent(d, 1, True, 0);
    XFlush(d);
    SleepMs(holdMs);
    Drain(d);
    XImage* before = XGetImage(d, root, p.labelX, p.labelY, static_cast<unsigned>(p.labelW),
                               static_cast<unsigned>(p.labelH), AllPlanes, ZPixmap);
    const long long start = NowNs();
    XTestFakeButtonEvent(d, 1, False, 0);
    XFlush(d);
    long long result = -1;
    const long long deadline = start + 1000000000LL;
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    while (result < 0) {
        if (!XPending(d)) {
            const long long left = deadline - NowNs();
            if (left <= 0) break;
            poll(&fd, 1, static_cast<int>(left / 1000000 + 1));
            continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        const long long seen = NowNs();
        if (e.type != damageBase + XDamageNotify) continue;
        const auto& damage = *reinterpret_cast<XDamageNotifyEvent*>(&e);
        if (damage.drawable != p.window) continue;
        const int x = p.originX + damage.area.x, y = p.originY + damage.area.y;
        if (x >= p.labelX + p.labelW || x + damage.area.width <= p.labelX ||
            y >= p.labelY + p.labelH || y + damage.area.height <= p.labelY)
            continue;
        XImage* now = XGetImage(d, root, p.labelX, p.labelY, static_cast<unsigned>(p.labelW),
                                static_cast<unsigned>(p.labelH), AllPlanes, ZPixmap);
        if (!SamePixels(before, now)) result = seen - start;
        XDestroyImage(now);
    }
    XDestroyImage(before);
    return result;
}

}  // namespace

int main(int argc, char* argv[]) {
    int rounds = 20, idleRounds = 0, idleSeconds = 31, settleMs = 300;
    const int holdMs = 50;
    std::vector<const char*> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (a == "--idle-rounds" && i + 1 < argc)
            idleRounds = std::atoi(argv[++i]);
        else if (a == "--idle-seconds" && i + 1 < argc)
            idleSeconds = std::atoi(argv[++i]);
        else if (a == "--settle-ms" && i + 1 < argc)
            settleMs = std::atoi(argv[++i]);
        else
            paths.push_back(argv[i]);
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d || paths.empty()) {
        std::fprintf(stderr, "usage: DISPLAY=... %s [--rounds N] [--idle-rounds K] "
                             "[--idle-seconds S] [--settle-ms M] PROGRAM...\n", argv[0]);
        return 2;
    }
    int damageBase = 0, damageError = 0, xtest[4];
    if (!XDamageQueryExtension(d, &damageBase, &damageError) ||
        !XTestQueryExtension(d, &xtest[0], &xtest[1], &xtest[2], &xtest[3])) {
        std::fprintf(stderr, "the display lacks DAMAGE or XTEST\n");
        return 2;
    }

    std::vector<Program> programs(paths.size());
    int status = 0;
    for (std::size_t i = 0; i < paths.size() && status == 0; ++i) {
        Program& p = programs[i];
        if (!Start(paths[i], p)) {
            std::fprintf(stderr, "%s did not report ready\n", paths[i]);
            status = 1;
            break;
        }
        Window child = 0;
        XTranslateCoordinates(d, p.window, DefaultRootWindow(d), 0, 0, &p.originX, &p.originY,
                              &child);
        p.damage = XDamageCreate(d, p.window, XDamageReportRawRectangles);
    }
    if (status == 0) {
        SleepMs(settleMs);
        Drain(d);
        for (int round = 0; round < idleRounds + rounds; ++round) {
            const bool idle = round < idleRounds;
            if (idle) SleepMs(idleSeconds * 1000);
            for (std::size_t i = 0; i < programs.size(); ++i) {
                const long long ns = Click(d, damageBase, programs[i], holdMs);
                if (ns < 0)
                    std::printf("lost program=%zu round=%d idle=%d\n", i, round, idle ? 1 : 0);
                else
                    std::printf("click program=%zu round=%d idle=%d ns=%lld\n", i, round,
                                idle ? 1 : 0, ns);
                std::fflush(stdout);
                // Time for the program to ready its label for the next click
                // (bench/click_target.h: 150 ms after it), before the next
                // program's click.
                SleepMs(250);
            }
        }
    }
    // The damages go with the connection.
    for (Program& p : programs) {
        if (p.pid > 0) {
            kill(p.pid, SIGTERM);
            waitpid(p.pid, nullptr, 0);
        }
    }
    XCloseDisplay(d);
    return status;
}
