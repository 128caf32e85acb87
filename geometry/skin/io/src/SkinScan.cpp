/*
 * Reads numbers, words and characters from a text held in memory by moving one cursor, `at`, from
 * `begin` towards `end`. scan walks a format, hands each directive to the method that reads it and
 * stops at the first that fails. real tries a quick conversion, and otherwise scanDouble collects
 * the characters and convert turns them into a value. Meeting the end sets metEnd, which then
 * stays set. For readers that need a FILE, streamAtCursor places a memory stream at the cursor,
 * and followStream afterwards moves the cursor to where the stream stopped.
 */
#include "SkinScan.h"

#include "CLocaleHandle.h"

#include <SurfKit/AttributeImpl.h>
#include <SurfKit/TextHelpers.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <new>
#include <stdlib.h>

namespace {

bool isSpace(int c)
{
  return SkinScan::isSpace(c);
}

bool isDigit(int c)
{
  return SkinScan::isDigit(c);
}

// Works on ASCII letters whatever the locale; EOF passes through unchanged.
int lower(int c)
{
  return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// The value of a collected number as strtod reads it; false when it reads
// nothing. Plain decimals take the quicker, equally exact path.
bool convert(const char* first, const char* last, double& out)
{
  bool plain = first != last;
  for (const char* c = first; c != last && plain; ++c)
    plain = isDigit(static_cast<unsigned char>(*c)) || *c == '.' || *c == 'e' || *c == 'E' || *c == '-' || *c == '+';
  if (plain) {
    // from_chars refuses a leading plus, which strtod accepts.
    const char* from = *first == '+' ? first + 1 : first;
    // A second sign is strtod's to refuse.
    if (from == last || *from != '+') {
      double value = 0;
      const std::from_chars_result r = std::from_chars(from, last, value);
      if (r.ec == std::errc()) {
        out = value;
        return true;
      }
      // The failure left over is a value out of range: it goes on to strtod, which gives a result
      // where from_chars stores none.
      if (r.ec == std::errc::invalid_argument)
        return false;
    }
  }
  // strtod needs a terminating null, which the scanned text does not have after the number.
  const std::string token(first, last);
  char* stop = nullptr;
  const double value = strtod_l(token.c_str(), &stop, cLocaleHandle());
  if (stop == token.c_str())
    return false;
  out = value;
  return true;
}

}  // namespace

SkinScan::SkinScan(const char* text, std::size_t size) : begin(text), at(text), end(text + size) {}

SkinScan::~SkinScan()
{
  if (stream)
    std::fclose(stream);
}

int SkinScan::match(char expected)
{
  const int c = get();
  if (c == EOF)
    return EOF;
  // get returns an unsigned value, so the expected character is widened the same way; otherwise
  // bytes above 127 would not match where char is signed.
  if (c != static_cast<unsigned char>(expected)) {
    unget(c);
    return 0;
  }
  return 1;
}

int SkinScan::real(double& out)
{
  space();
  // A plain decimal that strtod's quick equal reads whole, followed by no
  // character the C library would go on collecting: the same value and
  // the same stop without walking the grammar.
  const char* number = at != end && *at == '-' ? at + 1 : at;
  if (number != end && (isDigit(static_cast<unsigned char>(*number)) || *number == '.')) {
    double value = 0;
    const std::from_chars_result r = std::from_chars(at, end, value);
    // A number that touches the end of the text takes the long way, where get sets metEnd.
    if (r.ec == std::errc() && r.ptr != end) {
      const char next = *r.ptr;
      // In "1.5)" the quick reading stops at the bracket and 1.5 stands. In "0x1F" it stops at the
      // x with 0, so the text is read again as hexadecimal.
      if (!isDigit(static_cast<unsigned char>(next)) && next != '.' && next != 'e' && next != 'E' && next != 'x' &&
          next != 'X' && next != '+' && next != '-') {
        at = r.ptr;
        out = value;
        return 1;
      }
    }
  }
  bool inputError = false;
  const bool read = scanDouble(out, inputError);
  return inputError ? EOF : read ? 1 : 0;
}

// `out` needs room for `width` characters and the null; a width of zero or less sets no limit. On
// EOF nothing is written.
int SkinScan::word(char* out, int width)
{
  space();
  int c = get();
  if (c == EOF)
    return EOF;
  // The width is counted down before the next get, so the character after a full word stays
  // unread: width 3 on "abcd" stores "abc" and leaves the d.
  do {
    if (isSpace(c)) {
      unget(c);
      break;
    }
    *out++ = static_cast<char>(c);
  } while ((width <= 0 || --width > 0) && (c = get()) != EOF);
  *out = '\0';
  return 1;
}

int SkinScan::scan(const char* format, ...)
{
  std::va_list args;
  va_start(args, format);
  int done = 0, status = 1;
  bool skip = false;
  for (const char* f = format; *f && status == 1; ++f) {
    const char fc = *f;
    if (fc != '%') {
      if (isSpace(static_cast<unsigned char>(fc))) {
        // The skipping waits for the next directive or the end of the format, so a run of white
        // space in the format costs one pass.
        skip = true;
        continue;
      }
      if (skip)
        space();
      skip = false;
      status = match(fc);
      continue;
    }
    ++f;
    int width = 0;
    while (isDigit(static_cast<unsigned char>(*f)))
      width = width * 10 + (*f++ - '0');
    // The l is passed over, so "%f" and "%lf" both store a double.
    if (*f == 'l')
      ++f;
    const char conversion = *f;
    if (!conversion)
      break;
    if (skip)
      space();
    skip = false;
    switch (conversion) {
      case 'c':
        status = character(*va_arg(args, char*));
        break;
      case 's':
        status = word(va_arg(args, char*), width == 0 ? -1 : width);
        break;
      case 'd':
        status = integer(*va_arg(args, int*));
        break;
      case 'f':
        status = real(*va_arg(args, double*));
        break;
      default:
        status = 0;
        break;
    }
    // Matched literals do not count, so a result equal to the number of conversions says nothing
    // about a literal after the last one.
    if (status == 1)
      ++done;
  }
  if (status == 1 && skip)
    space();
  va_end(args);
  return status == EOF && done == 0 ? EOF : done;
}

// "%lf" as the C library collects it: a sign, "nan", "inf" or "infinity",
// a hexadecimal or decimal number with its exponent; strtod then reads the
// collected characters, and a value is stored when it read any of them. The
// characters collected are those read, side by side in the text.
bool SkinScan::scanDouble(double& out, bool& inputError)
{
  const char* first = at;
  int c = get();
  if (c == EOF) {
    inputError = true;
    return false;
  }
  bool sign = false;
  if (c == '-' || c == '+') {
    sign = true;
    // Text that ends after a sign is a mismatch, not an input error, so real gives 0 and not EOF.
    if ((c = get()) == EOF)
      return false;
  }
  // A word's letters must follow one another; a wrong one is consumed.
  const auto word = [&](const char* letters) {
    for (const char* l = letters; *l; ++l) {
      if (l != letters && (c = get()) == EOF)
        return false;
      if (lower(c) != *l)
        return false;
    }
    return true;
  };
  if (lower(c) == 'n') {
    if (!word("nan"))
      return false;
    return convert(first, at, out);
  }
  if (lower(c) == 'i') {
    if (!word("inf"))
      return false;
    if ((c = get()) != EOF) {
      // A second i commits to "infinity": "inf" followed by another character is a value, "infi"
      // followed by a wrong letter is none.
      if (lower(c) == 'i') {
        for (const char* l = "nity"; *l; ++l)
          if ((c = get()) == EOF || lower(c) != *l)
            return false;
      } else {
        unget(c);
      }
    }
    return convert(first, at, out);
  }
  int exponent = 'e', previous = 0;
  bool hexadecimal = false, digit = false, dot = false, e = false;
  if (c == '0') {
    previous = '0';
    c = get();
    if (lower(c) == 'x') {
      previous = 'x';
      hexadecimal = true;
      exponent = 'p';
      c = get();
    } else {
      digit = true;
    }
  }
  for (;;) {
    if (c == EOF)
      break;
    if (isDigit(c)) {
      digit = true;
    } else if (!e && hexadecimal && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      digit = true;
    } else if (e && previous == exponent && (c == '-' || c == '+')) {
    } else if (digit && !e && lower(c) == exponent) {
      // Setting dot as well keeps a decimal point out of the exponent.
      e = dot = true;
      // An upper-case letter is stored in lower case, so that the next round recognises a sign
      // right after it.
      c = exponent;
    } else if (!dot && c == '.') {
      dot = true;
    } else {
      unget(c);
      break;
    }
    previous = c;
    c = get();
  }
  const std::size_t length = static_cast<std::size_t>(at - first);
  // A sign alone, or "0x" without anything after it, is no number.
  if (length == (sign ? 1u : 0u) || (hexadecimal && length == (sign ? 3u : 2u)))
    return false;
  // "2.5e+" before a space is collected whole and gives 2.5, and the cursor stays on the space.
  return convert(first, at, out);
}

void SkinScan::skipLine()
{
  const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
  if (found) {
    at = static_cast<const char*>(found) + 1;
  } else {
    at = end;
    metEnd = true;
  }
}

std::string SkinScan::boundedLine(std::size_t most)
{
  const char* start = at;
  const char* stop = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
  if (stop) {
    at = stop + 1;
  } else {
    stop = at = end;
    metEnd = true;
  }
  // The cursor has passed the whole line even when the result is cut: `most` 3 on "abcdef" returns
  // "abc".
  return std::string(start, std::min(static_cast<std::size_t>(stop - start), most));
}

std::string SkinScan::line()
{
  return viaStream([](std::FILE* file) { return readLine(file); });
}

void SkinScan::readAttributes(AttributeImpl& attributes)
{
  // Most lines hold no item: " A:" alone.
  if (end - at >= 4 && std::memcmp(at, " A:\n", 4) == 0) {
    at += 4;
    return;
  }
  if (::readAttributes(at, end, attributes))
    metEnd = true;
}

std::FILE* SkinScan::streamAtCursor()
{
  static char none[1] = {};
  if (!stream) {
    stream = begin != end ? fmemopen(const_cast<char*>(begin), static_cast<std::size_t>(end - begin), "r")
                          : fmemopen(none, 1, "r");
    if (!stream)
      throw std::bad_alloc();
  }
  // An empty text uses the one-byte buffer, and position 1 is its end, so reads there meet EOF at
  // once. Seeking also clears an end-of-file mark left by an earlier reader.
  std::fseek(stream, begin != end ? offset() : 1, SEEK_SET);
  return stream;
}

void SkinScan::followStream()
{
  const long position = std::ftell(stream);
  if (begin != end && position >= 0 && position <= end - begin)
    at = begin + position;
  // The mark is kept once set, because the next seek clears the stream's own.
  metEnd = metEnd || std::feof(stream);
}
