// What the program does with its command line, and how it reports a system
// that gives no entropy for the dice, and which of the toolkit's settings in
// the environment it lets the toolkit read. Plain standard C++: the toolkit
// never sees the arguments (main builds it from the program's name alone).
//
// The program takes no arguments but these: "--help" or "-h" prints a short
// French usage text on standard output, status 0; "--version" or "-v" prints
// "velmorade <version>", status 0. Anything else, an empty argument and the
// toolkit's own options (-reverse, -platform, ...) included, is refused: a
// French message on standard error that names the first such argument
// (Quoted) and points to --help, status 2. With several arguments, the first
// refused one decides; when all are known, the first one does. The one exception is what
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

// A text from outside (an argument, a variable's value) as the program's
// lines quote it: at most `room` characters, then "…"; each control
// character shown as its visible symbol (U+2400 to U+2421, "␛" for an
// escape), and a byte that is no UTF-8 as "\uFFFD", so that nothing quoted
// can move a terminal's cursor or change its colours.
std::string Quoted(std::string_view text, std::size_t room = 40);

// The scale factors QT_SCALE_FACTOR may set: from 0.25 to 8, bounds
// included. Beyond, the windows do not fit any screen, or the toolkit
// cannot draw them (a factor of 0 or less). QT_SCREEN_SCALE_FACTORS' factors
// are bounded alike, and so is the scale all the settings give together
// (QT_FONT_DPI counts as its value over 96).
inline constexpr double kMinScaleFactor = 0.25;
inline constexpr double kMaxScaleFactor = 8;
// The resolutions QT_FONT_DPI and QT_WAYLAND_FORCE_DPI may set, in dots per
// inch: the scale factors' bounds at the usual 96.
inline constexpr int kMinFontDpi = 24;
inline constexpr int kMaxFontDpi = 768;

// `value` is QT_SCALE_FACTOR's (null when unset). Nothing when the toolkit
// may use it: unset, empty, or a decimal number (a point, as the toolkit
// reads it; blanks around it allowed) within the bounds above. Otherwise the
// French line for standard error that says it is ignored, the value quoted
// (Quoted); the caller then removes it from the environment, and the program
// runs at scale 1.
std::optional<std::string> UnusableScaleFactor(const char* value);

// A setting of the toolkit's that the program removes from its environment
// before the toolkit reads it, and the French line that says so.
struct IgnoredSetting {
    std::string name;
    std::string line;
};

// Every variable of the toolkit that sets the windows' size or resolution:
// QT_SCALE_FACTOR (above), QT_SCREEN_SCALE_FACTORS ("2", "1.5;2" or
// "NAME=2;NAME=1"), QT_FONT_DPI and QT_WAYLAND_FORCE_DPI (a whole number of
// dots per inch, or "physical" for the latter), QT_ENABLE_HIGHDPI_SCALING,
// QT_USE_PHYSICAL_DPI and QT_WIDGETS_HIGHDPI_DOWNSCALE ("0" or "1"),
// QT_SCALE_FACTOR_ROUNDING_POLICY and QT_DPI_ADJUSTMENT_POLICY (one of the
// toolkit's names). Each one set to what the toolkit cannot use within the
// bounds above is named, in the order of that list; `value` gives a
// variable's value, null when unset. Then, when the factors and the
// resolution left would together scale the windows past kMaxScaleFactor,
// QT_SCREEN_SCALE_FACTORS and QT_FONT_DPI are named too.
std::vector<IgnoredSetting> UnusableDisplaySettings(
    const std::function<const char*(const char*)>& value);

// The display platforms the program shows its windows through: the
// toolkit's X11 ("xcb") and Wayland ("wayland", "wayland-egl", ...) ones.
// Any other (vnc serves the windows to the network without a password;
// offscreen and minimal show nothing a person could see or close) is
// refused: `qpaPlatform` is QT_QPA_PLATFORM's value (null when unset; a
// list "wayland;xcb" and a plug-in's options "xcb:..." as the toolkit reads
// them). Nothing when it may be used; otherwise the French line for
// standard error, and the program ends with status 2 before the toolkit is
// made. The test suite runs the program offscreen with the switch
// VELMORADE_TEST_ANY_PLATFORM=1 in its environment (`anyPlatform`), which
// lifts the refusal.
inline constexpr char kAnyPlatformSwitch[] = "VELMORADE_TEST_ANY_PLATFORM";
std::optional<std::string> RefusedPlatform(const char* qpaPlatform, bool anyPlatform);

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
