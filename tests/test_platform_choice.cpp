// The display platform the program asks of the toolkit, from the session's
// environment: natively on Wayland when its plug-in is there, X11 otherwise,
// and the person's own QT_QPA_PLATFORM untouched.
#include <QtTest>

#include <string>

#include "app/qt/doors/platform_choice.h"

using velmorade::app::ChooseToolkitPlatform;
using velmorade::app::SessionDisplay;
using velmorade::app::WaylandSocketPath;

// Two table-driven tests check the two steps of the choice apart: first the session's variables
// give a socket path, then the socket's presence, the plug-in's presence and the person's setting
// give the platform string. Both pass their inputs as plain values, so the outcome does not depend
// on the session the tests run in.
class TestPlatformChoice : public QObject {
    Q_OBJECT

private slots:
    void theSocketComesFromTheSession_data();
    void theSocketComesFromTheSession();
    void thePlatformFollowsTheSocketAndThePlugIn_data();
    void thePlatformFollowsTheSocketAndThePlugIn();
};

void TestPlatformChoice::theSocketComesFromTheSession_data() {
    // Each row streams its values in the order of these columns; a bare literal becomes a QString,
    // the type QFETCH asks for.
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("sessionType");
    QTest::addColumn<QString>("runtimeDir");
    QTest::addColumn<QString>("socket");
    QTest::newRow("a name lies in the runtime folder")
        << "wayland-1" << "wayland" << "/run/user/1000" << "/run/user/1000/wayland-1";
    QTest::newRow("the runtime folder's trailing slash is not doubled")
        << "wayland-1" << "" << "/run/user/1000/" << "/run/user/1000/wayland-1";
    // Neither the session type nor the empty runtime folder matters here: the path comes back
    // unchanged.
    QTest::newRow("an absolute path is the socket itself")
        << "/tmp/compositor/socket" << "x11" << "" << "/tmp/compositor/socket";
    // This row and the next differ only in the session type, so that alone decides whether an
    // empty name gets the default.
    QTest::newRow("a Wayland session without a name uses wayland-0")
        << "" << "wayland" << "/run/user/1000" << "/run/user/1000/wayland-0";
    QTest::newRow("an X11 session without a name has no socket")
        << "" << "x11" << "/run/user/1000" << "";
    // An empty result, rather than "/wayland-0" at the root of the file system.
    QTest::newRow("a name without a runtime folder has no socket")
        << "wayland-0" << "wayland" << "" << "";
}

void TestPlatformChoice::theSocketComesFromTheSession() {
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, sessionType);
    QFETCH(QString, runtimeDir);
    QFETCH(QString, socket);
    // All three arguments are strings, so a swapped pair would still compile; the rows are what
    // catch it.
    QCOMPARE(QString::fromStdString(WaylandSocketPath(waylandDisplay.toStdString(),
                                                      sessionType.toStdString(),
                                                      runtimeDir.toStdString())),
             socket);
}

void TestPlatformChoice::thePlatformFollowsTheSocketAndThePlugIn_data() {
    QTest::addColumn<QString>("set");
    QTest::addColumn<bool>("socket");
    QTest::addColumn<bool>("plugin");
    QTest::addColumn<QString>("chosen");
    // Qt tries the platforms of a semicolon-separated list in order, so xcb is used if wayland
    // fails to start.
    QTest::newRow("a compositor and the plug-in run natively, X11 behind")
        << "" << true << true << "wayland;xcb";
    QTest::newRow("a compositor without the plug-in goes through X11, unwarned")
        << "" << true << false << "xcb";
    QTest::newRow("the plug-in without a compositor is X11") << "" << false << true << "xcb";
    QTest::newRow("neither is X11") << "" << false << false << "xcb";
    // Socket and plug-in are both present, so ignoring the person's value would give
    // "wayland;xcb"; empty means there is nothing to ask for.
    QTest::newRow("the person's platform is left as set") << "offscreen" << true << true << "";
    QTest::newRow("the person's xcb on Wayland is left as set") << "xcb" << true << true << "";
}

void TestPlatformChoice::thePlatformFollowsTheSocketAndThePlugIn() {
    QFETCH(QString, set);
    QFETCH(bool, socket);
    QFETCH(bool, plugin);
    QFETCH(QString, chosen);
    const std::string platform = set.toStdString();
    SessionDisplay session;
    session.qpaPlatform = platform;
    session.waylandSocketExists = socket;
    session.waylandPluginInstalled = plugin;
    QCOMPARE(QString::fromStdString(ChooseToolkitPlatform(session)), chosen);
}

// No application object is made, so these tests need no display.
QTEST_APPLESS_MAIN(TestPlatformChoice)
#include "test_platform_choice.moc"
