/*
 * Holds the logging options as a plain value and exchanges it with the shared log state.
 * getSettings returns a copy, so setters on it affect logging only once the object is handed to
 * setSettings. Both exchanges take the state's lock.
 */
#include "LogState.h"

#include <Basics/FileUtility.h>
#include <Basics/Lock.h>

namespace QRN {
namespace Lumeno {

LogSettings::LogSettings()
  : append(true),
    oneFileForRun(false),
    fileMaxBackups(1),
    level(Log::LEVEL_DEBUG),
    htmlFormat(true)
{
}

LogSettings::LogSettings(const LogSettings& other) = default;
LogSettings& LogSettings::operator=(const LogSettings& other) = default;
LogSettings::~LogSettings() = default;

std::wstring LogSettings::getFilePath() const
{
  return filePath;
}

void LogSettings::setFilePath(const std::wstring& path)
{
  filePath = path;
}

// Narrow paths are taken as UTF-8; configure encodes them back the same way.
void LogSettings::setFilePath(const std::string& path)
{
  filePath = FileUtility::utf8_decode(path);
}

bool LogSettings::isAppendEnabled() const
{
  return append;
}

void LogSettings::setAppend(bool value)
{
  append = value;
}

bool LogSettings::isOneFileForRun() const
{
  return oneFileForRun;
}

void LogSettings::setOneFileForRun(bool value)
{
  oneFileForRun = value;
}

std::wstring LogSettings::getFileMaxSize() const
{
  return fileMaxSize;
}

void LogSettings::setFileMaxSize(const std::wstring& size)
{
  fileMaxSize = size;
}

std::uint32_t LogSettings::getFileMaxBackups() const
{
  return fileMaxBackups;
}

void LogSettings::setFileMaxBackups(std::uint32_t backups)
{
  fileMaxBackups = backups;
}

Log::LogLevel LogSettings::getLevel() const
{
  return level;
}

void LogSettings::setLevel(Log::LogLevel value)
{
  level = value;
}

std::wstring LogSettings::getLogTemplate() const
{
  return logTemplate;
}

void LogSettings::setLogTemplate(const std::wstring& value)
{
  logTemplate = value;
}

bool LogSettings::isHtmlFormat() const
{
  return htmlFormat;
}

void LogSettings::setHtmlFormat(bool html)
{
  htmlFormat = html;
}

LogSettings LogSettings::getSettings()
{
  LogState& state = logState();
  Threads::Lock lock(state.lock);
  return state.settings;
}

void LogSettings::setSettings(LogSettings settings)
{
  LogState& state = logState();
  Threads::Lock lock(state.lock);
  state.settings = settings;
  // Before the log is first configured the settings are just stored, and Log::getInstance applies
  // them later. Afterwards the appender is rebuilt at once, under the lock still held here because
  // configure takes none itself.
  if (state.instance != nullptr)
    configure(state);
}

}  // namespace Lumeno
}  // namespace QRN
