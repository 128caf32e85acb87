#pragma once
// The text of one skin model file, scanned from memory with the grammar of
// the C library's formatted input in the C locale: a white-space character
// of a format skips any run of white space, "%c" takes the next character,
// "%d", "%lf" and "%Ns" skip white space first, any other character must
// match; a directive that fails leaves the input where the C library leaves
// it and the result counts the values stored (EOF when the text ended before
// the first). The readers that take a stream (the surface kit's records, the
// canonical objects, the volume table) are handed one at the cursor, and the
// cursor goes on after what they read.

#include <SkinForge/SkinForgeExport.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <type_traits>
class AttributeImpl;

class SKINFORGE_EXPORT SkinScan
{
public:
  // The text must outlive the scan.
  SkinScan(const char* text, std::size_t size);
  explicit SkinScan(const std::string& text) : SkinScan(text.data(), text.size()) {}
  ~SkinScan();
  SkinScan(const SkinScan&) = delete;
  SkinScan& operator=(const SkinScan&) = delete;

  int scan(const char* format, ...) __attribute__((format(scanf, 2, 3)));
  // The directives one at a time, as scan reads them: 1 when a value was
  // stored (or the character matched), 0 when the text does not fit, EOF
  // when it ended first.
  void space();                   // white space in a format
  int match(char expected);       // any other character of a format
  int character(char& out);       // "%c"
  int integer(int& out);          // "%d"
  int real(double& out);          // "%lf"
  int word(char* out, int width); // "%<width>s", -1 for no width
  // The next character, EOF at the end.
  int get()
  {
    if (at == end) {
      metEnd = true;
      return EOF;
    }
    return static_cast<unsigned char>(*at++);
  }
  // The character a get gave back goes back (EOF goes nowhere).
  void unget(int c)
  {
    if (c != EOF && at != begin)
      --at;
  }
  // A read has met the end of the text (feof).
  bool ended() const { return metEnd; }
  long long offset() const { return at - begin; }
  long long size() const { return end - begin; }

  // Up to and including the next line feed (or the end).
  void skipLine();
  // The rest of the line without its line feed, at most `most` characters kept.
  std::string boundedLine(std::size_t most);
  // The rest of the line with its line feed, as the surface kit's readLine.
  std::string line();
  // One attribute line into the set (QRNObject::readAttributes).
  void readAttributes(AttributeImpl& attributes);

  // `read` on a stream positioned at the cursor; the cursor follows it.
  template <typename Read>
  auto viaStream(Read read)
  {
    std::FILE* file = streamAtCursor();
    if constexpr (std::is_void_v<decltype(read(file))>) {
      read(file);
      followStream();
    } else {
      auto result = read(file);
      followStream();
      return result;
    }
  }

private:
  std::FILE* streamAtCursor();
  void followStream();
  bool scanDouble(double& out, bool& inputError);

  const char* begin;
  const char* at;
  const char* end;
  bool metEnd = false;
  std::FILE* stream = nullptr;
};
