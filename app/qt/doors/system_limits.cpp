#include "app/qt/doors/system_limits.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velmorade::app {

namespace {

// Limits at least this high leave room for any start: nothing is probed.
constexpr rlim_t kAmpleLimit = 4096;
// A probe thread's stack: probing must not use the address space a limit on
// it (ulimit -v) leaves the program.
constexpr std::size_t kProbeStack = 64 * 1024;

// Descriptors open now; -1 when none is left for the listing, and the three
// standard ones when the system cannot list them.
int OpenDescriptors() {
    DIR* folder = opendir("/proc/self/fd");
    if (!folder) return errno == EMFILE || errno == ENFILE ? -1 : 3;
    int count = 0;
    while (const dirent* entry = readdir(folder))
        if (entry->d_name[0] != '.') ++count;
    closedir(folder);
    return count - 1;  // the listing's own
}

// Raises the soft limit `resource` towards `wanted`, as far as its hard
// limit allows. Gives the soft limit then in force.
rlim_t Raised(int resource, rlim_t wanted) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0) return RLIM_INFINITY;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
        if (setrlimit(resource, &limit) != 0) getrlimit(resource, &limit);
    }
    return limit.rlim_cur;
}

// Starts `count` threads that all live at once, then ends them: false when
// the system refused one (the user's processes and threads reached
// RLIMIT_NPROC, or the memory for a stack was not there).
bool ThreadsStart(int count) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_attr_setstacksize(&attributes, kProbeStack);
    static pthread_mutex_t gate = PTHREAD_MUTEX_INITIALIZER;
    pthread_mutex_lock(&gate);
    std::vector<pthread_t> started;
    bool all = true;
    for (int i = 0; i < count && all; ++i) {
        pthread_t thread;
        // Each waits at the gate until every one has started.
        all = pthread_create(&thread, &attributes, [](void*) -> void* {
                  pthread_mutex_lock(&gate);
                  pthread_mutex_unlock(&gate);
                  return nullptr;
              }, nullptr) == 0;
        if (all) started.push_back(thread);
    }
    pthread_mutex_unlock(&gate);
    for (const pthread_t thread : started) pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    return all;
}

}  // namespace

int ThreadsNeeded(unsigned cores) { return 5 + static_cast<int>(std::max(1u, cores)); }

int DescriptorsNeeded(int open, int threads) { return open + 2 + (threads + 1) + 16; }

std::optional<std::string> MissingSystemResources() {
    const int threads = ThreadsNeeded(std::thread::hardware_concurrency());
    // The usual soft limit, 1024, leaves room enough: the descriptors open
    // are counted only below it.
    const rlim_t descriptors = Raised(RLIMIT_NOFILE, 1024);
    if (descriptors != RLIM_INFINITY && descriptors < 1024) {
        const int open = OpenDescriptors();
        const int needed = DescriptorsNeeded(std::max(open, 3), threads);
        if (open < 0 || descriptors < rlim_t(needed))
            return "velmorade : le système permet trop peu de fichiers ouverts (ulimit -n) : il en "
                   "faut " + std::to_string(needed) + " ; le programme ne peut pas démarrer.\n";
    }
    const rlim_t processes = Raised(RLIMIT_NPROC, kAmpleLimit);
    if (processes != RLIM_INFINITY && processes < kAmpleLimit && !ThreadsStart(threads))
        return "velmorade : le système ne permet pas de lancer les " + std::to_string(threads) +
               " fils d'exécution du programme (ulimit -u) ; le programme ne peut pas démarrer.\n";
    return std::nullopt;
}

bool DescriptorsShort() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return true;
    if (limit.rlim_cur == RLIM_INFINITY) return false;
    // The lowest free descriptor, and a few above it, without listing.
    const int spare = 4;
    int free = 0;
    for (rlim_t fd = 0; fd < limit.rlim_cur && fd < 65536 && free < spare; ++fd)
        if (fcntl(static_cast<int>(fd), F_GETFD) < 0 && errno == EBADF) ++free;
    return free < spare;
}

bool ThreadsLimited() {
    rlimit limit{};
    return getrlimit(RLIMIT_NPROC, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
           limit.rlim_cur < kAmpleLimit && getuid() != 0;
}

}  // namespace velmorade::app
