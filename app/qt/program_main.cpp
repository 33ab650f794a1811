#include "app/qt/program_main.h"

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <system_error>
#include <future>
#include <thread>
#include <utility>
#include <vector>

#include "app/qt/command_line.h"
#include "app/qt/desktop_handshake.h"
#include "app/qt/first_frame.h"
#include "app/qt/picture_variants.h"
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
    LaunchContext launch = SingleInstance::ReadLaunchContext();

    // The toolkit gets the program's name and none of the arguments.
    char fallbackName[] = "velmorade";
    char* toolkitArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    int toolkitArgc = 1;
    g_toolkitHandler = qInstallMessageHandler(HoldWhileConnecting);
    QApplication application(toolkitArgc, toolkitArgv);
    PassHeldMessages();
    RefuseSessionRestart();
    SingleInstance instance(std::move(launch));
    // Beside the main window's building: the bus (connection, one-instance
    // name) on a thread of SingleInstance's own, and the decoding of the
    // icon's small sides on another (the icon itself is made on this thread,
    // when the window gets it).
    instance.begin();
    std::promise<std::vector<QImage>> iconImages;
    const std::shared_future<std::vector<QImage>> decodedIcon = iconImages.get_future().share();
    std::jthread ahead([&iconImages] { iconImages.set_value(ProgramIconImagesForOpening()); });
    const auto openingIcon = [&decodedIcon] { return IconOf(decodedIcon.get()); };
    // The window is built hidden; a program already open on this display is
    // then brought to the front instead, and the window is never shown.
    int status = 0;
    try {
        ProgramStart start(false, openingIcon);
        ahead.join();
        if (instance.handOver()) return 0;
        start.show();
        instance.serve(start.program());
        if (started) started(start);
        status = application.exec();
    } catch (const std::system_error&) {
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

}  // namespace velmorade::app
