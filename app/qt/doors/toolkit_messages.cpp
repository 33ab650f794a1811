#include "app/qt/doors/toolkit_messages.h"

#include "app/qt/doors/system_limits.h"

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <pthread.h>
#include <new>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace velmorade::app {

namespace {

// While QApplication's constructor starts the platform.
std::atomic<bool> g_connecting{false};
// Where the person reads the program's lines: standard error as it was at
// the start, once the libraries' own standard error is silenced.
std::atomic<int> g_personFd{STDERR_FILENO};

bool StartsWith(std::u16string_view text, std::u16string_view start) {
    return text.substr(0, start.size()) == start;
}

void OnToolkitMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Nothing here allocates: the message may say that memory ran out.
    const std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()),
                                   std::size_t(text.size()));
    switch (Classify(view)) {
    case ToolkitMessage::ThreadFailed:
        EndWith(ThreadFailureLine());
    case ToolkitMessage::DisplayLost:
        // The connection also breaks when the display library cannot get
        // the memory it reads into (its error 2): that is no lost display.
        if (AddressSpaceShort() || view.find(u"(error 2)") != std::u16string_view::npos)
            EndWith(kOutOfMemoryLine);
        EndWith(kDisplayLostLine);
    case ToolkitMessage::Dropped:
        break;
    }
    if (type == QtFatalMsg) {
        if (AddressSpaceShort()) EndWith(kOutOfMemoryLine);
        EndWith(g_connecting ? kNoDisplayLine : kToolkitFailureLine);
    }
}

// An exception that nothing caught, on any thread (one of the toolkit's
// own, or out of a function that may not throw).
void OnTerminate() {
    if (const std::exception_ptr failure = std::current_exception()) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::bad_alloc&) {
            EndWith(kOutOfMemoryLine);
        } catch (const std::system_error& error) {
            if (IsLackOfMemory(error)) EndWith(kOutOfMemoryLine);
        } catch (...) {
        }
    }
    if (AddressSpaceShort()) EndWith(kOutOfMemoryLine);
    Say(kInternalErrorLine);
    // The line is said: the abort's own end, without the memory check.
    signal(SIGABRT, SIG_DFL);
    std::abort();
}

// A fault while the address space is all but used up: a library that did
// not check an allocation, or one that aborts when an allocation fails (the
// event loop's library does). Any other fault keeps its default end (a
// core).
void OnFault(int) {
    if (AddressSpaceShort()) EndWith(kOutOfMemoryLine);
}

// The event loop's library ends the process with a trap when it cannot get
// a descriptor for a thread's event loop.
void OnTrap(int) {
    if (DescriptorsShort()) EndWith(kNoMoreDescriptorsLine);
    if (AddressSpaceShort()) EndWith(kOutOfMemoryLine);
    // Otherwise the end it would have had.
    signal(SIGTRAP, SIG_DFL);
    raise(SIGTRAP);
}

void OnStartStalled(int) {
    if (AddressSpaceShort()) EndWith(kOutOfMemoryLine);
}

// The fault handler's own stack, for a fault on a full stack.
alignas(16) char g_faultStack[64 * 1024];

void CatchFaults() {
    if (kSanitizerReportsFaults) return;
    stack_t stack{};
    stack.ss_sp = g_faultStack;
    stack.ss_size = sizeof g_faultStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = OnFault;
    // Back to the default once caught: returning then faults again, and ends
    // the program as it would have.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, nullptr);
    sigaction(SIGABRT, &action, nullptr);
    sigaction(SIGBUS, &action, nullptr);
    action.sa_handler = OnTrap;
    sigaction(SIGTRAP, &action, nullptr);
}

void WatchTheStart() {
    struct sigaction action {};
    action.sa_handler = OnStartStalled;
    sigemptyset(&action.sa_mask);
    // System calls the alarm interrupts go on.
    action.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &action, nullptr);
    alarm(kStartPatienceSeconds);
}

// The libraries below the toolkit (the font configuration, Xlib, the
// keyboard's compose tables) write their English straight to standard
// error; only the program's own lines reach the person. A sanitizer's
// report, in the builds that have one, still does.
void SilenceLibraries() {
#if !defined(VELMORADE_ADDRESS_SANITIZER) && !defined(__SANITIZE_THREAD__)
    const int person = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (person >= 0 && null >= 0 && dup2(null, STDERR_FILENO) >= 0) {
        g_personFd = person;
    } else if (person >= 0) {
        close(person);
    }
    if (null >= 0) close(null);
#endif
}

}  // namespace

ToolkitMessage Classify(std::u16string_view text) {
    // The toolkit's own words: QThread::start, and the display reader of the
    // X11 platform (its I/O error handler words it with a colon).
    if (StartsWith(text, u"QThread::start: Thread creation error")) return ToolkitMessage::ThreadFailed;
    if (StartsWith(text, u"The X11 connection broke")) return ToolkitMessage::DisplayLost;
    return ToolkitMessage::Dropped;
}

std::string_view ThreadFailureLine() {
    if (!AddressSpaceShort() && ThreadsLimited()) return kNoMoreThreadsLine;
    return kOutOfMemoryLine;
}

bool IsLackOfMemory(const std::system_error& error) {
    // A thread that could not be made: its stack is address space too.
    return error.code() == std::errc::resource_unavailable_try_again ||
           error.code() == std::errc::not_enough_memory;
}

int OpenStandardStreams() {
    int opened = 0;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // The lowest free descriptor: this one, since those below it are open.
        const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
        opened |= 1 << fd;
    }
    return opened;
}

void RouteToolkitMessages() {
    g_connecting = true;
    std::set_terminate(OnTerminate);
    CatchFaults();
    WatchTheStart();
    SilenceLibraries();
    qInstallMessageHandler(OnToolkitMessage);
}

void ToolkitConnected() { g_connecting = false; }

void ToolkitStarted() { alarm(0); }

void Say(std::string_view line) {
    // write(2) allocates nothing, which matters when memory ran out.
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(g_personFd, line.data() + done, line.size() - done);
        if (n <= 0) break;
        done += std::size_t(n);
    }
}

void EndWith(std::string_view line) {
    // Two threads may fail at once (both out of memory): one line only, the
    // other waits for the end.
    // A signal handler that ends the program on the thread already ending
    // it ends it at once.
    static std::atomic<bool> ending{false};
    static std::atomic<pthread_t> ender{};
    if (ending.exchange(true)) {
        if (pthread_equal(ender.load(), pthread_self())) std::_Exit(1);
        for (;;) pause();
    }
    ender = pthread_self();
    Say(line);
    std::_Exit(1);
}

bool AddressSpaceShort() {
    // Safe in a signal handler: system calls only, no allocation. The limit
    // counts every mapping, even one that reserves pages without access.
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
    void* room = mmap(nullptr, kMemoryMargin, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                      -1, 0);
    if (room == MAP_FAILED) return true;
    munmap(room, kMemoryMargin);
    return false;
}

}  // namespace velmorade::app
