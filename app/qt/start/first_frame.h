// The moment a window's first frame is on the display: what the person does
// not wait for runs from there (the start's levers, start_seam.h).
#pragma once

#include <QWidget>
#include <functional>

namespace velmorade::app {

// Runs `then` once, when the first paint pass of `window` (a top-level
// widget) is over and on the display; never when the window goes first.
void AfterFirstFrame(QWidget* window, std::function<void()> then);

}  // namespace velmorade::app
