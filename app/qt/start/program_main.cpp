#include "app/qt/start/program_main.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/qt/doors/command_line.h"
#include "app/qt/doors/desktop_handshake.h"
#include "app/qt/start/first_frame.h"
#include "app/qt/doors/platform_choice.h"
#include "app/qt/doors/single_instance.h"
#include "app/qt/doors/system_limits.h"
#include "app/qt/doors/toolkit_messages.h"

namespace velmorade::app {

namespace {

// Natively on a Wayland session when the toolkit's wayland plug-in is
// installed, through X11 otherwise (platform_choice.h); before QApplication,
// which reads QT_QPA_PLATFORM. Outside a Wayland session this reads the
// environment only: the plug-in folder is looked up (QLibraryInfo, whose
// set-up stays in the start's memory) only when a compositor's socket is
// there.
void ChooseToolkitPlatformForSession() {
    const auto env = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string_view(value ? value : "");
    };
    SessionDisplay session;
    session.qpaPlatform = env("QT_QPA_PLATFORM");
    if (session.qpaPlatform.empty()) {
        const std::string socket = WaylandSocketPath(env("WAYLAND_DISPLAY"),
                                                     env("XDG_SESSION_TYPE"), env("XDG_RUNTIME_DIR"));
        session.waylandSocketExists = !socket.empty() && ::access(socket.c_str(), F_OK) == 0;
        if (session.waylandSocketExists) {
            const QString platforms =
                QLibraryInfo::path(QLibraryInfo::PluginsPath) + QLatin1String("/platforms/");
            session.waylandPluginInstalled =
                QFileInfo::exists(platforms + QLatin1String("libqwayland-generic.so")) ||
                QFileInfo::exists(platforms + QLatin1String("libqwayland-egl.so"));
        }
    }
    const std::string chosen = ChooseToolkitPlatform(session);
    if (!chosen.empty()) ::setenv("QT_QPA_PLATFORM", chosen.c_str(), 1);
}

// main's steps from the toolkit on. What runs out of memory from the window's
// building on ends the program at once (toolkit_messages.h), before any
// destructor of a toolkit that may have been left half-made.
int RunToolkit(int argc, char* argv[], const StartTables& tables,
               const std::function<void(StartSeam&)>& started) {
    // Read before the toolkit, which takes the launcher's start-up id away.
    LaunchContext launch = SingleInstance::ReadLaunchContext();
    // The toolkit gets the program's name and none of the arguments.
    char fallbackName[] = "velmorade";
    char* toolkitArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    int toolkitArgc = 1;
    ChooseToolkitPlatformForSession();
    QApplication application(toolkitArgc, toolkitArgv);
    ToolkitConnected();
    RefuseSessionRestart();
    try {
        // The window is built hidden while the bus is reached; a program
        // already open on this display is then brought to the front instead,
        // and the window is never shown.
        StartSeam start(tables, std::move(launch));
        // Waits for the bus's decision, at most kBusPatienceMs.
        if (start.handOver()) return 0;
        start.show();
        if (QWidget* window = start.mainWindow()) AfterFirstFrame(window, ToolkitStarted);
        if (started) started(start);
        const int status = application.exec();
        // A bus that stopped answering keeps a call of the bus thread
        // waiting, and the toolkit's teardown of the connection would wait
        // for it: the process ends without that teardown (the windows are
        // closed already).
        if (!start.settled()) {
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(status);
        }
        return status;
    } catch (const std::bad_alloc&) {
        EndWith(kOutOfMemoryLine);
    } catch (const std::system_error& error) {
        if (IsLackOfMemory(error)) EndWith(ThreadFailureLine());
        // The only other system error of the start: the draws' generator
        // found no entropy.
        Say(kNoEntropyLine);
        return 1;
    }
}

}  // namespace

int RunVelmorade(int argc, char* argv[], const StartTables& tables,
                 const std::function<void(StartSeam&)>& started) {
    // Before anything opens a descriptor.
    const int opened = OpenStandardStreams();
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    const CommandLineOutcome outcome = ParseCommandLine(arguments);
    if (!outcome.run) {
        // --help with its standard output closed cannot be written either:
        // said as for a full device.
        std::FILE* out = (opened & (1 << STDOUT_FILENO)) ? std::fopen("/dev/full", "w") : stdout;
        return WriteOutcome(outcome, out ? out : stdout, stderr);
    }
    // What the toolkit must not see, or would take away, before it is made:
    // a platform that shows the windows nowhere on the person's screen, and
    // sizes or resolutions past what a screen holds.
    const char* anyPlatform = std::getenv(kAnyPlatformSwitch);
    if (const auto refusal = RefusedPlatform(std::getenv("QT_QPA_PLATFORM"),
                                             anyPlatform && std::string_view(anyPlatform) == "1")) {
        std::fputs(refusal->c_str(), stderr);
        return 2;
    }
    for (const IgnoredSetting& setting : UnusableDisplaySettings(std::getenv)) {
        std::fputs(setting.line.c_str(), stderr);
        ::unsetenv(setting.name.c_str());
    }
    // Before the toolkit starts a thread or takes a descriptor.
    if (const auto missing = MissingSystemResources()) {
        std::fputs(missing->c_str(), stderr);
        return 1;
    }
    // The toolkit's messages: French or none, and what runs out of memory
    // (an exception nothing catches, on any thread) ends with one French
    // line (toolkit_messages.h).
    RouteToolkitMessages();
    return RunToolkit(argc, argv, tables, started);
}

}  // namespace velmorade::app
