#pragma once
// The process-wide logger of the geometric and GIS libraries, a thin front over
// log4cxx. Nothing touches the back end until the first getInstance (or init with
// a flag); afterwards every settings change reconfigures it at once.
//
// Records go to the back end's root logger through one file appender:
//   * HTML (UTF-8 header) to <folder>/Lumenolog.htm by default, appended;
//   * text to <folder>/Lumenolog.txt with the simple layout, or with the pattern
//     "[%c][%l][%p][%thread]: %m%n" when a template is set;
//   * a rolling appender only when a maximum size, more than one backup or one
//     file per run is set (see LogSettings).
// With no folder set the default file is in the user's state folder,
// $XDG_STATE_HOME or else ~/.local/state, under QRN/ (made on first use), never
// the current folder; without either variable nothing is written. The logger name
// passed with a record is not written. Errors of the back end while configuring
// never reach a caller: the logger then writes nowhere until the next change.
// All operations are thread-safe.
//
// Threads and process-wide state of Basics: each process-wide piece has one
// lock of its own, and any thread may call it: the logger's state (here), the
// temporary folder (TemporaryPath.h), the stack capture (StackTrace.h) and
// the module check's question handler (VerifyModule.h). The C-locale handles
// (CLocaleScope.h) are constants made once. Everything else belongs to the
// object that holds it, used by one thread at a time unless its header says
// otherwise.

#include <Basics/BasicsExport.h>

#include <exception>
#include <string>

namespace QRN {
namespace Lumeno {

class BASICS_EXPORT Log
{
public:
  enum LogLevel
  {
    LEVEL_DEBUG = 1,
    LEVEL_TRACE = 2,
    LEVEL_INFO = 3,
    LEVEL_WARN = 4,
    LEVEL_ERROR = 5,
    LEVEL_FATAL = 6,
    LEVEL_OFF = 7
  };

  // The separator between the parts of one record: the six characters \<br\>.
  static const std::string newLine;
  static const std::wstring newLineW;

  // Configures the back end on the first call; later calls only return the logger.
  static Log& getInstance();
  // As above; a first call sets the HTML flag of the settings first.
  static Log& getInstance(bool html);

  // Sets the folder of the default log file; configures nothing. The narrow form
  // takes a UTF-8 path.
  static void init(const std::wstring& folder);
  static void init(const std::string& folder);
  // Sets the folder and the HTML flag and configures the back end.
  static void init(const std::wstring& folder, bool html);
  static void init(const std::string& folder, bool html);

  // Moving to or from LEVEL_OFF reconfigures; other changes only set the level.
  static void setLevel(LogLevel level);
  // True when the stored level is at most `level` (debug 1 counts below trace 2).
  static bool isLevelEnabled(LogLevel level);

  // Narrow messages are UTF-8. An exception is written as its message, newLine
  // and, for exceptions outside the QRN::EXCEPTION family, the stack of the
  // logging thread, one frame per line, each ending in newLine.
  void debug(std::string loggerName, const char* message);
  void debug(std::string loggerName, std::string message);
  void debug(std::string loggerName, std::wstring message);
  void debug(std::string loggerName, const std::exception& exception);
  void trace(std::string loggerName, const char* message);
  void trace(std::string loggerName, std::string message);
  void trace(std::string loggerName, std::wstring message);
  void trace(std::string loggerName, const std::exception& exception);
  void info(std::string loggerName, const char* message);
  void info(std::string loggerName, std::string message);
  void info(std::string loggerName, std::wstring message);
  void info(std::string loggerName, const std::exception& exception);
  void warn(std::string loggerName, const char* message);
  void warn(std::string loggerName, std::string message);
  void warn(std::string loggerName, std::wstring message);
  void warn(std::string loggerName, const std::exception& exception);
  void error(std::string loggerName, const char* message);
  void error(std::string loggerName, std::string message);
  void error(std::string loggerName, std::wstring message);
  void error(std::string loggerName, const std::exception& exception);
  void fatal(std::string loggerName, const char* message);
  void fatal(std::string loggerName, std::string message);
  void fatal(std::string loggerName, std::wstring message);
  void fatal(std::string loggerName, const std::exception& exception);

  Log& operator=(const Log&);

private:
  explicit Log(bool html);
  ~Log();
  Log(const Log&) = delete;
};

}  // namespace Lumeno
}  // namespace QRN
