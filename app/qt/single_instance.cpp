#include "app/qt/single_instance.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusReply>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "app/qt/qt_program.h"

namespace velmorade::app {

namespace {

const QString kBusName = QStringLiteral("org.example.velmorade");
const QString kObjectPath = QStringLiteral("/org/example/velmorade");
const QString kInterface = QStringLiteral("org.freedesktop.Application");
// How long a second start waits for the running program to answer before it
// gives up and runs on its own.
constexpr int kActivateTimeoutMs = 2000;

// org.freedesktop.Application as a launcher calls it. The program opens no
// file and has no actions: Open brings it to the front like Activate (the
// desktop entry declares no type of file, so launchers do not send it), and
// ActivateAction is answered with an error.
class ApplicationAdaptor : public QDBusAbstractAdaptor, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit ApplicationAdaptor(SingleInstance* instance)
        : QDBusAbstractAdaptor(instance), instance_(instance) {}

public Q_SLOTS:
    // The parameters are named for the bus's introspection data; a launcher's
    // platform data (its start-up notification id) is not used.
    void Activate([[maybe_unused]] const QVariantMap& platformData) { instance_->bringToFront(); }
    void Open([[maybe_unused]] const QStringList& uris,
              [[maybe_unused]] const QVariantMap& platformData) {
        instance_->bringToFront();
    }
    void ActivateAction(const QString& action, [[maybe_unused]] const QVariantList& parameter,
                        [[maybe_unused]] const QVariantMap& platformData) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("unknown action: %1").arg(action));
    }

private:
    SingleInstance* instance_;
};

// Asks the owner of the name to come to the front; true when it answered.
bool ActivateOwner(QDBusConnection& bus) {
    QDBusMessage call = QDBusMessage::createMethodCall(kBusName, kObjectPath, kInterface,
                                                       QStringLiteral("Activate"));
    // The owner may have ended since the name was refused: the bus must not
    // start a fresh program for this call, this one runs instead.
    call.setAutoStartService(false);
    call << QVariantMap{};
    const QDBusMessage reply = bus.call(call, QDBus::Block, kActivateTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

void SingleInstance::ReachSessionBus() { QDBusConnection::sessionBus(); }

SingleInstance::SingleInstance() { new ApplicationAdaptor(this); }

void SingleInstance::claim() {
    ask();
    // Once the last window is closed the program only tears down: a start
    // from then on must not hand over to it, so the name goes then.
    if (serving_) connect(qApp, &QCoreApplication::aboutToQuit, this, &SingleInstance::release);
}

void SingleInstance::ask() {
    if (asked_) return;
    asked_ = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return;

    // The object is in place before the name is taken, so that a call
    // queued for the name (a launcher's Activate that started this process)
    // finds it; the bus delivers its calls on the object's own thread.
    if (!bus.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors)) return;

    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(kBusName, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        serving_ = true;
        return;
    }
    bus.unregisterObject(kObjectPath);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceNotRegistered)
        handedOver_ = ActivateOwner(bus);
}

SingleInstance::~SingleInstance() { release(); }

void SingleInstance::release() {
    if (!serving_) return;
    serving_ = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(kObjectPath);
    bus.interface()->unregisterService(kBusName);
}

void SingleInstance::serve(QtProgram& program) { program_ = &program; }

void SingleInstance::bringToFront() {
    if (!program_) return;
    Program& model = program_->program();
    Window* front = model.mainWindow() ? model.mainWindow() : model.locationWindow();
    if (front) program_->windowRaised(*front);
}

}  // namespace velmorade::app

#include "single_instance.moc"
