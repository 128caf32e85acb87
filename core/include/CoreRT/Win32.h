#pragma once
// Services that talk to the operating system directly: crash reports,
// version information of the program, the running executable's path and a
// readable name of the system. Free functions without state of their own;
// none of them throws.
//
// Crash reports: after enableCrashReport(), a fatal signal (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT) writes a text report beside the executable, named
// after it with the suffix "_YYYYMMDD_HHMMSS.dmp" (UTC time of the crash; an
// ending ".exe" is replaced when present), holding the signal and the
// crashing thread's stack trace with function names and, where debug
// information exists, files and lines. The signal's default action
// (termination, core file) follows. Whether a report was written is not
// reported.
//
// Version information: this platform's executables carry no version block;
// the program and every file of this build answer the build's product name
// and version (the top-level project's), other files answer nothing.

#include <CoreRT/CoreExport.h>

#include <string>

namespace Win32 {

// Installs the fatal-signal handlers (and an alternate signal stack for the
// calling thread, so a stack overflow is reported too). Call once, early in
// main, from the main thread. Calling it again re-reads the executable path.
CORE_EXPORT void enableCrashReport();

// The product name of `file`: the build's product name when `file` is the
// running executable or this library; empty for any other file.
CORE_EXPORT std::string productName(const std::string& file);

// The file version of `file` as four decimal numbers joined by dots
// (major.minor.patch.tweak, absent parts 0), under the same rule; empty for
// other files.
CORE_EXPORT std::string fileVersion(const std::string& file);

// The full path of the running executable (UTF-8); empty when the system
// reports none.
CORE_EXPORT std::string executableFileName();

// The operating system's pretty name followed by " 64-bit" or " 32-bit"
// (the system's word width), e.g. "Debian GNU/Linux 12 (bookworm) 64-bit".
CORE_EXPORT std::string systemName();

}  // namespace Win32
