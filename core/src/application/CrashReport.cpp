// The fatal-signal handler behind Win32::enableCrashReport.
//
// Inside the handler only async-signal-safe calls are made: the report's name
// is formatted into a buffer allocated when the handler was installed, the
// frames are captured with boost::stacktrace::safe_dump_to, and the readable
// trace is produced by a forked copy of the crashed process (same addresses,
// so frames resolve) while the crashed process waits for it with a time
// limit. A copy that hangs (for instance on a lock held at the crash) or dies
// is given up; the report then lists the raw frame addresses and the
// process's memory map, which resolve offline.

#include <CoreRT/Win32.h>

#include "DumpFileName.h"

#include <boost/stacktrace.hpp>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using CoreRT::CrashDump::fillSuffix;
using CoreRT::CrashDump::maxSuffixSize;

const int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// How long the crashed process waits for the trace to be formatted.
const int formatterSeconds = 10;

// The report's path: the stem, then room for the time suffix. Allocated by
// enableCrashReport and never freed: a crash may happen during exit.
std::atomic<char*> reportPath{nullptr};
std::atomic<std::size_t> reportStemLength{0};

std::atomic<bool> handling{false};

// Raw frames of the crashing thread.
constexpr std::size_t maxFrames = 128;
boost::stacktrace::frame::native_frame_ptr_t frames[maxFrames];

// Alternate stack of the thread that enabled the reports, so that a stack
// overflow can still be reported. Never freed, like the path.
constexpr std::size_t alternateStackSize = 1024 * 1024;
void* alternateStack = nullptr;

// Async-signal-safe output helpers.

void writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void writeText(int fd, const char* text) { writeAll(fd, text, std::strlen(text)); }

void writeDecimal(int fd, long long value, int width = 0)
{
    char digits[24];
    int count = 0;
    const bool negative = value < 0;
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    while (count < width)
        digits[count++] = '0';
    if (negative)
        digits[count++] = '-';
    char out[24];
    for (int i = 0; i < count; ++i)
        out[i] = digits[count - 1 - i];
    writeAll(fd, out, static_cast<std::size_t>(count));
}

void writeHex(int fd, std::uintptr_t value)
{
    char out[2 + 2 * sizeof(value)];
    out[0] = '0';
    out[1] = 'x';
    for (std::size_t i = 0; i < 2 * sizeof(value); ++i)
        out[2 + i] = "0123456789abcdef"[(value >> (4 * (2 * sizeof(value) - 1 - i))) & 0xF];
    writeAll(fd, out, sizeof(out));
}

const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (abort)";
    default: return "unexpected signal";
    }
}

void copyFile(int fd, const char* path)
{
    const int in = ::open(path, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        writeAll(fd, buffer, static_cast<std::size_t>(got));
    }
    ::close(in);
}

void setDefaultDisposition(int signal)
{
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

// Runs in the forked copy: resolve the frames and write them. Not
// async-signal-safe, which is why it runs in a copy that may be given up.
[[noreturn]] void formatFrames(int fd, std::size_t count)
{
    for (const int signal : fatalSignals)
        setDefaultDisposition(signal);
    const boost::stacktrace::stacktrace trace =
        boost::stacktrace::stacktrace::from_dump(frames, count * sizeof(frames[0]));
    std::string text = boost::stacktrace::to_string(trace);
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    writeAll(fd, text.data(), text.size());
    ::_exit(text.empty() ? 1 : 0);
}

// Waits for the formatter; kills it when it overruns. True when it succeeded.
bool waitForFormatter(pid_t child)
{
    struct timespec start;
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR)
            return false;
        struct timespec now;
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec - start.tv_sec >= formatterSeconds) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return false;
        }
        const struct timespec pause = {0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

void writeReport(int fd, int signal, const siginfo_t* info, std::int64_t when, const char* path,
                 std::size_t stemLength)
{
    writeText(fd, "Crash report of ");
    writeAll(fd, path, stemLength);
    writeText(fd, "\nSignal: ");
    writeDecimal(fd, signal);
    writeText(fd, " ");
    writeText(fd, signalName(signal));
    if (info && (signal == SIGSEGV || signal == SIGBUS)) {
        writeText(fd, "\nFault address: ");
        writeHex(fd, reinterpret_cast<std::uintptr_t>(info->si_addr));
    }
    writeText(fd, "\nProcess: ");
    writeDecimal(fd, ::getpid());
    writeText(fd, "\nThread: ");
    writeDecimal(fd, static_cast<long long>(::syscall(SYS_gettid)));
    const CoreRT::CrashDump::CivilTime t = CoreRT::CrashDump::civilTime(when);
    writeText(fd, "\nTime (UTC): ");
    writeDecimal(fd, t.year, 4);
    writeText(fd, "-");
    writeDecimal(fd, t.month, 2);
    writeText(fd, "-");
    writeDecimal(fd, t.day, 2);
    writeText(fd, " ");
    writeDecimal(fd, t.hour, 2);
    writeText(fd, ":");
    writeDecimal(fd, t.minute, 2);
    writeText(fd, ":");
    writeDecimal(fd, t.second, 2);
    writeText(fd, "\n\nStack trace of the crashing thread:\n");

    // Skips the handler's own frame. The count includes a final null frame.
    const std::size_t count = boost::stacktrace::safe_dump_to(1, frames, sizeof(frames));

    const pid_t child = ::_Fork();
    if (child == 0)
        formatFrames(fd, count);
    if (child > 0 && waitForFormatter(child))
        return;

    writeText(fd, "\nThe frames could not be resolved here; their addresses and the memory map follow.\n");
    for (std::size_t i = 0; i < count && frames[i]; ++i) {
        writeDecimal(fd, static_cast<long long>(i));
        writeText(fd, "# ");
        writeHex(fd, reinterpret_cast<std::uintptr_t>(frames[i]));
        writeText(fd, "\n");
    }
    writeText(fd, "\nMemory map:\n");
    copyFile(fd, "/proc/self/maps");
}

void onFatalSignal(int signal, siginfo_t* info, void*)
{
    if (handling.exchange(true)) {
        // Another thread is writing the report and will end the process.
        for (;;)
            ::pause();
    }

    char* path = reportPath.load();
    if (path) {
        const std::size_t stemLength = reportStemLength.load();
        struct timespec now;
        ::clock_gettime(CLOCK_REALTIME, &now);
        fillSuffix(path + stemLength, now.tv_sec);
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            writeReport(fd, signal, info, now.tv_sec, path, stemLength);
            ::close(fd);
        }
    }

    // The usual end of the signal follows once the handler returns: the
    // signal is blocked here, so it is delivered then, with the default action.
    setDefaultDisposition(signal);
    ::raise(signal);
}

}  // namespace

namespace Win32 {

void enableCrashReport()
{
    const std::string executable = executableFileName();
    if (!executable.empty()) {
        const std::string stem = CoreRT::CrashDump::pathStem(executable);
        char* path = new char[stem.size() + maxSuffixSize];
        std::memcpy(path, stem.data(), stem.size());
        path[stem.size()] = '\0';
        reportPath.store(nullptr);
        reportStemLength.store(stem.size());
        reportPath.store(path);  // an earlier buffer stays allocated: a handler may hold it
    }

    if (!alternateStack) {
        alternateStack = std::malloc(alternateStackSize);
        if (alternateStack) {
            stack_t stack;
            std::memset(&stack, 0, sizeof(stack));
            stack.ss_sp = alternateStack;
            stack.ss_size = alternateStackSize;
            ::sigaltstack(&stack, nullptr);
        }
    }

    // The unwinder sets itself up on first use; do that now rather than in
    // a damaged process.
    boost::stacktrace::safe_dump_to(0, frames, sizeof(frames));

    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : fatalSignals)
        sigaddset(&action.sa_mask, signal);
    for (const int signal : fatalSignals)
        ::sigaction(signal, &action, nullptr);
}

}  // namespace Win32
