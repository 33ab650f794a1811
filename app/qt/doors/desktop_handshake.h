// What the program tells the desktop besides its windows: that a launcher's
// start is over (start-up notification on X11, the activation token on
// Wayland), and that a session manager has nothing to restart.
#pragma once

#include <QString>
#include <vector>

class QWidget;

namespace velmorade::app {

// Readies `window`, shown, to be brought to the front for a launcher's start
// or a later start of the program: on X11 `startupId` becomes the window's
// _NET_STARTUP_ID, which a window manager reads to let that start take the
// focus; on Wayland `activationToken` goes with the next activation request
// to the compositor. Either may be empty; nothing on another platform.
void PrepareRaise(QWidget* window, const QString& startupId, const QString& activationToken);

// Tells the launchers that the starts `startupIds` are over: on X11 the
// "remove" message of the start-up notification protocol for each, sent to
// the root window, which ends each launcher's busy cursor; one flush to the
// display, and no round trip to it after the first call (the atoms are
// looked up once). `window` may be null. Nothing for an empty id or on
// another platform.
void CompleteStartups(const std::vector<QString>& startupIds, QWidget* window);

// The "remove" message of the start-up notification protocol for `id`, as
// sent: "remove: ID=<id>", the value quoted when it holds a blank, a double
// quote or a backslash. The protocol's message ends with a NUL, not counted
// here.
QByteArray StartupRemoveMessage(const QString& id);

// The program keeps no state between runs: when a session manager asks it to
// save its state, it is told not to restart the program with the session.
// Needs the QApplication.
void RefuseSessionRestart();

}  // namespace velmorade::app
