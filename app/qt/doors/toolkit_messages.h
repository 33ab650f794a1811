// What a person reads on standard error of the toolkit's own messages, and
// how the program ends when the toolkit or the memory fails it: one French
// line, status 1, and nothing in English.
//
// The toolkit writes its warnings in English, for developers ("QStandardPaths:
// XDG_RUNTIME_DIR not set", "qt.xkb.compose: failed to create compose table"
// under a locale it does not know, ...). None of them asks anything of the
// person, and the program logs nothing: they are dropped. Those that mean the
// program cannot go on end it at once with a French line of its own:
//  - no platform could be started (QApplication's fatal error): the memory
//    line when a limit on the address space leaves less than kMemoryMargin
//    free, since then the platform's libraries could not be loaded, whatever
//    the toolkit said; otherwise the no-display line;
//  - a thread the toolkit could not start (its display reader, the session
//    bus, its painting pool): without it the program would run without a
//    window, or wait for ever; only memory or the system's limit on threads
//    stops a thread from starting, so the memory line or the threads' line
//    (ThreadFailureLine); the start checks the threads' headroom first
//    (system_limits.h), so this is a limit reached while it runs;
//  - the event loop's library's trap when a thread found no descriptor for
//    its event loop: the descriptors' line;
//  - the connection to the display lost (the display server ended): the
//    display-lost line, where the toolkit would write English and exit;
//  - any other fatal error of the toolkit: the toolkit-failure line.
// The libraries below the toolkit write to standard error themselves: from
// RouteToolkitMessages() on, the process's standard error is silenced and
// the program's own lines (Say) go where it pointed. An exception nothing
// catches, on any thread, ends the program with the memory line when it is
// a lack of memory (the internal-error line and an abort otherwise), and so
// does a fault, or a start that stalls, while the address space is all but
// used up (in the builds with AddressSanitizer, a fault is the sanitizer's
// to report).
#pragma once

#include <cstddef>
#include <string_view>
#include <system_error>

namespace velmorade::app {

inline constexpr std::string_view kNoDisplayLine =
    "velmorade : aucun affichage graphique n'a été trouvé ; le programme a besoin d'un écran "
    "graphique pour s'ouvrir.\n";
inline constexpr std::string_view kOutOfMemoryLine =
    "velmorade : la mémoire disponible ne suffit pas ; le programme s'arrête.\n";
inline constexpr std::string_view kDisplayLostLine =
    "velmorade : la connexion à l'affichage graphique a été perdue ; le programme s'arrête.\n";
inline constexpr std::string_view kToolkitFailureLine =
    "velmorade : la bibliothèque graphique a rencontré une erreur ; le programme s'arrête.\n";
inline constexpr std::string_view kInternalErrorLine =
    "velmorade : erreur interne ; le programme s'arrête.\n";

// The address space, in bytes, that the platform's libraries need at the
// least to be loaded.
inline constexpr std::size_t kMemoryMargin = std::size_t(64) << 20;

// Puts /dev/null on each of standard input, output and error that the
// program was started without (`velmorade 2>&-`): otherwise the first file
// or socket opened (the display's connection) takes that descriptor, and
// whatever a library writes to standard error goes into it. Call it first,
// before anything opens a descriptor. Gives the streams it opened so, a bit
// each (1 << descriptor).
int OpenStandardStreams();

// True in a build with AddressSanitizer: the sanitizer's own fault handler
// reports a crash there (where and why), so the program installs none.
#if defined(__SANITIZE_ADDRESS__)
#define VELMORADE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORADE_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef VELMORADE_ADDRESS_SANITIZER
inline constexpr bool kSanitizerReportsFaults = true;
#else
inline constexpr bool kSanitizerReportsFaults = false;
#endif

// Installs the handler described above for the rest of the run. Call it
// before the QApplication is made, and ToolkitConnected() once it is: a
// fatal error in between is the platform's start.
void RouteToolkitMessages();
void ToolkitConnected();
// Once the main window's first frame is on screen. A start that has not got
// there kStartPatienceSeconds after RouteToolkitMessages() while the address
// space is all but used up waits for something that will not come (a library
// that lost a reply for lack of memory): it ends with the memory line. A
// slow start with memory to spare goes on.
void ToolkitStarted();
inline constexpr unsigned kStartPatienceSeconds = 4;

// Writes `line` where the person reads standard error.
void Say(std::string_view line);
// Says `line` and ends the process with status 1, at once: no destructor
// runs (there is nothing to save, and a toolkit without its display or its
// memory may fail in its own).
[[noreturn]] void EndWith(std::string_view line);

// True when the address space is limited and less than kMemoryMargin of it
// is free.
bool AddressSpaceShort();

// What a toolkit message means for the program, by its text.
enum class ToolkitMessage { Dropped, ThreadFailed, DisplayLost };
ToolkitMessage Classify(std::u16string_view text);

// The line a thread that could not be made ends the program with: the
// threads' line (system_limits.h) when the system limits the user's threads
// and the address space is not short, the memory line otherwise.
std::string_view ThreadFailureLine();

// True for the error of a thread that could not be made for lack of memory
// (or of the system's threads).
bool IsLackOfMemory(const std::system_error& error);

}  // namespace velmorade::app
