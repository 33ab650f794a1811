// Velmorade: start-up. Reads the command line (command_line.h), builds the
// program on screen and runs the event loop until the last window closes.
// No handler of the program runs before the person acts.
#include <QApplication>
#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/qt/command_line.h"
#include "app/qt/single_instance.h"
#include "app/qt/startup.h"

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

}  // namespace

int main(int argc, char* argv[]) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    const velmorade::app::CommandLineOutcome outcome = velmorade::app::ParseCommandLine(arguments);
    if (!outcome.run) {
        std::cout << outcome.output;
        std::cerr << outcome.errors;
        return outcome.status;
    }

    // The toolkit gets the program's name and none of the arguments.
    char fallbackName[] = "velmorade";
    char* toolkitArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    int toolkitArgc = 1;
    g_toolkitHandler = qInstallMessageHandler(HoldWhileConnecting);
    QApplication application(toolkitArgc, toolkitArgv);
    PassHeldMessages();
    // A program already open in this session is brought to the front instead.
    velmorade::app::SingleInstance instance;
    if (instance.handedOver()) return 0;

    return velmorade::app::RunUnlessNoEntropy(
        [&application, &instance] {
            velmorade::app::ProgramStart start;
            instance.serve(start.program());
            return application.exec();
        },
        std::cerr);
}
