#pragma once
// A German global locale for the length of a scope: LC_ALL through setlocale
// (built with localedef into a scratch folder when the system has none) and a
// comma decimal point on the C++ side. Everything is restored at the end.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <string>
#include <vector>

extern char** environ;

class CommaLocale
{
public:
  CommaLocale()
      : m_dir(std::filesystem::temp_directory_path() / ("surfkit-comma-" + std::to_string(getpid()))),
        m_previous(std::setlocale(LC_ALL, nullptr))
  {
    m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    if (!m_active) {
      std::filesystem::create_directories(m_dir);
      if (run({"localedef", "-i", "de_DE", "-f", "UTF-8", (m_dir / "de_DE.UTF-8").string()})) {
        ::setenv("LOCPATH", m_dir.string().c_str(), 1);
        m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
      }
    }
    if (m_active) {
      char text[16];
      std::snprintf(text, sizeof text, "%.1f", 1.5);
      m_active = std::string(text) == "1,5";
    }
    m_previousGlobal = std::locale::global(std::locale(std::locale::classic(), new Comma));
  }
  ~CommaLocale()
  {
    std::locale::global(m_previousGlobal);
    std::setlocale(LC_ALL, m_previous.c_str());
    ::unsetenv("LOCPATH");
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  // Whether printf now writes 1.5 as "1,5".
  bool active() const { return m_active; }

private:
  struct Comma : std::numpunct<char>
  {
    char do_decimal_point() const override { return ','; }
  };

  static bool run(const std::vector<std::string>& args)
  {
    std::vector<char*> argv;
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
      return false;
    int status = 0;
    // localedef exits with 1 for warnings about the source files.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) <= 1;
  }

  std::filesystem::path m_dir;
  std::string m_previous;
  std::locale m_previousGlobal;
  bool m_active = false;
};
