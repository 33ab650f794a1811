// Calls of any shape to the program's bus object, over a real D-Bus
// connection: a peer-to-peer connection inside the process (QDBusServer),
// so that every message is marshalled, sent, received and handed to the
// reader as the session bus hands it (complex arguments as QDBusArgument).
// The bytes choose the interface, the method and the arguments: strings,
// numbers, lists, dicts of any values (the platform data's keys among their
// keys), variants nested up to eight deep. For each call:
//  - ReadApplicationCall never crashes and answers;
//  - a failure carries a D-Bus error name and a short message;
//  - Raise only for Activate or Open of org.freedesktop.Application (or
//    without an interface) with their exact signatures;
//  - what it takes from the platform data is printable and at most
//    kMaxPlatformText characters.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServer>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QEventLoop>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/qt/doors/application_calls.h"

using velmorade::app::ApplicationCall;
using velmorade::app::kMaxPlatformText;
using velmorade::app::ReadApplicationCall;

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "broken check: %s\n", what);
    std::abort();
}

bool Printable(const QString& text) {
    if (text.size() > kMaxPlatformText) return false;
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    return true;
}

// Receives the fuzzer's calls on the server's side and checks each.
class Reader : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        const ApplicationCall call = ReadApplicationCall(message);
        if (call.answer == ApplicationCall::Answer::Fail) {
            Check(call.errorName.startsWith(QLatin1String("org.")), "an error has a D-Bus name");
            Check(!call.errorText.isEmpty() && call.errorText.size() < 400,
                  "an error's message is short");
        }
        if (call.answer == ApplicationCall::Answer::Raise) {
            const QString interface = message.interface();
            Check(interface.isEmpty() || interface == QLatin1String("org.freedesktop.Application"),
                  "Raise comes from the application interface");
            const QString member = message.member();
            const QString signature = message.signature();
            Check((member == QLatin1String("Activate") && signature == QLatin1String("a{sv}")) ||
                      (member == QLatin1String("Open") && signature == QLatin1String("asa{sv}")),
                  "Raise only for Activate and Open with their signatures");
        }
        Check(Printable(call.startupId) && Printable(call.activationToken) &&
                  Printable(call.display),
              "platform data taken are printable and bounded");
        ++received;
        return true;
    }
    int received = 0;
};

struct Bytes {
    const uint8_t* data;
    size_t size;
    uint8_t next() {
        if (!size) return 0;
        --size;
        return *data++;
    }
    QString text() {
        const int length = next() % 24;
        QString s;
        for (int i = 0; i < length; ++i) s += QChar(next() < 16 ? 0x1b : 0x20 + next() % 96);
        return s;
    }
};

const char* const kKeys[] = {"desktop-startup-id", "activation-token",
                             "org.example.velmorade.display", "autre"};

QVariant Value(Bytes& b, int depth) {
    switch (depth >= 8 ? b.next() % 4 : b.next() % 8) {
    case 0:
        return b.text();
    case 1:
        return int(b.next()) - 128;
    case 2:
        return bool(b.next() & 1);
    case 3: {
        QStringList list;
        for (int n = b.next() % 6; n > 0; --n) list.append(b.text());
        return list;
    }
    case 4: {
        QVariantMap map;
        for (int n = b.next() % 6; n > 0; --n) {
            const uint8_t k = b.next();
            map.insert(k < 200 ? QString::fromLatin1(kKeys[k % 4]) : b.text(),
                       QVariant::fromValue(QDBusVariant(Value(b, depth + 1))));
        }
        return map;
    }
    case 5:
        return QVariant::fromValue(QDBusVariant(Value(b, depth + 1)));
    case 6: {
        QVariantList list;
        for (int n = b.next() % 4; n > 0; --n)
            list.append(QVariant::fromValue(QDBusVariant(Value(b, depth + 1))));
        return list;
    }
    default:
        return QByteArray(b.next() % 16, char(b.next()));
    }
}

QCoreApplication* g_app = nullptr;
Reader* g_reader = nullptr;
QDBusConnection* g_client = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    g_app = new QCoreApplication(*argc, *argv);
    auto* server = new QDBusServer(QStringLiteral("unix:tmpdir=/tmp"));
    server->setAnonymousAuthenticationAllowed(true);
    g_reader = new Reader;
    bool connected = false;
    QObject::connect(server, &QDBusServer::newConnection, [&connected](const QDBusConnection& peer) {
        QDBusConnection(peer).registerVirtualObject(QStringLiteral("/org/example/velmorade"), g_reader,
                                                    QDBusConnection::SingleNode);
        connected = true;
    });
    g_client = new QDBusConnection(
        QDBusConnection::connectToPeer(server->address(), QStringLiteral("fuzz")));
    QElapsedTimer waited;
    waited.start();
    while (!connected && waited.elapsed() < 5000) g_app->processEvents(QEventLoop::AllEvents, 10);
    Check(connected && g_client->isConnected(), "the peer connection is up");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const kInterfaces[] = {"org.freedesktop.Application",
                                              "org.freedesktop.DBus.Introspectable",
                                              "org.freedesktop.DBus.Properties", "", "org.example.Autre"};
    static const char* const kMembers[] = {"Activate", "Open", "ActivateAction", "Introspect",
                                           "Get", "GetAll", "Set", "Quit"};
    Bytes b{data, size};
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString(), QStringLiteral("/org/example/velmorade"),
        QString::fromLatin1(kInterfaces[b.next() % 5]), QString::fromLatin1(kMembers[b.next() % 8]));
    QVariantList arguments;
    for (int n = b.next() % 4; n > 0; --n) arguments.append(Value(b, 0));
    call.setArguments(arguments);
    const int before = g_reader->received;
    if (!g_client->send(call)) return 0;  // nothing the bus could carry
    QElapsedTimer waited;
    waited.start();
    while (g_reader->received == before && waited.elapsed() < 2000)
        g_app->processEvents(QEventLoop::AllEvents, 5);
    Check(g_reader->received == before + 1, "every call sent is received and read");
    return 0;
}
