// The exchange text format: writer and reader of tagged objects.
#include <ShapeKernel/Exchange.h>

#include <ShapeKernel/ComplexShape2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/ShapeFunctions.h>

#include <Basics/FileUtility.h>
#include <Basics/Utility.h>

#include <cctype>
#include <charconv>
#include <exception>
#include <filesystem>
#include <fstream>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "ExchangeHooks.h"

namespace QRN {
namespace ShapeKernel {

namespace {

// Written as the first line of each export. The reader consumes that line without comparing it, so
// changing this text does not stop older or newer data from being read here.
const char* const kExchangeHeader = "ShapeKernel 1.0.0";
const char* const kExchangeTextOpen = "<Text>";
const char* const kExchangeTextClose = "<\\Text>";

// Curve readers compare this word only with "euc", while exchangeTaggedPoint needs exactly one of
// the two words and otherwise gives a default point.
const char* exchangeMetricWord(bool ellipsoidic)
{
  return ellipsoidic ? "ell" : "euc";
}

[[noreturn]] void refuseExchangeText(const std::wstring& what)
{
  throw QRN::EXCEPTION::GeometricException(L"Exchange format: " + what + L" cannot be written");
}

// A point's text or a name is one TAB token: not empty, no TAB, no line break.
void checkExchangeToken(const std::string& token, const wchar_t* what)
{
  // tabTokens drops empty fields, so an empty name would move every later field one place to the
  // left, and a TAB or line break inside the value would split it.
  if (token.empty() || token.find_first_of("\t\n") != std::string::npos)
    refuseExchangeText(what);
}

// A text along a line keeps its line breaks and single inner TABs; every line
// of it must be a run of tokens the reader joins back.
void checkExchangeMultiText(const std::string& text)
{
  std::size_t begin = 0;
  while (true) {
    // With no further line break, find gives npos and min turns it into the text's size. For
    // "A\tB\nC" the lines end at 3 and 5; 5 is the size, so the loop stops there. A trailing break
    // gives one last empty line, which is accepted.
    const std::size_t end = std::min(text.find('\n', begin), text.size());
    const std::string line = text.substr(begin, end - begin);
    // The reader puts exactly one TAB between neighbouring tokens, so leading, trailing or doubled
    // TABs could not be restored.
    if (!line.empty() && (line.front() == '\t' || line.back() == '\t' || line.find("\t\t") != std::string::npos))
      refuseExchangeText(L"the text along a line");
    // A marker standing as a whole token would be skipped or would end the text early on reading.
    // A marker inside a longer token, as in "x<Text>", does no harm because the reader compares
    // whole tokens.
    for (const std::string& token : details::tabTokens(line))
      if (token == kExchangeTextOpen || token == kExchangeTextClose)
        refuseExchangeText(L"the text along a line");
    if (end == text.size())
      break;
    begin = end + 1;
  }
}

void writeExchangeCurves(std::ostream& out, const std::vector<Curve2D>& curves)
{
  // No separator is added here, yet the reader takes one curve per line, so each curve's
  // operator<< has to supply its own line end.
  for (const Curve2D& c : curves)
    out << c;
}

// Each object is a keyword line, then either "undef" or a metric word with the data, then "#". The
// undef branches only leave the switch, so the closing "#" is still written for them.
void writeExchangeObject(std::ostream& out, const Object& o)
{
  switch (o.kind()) {
  case Object::ShapeKind: {
    const Shape2D s = o.toShape();
    out << "shape\n";
    if (!s.isValid()) {
      out << "undef\n";
      break;
    }
    const std::vector<Curve2D> boundary = s.getBoundary();
    // One word covers the whole boundary and is taken from its first curve; readShape applies it
    // to every curve. A valid shape without curves is written as "euc".
    out << exchangeMetricWord(!boundary.empty() && boundary.front().isEllipsoidic()) << '\n';
    writeExchangeCurves(out, boundary);
    break;
  }
  case Object::CurveKind: {
    const Curve2D c = o.toCurve();
    out << "curve\n";
    if (!c.isValid()) {
      out << "undef\n";
      break;
    }
    out << exchangeMetricWord(c.isEllipsoidic()) << '\n' << c;
    break;
  }
  case Object::PointKind:
  case Object::TextKind: {
    const Point2D p = o.toPoint();
    const bool text = o.kind() == Object::TextKind;
    out << (text ? "text\n" : "point\n");
    if (!p.isEuclidean() && !p.isEllipsoidic()) {
      out << "undef\n";
      break;
    }
    const std::string encoded = QRN::FileUtility::utf8_encode(o.toTextW());
    // The keyword is already in out at this point. A throw is harmless to the final output because
    // exportOnStream passes a buffer that is dropped with the exception.
    if (text)
      checkExchangeToken(encoded, L"the text of a point");
    const QRNReal2D c = p.coord();
    out << exchangeMetricWord(p.isEllipsoidic()) << '\t' << c.x << '\t' << c.y;
    if (text)
      out << '\t' << encoded;
    out << '\n';
    break;
  }
  case Object::LineKind:
  case Object::MultiTextKind: {
    const Line2D l = o.toLine();
    const bool text = o.kind() == Object::MultiTextKind;
    out << (text ? "multitext\n" : "line\n");
    if (!l.isEuclidean() && !l.isEllipsoidic()) {
      out << "undef\n";
      break;
    }
    const std::string encoded = QRN::FileUtility::utf8_encode(o.toTextW());
    const iTextCharacteristics ch = o.getTextCharacteristics();
    if (text) {
      checkExchangeMultiText(encoded);
      checkExchangeToken(ch.name, L"the name of a text along a line");
    }
    const QRNReal2D c = l.origin().coord();
    // The line is stored as origin and azimuth, and readLine and readMultiText rebuild it from
    // these with makeLine.
    out << exchangeMetricWord(l.isEllipsoidic()) << '\t' << c.x << '\t' << c.y << '\t' << l.azimuth();
    // The order after the closing marker is fixed by appendMultiText, which reads the seven fields
    // by position. Line breaks in encoded go out unchanged, so one object may span several lines.
    if (text)
      out << '\t' << kExchangeTextOpen << '\t' << encoded << '\t' << kExchangeTextClose << '\t' << ch.name << '\t' << ch.int1 << '\t'
          << ch.int2 << '\t' << ch.int3 << '\t' << ch.int4 << '\t' << ch.real << '\t' << (ch.flag ? 1 : 0);
    out << '\n';
    break;
  }
  case Object::MultiShapeKind: {
    const MultiShape2D m = o.toMultiShape();
    out << "multishape\n";
    if (!m.isValid()) {
      out << "undef\n";
      break;
    }
    out << exchangeMetricWord(m.isEllipsoidic()) << '\n';
    // Each component writes its outer loop before its holes. readMultiShape depends on this order,
    // since it attaches holes to the external loop they follow.
    for (const BoundaryComponent2D& component : getBoundaryLoops(m)) {
      out << "external\n";
      writeExchangeCurves(out, component.external);
      for (const std::vector<Curve2D>& hole : component.internals) {
        out << "internal\n";
        writeExchangeCurves(out, hole);
      }
    }
    break;
  }
  // A kind without a case gives only the "#" line, which the reader skips, so no object comes back
  // for it.
  default:
    break;
  }
  out << "#\n";
}

// Any tag other than the two metric words, "undef" included, gives a default point. An empty line,
// or a metric word with fewer than two numbers after it, throws std::out_of_range from at().
Point2D exchangeTaggedPoint(const std::vector<std::string>& tokens)
{
  const std::string& tag = tokens.at(0);
  if (tag != "ell" && tag != "euc")
    return Point2D();
  const double x = details::parseDouble(tokens.at(1));
  const double y = details::parseDouble(tokens.at(2));
  return tag == "ell" ? Point2D(PointEllipsoidic2D(x, y)) : Point2D(PointEuclidean2D(x, y));
}

class ExchangeReader
{
public:
  // Both references must outlive the reader. Objects are appended, so what the vector already
  // holds stays in front.
  ExchangeReader(std::istream& in, std::vector<Object>& objects) : m_in(in), m_objects(objects) {}

  void run()
  {
    std::string line;
    std::getline(m_in, line);  // the header, unchecked
    // Only keyword lines start an object; anything else is passed over. That is how the "#" after
    // a point, curve, line or text is consumed, since those readers stop before it, whereas
    // readShape reads its own "#".
    while (std::getline(m_in, line)) {
      const std::vector<std::string> tokens = details::tabTokens(line);
      if (tokens.empty())
        continue;
      const std::string& word = tokens.front();
      bool complete = true;
      if (word == "point")
        complete = readPoint();
      else if (word == "curve")
        complete = readCurve();
      else if (word == "shape")
        complete = readShape();
      else if (word == "line")
        complete = readLine();
      else if (word == "text")
        complete = readText();
      else if (word == "multitext")
        complete = readMultiText();
      else if (word == "multishape")
        complete = readMultiShape();
      // Ending early is not an error: the objects completed so far stay in the vector.
      if (!complete)
        return;  // the input ended inside the object
    }
  }

private:
  bool next(std::string& line) { return static_cast<bool>(std::getline(m_in, line)); }

  bool readPoint()
  {
    std::string body;
    if (!next(body))
      return false;
    m_objects.emplace_back(exchangeTaggedPoint(details::tabTokens(body)));
    return true;
  }

  bool readCurve()
  {
    std::string word, body;
    if (!next(word))
      return false;
    if (word == "undef") {
      m_objects.emplace_back(Curve2D());
      return true;
    }
    if (!next(body))
      return false;
    std::stringstream line(body);
    const Shape2D::CurveRecord record = Shape2D::readCurveFromStream(line);
    // A "NONE" record adds no object but still counts as a complete read, so run goes on with the
    // next line.
    if (record.first != "NONE")
      m_objects.emplace_back(Shape2D::createCurveFromData(record, word == "euc"));
    return true;
  }

  bool readShape()
  {
    std::string word, body;
    if (!next(word))
      return false;
    if (word == "undef") {
      m_objects.emplace_back(Shape2D());
      return true;
    }
    std::vector<Curve2D> curves;
    // The end of the input closes the shape just as "#" does, so a last shape without its "#" is
    // still added.
    while (next(body)) {
      std::stringstream line(body);
      const Shape2D::CurveRecord record = Shape2D::readCurveFromStream(line);
      if (record.first == "#")
        break;
      if (record.first != "NONE")
        curves.push_back(Shape2D::createCurveFromData(record, word == "euc"));
    }
    m_objects.emplace_back(Shape2D(curves, true, true));
    return true;
  }

  bool readLine()
  {
    std::string body;
    if (!next(body))
      return false;
    const std::vector<std::string> tokens = details::tabTokens(body);
    if (tokens.at(0) == "undef") {
      m_objects.emplace_back(Line2D());
      return true;
    }
    const double x = details::parseDouble(tokens.at(1));
    const double y = details::parseDouble(tokens.at(2));
    const Point2D origin = tokens[0] == "ell" ? Point2D(PointEllipsoidic2D(x, y)) : Point2D(PointEuclidean2D(x, y));
    m_objects.emplace_back(makeLine(origin, details::parseDouble(tokens.at(3))));
    return true;
  }

  bool readText()
  {
    std::string body;
    if (!next(body))
      return false;
    const std::vector<std::string> tokens = details::tabTokens(body);
    const Point2D p = exchangeTaggedPoint(tokens);
    // Tokens 0 to 2 are the metric word and the coordinates, so the text is token 3. A line
    // without it adds no object.
    if (tokens.size() > 3)
      m_objects.emplace_back(p, QRN::FileUtility::utf8_decode(tokens[3]));
    return true;
  }

  bool readMultiText()
  {
    std::string body;
    if (!next(body))
      return false;
    std::vector<std::string> tokens = details::tabTokens(body);
    // This refers into tokens, so it may be used only until tokens is replaced by the next line's
    // tokens in the loop below.
    const std::string& tag = tokens.at(0);
    if (tag == "undef" && tokens.size() == 1) {
      m_objects.emplace_back(Line2D(), std::wstring(), iTextCharacteristics());
      return true;
    }
    Line2D line;
    // With any other tag the line stays default, but the text is still read to its closing marker
    // so that its lines are not taken for keywords.
    if (tag == "ell" || tag == "euc")
      line = makeLine(exchangeTaggedPoint(tokens), details::parseDouble(tokens.at(3)));
    std::string text;
    // Tokens 0 to 3 are the metric word, two coordinates and the azimuth; the text starts after
    // them. Continuation lines have no such prefix and start at 0.
    std::size_t i = 4;
    while (true) {
      for (; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        if (t == kExchangeTextOpen)
          continue;
        if (t == kExchangeTextClose) {
          appendMultiText(line, text, tokens, i);
          return true;
        }
        text += t;
        // Restores the TAB that tabTokens removed, but not before the closing marker, whose TAB
        // belongs to the format. With "A", "B" on the first line and "C" with the marker on the
        // next, the result is "A\tB\nC".
        if (i + 1 < tokens.size() && tokens[i + 1] != kExchangeTextClose)
          text += '\t';
      }
      text += '\n';
      if (!next(body))
        return false;  // "<\Text>" never came
      tokens = details::tabTokens(body);
      i = 0;
    }
  }

  void appendMultiText(const Line2D& line, const std::string& text, const std::vector<std::string>& tokens,
                       std::size_t q)
  {
    if (tokens.size() <= 6)
      return;
    iTextCharacteristics ch;
    // q is the index of the closing marker in the last line read. For a one-token text on one line
    // it is 6, so the name is token 7 and the flag token 13.
    ch.name = tokens.at(q + 1);
    ch.int1 = details::parseInt(tokens.at(q + 2));
    ch.int2 = details::parseInt(tokens.at(q + 3));
    ch.int3 = details::parseInt(tokens.at(q + 4));
    ch.int4 = details::parseInt(tokens.at(q + 5));
    ch.real = details::parseDouble(tokens.at(q + 6));
    ch.flag = details::parseInt(tokens.at(q + 7)) > 0;
    m_objects.emplace_back(line, QRN::FileUtility::utf8_decode(text), ch);
  }

  bool readMultiShape()
  {
    std::string word, body;
    if (!next(word))
      return false;
    if (word == "undef") {
      m_objects.emplace_back(MultiShape2D());
      return true;
    }
    std::vector<std::pair<bool, Shape2D>> items;
    std::vector<Curve2D> curves;
    bool outer = true;
    while (true) {
      // An input that ends inside the object is treated as if "#" followed, so the loops read so
      // far are kept.
      if (!next(body))
        body = "#";
      if (body == "external" || body == "internal" || body == "#") {
        // A marker closes the loop before it, so outer still describes the curves just collected
        // and must be updated only afterwards. At the first marker curves is empty and nothing is
        // added.
        if (!curves.empty())
          items.emplace_back(outer, Shape2D(curves, true, true));
        curves.clear();
        outer = body == "external";
        if (body == "#")
          break;
        continue;
      }
      std::stringstream line(body);
      const Shape2D::CurveRecord record = Shape2D::readCurveFromStream(line);
      if (record.first != "NONE" && record.first != "#")
        curves.push_back(Shape2D::createCurveFromData(record, word == "euc"));
    }
    std::vector<ComplexShape2D> components;
    // Groups the flat list into components. For external A, internal B, internal C, external D,
    // the first pass takes A with holes B and C and stops at index 3; the second takes D without
    // holes.
    for (std::size_t i = 0; i < items.size();) {
      const Shape2D& boundary = items[i].second;
      std::vector<Shape2D> holes;
      // The increment comes before the test, so each pass consumes at least its boundary and the
      // outer loop ends.
      for (++i; i < items.size() && !items[i].first; ++i)
        holes.push_back(items[i].second);
      components.emplace_back(boundary, holes);
    }
    m_objects.emplace_back(MultiShape2D(components));
    return true;
  }

  std::istream& m_in;
  std::vector<Object>& m_objects;
};

}  // namespace

// Each constructor sets the kind together with the member that belongs to it; the other members
// keep their defaults. The writer chooses its branch by the kind alone.
Object::Object(const Shape2D& shape) : m_shape(shape), m_kind(ShapeKind) {}
Object::Object(const Curve2D& curve) : m_curve(curve), m_kind(CurveKind) {}
Object::Object(const Point2D& point) : m_point(point), m_kind(PointKind) {}
Object::Object(const Line2D& line) : m_line(line), m_kind(LineKind) {}
Object::Object(const MultiShape2D& multishape) : m_multishape(multishape), m_kind(MultiShapeKind) {}

Object::Object(const Point2D& point, const std::string& text)
  : Object(point, QRN::Utility::stringToWString(text))
{
}

Object::Object(const Point2D& point, const std::wstring& text) : m_point(point), m_text(text), m_kind(TextKind) {}

Object::Object(const Line2D& line, const std::string& text, const iTextCharacteristics& characteristics)
  : Object(line, QRN::Utility::stringToWString(text), characteristics)
{
}

Object::Object(const Line2D& line, const std::wstring& text, const iTextCharacteristics& characteristics)
  : m_line(line), m_text(text), m_characteristics(characteristics), m_kind(MultiTextKind)
{
}

// Every kind except a multishape answers with m_shape, which is a default shape unless the object
// was built from one. The reference lives only as long as this object.
const IShape2D& Object::toIShape() const
{
  if (m_kind == MultiShapeKind)
    return m_multishape;
  return m_shape;
}

std::string Object::toText() const
{
  return QRN::Utility::wstringToString(m_text);
}

void exportOnStream(std::ostream& out, const std::vector<Object>& objects)
{
  out.precision(17);
  // Each object goes through a C-locale buffer, so a refused one leaves nothing.
  out << kExchangeHeader << '\n';
  // Objects ahead of a refused one have already reached out when the exception leaves.
  for (const Object& o : objects) {
    std::ostringstream body;
    // The classic locale keeps the decimal point and avoids digit grouping, which parseDouble
    // needs. Seventeen significant digits let a double be read back to the same value.
    body.imbue(std::locale::classic());
    body.precision(17);
    writeExchangeObject(body, o);
    out << body.str();
  }
}

void exportOnStream(std::ostream& out, const Object& object)
{
  exportOnStream(out, std::vector<Object>{object});
}

void importFromStream(std::istream& in, std::vector<Object>& objects)
{
  ExchangeReader(in, objects).run();
}

Object importFromStream(std::istream& in)
{
  std::vector<Object> objects;
  importFromStream(in, objects);
  // Throws std::out_of_range when no object was read; objects after the first are dropped.
  return objects.at(0);
}

void exportOnFile(const std::wstring& path, const std::vector<Object>& objects)
{
  // The whole text first: a refused object leaves no file behind.
  std::ostringstream text;
  exportOnStream(text, objects);
  // Opening truncates an existing file, so it has to follow the formatting: a refused object then
  // leaves the old content intact. Binary mode keeps "\n" as a single byte on every platform.
  std::ofstream out(std::filesystem::path(details::narrowPath(path)), std::ios::binary);
  if (!out)
    details::throwCannotOpen(path);
  out << text.str();
}

void exportOnFile(const std::string& path, const std::vector<Object>& objects)
{
  exportOnFile(details::widePath(path), objects);
}

void exportOnFile(const std::wstring& path, const Object& object)
{
  exportOnFile(path, std::vector<Object>{object});
}

void importFromFile(const std::wstring& path, std::vector<Object>& objects)
{
  std::ifstream in(std::filesystem::path(details::narrowPath(path)), std::ios::binary);
  // Unlike the export, which reports the path in a GeometricException, this throws a plain
  // std::exception. The vector is untouched in that case.
  if (!in)
    throw std::exception();
  importFromStream(in, objects);
}

void importFromFile(const std::string& path, std::vector<Object>& objects)
{
  importFromFile(details::widePath(path), objects);
}

Object importFromFile(const std::wstring& path)
{
  std::vector<Object> objects;
  importFromFile(path, objects);
  return objects.at(0);
}

namespace details {

// Runs of TABs count as one separator and TABs at the ends vanish, so no token is ever empty.
// "\ta\t\tb" gives "a" and "b"; an empty line or one of TABs alone gives no tokens.
std::vector<std::string> tabTokens(const std::string& line)
{
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t start = line.find_first_not_of('\t', i);
    if (start == std::string::npos)
      break;
    const std::size_t end = std::min(line.find('\t', start), line.size());
    tokens.push_back(line.substr(start, end - start));
    i = end;
  }
  return tokens;
}

namespace {

// Where a number starts as atof sees it: after white space and a plus sign.
const char* exchangeNumberStart(const std::string& text)
{
  const char* p = text.c_str();
  while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
    ++p;
  // std::from_chars accepts a minus sign but neither leading white space nor a plus sign, so both
  // are stepped over first.
  if (*p == '+')
    ++p;
  return p;
}

}  // namespace

// Reads the longest numeric prefix, independent of the locale: "12.5abc" gives 12.5. Text without
// a number and values out of range, such as "1e999", give 0.0 instead of an error.
double parseDouble(const std::string& text)
{
  const char* first = exchangeNumberStart(text);
  double value = 0.0;
  if (std::from_chars(first, text.c_str() + text.size(), value).ec != std::errc())
    return 0.0;
  return value;
}

// Follows parseDouble for integers: "7.9" gives 7, and a value that does not fit in int gives 0.
int parseInt(const std::string& text)
{
  const char* first = exchangeNumberStart(text);
  int value = 0;
  if (std::from_chars(first, text.c_str() + text.size(), value).ec != std::errc())
    return 0;
  return value;
}

std::wstring widePath(const std::string& path)
{
  return QRN::FileUtility::utf8_decode(path);
}

std::string narrowPath(const std::wstring& path)
{
  return QRN::FileUtility::utf8_encode(path);
}

// Never returns normally; exportOnFile relies on this, as it writes to the stream straight after
// the check.
void throwCannotOpen(const std::wstring& path)
{
  throw QRN::EXCEPTION::GeometricException(L"Error: file " + path + L" could not be opened");
}

void exportPointOnFile(const std::wstring& path, const Point2D& point)
{
  // Naming Object here picks the single-object overload, so the file holds the header and one
  // object.
  exportOnFile(path, Object(point));
}

void exportLineOnFile(const std::wstring& path, const Line2D& line)
{
  exportOnFile(path, Object(line));
}

void exportCurveOnFile(const std::wstring& path, const Curve2D& curve)
{
  exportOnFile(path, Object(curve));
}

}  // namespace details

}  // namespace ShapeKernel
}  // namespace QRN
