#pragma once
// What the mesh exchange readers and writers and the skin's exports share: a
// writer's file that only takes the target name once every write and the
// close succeeded, the import group with its defaults, strict number parsing
// of fields and the failed-export message.

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNSkin.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace ExchangeFiles {

// A file opened for reading, closed on every path.
struct FileCloser
{
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using InputFile = std::unique_ptr<std::FILE, FileCloser>;

// Written under "<target>.part"; commit() closes it and moves it onto the
// target. Any failed write, close or move leaves no file under either name.
class OutputFile
{
public:
  OutputFile(const char* target, const char* mode) : target(target ? target : ""), scratch(this->target + ".part")
  {
    if (!this->target.empty())
      file = std::fopen(scratch.c_str(), mode);
  }
  ~OutputFile()
  {
    if (file) {
      std::fclose(file);
      std::remove(scratch.c_str());
    }
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::FILE* get() const { return file; }
  explicit operator bool() const { return file != nullptr; }
  void write(const void* data, std::size_t size)
  {
    if (file && std::fwrite(data, 1, size, file) != size)
      failed = true;
  }
  void print(const std::string& text) { write(text.data(), text.size()); }
  void fail() { failed = true; }
  bool commit()
  {
    if (!file)
      return false;
    const bool flushed = !failed && std::ferror(file) == 0 && std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (!flushed || !closed || std::rename(scratch.c_str(), target.c_str()) != 0) {
      std::remove(scratch.c_str());
      return false;
    }
    return true;
  }

private:
  std::string target;
  std::string scratch;
  std::FILE* file = nullptr;
  bool failed = false;
};

// The caller's group, or a new one named `name` of material "Conductor"
// ("CONDUCTOR"); null when the number is no group's.
inline QRNGroup* importGroup(QRNSkin* skin, int number, const char* name)
{
  if (!skin)
    return nullptr;
  if (QRNGroup* group = skin->getGroup(number))
    return group;
  QRNGroup* group = skin->insGroup(number);
  if (!group)
    return nullptr;
  group->name = name;
  group->material = "Conductor";
  group->materialType = "CONDUCTOR";
  return group;
}

// The integer at the start of the text (blanks around it allowed); false
// for no digits, trailing text or a value outside long long.
inline bool parseInteger(const std::string& text, long long& value)
{
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(begin, &end, 10);
  if (end == begin || errno == ERANGE)
    return false;
  while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')
    ++end;
  return *end == '\0';
}

// "%lf" on the text; 0 when it holds no number.
inline double parseReal(const std::string& text)
{
  double value = 0.0;
  if (std::sscanf(text.c_str(), "%lf", &value) != 1)
    return 0.0;
  return value;
}

// Sends the error message (type 2) and answers false.
inline bool failWith(const char* message)
{
  QRNSkin::Message(message, QRNSkin::Error);
  return false;
}

inline void stripLineEnd(std::string& line)
{
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    line.pop_back();
}

}  // namespace ExchangeFiles
