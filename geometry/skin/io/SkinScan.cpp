#include "SkinScan.h"

#include <SurfKit/AttributeImpl.h>
#include <SurfKit/TextHelpers.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <locale.h>
#include <new>
#include <stdlib.h>

namespace {

bool isSpace(int c)
{
  return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(int c)
{
  return c >= '0' && c <= '9';
}

int lower(int c)
{
  return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

locale_t cLocale()
{
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// The value of a collected number as strtod reads it; false when it reads
// nothing. Plain decimals take the quicker, equally exact path.
bool convert(const std::string& token, double& out)
{
  bool plain = !token.empty();
  for (char c : token)
    plain = plain && (isDigit(c) || c == '.' || c == 'e' || c == '-' || c == '+');
  if (plain) {
    const char* first = token.data();
    const char* last = first + token.size();
    if (*first == '+')
      ++first;
    // A second sign is strtod's to refuse.
    if (first == last || *first != '+') {
      double value = 0;
      const std::from_chars_result r = std::from_chars(first, last, value);
      if (r.ec == std::errc()) {
        out = value;
        return true;
      }
      if (r.ec == std::errc::invalid_argument)
        return false;
    }
  }
  char* stop = nullptr;
  const double value = strtod_l(token.c_str(), &stop, cLocale());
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

void SkinScan::space()
{
  int c;
  do
    c = get();
  while (isSpace(c));
  unget(c);
}

int SkinScan::character(char& out)
{
  const int c = get();
  if (c == EOF)
    return EOF;
  out = static_cast<char>(c);
  return 1;
}

int SkinScan::match(char expected)
{
  const int c = get();
  if (c == EOF)
    return EOF;
  if (c != static_cast<unsigned char>(expected)) {
    unget(c);
    return 0;
  }
  return 1;
}

int SkinScan::integer(int& out)
{
  space();
  int c = get();
  if (c == EOF)
    return EOF;
  const bool negative = c == '-';
  if (c == '-' || c == '+')
    c = get();
  // strtol's reading: saturated at the long range, then cut to int.
  constexpr unsigned long long limit = static_cast<unsigned long long>(LONG_MAX) + 1;
  unsigned long long magnitude = 0;
  bool huge = false, any = false;
  while (isDigit(c)) {
    any = true;
    const unsigned digit = static_cast<unsigned>(c - '0');
    if (magnitude > (limit - digit) / 10)
      huge = true;
    if (!huge)
      magnitude = magnitude * 10 + digit;
    c = get();
  }
  unget(c);
  if (!any)
    return 0;
  long value;
  if (negative)
    value = huge || magnitude > static_cast<unsigned long long>(LONG_MAX) ? LONG_MIN : -static_cast<long>(magnitude);
  else
    value = huge || magnitude > static_cast<unsigned long long>(LONG_MAX) ? LONG_MAX : static_cast<long>(magnitude);
  out = static_cast<int>(value);
  return 1;
}

int SkinScan::real(double& out)
{
  space();
  bool inputError = false;
  const bool read = scanDouble(out, inputError);
  return inputError ? EOF : read ? 1 : 0;
}

int SkinScan::word(char* out, int width)
{
  space();
  int c = get();
  if (c == EOF)
    return EOF;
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
// collected characters, and a value is stored when it read any of them.
bool SkinScan::scanDouble(double& out, bool& inputError)
{
  std::string token;
  int c = get();
  if (c == EOF) {
    inputError = true;
    return false;
  }
  bool sign = false;
  if (c == '-' || c == '+') {
    sign = true;
    token += static_cast<char>(c);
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
      token += static_cast<char>(c);
    }
    return true;
  };
  if (lower(c) == 'n') {
    if (!word("nan"))
      return false;
    return convert(token, out);
  }
  if (lower(c) == 'i') {
    if (!word("inf"))
      return false;
    if ((c = get()) != EOF) {
      if (lower(c) == 'i') {
        token += static_cast<char>(c);
        for (const char* l = "nity"; *l; ++l) {
          if ((c = get()) == EOF || lower(c) != *l)
            return false;
          token += static_cast<char>(c);
        }
      } else {
        unget(c);
      }
    }
    return convert(token, out);
  }
  int exponent = 'e';
  bool hexadecimal = false, digit = false, dot = false, e = false;
  if (c == '0') {
    token += '0';
    c = get();
    if (lower(c) == 'x') {
      token += static_cast<char>(c);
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
      token += static_cast<char>(c);
      digit = true;
    } else if (!e && hexadecimal && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      token += static_cast<char>(c);
      digit = true;
    } else if (e && token.back() == exponent && (c == '-' || c == '+')) {
      token += static_cast<char>(c);
    } else if (digit && !e && lower(c) == exponent) {
      token += static_cast<char>(exponent);
      e = dot = true;
    } else if (!dot && c == '.') {
      token += '.';
      dot = true;
    } else {
      unget(c);
      break;
    }
    c = get();
  }
  if (token.size() == (sign ? 1u : 0u) || (hexadecimal && token.size() == (sign ? 3u : 2u)))
    return false;
  return convert(token, out);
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
  std::fseek(stream, begin != end ? offset() : 1, SEEK_SET);
  return stream;
}

void SkinScan::followStream()
{
  const long position = std::ftell(stream);
  if (begin != end && position >= 0 && position <= end - begin)
    at = begin + position;
  metEnd = metEnd || std::feof(stream);
}
