// Every call the session bus can carry to the program's object, made to the
// real program on a private bus (tests/e2e/e2e_bus_doors.sh provides the bus
// and the display, VELMORADE_PROGRAM the program): each is answered with its
// reply or a D-Bus error, and the program is still running, with the name,
// after each. A later start of the program on the same display is told
// that the window is shown. Then 10,000 activations in one burst, each with
// a start-up id of its own, all answered; and the memory a call of a million
// URIs took is given back.
#include <QtDBus>
#include <QtTest>

namespace {

// Drives one real child process from outside, as a plain bus client. initTestCase starts it and
// waits until it owns kName, the slots after it send calls to kPath, and cleanupTestCase ends it.
// The rows of everyCallIsAnswered_data feed everyCallIsAnswered; the later slots build their own
// calls. They all share that process, so a slot meets it in the state the earlier ones left.
// ownerPid ties the bus name to the child, and residentKiB reads its memory from /proc, which
// needs Linux.
const QString kName = QStringLiteral("org.example.velmorade");
const QString kPath = QStringLiteral("/org/example/velmorade");
const QString kApplication = QStringLiteral("org.freedesktop.Application");

// Builds from the inside out: the leaf map first, then each pass wraps what there is in a new map
// under "niveau". Nested(1) is the leaf alone; Nested(10) makes nine passes, so ten dicts.
QVariantMap Nested(int depth) {
    QVariantMap map{{"feuille", 1}};
    for (int i = 1; i < depth; ++i) map = QVariantMap{{"niveau", QVariant::fromValue(QDBusVariant(map))}};
    return map;
}

// The keys are the decimal indexes, so none replaces another and the map holds exactly `entries`
// pairs.
QVariantMap Huge(int entries) {
    QVariantMap map;
    for (int i = 0; i < entries; ++i) map.insert(QString::number(i), QString(20, 'x'));
    return map;
}

}  // namespace

class TestApplicationBus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyCallIsAnswered_data();
    void everyCallIsAnswered();
    void aLaterStartIsToldTheWindowIsShown();
    void tenThousandActivationsInABurst();
    void theMemoryOfAHugeCallIsGivenBack();

private:
    uint ownerPid();
    qint64 residentKiB();
    // A member, so that the child lives from initTestCase to the end of the class; the destructor
    // of QProcess kills a child still running by then.
    QProcess program_;
};

// Asks the bus itself who owns the name. 0 stands for no owner or a failed query, and is no real
// process's id.
uint TestApplicationBus::ownerPid() {
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(kName);
    return pid.isValid() ? pid.value() : 0;
}

// The kernel's line reads like "VmRSS:    5120 kB": dropping six characters, trimming and taking
// the first word gives 5120. -1 when the file cannot be opened or has no such line.
qint64 TestApplicationBus::residentKiB() {
    QFile status(QStringLiteral("/proc/%1/status").arg(program_.processId()));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    // Read whole rather than line by line until atEnd(): files in /proc report a size of 0, which
    // atEnd() takes for the end.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// A check that fails here stops the run: Qt Test then executes none of the test slots.
void TestApplicationBus::initTestCase() {
    const QString binary = qEnvironmentVariable("VELMORADE_PROGRAM");
    QVERIFY2(!binary.isEmpty(), "VELMORADE_PROGRAM names the program");
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    // Lets QtDBus write an a{si} argument, for the row with a dict of other types. Unregistered,
    // the call would fail in this process and never reach the program.
    qDBusRegisterMetaType<QMap<QString, int>>();
    program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program_.start(binary, {});
    QVERIFY(program_.waitForStarted());
    // A started process does not own its name yet, and a call sent too early would find no
    // receiver. Comparing process ids also rules out another owner of the name.
    QTRY_COMPARE_WITH_TIMEOUT(ownerPid(), uint(program_.processId()), 10000);
}

void TestApplicationBus::cleanupTestCase() {
    program_.terminate();
    program_.waitForFinished(5000);
}

// A row with an error leaves the signature empty because it is not compared then; a row without
// one and with an empty signature expects a reply that carries no value.
void TestApplicationBus::everyCallIsAnswered_data() {
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("error");      // the D-Bus error's name; empty: a reply
    QTest::addColumn<QString>("signature");  // the reply's

    const QString invalid = "org.freedesktop.DBus.Error.InvalidArgs";
    const QVariantMap none;
    QTest::newRow("Activate without platform data")
        << kApplication << "Activate" << QVariantList{none} << "" << "";
    QTest::newRow("Activate with a start-up id and an activation token")
        << kApplication << "Activate"
        << QVariantList{QVariantMap{{"desktop-startup-id", "essai_TIME0"},
                                    {"activation-token", "jeton"}}}
        << "" << "";
    // The display's value is a byte array here, so it must not count as another display: this call
    // succeeds where the string "x11 :4242" below is refused.
    QTest::newRow("platform data of other types than strings are ignored")
        << kApplication << "Activate"
        << QVariantList{QVariantMap{{"desktop-startup-id", 42},
                                    {"activation-token", QStringList{"a", "b"}},
                                    {"org.example.velmorade.display", QByteArray("x")}}}
        << "" << "";
    QTest::newRow("a start-up id with control characters or of a megabyte is ignored")
        << kApplication << "Activate"
        << QVariantList{QVariantMap{{"desktop-startup-id", QString("a\nb\x1b")},
                                    {"activation-token", QString(1 << 20, 'j')}}}
        << "" << "";
    QTest::newRow("a dict of 200,000 entries")
        << kApplication << "Activate" << QVariantList{Huge(200000)} << "" << "";
    // The bus carries messages nested 64 containers deep at most; a dict in
    // a variant in a dict takes three.
    QTest::newRow("a dict nested 10 deep")
        << kApplication << "Activate" << QVariantList{Nested(10)} << "" << "";
    QTest::newRow("Activate from a start on another display is refused")
        << kApplication << "Activate"
        << QVariantList{QVariantMap{{"org.example.velmorade.display", "x11 :4242"}}}
        << "org.example.velmorade.Error.OtherDisplay" << "";
    QTest::newRow("Activate without its argument") << kApplication << "Activate" << QVariantList{}
                                                   << invalid << "";
    QTest::newRow("Activate with a string") << kApplication << "Activate"
                                            << QVariantList{"bonjour"} << invalid << "";
    QTest::newRow("Activate with two dicts") << kApplication << "Activate"
                                             << QVariantList{none, none} << invalid << "";
    // a{si} where the method takes a{sv}: still a dict with string keys, so only the type of its
    // values tells them apart.
    QTest::newRow("Activate with a dict of other types")
        << kApplication << "Activate" << QVariantList{QVariant::fromValue(QMap<QString, int>{{"un", 1}})}
        << invalid << "";
    QTest::newRow("Open with two URIs")
        << kApplication << "Open"
        << QVariantList{QStringList{"file:///a", "https://example.org/"}, none} << "" << "";
    // The copies share one literal and cost little here, but the message spells out each: 4 bytes
    // of length, 9 characters and a null, padded to 16, so about 16 MB.
    QStringList million;
    million.reserve(1000000);
    for (int i = 0; i < 1000000; ++i) million.append(QStringLiteral("file:///x"));
    QTest::newRow("Open with a million URIs")
        << kApplication << "Open" << QVariantList{million, none} << "" << "";
    QTest::newRow("Open with one URI as a string")
        << kApplication << "Open" << QVariantList{"file:///a", none} << invalid << "";
    QTest::newRow("ActivateAction of an action the program does not have")
        << kApplication << "ActivateAction"
        << QVariantList{"x", QVariantList{}, none} << invalid << "";
    QTest::newRow("ActivateAction with a parameter and a long name")
        << kApplication << "ActivateAction"
        << QVariantList{QString(100000, 'a'), QVariantList{QVariant::fromValue(QDBusVariant(5))},
                        none}
        << invalid << "";
    QTest::newRow("ActivateAction with its arguments missing")
        << kApplication << "ActivateAction" << QVariantList{"x"} << invalid << "";
    QTest::newRow("a method the interface does not have")
        << kApplication << "Quit" << QVariantList{} << "org.freedesktop.DBus.Error.UnknownMethod"
        << "";
    QTest::newRow("an interface the object does not have")
        << "org.example.Nothing" << "Activate" << QVariantList{none}
        << "org.freedesktop.DBus.Error.UnknownInterface" << "";
    // D-Bus lets a call leave its interface out; the member's name alone must then find the
    // method.
    QTest::newRow("Activate without an interface")
        << "" << "Activate" << QVariantList{none} << "" << "";
    QTest::newRow("introspection")
        << "org.freedesktop.DBus.Introspectable" << "Introspect" << QVariantList{} << "" << "s";
    QTest::newRow("introspection with an argument")
        << "org.freedesktop.DBus.Introspectable" << "Introspect" << QVariantList{1} << invalid
        << "";
    QTest::newRow("every property of the interface: none")
        << "org.freedesktop.DBus.Properties" << "GetAll" << QVariantList{kApplication} << ""
        << "a{sv}";
    QTest::newRow("a property")
        << "org.freedesktop.DBus.Properties" << "Get" << QVariantList{kApplication, "Busy"}
        << "org.freedesktop.DBus.Error.UnknownProperty" << "";
    QTest::newRow("a property set")
        << "org.freedesktop.DBus.Properties" << "Set"
        << QVariantList{kApplication, "Busy", QVariant::fromValue(QDBusVariant(true))}
        << "org.freedesktop.DBus.Error.UnknownProperty" << "";
    QTest::newRow("the bus's own ping") << "org.freedesktop.DBus.Peer" << "Ping" << QVariantList{}
                                        << "" << "";
}

void TestApplicationBus::everyCallIsAnswered() {
    QFETCH(QString, interface);
    QFETCH(QString, member);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, error);
    QFETCH(QString, signature);
    QDBusMessage call = QDBusMessage::createMethodCall(kName, kPath, interface, member);
    call.setArguments(arguments);
    // Otherwise the bus could start a program for a name without an owner, and its answer would
    // hide that the child had gone.
    call.setAutoStartService(false);
    // No answer within 20 seconds also comes back as an error message, under a name that no row
    // expects, so silence fails in both branches.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 20000);
    if (error.isEmpty()) {
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage,
                 qPrintable(reply.errorName() + ": " + reply.errorMessage()));
        QCOMPARE(reply.signature(), signature);
        if (member == "Introspect")
            QVERIFY(reply.arguments().value(0).toString().contains(
                "<method name=\"ActivateAction\">"));
    } else {
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), error);
        QVERIFY(!reply.errorMessage().isEmpty());
        // Keeps a reply from echoing its input: the action name of 100,000 characters above would
        // exceed this at once.
        QVERIFY2(reply.errorMessage().size() < 300, qPrintable(reply.errorMessage()));
    }
    // Checked before the ids: for an ended child processId() is 0, and ownerPid() is 0 without an
    // owner, so the two would compare equal.
    QCOMPARE(program_.state(), QProcess::Running);
    QCOMPARE(ownerPid(), uint(program_.processId()));
}

void TestApplicationBus::aLaterStartIsToldTheWindowIsShown() {
    // As a later start on this display names it.
    QString display = qEnvironmentVariable("DISPLAY");
    // Cuts the screen number: ":0.0" becomes ":0", and ":0" stays. The search starts at the last
    // colon, so that dots in a host name, as in "host.example:10.0", are left alone.
    if (const qsizetype dot = display.indexOf('.', display.lastIndexOf(':')); dot > 0)
        display.truncate(dot);
    QDBusMessage call = QDBusMessage::createMethodCall(kName, kPath, kApplication, "Activate");
    call << QVariantMap{{"org.example.velmorade.display", "x11 " + display}};
    call.setAutoStartService(false);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 20000);
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    // Naming the display changes the reply: the Activate rows that succeed above expect no value,
    // this one a single string.
    QCOMPARE(reply.arguments(), QVariantList{QStringLiteral("shown")});
}

void TestApplicationBus::tenThousandActivationsInABurst() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QList<QDBusPendingCall> calls;
    for (int i = 0; i < 10000; ++i) {
        QDBusMessage call = QDBusMessage::createMethodCall(kName, kPath, kApplication, "Activate");
        call << QVariantMap{{"desktop-startup-id", QString("rafale-%1_TIME0").arg(i)}};
        // Sent without waiting, so that the calls pile up at the program; the replies are
        // collected only after the last one is sent.
        calls.append(bus.asyncCall(call, 20000));
    }
    int answered = 0;
    for (QDBusPendingCall& c : calls) {
        // Waits in sending order; a reply that has already arrived returns at once.
        c.waitForFinished();
        QVERIFY2(!c.isError(), qPrintable(c.error().message()));
        ++answered;
    }
    QCOMPARE(answered, 10000);
    QCOMPARE(program_.state(), QProcess::Running);
    QCOMPARE(ownerPid(), uint(program_.processId()));
}

void TestApplicationBus::theMemoryOfAHugeCallIsGivenBack() {
#if defined(__SANITIZE_ADDRESS__)
    // GCC defines the macro tested above, while Clang answers through __has_feature, which is
    // tested in an #if of its own because other preprocessors could not parse it. QSKIP leaves the
    // function here.
    QSKIP("the address sanitizer's allocator keeps what is freed in quarantine");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    QSKIP("the address sanitizer's allocator keeps what is freed in quarantine");
#endif
#endif
    // Taken after the large rows and the burst, so what the heap kept from them is already counted
    // and only this call's growth is measured.
    const qint64 before = residentKiB();
    QVERIFY(before > 0);
    QStringList million;
    million.reserve(1000000);
    // Each string is distinct, and the longest has 29 characters: 34 bytes with length and null,
    // padded to 36. The array is then about 36 MB, under the 64 MiB that D-Bus allows one.
    for (int i = 0; i < 1000000; ++i) million.append(QStringLiteral("file:///tmp/un-fichier-%1").arg(i));
    QDBusMessage call = QDBusMessage::createMethodCall(kName, kPath, kApplication, "Open");
    call << million << QVariantMap{};
    call.setAutoStartService(false);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 20000);
    // The memory need not be back the moment the reply arrives, so the check below polls for up to
    // 10 seconds. From 60000 KiB before, it passes once below 76384.
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    // The call takes well over 100 MB while it is read; what stays is a
    // few pages of the heap's own.
    QTRY_VERIFY2_WITH_TIMEOUT(residentKiB() < before + 16 * 1024,
                              qPrintable(QString("%1 KiB resident before, %2 KiB after")
                                             .arg(before).arg(residentKiB())),
                              10000);
}

// Guiless, as the test itself opens no window: only the child needs the display, and DISPLAY is
// read here just as text.
QTEST_GUILESS_MAIN(TestApplicationBus)
#include "test_application_bus.moc"
