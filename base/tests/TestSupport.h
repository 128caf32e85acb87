/*
 * Gives the tests whole-file reading and writing, line splitting and folder listing. Files are
 * handled in binary mode, so line ends and encoded text can be compared byte for byte.
 */
#pragma once
// Small helpers shared by the tests of this library.

#include <TestSupport/TempFolder.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace basics_test {

using TestSupport::TempFolder;

inline std::string readFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& bytes)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Splits at LF and drops it; a CR stays in the line. "a\n\nb" gives "a", "" and "b".
inline std::vector<std::string> linesOf(const std::string& text)
{
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // Keeps a last line without LF, while text ending in LF gets no extra empty entry.
  if (!line.empty())
    lines.push_back(line);
  return lines;
}

// Names of the entries of a folder.
inline std::vector<std::string> entriesOf(const std::string& folder)
{
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

}  // namespace basics_test
