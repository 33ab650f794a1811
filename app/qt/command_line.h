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
// decides; when all are known, the first one does.
#pragma once

#include <functional>
#include <iosfwd>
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

// "velmorade 1.0.0": the project's version, set once in CMake.
std::string VersionLine();

// Runs `body` and gives its status. When the system gives no entropy for the
// dice, the generator's set-up throws std::system_error: then a French
// message goes to `errors` and the status is 1. Other exceptions pass.
int RunUnlessNoEntropy(const std::function<int()>& body, std::ostream& errors);

}  // namespace velmorade::app
