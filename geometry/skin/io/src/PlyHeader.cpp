// PLY header lines word by word: the scalar types of the format (and their
// sized names), list properties with an integer count type, counts of
// digits only; then the body must hold every element at its smallest.

#include "PlyHeader.h"

#include <cctype>
#include <charconv>
#include <utility>
#include <set>
#include <sstream>
#include <vector>

namespace {

using PlyHeader::Fault;

// Bytes of a scalar type; 0 for a word that is none.
int typeSize(const std::string& type)
{
  if (type == "char" || type == "uchar" || type == "int8" || type == "uint8")
    return 1;
  if (type == "short" || type == "ushort" || type == "int16" || type == "uint16")
    return 2;
  if (type == "int" || type == "uint" || type == "int32" || type == "uint32" || type == "float" || type == "float32")
    return 4;
  if (type == "double" || type == "float64")
    return 8;
  return 0;
}

bool isFloat(const std::string& type)
{
  return type == "float" || type == "float32" || type == "double" || type == "float64";
}

std::vector<std::string> wordsOf(const std::string& line)
{
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string w;
  while (in >> w)
    words.push_back(w);
  return words;
}

bool digitsOnly(const std::string& w)
{
  if (w.empty() || w.size() > 18)
    return false;
  for (char c : w)
    if (!std::isdigit(static_cast<unsigned char>(c)))
      return false;
  return true;
}

struct Property
{
  bool list = false;
  std::string type;      // of a scalar, or of a list's items
  std::string countType; // of a list's count
};

struct Element
{
  long long count = 0;
  std::vector<Property> properties;
};

bool isSigned(const std::string& type)
{
  return type == "char" || type == "int8" || type == "short" || type == "int16" || type == "int" || type == "int32";
}

// A binary value of an integer type as a number.
long long integerAt(const std::string& b, std::size_t at, const std::string& type, bool little)
{
  const int n = typeSize(type);
  unsigned long long v = 0;
  for (int k = 0; k < n; ++k) {
    const unsigned char byte = static_cast<unsigned char>(b[at + static_cast<std::size_t>(little ? k : n - 1 - k)]);
    v |= static_cast<unsigned long long>(byte) << (8 * k);
  }
  if (isSigned(type) && n < 8 && (v >> (8 * n - 1)) & 1)
    return static_cast<long long>(v) - (1LL << (8 * n));
  return static_cast<long long>(v);
}

// The binary body walked instance by instance: every value inside the
// file, every list count not negative.
const char* walkBinary(const std::string& b, std::size_t at, const std::vector<Element>& elements, bool little)
{
  for (const Element& e : elements)
    for (long long i = 0; i < e.count; ++i)
      for (const Property& p : e.properties) {
        if (!p.list) {
          const std::size_t n = static_cast<std::size_t>(typeSize(p.type));
          if (b.size() - at < n)
            return "the body ends inside an element";
          at += n;
          continue;
        }
        const std::size_t c = static_cast<std::size_t>(typeSize(p.countType));
        if (b.size() - at < c)
          return "the body ends inside an element";
        const long long count = integerAt(b, at, p.countType, little);
        at += c;
        const std::size_t item = static_cast<std::size_t>(typeSize(p.type));
        if (count < 0 || static_cast<unsigned long long>(count) > (b.size() - at) / item)
          return "a list longer than the body";
        at += static_cast<std::size_t>(count) * item;
      }
  return nullptr;
}

bool numberToken(const char* from, const char* to, bool integer)
{
  if (from == to)
    return false;
  if (integer) {
    long long v = 0;
    const auto r = std::from_chars(from, to, v);
    return r.ec == std::errc() && r.ptr == to;
  }
  double v = 0;
  const auto r = std::from_chars(from, to, v);
  return r.ec == std::errc() && r.ptr == to;
}

// The ASCII body line by line: one instance a line, each value a number of
// its type, each list as long as its count says.
const char* walkAscii(const std::string& b, std::size_t at, const std::vector<Element>& elements, int& line)
{
  for (const Element& e : elements)
    for (long long i = 0; i < e.count; ++i) {
      ++line;
      if (at >= b.size())
        return "the body ends before its elements";
      std::size_t stop = b.find('\n', at);
      if (stop == std::string::npos)
        stop = b.size();
      std::vector<std::pair<const char*, const char*>> tokens;
      for (std::size_t p = at; p < stop;) {
        while (p < stop && (b[p] == ' ' || b[p] == '\t' || b[p] == '\r'))
          ++p;
        const std::size_t start = p;
        while (p < stop && b[p] != ' ' && b[p] != '\t' && b[p] != '\r')
          ++p;
        if (p > start)
          tokens.emplace_back(b.data() + start, b.data() + p);
      }
      at = stop + 1;
      std::size_t t = 0;
      for (const Property& p : e.properties) {
        if (!p.list) {
          if (t >= tokens.size() || !numberToken(tokens[t].first, tokens[t].second, !isFloat(p.type)))
            return "an element value that is no number of its type";
          ++t;
          continue;
        }
        long long count = -1;
        if (t >= tokens.size() || !numberToken(tokens[t].first, tokens[t].second, true) ||
            std::from_chars(tokens[t].first, tokens[t].second, count).ec != std::errc() || count < 0 ||
            static_cast<unsigned long long>(count) > tokens.size() - t - 1)
          return "a list count that its line does not hold";
        ++t;
        for (long long k = 0; k < count; ++k, ++t)
          if (!numberToken(tokens[t].first, tokens[t].second, !isFloat(p.type)))
            return "a list value that is no number of its type";
      }
      if (t != tokens.size())
        return "more values on an element's line than its properties";
    }
  return nullptr;
}

}  // namespace

namespace PlyHeader {

Fault check(const std::string& bytes)
{
  Fault fault;
  std::size_t at = 0;
  int line = 0;
  bool binary = false, ended = false, haveFormat = false;
  long double least = 0, count = 0, each = 0;
  bool inElement = false;
  std::string element;
  std::set<std::string> elements, properties;
  std::vector<Element> layout;
  bool little = true;
  // A binary element of no bytes cannot be read through.
  const auto closeElement = [&] {
    if (binary && count > 0 && each <= 0)
      return false;
    least += count * each;
    return true;
  };
  const auto fail = [&](const char* what) {
    fault.what = what;
    fault.line = line;
    return fault;
  };
  while (!ended) {
    const std::size_t stop = bytes.find('\n', at);
    ++line;
    if (stop == std::string::npos || line > 100000)
      return fail("header without end_header");
    std::string text = bytes.substr(at, stop - at);
    if (!text.empty() && text.back() == '\r')
      text.pop_back();
    at = stop + 1;
    for (char c : text)
      if (c == '\r' || c == '\0')
        return fail("stray control character in the header");
    const std::vector<std::string> w = wordsOf(text);
    if (line == 1) {
      if (w.size() != 1 || w[0] != "ply")
        return fail("first line is not \"ply\"");
      continue;
    }
    if (w.empty())
      return fail("empty header line");
    const std::string& keyword = w[0];
    if (keyword == "comment" || keyword == "obj_info")
      continue;
    // The format's words are printable ASCII; assimp splits other bytes
    // its own way (an element name of digits and 0xff bytes became a count
    // of 4e19 vertices).
    for (char c : text)
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || static_cast<unsigned char>(c) > 0x7e)
        return fail("a header byte that is no printable ASCII");
    if (keyword == "format") {
      if (haveFormat || line != 2 || w.size() != 3 ||
          (w[1] != "ascii" && w[1] != "binary_little_endian" && w[1] != "binary_big_endian") || w[2] != "1.0")
        return fail("format line is not one of the format's three");
      binary = w[1] != "ascii";
      little = w[1] == "binary_little_endian";
      haveFormat = true;
    } else if (keyword == "element") {
      if (!haveFormat || w.size() != 3 || !digitsOnly(w[2]))
        return fail("element line is not a name and a count");
      if (!closeElement())
        return fail("binary element without properties");
      element = w[1];
      // assimp leaks what it made of a name given twice.
      if (!elements.insert(element).second)
        return fail("element named twice");
      properties.clear();
      count = static_cast<long double>(std::stoll(w[2]));
      each = binary ? 0 : 2;
      inElement = true;
      layout.push_back({std::stoll(w[2]), {}});
    } else if (keyword == "property") {
      if (!inElement)
        return fail("property before any element");
      if (!properties.insert(w.back()).second)
        return fail("property named twice in its element");
      if (w.size() == 5 && w[1] == "list") {
        if (!typeSize(w[2]) || isFloat(w[2]) || !typeSize(w[3]))
          return fail("list property of no known types");
        // The count itself; a face has at least three corners (a binary
        // body short of them sends the importer into an endless read),
        // any other list may be empty.
        if (binary)
          each += typeSize(w[2]) + (element == "face" ? 3 * typeSize(w[3]) : 0);
        layout.back().properties.push_back({true, w[3], w[2]});
      } else if (w.size() == 3) {
        if (!typeSize(w[1]))
          return fail("property of no known type");
        if (binary)
          each += typeSize(w[1]);
        layout.back().properties.push_back({false, w[1], ""});
      } else {
        return fail("property line is not a type and a name");
      }
    } else if (keyword == "end_header") {
      if (w.size() != 1 || !haveFormat)
        return fail("end_header before the format or with more words");
      ended = true;
    } else {
      return fail("unknown header keyword");
    }
  }
  if (!closeElement())
    return fail("binary element without properties");
  const long double body = static_cast<long double>(bytes.size() - at);
  if (least > body)
    return fail("element counts beyond the file's size");
  // The body as the header lays it out: assimp reads past a damaged one,
  // or loses what it made of it.
  if (const char* why = binary ? walkBinary(bytes, at, layout, little) : walkAscii(bytes, at, layout, line))
    return fail(why);
  return fault;
}

}  // namespace PlyHeader
