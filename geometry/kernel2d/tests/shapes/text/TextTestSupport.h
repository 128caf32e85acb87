#pragma once
// Scratch files and shell tools for the text format tests.

#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <string>
#include <vector>

namespace TextTestSupport {

using ScratchFolder = TestSupport::TempFolder;
using TestSupport::readAll;

inline void writeAll(const std::string& path, const std::string& text)
{
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline std::string run(const std::vector<std::string>& args)
{
  return TestSupport::RunTool(args).out;
}

// Numbers with a decimal comma for the C library (LC_NUMERIC, as Qt sets it
// from the environment) and for new C++ streams, while the object lives.
// active() is false when no comma-decimal locale could be made.
class CommaLocale
{
public:
  CommaLocale() : m_previous(std::setlocale(LC_NUMERIC, nullptr))
  {
    bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    if (!comma && compiledFolder()) {
      ::setenv("LOCPATH", compiledFolder()->path().c_str(), 1);
      comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    m_active = comma && std::localeconv()->decimal_point[0] == ',';
    if (m_active)
      m_previousGlobal = std::locale::global(std::locale(std::locale::classic(), new Comma));
  }
  ~CommaLocale()
  {
    if (m_active)
      std::locale::global(m_previousGlobal);
    std::setlocale(LC_NUMERIC, m_previous.c_str());
    ::unsetenv("LOCPATH");
  }
  bool active() const { return m_active; }

private:
  // de_DE compiled once per program when the system has no such locale.
  static const TestSupport::TempFolder* compiledFolder()
  {
    static TestSupport::TempFolder folder("kernel-comma");
    static const bool made =
      TestSupport::RunTool({"localedef", "-i", "de_DE", "-f", "UTF-8", folder.file("de_DE.UTF-8")}).status == 0;
    return made ? &folder : nullptr;
  }

  struct Comma : std::numpunct<char>
  {
    char do_decimal_point() const override { return ','; }
  };
  std::string m_previous;
  std::locale m_previousGlobal;
  bool m_active = false;
};

}  // namespace TextTestSupport
