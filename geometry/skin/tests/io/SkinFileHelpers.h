#pragma once
// Scratch files, the rich skin's saved text, the host callbacks collected
// while a test runs, and a comma-decimal locale for the test's duration.

#include "RichSkin.h"

#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace SkinFileHelpers {

// One fresh folder per test process, removed at its end: a name reused by a
// later process (pids repeat in containers) never meets an old file.
inline std::string scratchPath(const std::string& name)
{
  static const TestSupport::TempFolder folder("skinfile");
  if (folder.path().empty())
    return testing::TempDir() + "skinfile_" + std::to_string(getpid()) + "_" + name;
  return folder.file(name);
}

inline std::string writeFile(const std::string& name, const std::string& text)
{
  const std::string path = scratchPath(name);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return path;
}

// The rich skin as the writer saves it.
inline const std::string& richFile()
{
  static const std::string text = [] {
    QRNSkin skin;
    RichSkin::build(skin);
    const std::string path = scratchPath("rich_text.skin");
    QRNSkinReader(&skin).saveSkinModel(path.c_str());
    return RichSkin::slurp(path);
  }();
  return text;
}

// Every message the host is sent while it lives; questions get `answer`.
class MessageLog
{
public:
  explicit MessageLog(bool answer = true)
  {
    texts().clear();
    reply() = answer;
    QRNSkin::setMessage(&MessageLog::record);
  }
  ~MessageLog() { QRNSkin::setMessage(nullptr); }
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;
  bool has(const std::string& start) const
  {
    for (const std::string& t : texts())
      if (t.compare(0, start.size(), start) == 0)
        return true;
    return false;
  }
  static std::vector<std::string>& texts()
  {
    static std::vector<std::string> all;
    return all;
  }

private:
  static bool& reply()
  {
    static bool value = true;
    return value;
  }
  static bool record(const char* text, QRNSkin::MessageType type)
  {
    texts().push_back(text ? text : "");
    return type == QRNSkin::QuestionYesNo || type == QRNSkin::QuestionOkCancel ? reply() : true;
  }
};

class ProgressLog
{
public:
  ProgressLog()
  {
    current = this;
    QRNSkin::setProgressCB(&ProgressLog::onProgress);
    QRNSkin::setLogCB(&ProgressLog::onLog);
  }
  ~ProgressLog()
  {
    QRNSkin::setProgressCB(nullptr);
    QRNSkin::setLogCB(nullptr);
    current = nullptr;
  }
  ProgressLog(const ProgressLog&) = delete;
  ProgressLog& operator=(const ProgressLog&) = delete;
  std::vector<int> values;
  std::vector<std::string> texts;

private:
  static inline ProgressLog* current = nullptr;
  static void onProgress(int value)
  {
    if (current)
      current->values.push_back(value);
  }
  static void onLog(const char* text)
  {
    if (current)
      current->texts.push_back(text ? text : "");
  }
};

// LC_ALL set to a locale whose decimal mark is a comma, made with
// localedef when the system has none; restored when it goes.
class CommaLocale
{
public:
  CommaLocale() : previous(std::setlocale(LC_ALL, nullptr))
  {
    on = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    if (!on) {
      dir = std::filesystem::temp_directory_path() / ("skinfile-locale-" + std::to_string(getpid()));
      std::filesystem::create_directories(dir);
      const std::string out = (dir / "de_DE.UTF-8").string();
      const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", out.c_str(), nullptr};
      pid_t pid = 0;
      int status = 0;
      if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char**>(argv), environ) == 0 &&
          waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) <= 1) {
        ::setenv("LOCPATH", dir.string().c_str(), 1);
        on = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
      }
    }
    if (on) {
      char text[16];
      std::snprintf(text, sizeof text, "%.1f", 1.5);
      on = std::string(text) == "1,5";
    }
  }
  ~CommaLocale()
  {
    std::setlocale(LC_ALL, previous.c_str());
    ::unsetenv("LOCPATH");
    if (!dir.empty())
      std::filesystem::remove_all(dir);
  }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;
  bool active() const { return on; }

private:
  std::string previous;
  std::filesystem::path dir;
  bool on = false;
};

}  // namespace SkinFileHelpers
