#include "app/qt/program_main.h"

#include <QApplication>
#include <QByteArray>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <system_error>
#include <future>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/qt/command_line.h"
#include "app/qt/first_frame.h"
#include "app/qt/picture_variants.h"
#include "app/qt/platform_choice.h"
#include "app/qt/single_instance.h"

namespace velmorade::app {

namespace {

// What the toolkit says while it connects to the display. Qt ends the
// program from inside QApplication's constructor when no display can be
// opened, after English warnings; the person reads one French line instead.
// Anything said during a start that succeeds is passed on afterwards.
QtMessageHandler g_toolkitHandler = nullptr;
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<HeldMessage> g_heldMessages;

void HoldWhileConnecting(QtMsgType type, const QMessageLogContext& context,
                         const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs("velmorade : aucun affichage graphique n'a été trouvé ; "
                   "le programme a besoin d'un écran graphique pour s'ouvrir.\n",
                   stderr);
        std::_Exit(1);
    }
    g_heldMessages.push_back({type, QByteArray(context.category ? context.category : ""), text});
}

void PassHeldMessages() {
    qInstallMessageHandler(g_toolkitHandler);
    for (const HeldMessage& m : g_heldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        if (g_toolkitHandler)
            g_toolkitHandler(m.type, context, m.text);
        else
            qt_message_output(m.type, context, m.text);
    }
    g_heldMessages.clear();
}

// Standard error as a stream, made only when a start fails: the standard
// streams (<iostream>) would set up the C++ locale machinery at every start,
// about 0.4 MB of the library's pages, for a message the program almost
// never writes.
class StandardError : public std::streambuf {
protected:
    int_type overflow(int_type c) override {
        return c == traits_type::eof() || std::fputc(c, stderr) != EOF ? traits_type::not_eof(c)
                                                                      : traits_type::eof();
    }
    std::streamsize xsputn(const char* text, std::streamsize size) override {
        return static_cast<std::streamsize>(
            std::fwrite(text, 1, static_cast<std::size_t>(size), stderr));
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

}  // namespace

int RunVelmorade(int argc, char* argv[], const std::function<void(ProgramStart&)>& started) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    const CommandLineOutcome outcome = ParseCommandLine(arguments);
    if (!outcome.run) {
        std::fputs(outcome.output.c_str(), stdout);
        std::fputs(outcome.errors.c_str(), stderr);
        return outcome.status;
    }

    // The toolkit gets the program's name and none of the arguments.
    char fallbackName[] = "velmorade";
    char* toolkitArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    int toolkitArgc = 1;
    ChooseToolkitPlatformForSession();
    g_toolkitHandler = qInstallMessageHandler(HoldWhileConnecting);
    QApplication application(toolkitArgc, toolkitArgv);
    PassHeldMessages();
    // Beside the main window's building, on a thread of their own: the
    // connection to the session bus, which blocks its caller, the decoding of
    // the icon's small sides (the icon itself is made on this thread, when
    // the window gets it), then the request for the one-instance name.
    SingleInstance instance;
    std::promise<std::vector<QImage>> iconImages;
    const std::shared_future<std::vector<QImage>> decodedIcon = iconImages.get_future().share();
    std::jthread ahead([&instance, &iconImages] {
        SingleInstance::ReachSessionBus();
        iconImages.set_value(ProgramIconImagesForOpening());
        instance.ask();
    });
    const auto openingIcon = [&decodedIcon] { return IconOf(decodedIcon.get()); };
    // The window is built hidden; a program already open in this session is
    // then brought to the front instead, and the window is never shown.
    try {
        ProgramStart start(false, openingIcon);
        ahead.join();
        instance.claim();
        if (instance.handedOver()) return 0;
        start.show();
        instance.serve(start.program());
        if (started) started(start);
        return application.exec();
    } catch (const std::system_error&) {
        // The report is RunUnlessNoEntropy's, handed the exception again.
        StandardError buffer;
        std::ostream errors(&buffer);
        return RunUnlessNoEntropy([]() -> int { throw; }, errors);
    }
}

}  // namespace velmorade::app
