#include "app/qt/doors/single_instance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QGuiApplication>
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

#include "app/qt/doors/application_calls.h"
#include "app/qt/doors/desktop_handshake.h"
#include "app/qt/windows/qt_program.h"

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

// Whether the bus daemon at `address` answers at all: the toolkit connects
// to the bus on a thread of its own that every connection of the process
// goes through (the accessibility bridge's too), and a daemon that accepts
// the connection but never answers (stopped) holds that thread, and whoever
// waits for it, for the bus library's whole time-out. The check opens a
// socket to the daemon and asks for its ways of authentication, which it
// answers at once; a daemon that says nothing within `timeoutMs` counts as
// absent. An address other than a Unix socket's is taken to answer.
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
        return true;  // a Unix address of another kind
    }
    if (!length) return true;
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

    // Set before the thread starts, read-only after.
    QString display;
    QVariantMap platformData;
    Clock::time_point deadline;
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
    int remainingMs() const {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return left < 1 ? 1 : static_cast<int>(left);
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
        if (call.answer == ApplicationCall::Answer::Raise && work)
            work->post([id = call.startupId, token = call.activationToken](SingleInstance& i) {
                i.bringToFront(id, token);
            });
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

// Asks the owner of the name to come to the front; true when it answered.
bool ActivateOwner(QDBusConnection& bus, const BusWork& work) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kBusName), QString::fromLatin1(kObjectPath),
        QString::fromLatin1(kApplicationInterface), QStringLiteral("Activate"));
    // The owner may have ended since the name was refused: the bus must not
    // start a fresh program for this call, this one runs instead.
    call.setAutoStartService(false);
    call << work.platformData;
    const QDBusMessage reply = bus.call(call, QDBus::Block, work.remainingMs());
    return reply.type() == QDBusMessage::ReplyMessage;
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
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        context.busAvailable = true;
        return context;
    }
    // The user's bus, where a session has one, as the bus library itself
    // would look for it; never a bus launched for this program.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray socket = runtime + "/bus";
    struct stat status {};
    if (!runtime.isEmpty() && ::stat(socket.constData(), &status) == 0 &&
        S_ISSOCK(status.st_mode) && status.st_uid == ::getuid()) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + AddressEscaped(socket));
        context.busAvailable = true;
    } else {
        // An address of no known kind: the library fails at once.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
    return context;
}

SingleInstance::SingleInstance(LaunchContext context) : context_(std::move(context)) {}

void SingleInstance::begin() {
    if (work_ || !context_.busAvailable) return;
    const QString display = DisplayOfThisCopy();
    if (display.isEmpty()) return;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kBusPatienceMs);
    if (!BusAnswers(qgetenv("DBUS_SESSION_BUS_ADDRESS"), kBusPatienceMs)) {
        // Nothing of the process may then reach for the bus: every attempt
        // would hold the toolkit's bus thread, and the accessibility bridge
        // waits for it on this thread.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        context_.busAvailable = false;
        return;
    }
    work_ = std::make_shared<BusWork>();
    work_->instance = this;
    work_->display = display;
    work_->deadline = deadline;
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
    work_->decided.wait_until(lock, work_->deadline,
                              [this] { return work_->outcome != BusWork::Outcome::Pending; });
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

void SingleInstance::serve(QtProgram& program) {
    program_ = &program;
    served_ = true;
    std::vector<Pending> pending;
    pending.swap(pending_);
    for (const Pending& p : pending) bringToFront(p.startupId, p.activationToken);
}

void SingleInstance::bringToFront(const QString& startupId, const QString& activationToken) {
    if (!served_) {
        pending_.push_back({startupId, activationToken});
        return;
    }
    Window* front = nullptr;
    QWidget* shown = nullptr;
    if (program_) {
        Program& model = program_->program();
        front = model.mainWindow() ? model.mainWindow() : model.locationWindow();
        if (front) shown = program_->window(front);
    }
    PrepareRaise(shown, startupId, activationToken);
    if (front) program_->windowRaised(*front);
    CompleteStartup(startupId, shown);
}

}  // namespace velmorade::app

#include "single_instance.moc"
