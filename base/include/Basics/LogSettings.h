#pragma once
// The logger's configuration as a value. Changing an object changes nothing in
// the running logger until it is passed to setSettings.

#include <Basics/BasicsExport.h>
#include <Basics/Log.h>

#include <cstdint>
#include <string>

namespace QRN {
namespace Lumeno {

class BASICS_EXPORT LogSettings
{
public:
  LogSettings();
  LogSettings(const LogSettings& other);
  LogSettings& operator=(const LogSettings& other);
  ~LogSettings();

  // Log file; empty means the default file in the logger's folder. A file that
  // cannot be opened for appending falls back to the default file.
  std::wstring getFilePath() const;
  void setFilePath(const std::wstring& path);
  void setFilePath(const std::string& path);  // UTF-8

  // Append to an existing file (default true).
  bool isAppendEnabled() const;
  void setAppend(bool append);

  // Roll the existing file over once, at the first configuration of the process;
  // the file is then always appended to (default false).
  bool isOneFileForRun() const;
  void setOneFileForRun(bool oneFileForRun);

  // Maximum size as log4cxx's "MaxFileSize" text ("10KB", "5MB"); empty: not set.
  std::wstring getFileMaxSize() const;
  void setFileMaxSize(const std::wstring& size);

  // One more than the highest backup index of the rolling appender (default 1).
  std::uint32_t getFileMaxBackups() const;
  void setFileMaxBackups(std::uint32_t backups);

  Log::LogLevel getLevel() const;  // default LEVEL_DEBUG
  void setLevel(Log::LogLevel level);

  // Empty: simple layout; any text: the fixed pattern "[%c][%l][%p][%thread]: %m%n"
  // (the text itself is not used).
  std::wstring getLogTemplate() const;
  void setLogTemplate(const std::wstring& logTemplate);

  // HTML file with a UTF-8 header instead of a text file (default true).
  bool isHtmlFormat() const;
  void setHtmlFormat(bool html);

  // The settings in force.
  static LogSettings getSettings();
  // Replaces the settings in force; reconfigures when the logger is configured.
  static void setSettings(LogSettings settings);

private:
  std::wstring filePath;
  bool append;
  bool oneFileForRun;
  std::wstring fileMaxSize;
  std::uint32_t fileMaxBackups;
  Log::LogLevel level;
  std::wstring logTemplate;
  bool htmlFormat;
};

}  // namespace Lumeno
}  // namespace QRN
