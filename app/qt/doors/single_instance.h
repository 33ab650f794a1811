// One program per session and display: the copy that shows its windows on a
// display owns the well-known name org.example.velmorade on the session bus
// and serves org.freedesktop.Application at /org/example/velmorade
// (application_calls.h says what each call gets); a later start on the same
// display finds it, asks it to come to the front (Activate, with the later
// start's own start-up notification id, activation token and display) and
// ends without a window. A launcher reaches the copy the same way, through
// the desktop entry (DBusActivatable) or the installed D-Bus service file.
//
// Nothing on the bus can hold a start or an end up: the start waits for the
// bus at most kBusPatienceMs, then runs on its own; a copy on its own queues
// for the name and serves it once its holder has gone. The bus is reached on
// a thread of its own, which a stopped bus daemon may keep waiting for as
// long as the bus library's own time-outs; the end then does not wait for it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

namespace velmorade::app {

class QtProgram;
struct BusWork;

// How long a start waits for the bus (connecting, asking for the name and
// the running copy's answer) before it runs on its own.
inline constexpr int kBusPatienceMs = 300;

// What a start takes from its environment before the toolkit is made: the
// toolkit takes DESKTOP_STARTUP_ID out of it when it connects to the display.
struct LaunchContext {
    QString startupId;        // DESKTOP_STARTUP_ID: the launcher's X11 start-up id
    QString activationToken;  // XDG_ACTIVATION_TOKEN: the Wayland compositor's token
    // False when the session has no bus to use: DBUS_SESSION_BUS_ADDRESS
    // unset or empty, and no bus socket in XDG_RUNTIME_DIR.
    bool busAvailable = false;
};

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Call before the QApplication is made and before any other thread
    // starts. Reads what LaunchContext holds. Without a session bus address,
    // the user's bus ($XDG_RUNTIME_DIR/bus) is named in the environment when
    // it exists; otherwise the address is set to one that fails at once, so
    // that neither this program nor the toolkit (its accessibility bridge)
    // has the bus library launch a bus daemon of its own.
    static LaunchContext ReadLaunchContext();

    explicit SingleInstance(LaunchContext context);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Needs the QApplication; call before the first widget is made. Checks
    // that the bus daemon answers at all (one round trip to it, at most
    // kBusPatienceMs), then starts the bus work on a thread of its own.
    // Nothing when there is no bus, or when the toolkit shows no window on a
    // display (offscreen, minimal): such a copy claims no name and hands
    // over to none. With a daemon that does not answer, the bus is named
    // absent in the environment, for the toolkit too, and the copy runs on
    // its own.
    void begin();

    // Blocks until the bus work has decided, at most kBusPatienceMs after
    // begin(). True when a copy on this display has the name and answered
    // Activate: the caller ends with status 0 without a window. False when
    // this copy owns the name, or runs on its own (no bus, no answer in
    // time, a holder that does not answer or is on another display): it then
    // queues for the name and takes it once free.
    bool handOver();

    // True while this process owns the name (it may come after handOver()).
    bool serving() const { return serving_; }

    // The windows Activate brings to the front: the main window while it is
    // open (restored if minimised), otherwise the hit-location window; with
    // neither, nothing. Activate calls that came before are answered now.
    // The program may be destroyed first.
    void serve(QtProgram& program);

    // At the end of the event loop: true when the bus work is over, so that
    // the toolkit's own teardown of the bus connection waits for nothing.
    // False while a call to a bus that does not answer is still pending: the
    // caller then ends the process without the teardown.
    bool settled() const;

    // What Activate does: the windows to the front, the launcher's start-up
    // notification completed with `startupId`, and `activationToken` handed
    // to the compositor.
    void bringToFront(const QString& startupId = {}, const QString& activationToken = {});

    // The bus has given this process the name: it serves it from now on.
    void takeName();

Q_SIGNALS:
    // The name is this process's from now on.
    void nameTaken();

private:
    // Gives the name and the object back to the bus without waiting for it;
    // done when the event loop ends.
    void release();

    LaunchContext context_;
    std::shared_ptr<BusWork> work_;
    QPointer<QtProgram> program_;
    struct Pending {
        QString startupId, activationToken;
    };
    std::vector<Pending> pending_;
    bool serving_ = false;
    bool served_ = false;
};

}  // namespace velmorade::app
