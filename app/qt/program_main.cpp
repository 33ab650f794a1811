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
#include <vector>

#include "app/qt/command_line.h"
#include "app/qt/first_frame.h"
#include "app/qt/picture_variants.h"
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
    // The toolkit's messages: French or none, and what runs out of memory
    // (an exception nothing catches, on any thread) ends with one French
    // line (toolkit_messages.h).
    RouteToolkitMessages();
    QApplication application(toolkitArgc, toolkitArgv);
    ToolkitConnected();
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
        if (QWidget* window = start.mainWindow()) AfterFirstFrame(window, ToolkitStarted);
        instance.serve(start.program());
        if (started) started(start);
        return application.exec();
    } catch (const std::system_error& error) {
        if (IsLackOfMemory(error)) EndWith(kOutOfMemoryLine);
        // The report is RunUnlessNoEntropy's, handed the exception again.
        StandardError buffer;
        std::ostream errors(&buffer);
        return RunUnlessNoEntropy([]() -> int { throw; }, errors);
    }
}

}  // namespace velmorade::app
