#include "app/qt/doors/toolkit_messages.h"

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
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
        EndWith(kOutOfMemoryLine);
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
    std::abort();
}

// A fault while the address space is all but used up: a library that did
// not check an allocation. Any other fault keeps its default end (a core).
void OnFault(int) {
    if (AddressSpaceShort()) EndWith(kOutOfMemoryLine);
}

void OnStartStalled(int) {
    if (AddressSpaceShort()) EndWith(kOutOfMemoryLine);
}

// The fault handler's own stack, for a fault on a full stack.
alignas(16) char g_faultStack[64 * 1024];

void CatchFaults() {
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
    sigaction(SIGBUS, &action, nullptr);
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
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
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

bool IsLackOfMemory(const std::system_error& error) {
    // A thread that could not be made: its stack is address space too.
    return error.code() == std::errc::resource_unavailable_try_again ||
           error.code() == std::errc::not_enough_memory;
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
    // Two threads may fail at once (a thread of the toolkit's painting pool
    // and the main thread, when memory runs out): only the first says its
    // line, and the others wait for the end it brings. A signal handled on
    // the thread that is ending (the start's alarm) ends at once.
    static std::atomic<pid_t> ending{0};
    const pid_t self = ::gettid();
    pid_t first = 0;
    if (ending.compare_exchange_strong(first, self)) {
        Say(line);
        std::_Exit(1);
    }
    if (first == self) std::_Exit(1);
    for (;;) ::pause();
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
