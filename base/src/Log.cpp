#include "LogState.h"
#include "Utf8HtmlLayout.h"

#include <Basics/CLocaleScope.h>
#include <Basics/Exception.h>
#include <Basics/FileUtility.h>
#include <Basics/Lock.h>
#include <Basics/StackTrace.h>
#include <Basics/Utility.h>

#include <log4cxx/helpers/pool.h>
#include <log4cxx/level.h>
#include <log4cxx/patternlayout.h>
#include <log4cxx/rolling/rollingfileappender.h>
#include <log4cxx/simplelayout.h>

#include <cstdlib>
#include <filesystem>
#include <cstdint>
#include <fstream>
#include <sstream>


namespace QRN {
namespace Lumeno {

const std::string Log::newLine = "\\<br\\>";
const std::wstring Log::newLineW = L"\\<br\\>";

namespace {

const char* const PatternText = "[%c][%l][%p][%thread]: %m%n";
const char* const HtmlFileName = "Lumenolog.htm";
const char* const TextFileName = "Lumenolog.txt";

log4cxx::LevelPtr backendLevel(int level)
{
  switch (level) {
  case Log::LEVEL_DEBUG:
    return log4cxx::Level::getDebug();
  case Log::LEVEL_TRACE:
    return log4cxx::Level::getTrace();
  case Log::LEVEL_INFO:
    return log4cxx::Level::getInfo();
  case Log::LEVEL_WARN:
    return log4cxx::Level::getWarn();
  case Log::LEVEL_ERROR:
    return log4cxx::Level::getError();
  case Log::LEVEL_FATAL:
    return log4cxx::Level::getFatal();
  case Log::LEVEL_OFF:
    return log4cxx::Level::getOff();
  default:
    return log4cxx::Level::getAll();
  }
}

// log4cxx turns file names into bytes through the calling thread's C locale;
// paths here are UTF-8 whatever the process locale is, so the back end is called
// under CLocaleScope::Utf8, on this thread only.

// A configured file must be writable; the default file is used otherwise.
bool canAppendTo(const std::string& path)
{
  try {
    std::ofstream probe(path, std::ios::out | std::ios::app | std::ios::binary);
    return probe.is_open();
  } catch (...) {
    return false;
  }
}

// The default file's folder when none is set: the user's state folder
// ($XDG_STATE_HOME, else ~/.local/state) under QRN/, made on first use;
// never the process's current folder. Empty when there is no such folder.
std::string defaultFolder()
{
  std::string base;
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
    base = state;
  else if (const char* home = std::getenv("HOME"); home && *home == '/')
    base = std::string(home) + "/.local/state";
  if (base.empty())
    return {};
  const std::string folder = base + "/QRN";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error) ? folder : std::string();
}

bool canRead(const std::string& path)
{
  try {
    std::ifstream probe(path, std::ios::in | std::ios::binary);
    return probe.is_open();
  } catch (...) {
    return false;
  }
}

// Log texts are UTF-8, which is log4cxx's own string coding in this build, so
// records go in unconverted.
void writeRecord(Log::LogLevel level, const std::string& utf8)
{
  LogState& state = logState();
  Threads::Lock lock(state.lock);
  try {
    if (!state.logger)
      state.logger = log4cxx::Logger::getRootLogger();
    const log4cxx::LevelPtr backend = backendLevel(level);
    if (!state.logger->isEnabledFor(backend))
      return;
    const CLocaleScope names(CLocaleScope::Utf8);  // the record may roll the file over
    state.logger->forcedLogLS(backend, utf8, LOG4CXX_LOCATION);
  } catch (...) {
    // A record that cannot be written is the back end's affair.
  }
}

std::wstring widenBytes(const std::string& bytes)
{
  return Utility::stringToWString(bytes);
}

// Not inlined: the logged stack starts with this frame.
__attribute__((noinline)) std::wstring formatException(const std::exception& exception)
{
  std::wstring text = EXCEPTION::Exception::getMessage(exception) + Log::newLineW;
  if (const auto* own = dynamic_cast<const EXCEPTION::Exception*>(&exception)) {
    text += widenBytes(own->getStackTrace());
  } else {
    std::ostringstream trace;
    const std::string frameTemplate = "%f(%l) : %m at %s" + Log::newLine;
    Threads::captureStackTrace(trace, frameTemplate.c_str());
    // The trace is this library's own text, UTF-8 like every narrow text here.
    text += FileUtility::utf8_decode(trace.str());
  }
  return text;
}

}  // namespace

LogState& logState()
{
  static LogState* state = new LogState;
  return *state;
}

bool configure(LogState& state)
{
  const CLocaleScope names(CLocaleScope::Utf8);
  try {
    const LogSettings& s = state.settings;
    if (!state.logger)
      state.logger = log4cxx::Logger::getRootLogger();
    state.logger->removeAllAppenders();
    state.logger->setLevel(backendLevel(s.getLevel()));
    const bool on = s.getLevel() != Log::LEVEL_OFF;

    state.layout.reset();
    if (on) {
      if (s.isHtmlFormat())
        state.layout = std::make_shared<Utf8HtmlLayout>();
      else if (s.getLogTemplate().empty())
        state.layout = std::make_shared<log4cxx::SimpleLayout>();
      else
        state.layout = std::make_shared<log4cxx::PatternLayout>(PatternText);
    }
    state.appender.reset();
    if (!on)
      return true;

    const std::string maxSize = FileUtility::utf8_encode(s.getFileMaxSize());
    const std::uint32_t backupIndex = s.getFileMaxBackups() - 1u;
    std::string path = FileUtility::utf8_encode(s.getFilePath());
    // The check below creates a missing file; a file it created holds no
    // earlier run, and rolling it over would leave an empty backup beside
    // the new log.
    const bool createdByCheck = !path.empty() && !canRead(path);
    if (!path.empty() && !canAppendTo(path))
      path.clear();
    if (path.empty()) {
      const std::string name = s.isHtmlFormat() ? HtmlFileName : TextFileName;
      std::string folder = FileUtility::utf8_encode(state.folder);
      if (folder.empty())
        folder = defaultFolder();
      if (folder.empty()) {
        // No folder to write to: nothing is written, rather than a file
        // wherever the caller stands.
        state.appender.reset();
        return true;
      }
      path = folder + "/" + name;
    }

    log4cxx::helpers::Pool pool;
    if (maxSize.empty() && backupIndex <= 1 && !s.isOneFileForRun()) {
      auto appender = std::make_shared<log4cxx::FileAppender>();
      appender->setEncoding(LOG4CXX_STR("UTF-8"));
      appender->setLayout(state.layout);
      appender->setAppend(s.isAppendEnabled());
      appender->setFile(path);
      appender->activateOptions(pool);
      state.appender = appender;
    } else {
      auto appender = std::make_shared<log4cxx::rolling::RollingFileAppender>();
      bool rollOver = false;
      if (s.isOneFileForRun()) {
        if (state.rolloverPending)
          rollOver = !(createdByCheck && !path.empty()) && canRead(path);
        state.rolloverPending = false;
        appender->setAppend(true);
      } else {
        appender->setAppend(s.isAppendEnabled());
        if (!maxSize.empty())
          appender->setOption(LOG4CXX_STR("MaxFileSize"), maxSize);
      }
      // Without a size, log4cxx's own default size, set explicitly so that it
      // does not warn about a missing triggering policy.
      if (s.isOneFileForRun() || maxSize.empty())
        appender->setMaximumFileSize(appender->getMaximumFileSize());
      // The file first: log4cxx 1.0 names the backups after the file known when
      // the backup index is set.
      appender->setFile(path);
      appender->setMaxBackupIndex(static_cast<int>(backupIndex));
      appender->setEncoding(LOG4CXX_STR("UTF-8"));
      appender->setLayout(state.layout);
      appender->activateOptions(pool);
      if (rollOver)
        appender->rollover(pool);
      state.appender = appender;
    }
    state.logger->addAppender(state.appender);
    return true;
  } catch (...) {
    state.appender.reset();
    return false;
  }
}

Log::Log(bool) {}

Log::~Log() = default;

Log& Log::operator=(const Log&)
{
  return *this;
}

Log& Log::getInstance()
{
  LogState& state = logState();
  Threads::Lock lock(state.lock);
  return getInstance(state.settings.isHtmlFormat());
}

Log& Log::getInstance(bool html)
{
  // The one object callers hold; `instance` marks that it was configured.
  static Log* const object = new Log(html);
  LogState& state = logState();
  Threads::Lock lock(state.lock);
  if (state.instance == nullptr) {
    state.settings.setHtmlFormat(html);
    if (configure(state))
      state.instance = object;
  }
  return *object;
}

void Log::init(const std::wstring& folder)
{
  LogState& state = logState();
  Threads::Lock lock(state.lock);
  state.folder = folder;
}

void Log::init(const std::string& folder)
{
  init(FileUtility::utf8_decode(folder));
}

void Log::init(const std::wstring& folder, bool html)
{
  LogState& state = logState();
  Threads::Lock lock(state.lock);
  state.folder = folder;
  // Configure afresh even when an instance exists.
  state.instance = nullptr;
  getInstance(html);
}

void Log::init(const std::string& folder, bool html)
{
  init(FileUtility::utf8_decode(folder), html);
}

void Log::setLevel(LogLevel level)
{
  LogState& state = logState();
  Threads::Lock lock(state.lock);
  const LogLevel old = state.settings.getLevel();
  if (old == level)
    return;
  state.settings.setLevel(level);
  if (state.instance == nullptr)
    return;
  if (old == LEVEL_OFF || level == LEVEL_OFF) {
    configure(state);
  } else {
    try {
      state.logger->setLevel(backendLevel(level));
    } catch (...) {
    }
  }
}

bool Log::isLevelEnabled(LogLevel level)
{
  LogState& state = logState();
  Threads::Lock lock(state.lock);
  return static_cast<int>(state.settings.getLevel()) <= static_cast<int>(level);
}

#define QRN_LOG_LEVEL_OPERATIONS(name, level)                                  \
  void Log::name(std::string, const char* message)                            \
  {                                                                            \
    writeRecord(level, message != nullptr ? std::string(message) : std::string()); \
  }                                                                            \
  void Log::name(std::string loggerName, std::string message)                 \
  {                                                                            \
    name(std::move(loggerName), message.c_str());                              \
  }                                                                            \
  void Log::name(std::string, std::wstring message)                           \
  {                                                                            \
    writeRecord(level, FileUtility::utf8_encode(message));                     \
  }                                                                            \
  void Log::name(std::string loggerName, const std::exception& exception)     \
  {                                                                            \
    name(std::move(loggerName), formatException(exception));                   \
  }

QRN_LOG_LEVEL_OPERATIONS(debug, LEVEL_DEBUG)
QRN_LOG_LEVEL_OPERATIONS(trace, LEVEL_TRACE)
QRN_LOG_LEVEL_OPERATIONS(info, LEVEL_INFO)
QRN_LOG_LEVEL_OPERATIONS(warn, LEVEL_WARN)
QRN_LOG_LEVEL_OPERATIONS(error, LEVEL_ERROR)
QRN_LOG_LEVEL_OPERATIONS(fatal, LEVEL_FATAL)

#undef QRN_LOG_LEVEL_OPERATIONS

}  // namespace Lumeno
}  // namespace QRN
