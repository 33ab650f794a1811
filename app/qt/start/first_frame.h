// The moment a window's first frame is on the display: what needs the window
// framed by the window manager runs from there (keeping the main window's
// title bar on screen, qt_program.cpp).
#pragma once

#include <QWidget>
#include <functional>

namespace velmorade::app {

// Runs `then` once, when the first paint pass of `window` (a top-level
// widget) is over and on the display; never when the window goes first.
void AfterFirstFrame(QWidget* window, std::function<void()> then);

}  // namespace velmorade::app
