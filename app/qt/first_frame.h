// What a window leaves until its first frame is on screen: the large sides
// of its icon, and any work the person would otherwise wait for before seeing
// the window.
#pragma once

#include <QIcon>
#include <QWidget>
#include <QImage>
#include <functional>
#include <vector>

namespace velmorade::app {

// The program icon at the sides a title bar, a task bar or a window list
// shows (up to 48 pixels). The window manager takes every side a window
// offers as it maps it: all nine, up to 256, cost each opening 0.4 MB of
// decoded pictures and as much again in the copy sent to the display.
QIcon ProgramIconForOpening();
// Its drawings decoded only (safe on any thread); IconOf() makes the icon.
std::vector<QImage> ProgramIconImagesForOpening();

// Runs `then` once, when the first paint pass of `window` (a top-level
// widget) is over and on the display; never when the window goes first.
void AfterFirstFrame(QWidget* window, std::function<void()> then);

}  // namespace velmorade::app
