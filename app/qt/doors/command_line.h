// What the program does with its command line, and how it reports a system
// that gives no entropy for the dice. Plain standard C++: the toolkit never
// sees the arguments (main builds it from the program's name alone).
//
// The program takes no arguments but these: "--help" or "-h" prints a short
// French usage text on standard output, status 0; "--version" or "-v" prints
// "velmorade <version>", status 0. Anything else, an empty argument and the
// toolkit's own options (-reverse, -platform, ...) included, is refused: a
// French message on standard error that names the first such argument and
// points to --help, status 2. With several arguments, the first refused one
// decides; when all are known, the first one does. The one exception is what
// a session manager adds to a program's restart command, "-session" and the
// session's id: accepted anywhere and ignored (the program keeps no session
// state); "-session" without its id is refused.
#pragma once

#include <cstdio>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmorade::app {

struct CommandLineOutcome {
    bool run = true;         // no argument: open the windows
    int status = 0;          // the exit status when !run
    std::string output;      // for standard output (help, version)
    std::string errors;      // for standard error (a refused argument)
};

// `arguments` are those after the program's name.
CommandLineOutcome ParseCommandLine(const std::vector<std::string_view>& arguments);

// Writes an outcome that does not run (!outcome.run) and gives the exit
// status: its output to `out`, its errors to `errors`. When `out` does not
// take the whole output (a full device), a French message goes to `errors`
// and the status is 1.
int WriteOutcome(const CommandLineOutcome& outcome, std::FILE* out, std::FILE* errors);

// The scale factors QT_SCALE_FACTOR may set: from 0.25 to 8, bounds
// included. Beyond, the windows do not fit any screen, or the toolkit
// cannot draw them (a factor of 0 or less).
inline constexpr double kMinScaleFactor = 0.25;
inline constexpr double kMaxScaleFactor = 8;

// `value` is QT_SCALE_FACTOR's (null when unset). Nothing when the toolkit
// may use it: unset, empty, or a decimal number (a point, as the toolkit
// reads it; blanks around it allowed) within the bounds above. Otherwise the
// French line for standard error that says it is ignored, the value quoted
// (cut to 40 characters, control characters shown as "?"); the caller then
// removes it from the environment, and the program runs at scale 1.
std::optional<std::string> UnusableScaleFactor(const char* value);

// "velmorade 1.0.0": the project's version, set once in CMake.
std::string VersionLine();

// What a start says when the system gives no entropy for the dice; it then
// ends with status 1.
inline constexpr std::string_view kNoEntropyLine =
    "velmorade : le système ne fournit aucune source d'aléa pour les dés ; "
    "le programme ne peut pas démarrer.\n";

// Runs `body` and gives its status. When the system gives no entropy for the
// dice, the generator's set-up throws std::system_error: then kNoEntropyLine
// goes to `errors` and the status is 1. Other exceptions pass.
int RunUnlessNoEntropy(const std::function<int()>& body, std::ostream& errors);

}  // namespace velmorade::app
