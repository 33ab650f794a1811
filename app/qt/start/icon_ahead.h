// The window icon decoded beside the main window's building: the icon's
// small sides (ProgramIconImages up to kLargestOpeningSide, program_icon.h)
// are decoded on a thread of their own while the toolkit's thread builds the
// window, which then opens with them. What it buys is measured by
// bench_velmorade_start (start to the main window's first frame) against the
// same start with the icon decoded on the toolkit's thread.
#pragma once

#include <QIcon>
#include <QImage>
#include <exception>
#include <thread>
#include <vector>

namespace velmorade::app {

class IconAhead {
public:
    // Starts the decoding; throws std::system_error when no thread can be
    // made. The decoding thread is joined by take(), or on destruction.
    IconAhead();
    IconAhead(const IconAhead&) = delete;
    IconAhead& operator=(const IconAhead&) = delete;

    // Waits for the decoding thread (the window's building nearly always
    // outlasts it) and makes the icon, on the toolkit's thread. What the
    // decoding threw (a lack of memory) is thrown here. Once.
    QIcon take();

private:
    std::vector<QImage> images_;
    std::exception_ptr failure_;
    // Last: it starts once the members it writes exist.
    std::jthread decoding_;
};

}  // namespace velmorade::app
