// One program per session and display: the copy that shows its windows on a
// display owns the well-known name org.example.velmorade on the session bus
// and serves org.freedesktop.Application at /org/example/velmorade
// (application_calls.h says what each call gets); a later start on the same
// display finds it, asks it to come to the front (Activate, with the later
// start's own start-up notification id, activation token and display) and
// ends without a window. A launcher reaches the copy the same way, through
// the desktop entry (DBusActivatable) or the installed D-Bus service file.
//
// Nothing on the bus can hold a start or an end up: before the toolkit is
// made (which reaches for the bus itself on some versions), the start checks
// that the bus's Unix socket answers, at most kBusPatienceMs; an address of
// another kind (tcp, autolaunch, ...) counts as no bus, and without a bus
// the toolkit is told of none. The start then waits for the bus at most
// kBusPatienceMs, and for the holder of the name to show its window at most
// kShownPatienceMs more, then runs on its own; a copy on its own queues for
// the name and serves it once its holder has gone. The bus is reached on a
// thread of its own, which a stopped bus daemon may keep waiting for as long
// as the bus library's own time-outs; the end then does not wait for it.
//
// A holder of the name hands a later start over only when it has a window
// to bring to the front: it answers that start's Activate (the one carrying
// kDisplayKey) with kShownReply once the window is raised. Any other answer
// (a program that holds the name but is not this one) and the start shows
// its own window. Calls come in floods too: the holder raises its window at
// most once per turn of its event loop, however many calls came, and
// completes each launcher's start-up once.
#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace velmorade::app {

struct BusWork;

// How long a start waits for the bus (connecting, asking for the name and
// the running copy's answer) before it runs on its own.
inline constexpr int kBusPatienceMs = 300;
// How much longer a start waits for the holder of the name to say that its
// window is in front.
inline constexpr int kShownPatienceMs = 1000;
// What the holder answers a later start's Activate with once its window is
// raised: one string.
inline constexpr char kShownReply[] = "shown";

// What a start takes from its environment before the toolkit is made: the
// toolkit takes DESKTOP_STARTUP_ID out of it when it connects to the display.
struct LaunchContext {
    QString startupId;        // DESKTOP_STARTUP_ID: the launcher's X11 start-up id
    QString activationToken;  // XDG_ACTIVATION_TOKEN: the Wayland compositor's token
    // False when the session has no bus to use: DBUS_SESSION_BUS_ADDRESS
    // unset or empty and no bus socket in XDG_RUNTIME_DIR, an address with
    // no Unix socket, or a socket where no daemon answers in time.
    bool busAvailable = false;
};

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Call before the QApplication is made and before any other thread
    // starts. Reads what LaunchContext holds. Without a session bus address,
    // the user's bus ($XDG_RUNTIME_DIR/bus) is named in the environment when
    // it exists. Of an address, only its Unix sockets' entries are kept.
    // Then the daemon is asked for its ways of authentication, and must
    // answer within kBusPatienceMs. Without an address left, or without an
    // answer, the address is set to one that fails at once, so that neither
    // this program nor the toolkit (its platform services, its accessibility
    // bridge) waits for a bus or has the bus library launch one.
    static LaunchContext ReadLaunchContext();

    explicit SingleInstance(LaunchContext context);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Needs the QApplication; call before the first widget is made. Starts
    // the bus work on a thread of its own. Nothing when there is no bus, or
    // when the toolkit shows no window on a display (offscreen, minimal,
    // which only the test suite runs): such a copy claims no name and hands
    // over to none.
    void begin();

    // Blocks until the bus work has decided, at most kBusPatienceMs after
    // begin(), and kShownPatienceMs more while the holder of the name is
    // asked. True when a copy on this display has the name and answered
    // Activate with kShownReply: the caller ends with status 0 without a
    // window. False when this copy owns the name, or runs on its own (no
    // bus, no answer in time, a holder that does not answer, answers
    // otherwise or is on another display): it then queues for the name and
    // takes it once free.
    bool handOver();

    // True while this process owns the name (it may come after handOver()).
    bool serving() const { return serving_; }

    // What Activate brings to the front, handed in by the start: `window`
    // gives the window to raise (the main window while it is open,
    // otherwise the hit-location window; null with neither), and `raise`
    // brings it to the front (restored if minimised). Neither is called
    // once the event loop has ended.
    struct Front {
        std::function<QWidget*()> window;
        std::function<void(QWidget*)> raise;
    };
    // From now on, Activate calls bring `front` to the front; those that came
    // before are answered now.
    void serve(Front front);

    // At the end of the event loop: true when the bus work is over, so that
    // the toolkit's own teardown of the bus connection waits for nothing.
    // False while a call to a bus that does not answer is still pending: the
    // caller then ends the process without the teardown.
    bool settled() const;

    // What the calls since the last turn ask, once: the window to the front,
    // `activationToken` (the last one given) handed to the compositor, each
    // launcher's start-up notification completed with its id (at most
    // kStartupsPerTurn a turn, the rest on the next turns), and each later
    // start that waits told that the window is shown.
    struct Activations {
        std::vector<QString> startupIds;  // each once
        QString activationToken;
        std::vector<QDBusMessage> awaitingShown;
        bool raise = false;
    };
    static constexpr std::size_t kStartupsPerTurn = 64;
    // A flood's start-up ids beyond these, not yet completed, are dropped
    // (their launchers give up on their own).
    static constexpr std::size_t kMostStartupsKept = 1024;
    // Later starts waiting for the window beyond these are answered at once,
    // without kShownReply (they then show their own windows).
    static constexpr std::size_t kMostAwaitingShown = 64;
    // How long after a call the heap is trimmed: the call's message is freed
    // on the bus's thread once it has been answered.
    static constexpr int kTrimDelayMs = 250;

    // The bus has given this process the name: it serves it from now on.
    void takeName();
    // Takes what the bus thread queued (Activations), and acts on it once
    // served. On this object's thread.
    void takeActivations();

Q_SIGNALS:
    // The name is this process's from now on.
    void nameTaken();

private:
    // Gives the name and the object back to the bus without waiting for it;
    // done when the event loop ends.
    void release();
    void act();

    LaunchContext context_;
    std::shared_ptr<BusWork> work_;
    Front front_;
    Activations pending_;
    std::vector<QString> completed_;  // the last start-up ids completed
    bool acting_ = false;             // act() is queued for the next turn
    bool trimQueued_ = false;
    bool serving_ = false;
    bool served_ = false;
    bool ended_ = false;
};

}  // namespace velmorade::app
