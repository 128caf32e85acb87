/*
 * Collects entities in memory and lays them out as numbered fixed-column lines only when lines()
 * is called, so overrides may be added at any time before that. An entity's directory number
 * follows from its position alone, which lets later entities refer to it in their parameter text
 * as soon as add returns. write() saves the lines and remembers the path, and the destructor
 * deletes those files, so the fixture must outlive any reading of them.
 */
#include "IgesFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Callers pass nine values of at most eight characters: 9 * 8 = 72 columns, then the section
// letter and a seven-digit number make 80.
std::string fields(const std::vector<std::string>& values, char section, int sequence)
{
  std::string line;
  for (const std::string& v : values) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%8s", v.c_str());
    line += buffer;
  }
  char tail[16];
  std::snprintf(tail, sizeof tail, "%c%7d", section, sequence);
  return line + tail;
}

std::string record(const std::string& text, char section, int sequence)
{
  char tail[16];
  std::snprintf(tail, sizeof tail, "%c%7d", section, sequence);
  std::string line = text;
  // Pads short text and cuts long text, so the section letter always lands in column 73.
  line.resize(72, ' ');
  return line + tail;
}

// Parameter text cut into 64-column pieces at delimiters.
std::vector<std::string> pieces(const std::string& text)
{
  std::vector<std::string> out;
  std::string current;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(",;", start);
    // The delimiter stays with the value before it, so a line never starts with a comma.
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string token = text.substr(start, end - start);
    // With 60 columns filled, "1.25," would make 65, so it starts the next piece whole.
    if (current.size() + token.size() > 64) {
      out.push_back(current);
      current.clear();
    }
    current += token;
    start = end;
  }
  if (!current.empty())
    out.push_back(current);
  return out;
}

} // namespace

IgesFixture::~IgesFixture()
{
  for (const std::string& path : written)
    std::remove(path.c_str());
}

int IgesFixture::add(const Entity& entity)
{
  // Taken before the push, which changes what next() returns: the first entity gets 1, the second
  // 3.
  const int sequence = next();
  entities.push_back(entity);
  return sequence;
}

std::vector<std::string> IgesFixture::lines() const
{
  std::vector<std::string> out;
  out.push_back(record("Hand-written test file.", 'S', 1));
  int globals = 0;
  if (units != 0) {
    char global[256];
    std::snprintf(global, sizeof global,
                  "1H,,1H;,4Htest,8Htest.igs,4Hgpr1,4Hgpr2,32,38,6,308,15,4Htest,1.,%d,1HM,1,0.1,"
                  "15H20261219.120000,1.E-6,100.,4Hauth,3Horg,11,0;",
                  units);
    const std::string text = global;
    for (size_t at = 0; at < text.size(); at += 72)
      out.push_back(record(text.substr(at, 72), 'G', ++globals));
  }
  std::vector<std::string> directory;
  std::vector<std::string> parameter;
  for (size_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities[i];
    const int sequence = static_cast<int>(i) * 2 + 1;
    std::vector<std::string> text = pieces(e.parameters);
    int count = static_cast<int>(text.size());
    int pointer = sequence;
    // Overrides match by directory number, not by index; if several name one entity, the last
    // value that is not negative wins.
    for (const Override& o : overrides)
      if (o.entity == sequence) {
        if (o.lineCountField >= 0)
          count = o.lineCountField;
        if (o.pointer >= 0)
          pointer = o.pointer;
      }
    // Read before this entity's lines are appended: after three parameter lines, the next entity
    // starts at 4.
    const int firstParameter = static_cast<int>(parameter.size()) + 1;
    for (const std::string& piece : text) {
      char buffer[128];
      // 64 columns of text and 8 for the pointer back to the directory entry fill the 72 that
      // record() keeps.
      std::snprintf(buffer, sizeof buffer, "%-64s%8d", piece.c_str(), pointer);
      parameter.push_back(record(buffer, 'P', static_cast<int>(parameter.size()) + 1));
    }
    directory.push_back(fields({std::to_string(e.type), std::to_string(firstParameter), "0", "0",
                                std::to_string(e.level), "0", std::to_string(e.matrix), "0", "00000000"},
                               'D', sequence));
    directory.push_back(fields({std::to_string(e.type), "0", "0", std::to_string(count), std::to_string(e.form), "",
                                "", "", "0"},
                               'D', sequence + 1));
  }
  // Both sections are built in one loop because directory entries need parameter line numbers, but
  // the whole directory must come first in the file.
  out.insert(out.end(), directory.begin(), directory.end());
  out.insert(out.end(), parameter.begin(), parameter.end());
  char terminate[80];
  std::snprintf(terminate, sizeof terminate, "S%7dG%7dD%7dP%7d", 1, globals, static_cast<int>(directory.size()),
                static_cast<int>(parameter.size()));
  out.push_back(record(terminate, 'T', 1));
  return out;
}

std::string IgesFixture::write() const { return write(lines()); }

std::string IgesFixture::write(const std::vector<std::string>& text) const
{
  // The process number, the count of files written so far and the fixture's address keep names
  // apart between processes, calls and live fixtures.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("iges-" + std::to_string(::getpid()) + "-" + std::to_string(written.size()) + "-" +
                             std::to_string(reinterpret_cast<uintptr_t>(this)) + ".igs"))
                               .string();
  std::ofstream out(path);
  for (const std::string& line : text)
    out << line << '\n';
  written.push_back(path);
  return path;
}
