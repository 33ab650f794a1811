#include "app/qt/program_main.h"

#include <QApplication>
#include <QByteArray>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <system_error>
#include <future>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/qt/command_line.h"
#include "app/qt/desktop_handshake.h"
#include "app/qt/first_frame.h"
#include "app/qt/picture_variants.h"
#include "app/qt/platform_choice.h"
#include "app/qt/single_instance.h"
#include "app/qt/toolkit_messages.h"

namespace velmorade::app {

namespace {

// Standard error as a stream, made only when a start fails: the standard
// streams (<iostream>) would set up the C++ locale machinery at every start,
// about 0.4 MB of the library's pages, for a message the program almost
// never writes. It writes where the person reads (toolkit_messages.h).
class StandardError : public std::streambuf {
protected:
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        Say(std::string_view(&byte, 1));
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize size) override {
        Say(std::string_view(text, static_cast<std::size_t>(size)));
        return size;
    }
};

// Natively on a Wayland session when the toolkit's wayland plug-in is
// installed, through X11 otherwise (platform_choice.h); before QApplication,
// which reads QT_QPA_PLATFORM. Outside a Wayland session this reads the
// environment only: the plug-in folder is looked up (QLibraryInfo, 0.2 MB of
// the start's memory) only when a compositor's socket is there.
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
int RunToolkit(int argc, char* argv[], const std::function<void(ProgramStart&)>& started) {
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
    SingleInstance instance(std::move(launch));
    // Beside the main window's building: the bus (connection, one-instance
    // name) on a thread of SingleInstance's own, and the decoding of the
    // icon's small sides on another (the icon itself is made on this thread,
    // when the window gets it). What fails there (memory) is raised again
    // here when the icon is asked for.
    instance.begin();
    std::promise<std::vector<QImage>> iconImages;
    const std::shared_future<std::vector<QImage>> decodedIcon = iconImages.get_future().share();
    std::jthread ahead([&iconImages] {
        try {
            iconImages.set_value(ProgramIconImagesForOpening());
        } catch (...) {
            iconImages.set_exception(std::current_exception());
        }
    });
    const auto openingIcon = [&decodedIcon] { return IconOf(decodedIcon.get()); };
    // The window is built hidden; a program already open on this display is
    // then brought to the front instead, and the window is never shown.
    int status = 0;
    try {
        ProgramStart start(false, openingIcon);
        ahead.join();
        if (instance.handOver()) return 0;
        start.show();
        if (QWidget* window = start.mainWindow()) AfterFirstFrame(window, ToolkitStarted);
        instance.serve(start.program());
        if (started) started(start);
        status = application.exec();
    } catch (const std::bad_alloc&) {
        EndWith(kOutOfMemoryLine);
    } catch (const std::system_error& error) {
        if (IsLackOfMemory(error)) EndWith(kOutOfMemoryLine);
        // The report is RunUnlessNoEntropy's, handed the exception again.
        StandardError buffer;
        std::ostream errors(&buffer);
        return RunUnlessNoEntropy([]() -> int { throw; }, errors);
    }
    // A bus that stopped answering keeps a call of the bus thread waiting,
    // and the toolkit's teardown of the connection would wait for it: the
    // process ends without that teardown (the windows are gone already).
    if (!instance.settled()) {
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(status);
    }
    return status;
}

}  // namespace

int RunVelmorade(int argc, char* argv[], const std::function<void(ProgramStart&)>& started) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    const CommandLineOutcome outcome = ParseCommandLine(arguments);
    if (!outcome.run) return WriteOutcome(outcome, stdout, stderr);
    // What the toolkit must not see, or would take away, before it is made.
    if (const auto complaint = UnusableScaleFactor(std::getenv("QT_SCALE_FACTOR"))) {
        std::fputs(complaint->c_str(), stderr);
        unsetenv("QT_SCALE_FACTOR");
    }
    // The toolkit's messages: French or none, and what runs out of memory
    // (an exception nothing catches, on any thread) ends with one French
    // line (toolkit_messages.h).
    RouteToolkitMessages();
    return RunToolkit(argc, argv, started);
}

}  // namespace velmorade::app
