// What the program needs of the system's per-process limits before the
// toolkit starts: descriptors (ulimit -n) and threads (ulimit -u). The
// toolkit starts its threads when it needs them (the display's reader, the
// session bus, the painting pool the first time a large picture is
// converted), each with a descriptor of its own for its event loop; one that
// cannot start then ends the program from inside a library (a fatal error of
// the event loop's library, a signal) or leaves the window waiting for ever.
// So the start checks the headroom first, and what it cannot have is said
// in one French line, status 1, before any window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmorade::app {

// The threads the program may run at once besides its main thread, on a
// machine of `cores` cores: the display's reader, the session bus, the bus
// work and the icon decoded ahead, one to spare, and the painting pool, one
// per core at the most.
int ThreadsNeeded(unsigned cores);
// The descriptors the program may hold at once, `open` being those open
// before the toolkit: the display's and the bus's connections, one for
// the event loop of each thread and of the main thread, and what the
// toolkit opens and closes again (fonts, its translations, ...).
int DescriptorsNeeded(int open, int threads);

// Raises the soft limits where the hard ones leave room, then checks that
// the descriptors and threads above are there: nothing when they are,
// otherwise the French line that says what ran out (the caller says it and
// ends with status 1). A limit that cannot be checked counts as there.
std::optional<std::string> MissingSystemResources();

// The line a thread the toolkit could not start ends the program with, once
// it runs, when the address space is not what ran out.
inline constexpr std::string_view kNoMoreThreadsLine =
    "velmorade : le système ne permet plus de lancer un fil d'exécution (ulimit -u) ; "
    "le programme s'arrête.\n";
// The line the event loop's library's fatal error (a signal) ends the
// program with when the descriptors ran out.
inline constexpr std::string_view kNoMoreDescriptorsLine =
    "velmorade : le système ne permet plus d'ouvrir de fichier (ulimit -n) ; "
    "le programme s'arrête.\n";

// True when the process holds all but a few of the descriptors it may
// have, or cannot tell. Safe in a signal handler.
bool DescriptorsShort();
// True when the system limits this user's threads (RLIMIT_NPROC is set
// and binds this process). Safe in a signal handler.
bool ThreadsLimited();

}  // namespace velmorade::app
