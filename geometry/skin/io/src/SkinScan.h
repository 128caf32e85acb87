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

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the scanner reads digits eight bytes at a time");

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <limits>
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
  void space()                    // white space in a format
  {
    while (at != end && isSpace(static_cast<unsigned char>(*at)))
      ++at;
    if (at == end)
      metEnd = true;
  }
  int match(char expected);       // any other character of a format
  int character(char& out)        // "%c"
  {
    if (at == end) {
      metEnd = true;
      return EOF;
    }
    out = *at++;
    return 1;
  }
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
  // The line the cursor is on, from 1 (counted: for reports).
  long long lineNumber() const { return 1 + std::count(begin, at, '\n'); }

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

  static bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  static bool isDigit(int c) { return c >= '0' && c <= '9'; }

private:
  // The digits that open the eight bytes at `p` (0 to 8) and their value.
  static int leadingDigits(const char* p, unsigned long long& value)
  {
    std::uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    // A byte's high bit marks a non-digit; carries and borrows only run
    // towards later bytes, so the first mark is exact.
    const std::uint64_t other =
        ((bytes + 0x4646464646464646ull) | (bytes - 0x3030303030303030ull)) & 0x8080808080808080ull;
    const int count = other ? __builtin_ctzll(other) >> 3 : 8;
    if (count == 0)
      return 0;
    // The digits' values, moved up so the bytes below are leading zeros.
    std::uint64_t d = (bytes - 0x3030303030303030ull) << (8 * (8 - count));
    d = d * 10 + (d >> 8);
    d = ((d & 0x000000FF000000FFull) * (100 + (1000000ull << 32)) +
         ((d >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32))) >> 32;
    value = static_cast<std::uint32_t>(d);
    return count;
  }

  std::FILE* streamAtCursor();
  void followStream();
  bool scanDouble(double& out, bool& inputError);

  const char* begin;
  const char* at;
  const char* end;
  bool metEnd = false;
  std::FILE* stream = nullptr;
};

inline int SkinScan::integer(int& out)
{
  space();
  if (at == end)
    return EOF;
  const char* p = at;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+')
    ++p;
  const char* digits = p;
  // Eighteen digits fit without a test; more are strtol's reading,
  // saturated at the long range, then cut to int.
  unsigned long long magnitude = 0;
  const char* quick = end - p > 18 ? p + 18 : end;
  // Up to eight leading digits at once, without a branch a digit.
  if (end - p >= 8) {
    const int taken = leadingDigits(p, magnitude);
    p += taken;
  }
  while (p != quick && SkinScan::isDigit(static_cast<unsigned char>(*p)))
    magnitude = magnitude * 10 + static_cast<unsigned>(*p++ - '0');
  constexpr unsigned long long limit = static_cast<unsigned long long>(std::numeric_limits<long>::max()) + 1;
  bool huge = false;
  for (; p != end && SkinScan::isDigit(static_cast<unsigned char>(*p)); ++p) {
    const unsigned digit = static_cast<unsigned>(*p - '0');
    if (magnitude > (limit - digit) / 10)
      huge = true;
    if (!huge)
      magnitude = magnitude * 10 + digit;
  }
  if (p == end)
    metEnd = true;
  at = p;
  if (p == digits)
    return 0;
  long value;
  if (negative)
    value = huge || magnitude > static_cast<unsigned long long>(std::numeric_limits<long>::max()) ? std::numeric_limits<long>::min() : -static_cast<long>(magnitude);
  else
    value = huge || magnitude > static_cast<unsigned long long>(std::numeric_limits<long>::max()) ? std::numeric_limits<long>::max() : static_cast<long>(magnitude);
  out = static_cast<int>(value);
  return 1;
}
