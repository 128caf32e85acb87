/*
 * Converts text between wide strings, UTF-8 and UTF-16, and reads and writes whole text files with
 * those conversions. A wchar_t is taken as one full code point, as on Linux. Malformed input does
 * not fail the Unicode conversions: U+FFFD takes its place. Paths are encoded to UTF-8 before they
 * reach the system.
 */
#include <Basics/FileUtility.h>
#include <Basics/Utility.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QRN {

namespace {

const char32_t Replacement = 0xFFFD;

// Surrogates, 0xD800 to 0xDFFF, are excluded because they have meaning only as UTF-16 halves.
bool isScalarValue(std::uint32_t c)
{
  return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// The lead byte tells the length and later bytes carry six bits each. U+20AC takes the three-byte
// branch: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t c)
{
  if (!isScalarValue(c))
    c = Replacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Removes every line feed and the carriage return in front of one, as a text
// mode reader that joins lines without separators would.
std::string joinLines(const std::string& bytes)
{
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\n')
      continue;
    // A carriage return not followed by a line feed stays: "a\r\nb" becomes "ab", but "a\rb" is
    // unchanged.
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
      continue;
    out += c;
  }
  return out;
}

// Appends to bytes without clearing it first. A null path, a failed open and a folder all give
// false with bytes untouched.
bool readBytes(const wchar_t* path, std::string& bytes)
{
  if (path == nullptr)
    return false;
  const int fd = ::open(FileUtility::utf8_encode(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  struct stat info;
  // A folder opens on Linux but is no text file.
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return false;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return true;
}

std::string latin1Bytes(const std::wstring& text)
{
  return Utility::wstringToString(text);
}

}  // namespace

std::string FileUtility::utf8_encode(const std::wstring& text)
{
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text)
    appendUtf8(out, static_cast<std::uint32_t>(c));
  return out;
}

// Decodes one sequence per round. The lead byte sets the length and the first bits, and
// continuation bytes add six bits each. Every branch moves i forward by at least one, so the loop
// ends on any input.
std::wstring FileUtility::utf8_decode(const std::string& text)
{
  std::wstring out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t i = 0;
  auto byteAt = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  while (i < n) {
    const unsigned char lead = byteAt(i);
    if (lead < 0x80) {
      out += static_cast<wchar_t>(lead);
      ++i;
      continue;
    }
    int length = 0;
    // The narrowed limits reject bad values at the second byte: after E0 and F0 they exclude
    // overlong forms, after ED surrogates, and after F4 values above 0x10FFFF. Leads C0 and C1
    // could start only overlong forms, so they match no branch below.
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    std::uint32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      c = lead & 0x0F;
      if (lead == 0xE0)
        low = 0xA0;
      else if (lead == 0xED)
        high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      c = lead & 0x07;
      if (lead == 0xF0)
        low = 0x90;
      else if (lead == 0xF4)
        high = 0x8F;
    } else {
      out += static_cast<wchar_t>(Replacement);
      ++i;
      continue;
    }
    std::size_t k = 1;
    bool complete = true;
    for (; k < static_cast<std::size_t>(length); ++k) {
      if (i + k >= n) {
        complete = false;
        break;
      }
      const unsigned char b = byteAt(i + k);
      const unsigned char lo = (k == 1) ? low : 0x80;
      const unsigned char hi = (k == 1) ? high : 0xBF;
      if (b < lo || b > hi) {
        complete = false;
        break;
      }
      c = (c << 6) | (b & 0x3F);
    }
    if (!complete) {
      // The lead byte and the continuation bytes that fitted form one maximal
      // ill-formed subsequence.
      out += static_cast<wchar_t>(Replacement);
      // k counts the lead and the accepted bytes, so the byte that did not fit is decoded afresh.
      // E2 82 41 stops at k = 2 and yields U+FFFD followed by "A".
      i += k;
      continue;
    }
    out += static_cast<wchar_t>(c);
    i += length;
  }
  return out;
}

std::u16string FileUtility::utf16_encode(const std::wstring& text)
{
  std::u16string out;
  out.reserve(text.size());
  for (wchar_t w : text) {
    std::uint32_t c = static_cast<std::uint32_t>(w);
    if (!isScalarValue(c))
      c = Replacement;
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      // The 20 bits left after the subtraction are split in halves. U+1F600 becomes 0xF600, whose
      // upper part 0x3D gives D83D and lower part 0x200 gives DE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 | (c >> 10));
      out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
  }
  return out;
}

std::wstring FileUtility::utf16_decode(const std::u16string& text)
{
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    // A high surrogate is joined only with a low one right after it, and the extra ++i skips that
    // unit. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. An unpaired half becomes U+FFFD
    // and the next unit is read by itself.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      const std::uint32_t c = 0x10000 + ((static_cast<std::uint32_t>(u) - 0xD800) << 10) +
                              (static_cast<std::uint32_t>(text[i + 1]) - 0xDC00);
      out += static_cast<wchar_t>(c);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      out += static_cast<wchar_t>(Replacement);
    } else {
      out += static_cast<wchar_t>(u);
    }
  }
  return out;
}

// Returns 0, or -1 with text unchanged when the file cannot be opened. Line breaks are removed
// before decoding, so lines run together.
int FileUtility::file2WString(const wchar_t* path, std::wstring& text, Encoding encoding)
{
  std::string bytes;
  if (!readBytes(path, bytes))
    return -1;
  const std::string joined = joinLines(bytes);
  // WideText appends to what text already holds; the other encodings replace it.
  if (encoding == WideText)
    text += Utility::stringToWString(joined);
  else if (encoding == Utf8)
    text = utf8_decode(joined);
  else
    text = Utility::stringToWString(joined);
  return 0;
}

int FileUtility::wstring2File(const std::wstring& text, const wchar_t* path, Encoding encoding)
{
  // Convert first: a text that cannot be coded leaves the file untouched.
  const std::string bytes = (encoding == Utf8) ? utf8_encode(text) : latin1Bytes(text);
  std::ofstream out;
  // A null path leaves the stream closed and so takes the same error exit as a failed open.
  if (path != nullptr)
    out.open(utf8_encode(path), std::ios::out | std::ios::binary | std::ios::trunc);
  if (!out.is_open()) {
    std::cout << "Cannot open output file.\n";
    return -1;
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return 0;
}

bool FileUtility::stringEndsWith(const std::wstring& text, const std::wstring& suffix)
{
  if (text.size() < suffix.size())
    return false;
  // Folds only A to Z, so the comparison ignores case for ASCII letters alone and does not depend
  // on the locale. "Report.HTM" ends with ".htm": the comparison starts at offset 10 - 4 = 6. An
  // empty suffix matches any text.
  auto fold = [](wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
  const std::size_t offset = text.size() - suffix.size();
  for (std::size_t i = 0; i < suffix.size(); ++i)
    if (fold(text[offset + i]) != fold(suffix[i]))
      return false;
  return true;
}

}  // namespace QRN
