// The click-to-screen probe's floor: a raw Xlib window, no toolkit, whose
// "button" (a grey box) answers a release over it by filling its "label"
// box, alternately black and white, and flushing. What click_probe measures
// for it is the method's own cost: XTest, the server, the Damage event and
// the probe's wake-up. It stands at the bottom left of the display.
#include <X11/Xlib.h>

#include <cstdio>

int main() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 1;
    const int screen = DefaultScreen(d);
    const Window window =
        XCreateSimpleWindow(d, RootWindow(d, screen), 0, 420, 581, 301, 0,
                            BlackPixel(d, screen), 0xefefef);
    XSelectInput(d, window, ExposureMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
    XMapWindow(d, window);
    const GC gc = XCreateGC(d, window, 0, nullptr);
    const int bx = 100, by = 100, bw = 81, bh = 21;
    const int lx = 200, ly = 60, lw = 81, lh = 21;
    bool black = false, reported = false;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == Expose && e.xexpose.count == 0) {
            XSetForeground(d, gc, 0xc0c0c0);
            XFillRectangle(d, window, gc, bx, by, bw, bh);
            XSetForeground(d, gc, black ? BlackPixel(d, screen) : WhitePixel(d, screen));
            XFillRectangle(d, window, gc, lx, ly, lw, lh);
            XFlush(d);
            if (!reported) {
                reported = true;
                std::printf("ready window=%lu button=%d,%d label=%d,%d,%d,%d\n", window,
                            bx + bw / 2, 420 + by + bh / 2, lx, 420 + ly, lw, lh);
                std::fflush(stdout);
            }
        } else if (e.type == ButtonRelease && e.xbutton.x >= bx && e.xbutton.x < bx + bw &&
                   e.xbutton.y >= by && e.xbutton.y < by + bh) {
            black = !black;
            XSetForeground(d, gc, black ? BlackPixel(d, screen) : WhitePixel(d, screen));
            XFillRectangle(d, window, gc, lx, ly, lw, lh);
            XFlush(d);
        }
    }
}
