/*
 * Decides from the arguments whether the program opens its windows or ends at once with a text and
 * a status, and turns a std::system_error from the program's body into a message and status 1.
 * ParseCommandLine only fills a CommandLineOutcome and leaves the printing to its caller, whereas
 * RunUnlessNoEntropy writes its message itself.
 */
#include "app/qt/command_line.h"

#include <ostream>
#include <system_error>

#ifndef VELMORADE_VERSION
#error "VELMORADE_VERSION comes from the project's version in CMake"
#endif

namespace velmorade::app {

namespace {

constexpr std::string_view kUsage =
    "Usage : velmorade [--help | --version]\n"
    "\n"
    "Aide de jeu pour le meneur d'un jeu de rôle aux dés de pourcentage :\n"
    "jet de résistance, assommer, tir en rafales et localisation des coups.\n"
    "Sans argument, la fenêtre principale s'ouvre.\n"
    "\n"
    "Options :\n"
    "  -h, --help     affiche cette aide et quitte\n"
    "  -v, --version  affiche la version et quitte\n";

}  // namespace

std::string VersionLine() { return std::string("velmorade ") + VELMORADE_VERSION + "\n"; }

CommandLineOutcome ParseCommandLine(const std::vector<std::string_view>& arguments) {
    CommandLineOutcome outcome;
    if (arguments.empty()) return outcome;
    outcome.run = false;
    // All arguments are checked before the first one picks the answer, so "--version --foo" ends
    // with status 2 and no version text.
    for (std::string_view argument : arguments) {
        if (argument != "--help" && argument != "-h" && argument != "--version" &&
            argument != "-v") {
            outcome.status = 2;
            outcome.errors = "velmorade : argument inconnu « " + std::string(argument) +
                             " »\nEssayez « velmorade --help » pour en savoir plus.\n";
            return outcome;
        }
    }
    const std::string_view first = arguments.front();
    outcome.output = (first == "--help" || first == "-h") ? std::string(kUsage) : VersionLine();
    return outcome;
}

// The catch also takes types derived from std::system_error, whatever raised them inside body.
int RunUnlessNoEntropy(const std::function<int()>& body, std::ostream& errors) {
    try {
        return body();
    } catch (const std::system_error&) {
        errors << "velmorade : le système ne fournit aucune source d'aléa pour les dés ; "
                  "le programme ne peut pas démarrer.\n";
        return 1;
    }
}

}  // namespace velmorade::app
