#include "app/qt/doors/single_instance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QSet>
#include <QTimer>
#include <QVariantMap>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstddef>
#include <cstring>
#include <sys/time.h>
#include <sys/uio.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/qt/doors/application_calls.h"
#include "app/qt/doors/desktop_handshake.h"

namespace velmorade::app {

namespace {

using Clock = std::chrono::steady_clock;

const QString kBus = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");

// RequestName's flag and answers, as the bus defines them.
constexpr uint kDoNotQueue = 4;
constexpr uint kPrimaryOwner = 1;
constexpr uint kExists = 3;
constexpr uint kAlreadyOwner = 4;

// The display this copy shows its windows on, as a second start of the
// program names it; empty on a platform that shows nothing (offscreen,
// minimal). ":1" and ":1.0" are one display.
QString DisplayOfThisCopy() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        QString display = qEnvironmentVariable("DISPLAY");
        const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
        const qsizetype dot = colon < 0 ? -1 : display.indexOf(QLatin1Char('.'), colon);
        if (dot > colon) display.truncate(dot);
        return display.isEmpty() ? QString() : QStringLiteral("x11 ") + display;
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        QString socket = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
        if (!socket.startsWith(QLatin1Char('/')))
            socket = qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + socket;
        return QStringLiteral("wayland ") + socket;
    }
    return {};
}

// A value in a D-Bus address: bytes other than these are written %XX.
QByteArray AddressEscaped(const QByteArray& value) {
    QByteArray out;
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
            c == '-' || c == '_' || c == '/' || c == '.' || c == '\\' || c == '*')
            out += c;
        else
            out += '%' + QByteArray::number(u, 16).rightJustified(2, '0');
    }
    return out;
}

QByteArray AddressUnescaped(const QByteArray& value) {
    return QByteArray::fromPercentEncoding(value);
}

// The entries of a D-Bus address a client can connect to over a Unix
// socket (path= or abstract=), in their order; the rest (tcp, nonce-tcp,
// autolaunch, launchd, a listening address) dropped.
QByteArray UnixEntries(const QByteArray& address) {
    QByteArrayList kept;
    for (const QByteArray& entry : address.split(';')) {
        if (!entry.startsWith("unix:")) continue;
        for (const QByteArray& pair : entry.mid(5).split(','))
            if (pair.startsWith("path=") || pair.startsWith("abstract=")) {
                kept.append(entry);
                break;
            }
    }
    return kept.join(';');
}

// Whether the bus daemon at `address` answers at all: the toolkit reaches
// for the bus in QApplication's constructor on some versions (its platform
// services), and on a thread of its own that every connection of the
// process goes through (the accessibility bridge's too); a daemon that
// accepts the connection but never answers (stopped) holds those, and
// whoever waits for them, for the bus library's whole time-out. The check
// opens a socket to the daemon and asks for its ways of authentication,
// which it answers at once; a daemon that says nothing within `timeoutMs`
// counts as absent, and so does an address with no Unix socket.
bool BusAnswers(const QByteArray& address, int timeoutMs) {
    sockaddr_un socketAddress{};
    socketAddress.sun_family = AF_UNIX;
    socklen_t length = 0;
    for (const QByteArray& entry : address.split(';')) {
        if (!entry.startsWith("unix:")) continue;
        for (const QByteArray& pair : entry.mid(5).split(',')) {
            const bool path = pair.startsWith("path=");
            const bool abstract = pair.startsWith("abstract=");
            if (!path && !abstract) continue;
            const QByteArray name = AddressUnescaped(pair.mid(pair.indexOf('=') + 1));
            const qsizetype room = qsizetype(sizeof socketAddress.sun_path) - 1;
            if (name.isEmpty() || name.size() > room) return false;
            char* out = socketAddress.sun_path + (abstract ? 1 : 0);
            std::memcpy(out, name.constData(), static_cast<std::size_t>(name.size()));
            length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) +
                                            static_cast<std::size_t>(name.size()) + (abstract ? 0 : 1));
            break;
        }
        if (length) break;
    }
    if (!length) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Every step waits at most the time given: the connection (a Unix
    // socket's follows the sending time-out), the request, the answer.
    timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    bool answered = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&socketAddress), length) == 0) {
        // The protocol's first byte, then a request for the mechanisms.
        static const char request[] = "\0AUTH\r\n";
        if (::send(fd, request, sizeof request - 1, MSG_NOSIGNAL) == sizeof request - 1) {
            // Its answer, or its closing the connection: either way it is
            // there.
            char answer[64];
            iovec part{answer, sizeof answer};
            msghdr message{};
            message.msg_iov = &part;
            message.msg_iovlen = 1;
            answered = ::recvmsg(fd, &message, 0) >= 0;
        }
    }
    ::close(fd);
    return answered;
}

class ApplicationObject;

}  // namespace

// What the start and the bus thread share. The bus thread holds it as long as
// it runs, which may outlast the SingleInstance when the bus does not answer.
struct BusWork {
    enum class Outcome { Pending, Serving, HandedOver, Alone };

    std::mutex mutex;
    std::condition_variable decided;
    Outcome outcome = Outcome::Pending;  // under mutex
    bool gaveUp = false;                 // under mutex: the start went on alone
    SingleInstance* instance = nullptr;  // under mutex; null once it is gone
    std::atomic<bool> registered{false};
    std::atomic<bool> done{false};
    // The holder of the name is being asked: the start waits for its answer
    // until shownDeadline.
    std::atomic<bool> asking{false};
    // Under mutex: what the calls since the start's last look ask, and
    // whether that look is queued.
    SingleInstance::Activations queued;
    bool looked = true;

    // Set before the thread starts, read-only after.
    QString display;
    QVariantMap platformData;
    Clock::time_point deadline;
    Clock::time_point shownDeadline;
    ApplicationObject* object = nullptr;

    // Runs `f` with the instance on its own thread, unless it is gone first.
    template <class F>
    void post(F f) {
        std::lock_guard lock(mutex);
        if (!instance) return;
        SingleInstance* target = instance;
        QMetaObject::invokeMethod(
            target, [target, f = std::move(f)] { f(*target); }, Qt::QueuedConnection);
    }
    // The outcome as the start sees it: a hand-over the start no longer
    // waits for counts as running alone.
    Outcome decide(Outcome o) {
        std::lock_guard lock(mutex);
        if (gaveUp) return o == Outcome::HandedOver ? Outcome::Alone : o;
        if (outcome == Outcome::Pending) outcome = o;
        decided.notify_all();
        return outcome;
    }
    bool stillAwaited() {
        std::lock_guard lock(mutex);
        return !gaveUp;
    }
    static int RemainingMs(Clock::time_point until) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        return left < 1 ? 1 : static_cast<int>(left);
    }
    int remainingMs() const { return RemainingMs(deadline); }

    // Queues what a call asks for the start's thread, which takes the whole
    // queue at its next turn. `raise`: the call was Activate or Open;
    // `awaitingShown`, a later start's call when it is not empty, is
    // answered from there once the window is in front. True when the call
    // is taken so; false when its caller must answer it at once: there is
    // no instance to act on it, or kMostAwaitingShown starts wait already.
    bool queue(bool raise, const QString& startupId, const QString& token,
               const QDBusMessage& awaitingShown) {
        std::lock_guard lock(mutex);
        if (!instance) return false;
        SingleInstance::Activations& q = queued;
        if (raise) q.raise = true;
        if (!startupId.isEmpty() && q.startupIds.size() < SingleInstance::kMostStartupsKept)
            q.startupIds.push_back(startupId);
        if (!token.isEmpty()) q.activationToken = token;
        bool waits = false;
        if (awaitingShown.type() == QDBusMessage::MethodCallMessage &&
            q.awaitingShown.size() < SingleInstance::kMostAwaitingShown) {
            q.awaitingShown.push_back(awaitingShown);
            waits = true;
        }
        if (looked) {
            looked = false;
            SingleInstance* target = instance;
            QMetaObject::invokeMethod(target, [target] { target->takeActivations(); },
                                      Qt::QueuedConnection);
        }
        return waits || awaitingShown.type() != QDBusMessage::MethodCallMessage;
    }
};

namespace {

// The object at /org/example/velmorade. It answers every call at once, on
// whichever thread the bus delivers it, and hands what a call asks for to
// the start's thread.
class ApplicationObject : public QDBusVirtualObject {
    Q_OBJECT
public:
    explicit ApplicationObject(const std::shared_ptr<BusWork>& work) : work_(work) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        ApplicationCall call = ReadApplicationCall(message);
        const std::shared_ptr<BusWork> work = work_.lock();
        if (call.answer == ApplicationCall::Answer::Raise && work && !call.display.isEmpty() &&
            call.display != work->display) {
            call.answer = ApplicationCall::Answer::Fail;
            call.errorName = QLatin1String(kOtherDisplayError);
            call.errorText = QStringLiteral("le programme montre ses fenêtres sur un autre affichage");
        }
        // A later start of this program on this display waits for the
        // window to be in front: its answer comes from the start's thread.
        const bool raise = call.answer == ApplicationCall::Answer::Raise;
        const QDBusMessage awaitingShown =
            raise && !call.display.isEmpty() && message.isReplyRequired() ? message : QDBusMessage();
        // Every call is queued, even one that asks nothing of the window:
        // the start's thread then gives the memory a large call took back to
        // the system (SingleInstance::takeActivations).
        const bool queued = work && work->queue(raise, call.startupId, call.activationToken,
                                                awaitingShown);
        if (queued && awaitingShown.type() == QDBusMessage::MethodCallMessage) return true;
        QDBusMessage reply;
        switch (call.answer) {
        case ApplicationCall::Answer::Raise:
            reply = message.createReply();
            break;
        case ApplicationCall::Answer::Introspect:
            reply = message.createReply(ApplicationIntrospection());
            break;
        case ApplicationCall::Answer::NoProperties:
            reply = message.createReply(QVariant::fromValue(QVariantMap()));
            break;
        case ApplicationCall::Answer::Fail:
            reply = message.createErrorReply(call.errorName, call.errorText);
            break;
        }
        if (message.isReplyRequired()) connection.send(reply);
        return true;
    }

public Q_SLOTS:
    // The bus's NameAcquired, delivered on this object's thread.
    void nameAcquired(const QString& name) {
        if (name != QLatin1String(kBusName)) return;
        if (const std::shared_ptr<BusWork> work = work_.lock())
            work->post([](SingleInstance& i) { i.takeName(); });
    }

private:
    std::weak_ptr<BusWork> work_;
};

uint RequestName(QDBusConnection& bus, uint flags, int timeoutMs) {
    QDBusMessage call = QDBusMessage::createMethodCall(kBus, kBusPath, kBus,
                                                       QStringLiteral("RequestName"));
    call << QString::fromLatin1(kBusName) << flags;
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) return 0;
    return reply.arguments().constFirst().toUInt();
}

// Asks the owner of the name to come to the front; true when it answered
// that its window is there.
bool ActivateOwner(QDBusConnection& bus, BusWork& work) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kBusName), QString::fromLatin1(kObjectPath),
        QString::fromLatin1(kApplicationInterface), QStringLiteral("Activate"));
    // The owner may have ended since the name was refused: the bus must not
    // start a fresh program for this call, this one runs instead.
    call.setAutoStartService(false);
    call << work.platformData;
    // The start waits for this answer until shownDeadline (handOver).
    work.asking = true;
    const QDBusMessage reply =
        bus.call(call, QDBus::Block, BusWork::RemainingMs(work.shownDeadline));
    const QVariantList arguments = reply.arguments();
    return reply.type() == QDBusMessage::ReplyMessage && arguments.size() == 1 &&
           arguments.constFirst().metaType() == QMetaType::fromType<QString>() &&
           arguments.constFirst().toString() == QLatin1String(kShownReply);
}

void Negotiate(QDBusConnection& bus, BusWork& work) {
    using Outcome = BusWork::Outcome;
    // The object is in place before the name is taken, so that a call
    // queued for the name (a launcher's Activate that started this process)
    // finds it.
    if (!bus.registerVirtualObject(QString::fromLatin1(kObjectPath), work.object,
                                   QDBusConnection::SingleNode)) {
        work.decide(Outcome::Alone);
        return;
    }
    work.registered = true;
    bus.connect(kBus, kBusPath, kBus, QStringLiteral("NameAcquired"), work.object,
                SLOT(nameAcquired(QString)));

    uint answer = RequestName(bus, kDoNotQueue, work.remainingMs());
    if (answer == kPrimaryOwner || answer == kAlreadyOwner) {
        work.decide(Outcome::Serving);
        work.post([](SingleInstance& i) { i.takeName(); });
        return;
    }
    if (answer == kExists && work.stillAwaited() && ActivateOwner(bus, work) &&
        work.decide(Outcome::HandedOver) == Outcome::HandedOver)
        return;
    work.decide(Outcome::Alone);
    // On its own: in the queue for the name, which the bus gives this
    // process (NameAcquired) once every holder before it has gone.
    answer = RequestName(bus, 0, -1);
    if (answer == kPrimaryOwner || answer == kAlreadyOwner)
        work.post([](SingleInstance& i) { i.takeName(); });
}

void RunBusWork(std::shared_ptr<BusWork> work) {
    {
        // May wait as long as the bus library lets it when the daemon does
        // not answer: nobody waits for this thread but the start, and that
        // one for kBusPatienceMs at most.
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected())
            Negotiate(bus, *work);
        else
            work->decide(BusWork::Outcome::Alone);
    }
    work->done = true;
}

}  // namespace

LaunchContext SingleInstance::ReadLaunchContext() {
    LaunchContext context;
    context.startupId = qEnvironmentVariable("DESKTOP_STARTUP_ID");
    context.activationToken = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty()) {
        // The user's bus, where a session has one, as the bus library itself
        // would look for it; never a bus launched for this program.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray socket = runtime + "/bus";
        struct stat status {};
        if (!runtime.isEmpty() && ::stat(socket.constData(), &status) == 0 &&
            S_ISSOCK(status.st_mode) && status.st_uid == ::getuid())
            address = "unix:path=" + AddressEscaped(socket);
    } else {
        address = UnixEntries(address);
    }
    context.busAvailable = !address.isEmpty() && BusAnswers(address, kBusPatienceMs);
    // An address of no known kind: the library fails at once.
    qputenv("DBUS_SESSION_BUS_ADDRESS", context.busAvailable ? address : QByteArray("disabled:"));
    return context;
}

SingleInstance::SingleInstance(LaunchContext context) : context_(std::move(context)) {}

void SingleInstance::begin() {
    if (work_ || !context_.busAvailable) return;
    const QString display = DisplayOfThisCopy();
    if (display.isEmpty()) return;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kBusPatienceMs);
    work_ = std::make_shared<BusWork>();
    work_->instance = this;
    work_->display = display;
    work_->deadline = deadline;
    work_->shownDeadline = deadline + std::chrono::milliseconds(kShownPatienceMs);
    if (!context_.startupId.isEmpty())
        work_->platformData.insert(QStringLiteral("desktop-startup-id"), context_.startupId);
    if (!context_.activationToken.isEmpty())
        work_->platformData.insert(QStringLiteral("activation-token"), context_.activationToken);
    work_->platformData.insert(QLatin1String(kDisplayKey), display);
    work_->object = new ApplicationObject(work_);
    std::thread(RunBusWork, work_).detach();
}

bool SingleInstance::handOver() {
    if (!work_) return false;
    std::unique_lock lock(work_->mutex);
    const auto decided = [this] { return work_->outcome != BusWork::Outcome::Pending; };
    work_->decided.wait_until(lock, work_->deadline, decided);
    // The holder of the name is being asked: its window has that long more.
    if (!decided() && work_->asking) work_->decided.wait_until(lock, work_->shownDeadline, decided);
    if (work_->outcome == BusWork::Outcome::Pending) work_->gaveUp = true;
    return work_->outcome == BusWork::Outcome::HandedOver;
}

SingleInstance::~SingleInstance() {
    release();
    if (!work_) return;
    {
        std::lock_guard lock(work_->mutex);
        work_->instance = nullptr;
    }
    // With the bus thread still waiting on the bus, the object stays: the
    // thread may yet register it, and the process ends without teardown.
    if (!work_->done) return;
    if (work_->registered) QDBusConnection::sessionBus().unregisterObject(QString::fromLatin1(kObjectPath));
    delete work_->object;
    work_->object = nullptr;
}

bool SingleInstance::settled() const { return !work_ || work_->done; }

void SingleInstance::takeName() {
    if (serving_) return;
    serving_ = true;
    // Once the last window is closed the program only tears down: a start
    // from then on must not hand over to it, so the name goes then.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SingleInstance::release,
            Qt::UniqueConnection);
    emit nameTaken();
}

void SingleInstance::release() {
    if (!serving_) return;
    serving_ = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(QString::fromLatin1(kObjectPath));
    if (work_) work_->registered = false;
    // Sent without waiting for the answer: a bus that does not answer must
    // not hold up the end.
    QDBusMessage call =
        QDBusMessage::createMethodCall(kBus, kBusPath, kBus, QStringLiteral("ReleaseName"));
    call << QString::fromLatin1(kBusName);
    bus.send(call);
}

void SingleInstance::serve(Front front) {
    front_ = std::move(front);
    served_ = true;
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { ended_ = true; });
    act();
}

void SingleInstance::takeActivations() {
    Activations taken;
    {
        std::lock_guard lock(work_->mutex);
        std::swap(taken, work_->queued);
        work_->looked = true;
    }
    Activations& p = pending_;
    p.raise = p.raise || taken.raise;
    if (!taken.activationToken.isEmpty()) p.activationToken = std::move(taken.activationToken);
    // Each start-up id once: a launcher that asks again, or a flood that
    // repeats itself, costs nothing more.
    QSet<QString> known(p.startupIds.begin(), p.startupIds.end());
    known.unite(QSet<QString>(completed_.begin(), completed_.end()));
    for (QString& id : taken.startupIds)
        if (p.startupIds.size() < kMostStartupsKept && !known.contains(id)) {
            known.insert(id);
            p.startupIds.push_back(std::move(id));
        }
    for (QDBusMessage& call : taken.awaitingShown) p.awaitingShown.push_back(std::move(call));
    if (!acting_) act();
    // What a large call took (a million URIs, or a megabyte of a name) was
    // freed on the bus's thread, whose heap keeps it unless asked.
    if (!trimQueued_) {
        trimQueued_ = true;
        QTimer::singleShot(kTrimDelayMs, this, [this] {
            trimQueued_ = false;
#ifdef __GLIBC__
            malloc_trim(0);
#endif
        });
    }
}

void SingleInstance::act() {
    acting_ = false;
    if (!served_ || ended_) return;
    Activations& p = pending_;
    QWidget* window = front_.window ? front_.window() : nullptr;
    if (p.raise) {
        p.raise = false;
        // The window manager lets the window take the focus for the latest
        // launcher's start.
        PrepareRaise(window, p.startupIds.empty() ? QString() : p.startupIds.back(),
                     p.activationToken);
        p.activationToken.clear();
        if (window) front_.raise(window);
    }
    if (!p.awaitingShown.empty()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        for (const QDBusMessage& call : p.awaitingShown)
            bus.send(window ? call.createReply(QString::fromLatin1(kShownReply)) : call.createReply());
        p.awaitingShown.clear();
    }
    const std::size_t count = std::min(p.startupIds.size(), kStartupsPerTurn);
    if (count) {
        const std::vector<QString> now(p.startupIds.begin(), p.startupIds.begin() + qsizetype(count));
        p.startupIds.erase(p.startupIds.begin(), p.startupIds.begin() + qsizetype(count));
        CompleteStartups(now, window);
        completed_.insert(completed_.end(), now.begin(), now.end());
        if (completed_.size() > kMostStartupsKept)
            completed_.erase(completed_.begin(),
                             completed_.begin() + qsizetype(completed_.size() - kMostStartupsKept));
    }
    // The rest on the next turns, so that the window answers the person in
    // between.
    if (!p.startupIds.empty()) {
        acting_ = true;
        QTimer::singleShot(0, this, [this] { act(); });
    }
}

}  // namespace velmorade::app

#include "single_instance.moc"
