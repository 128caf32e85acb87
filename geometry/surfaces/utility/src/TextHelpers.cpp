#include <SurfKit/TextHelpers.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>

const std::string defaultSeparators(" ,:\t\r\n");
const std::string quoteCharacters("'|\"");

namespace {

// The program's locale may use decimal commas: every conversion here is classic.
std::istringstream classicInput(const std::string& text)
{
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  return in;
}

std::ostringstream classicOutput()
{
  std::ostringstream out;
  out.imbue(std::locale::classic());
  return out;
}

void writeField(const std::string& text, char* buffer, int width, char fill)
{
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(width));
  std::memcpy(buffer, text.data(), n);
  std::memset(buffer + n, fill, static_cast<std::size_t>(width) - n);
  buffer[width] = '\0';
}

}  // namespace

double textToDouble(const std::string& text)
{
  std::istringstream in = classicInput(text);
  double value = 0.0;
  in >> value;
  return value;
}

int textToInt(const std::string& text)
{
  std::istringstream in = classicInput(text);
  int value = 0;
  in >> value;
  return value;
}

std::string doubleToText(double value)
{
  std::ostringstream out = classicOutput();
  out << value;
  return out.str();
}

std::string intToText(int value)
{
  std::ostringstream out = classicOutput();
  out << value;
  return out.str();
}

QRNReal3D textToPoint(const std::string& text)
{
  std::istringstream in = classicInput(text);
  QRNReal3D p;
  for (int i = 0; i < 3; ++i) {
    double v;
    if (!(in >> v))
      break;
    p[i] = v;
  }
  return p;
}

std::string pointToText(const QRNReal3D& p)
{
  return doubleToText(p.x) + " " + doubleToText(p.y) + " " + doubleToText(p.z);
}

std::string doublesToText(const std::vector<double>& values)
{
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0)
      text += ' ';
    text += doubleToText(values[i]);
  }
  return text;
}

std::vector<double> textToDoubles(const std::string& text)
{
  std::vector<std::string> tokens;
  split(text, " ", tokens);
  std::vector<double> values;
  values.reserve(tokens.size());
  for (const std::string& token : tokens)
    values.push_back(textToDouble(token));
  return values;
}

bool textToBool(const std::string& text)
{
  const std::string lower = toLower(text);
  return !(lower == "false" || lower == "0");
}

std::string toLower(const std::string& text)
{
  std::string out(text);
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string toUpper(const std::string& text)
{
  std::string out(text);
  for (char& c : out)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

void trim(std::string& text, const std::string& characters)
{
  const std::string::size_type first = text.find_first_not_of(characters);
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  const std::string::size_type last = text.find_last_not_of(characters);
  text = text.substr(first, last - first + 1);
}

void split(const std::string& text, const std::string& separators, std::vector<std::string>& tokens)
{
  tokens.clear();
  std::string::size_type position = 0;
  for (;;) {
    std::string token = nextToken(text, separators, position);
    if (token.empty())
      break;
    tokens.push_back(std::move(token));
  }
}

void splitQuoted(const std::string& text, const std::string& separators, const std::string& quotes,
                 std::vector<std::string>& tokens)
{
  tokens.clear();
  std::string::size_type r = text.find_first_not_of(separators);
  if (r == std::string::npos || text.find_first_of(quotes, r) == std::string::npos) {
    split(text, separators, tokens);
    return;
  }
  const auto endFrom = [&](std::string::size_type from) {
    const std::string::size_type separator = text.find_first_of(separators, from);
    const std::string::size_type quote = text.find_first_of(quotes, from);
    const std::string::size_type nearer = std::min(separator, quote);  // a quote wins a tie: it cannot tie
    return nearer == std::string::npos ? text.size() : nearer;
  };
  std::string::size_type e = endFrom(r);
  while (r != std::string::npos) {
    if (e == r) {
      const std::string::size_type start = r + 1;
      std::string::size_type close = text.find_first_of(quotes, start);
      const std::string::size_type end = close == std::string::npos ? text.size() : close;
      if (end > start)
        tokens.push_back(text.substr(start, end - start));
      r = close == std::string::npos ? std::string::npos : text.find_first_not_of(separators, close + 1);
    } else {
      if (e > r)
        tokens.push_back(text.substr(r, e - r));
      r = e >= text.size() ? std::string::npos : text.find_first_not_of(separators, e + 1);
    }
    if (r != std::string::npos)
      e = endFrom(r);
  }
}

void replaceAll(std::string& text, const std::string& search, const std::string& replacement)
{
  // An empty search text would match forever at one place.
  if (search.empty())
    return;
  std::string::size_type position = 0;
  while ((position = text.find(search, position)) != std::string::npos) {
    text.replace(position, search.size(), replacement);
    position += replacement.size();
  }
}

void replaceAll(std::string& text, const char* search, const char* replacement)
{
  replaceAll(text, std::string(search ? search : ""), std::string(replacement ? replacement : ""));
}

std::string nextToken(const std::string& text, const std::string& separators, std::string::size_type& position)
{
  const std::string::size_type a = text.find_first_not_of(separators, position);
  const std::string::size_type b = a == std::string::npos ? std::string::npos : text.find_first_of(separators, a);
  position = b;
  if (a == std::string::npos)
    return std::string();
  return text.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

std::string nextToken(const std::string& text, std::string::size_type& position)
{
  return nextToken(text, defaultSeparators, position);
}

std::string nextQuotedToken(const std::string& text, std::string::size_type& position)
{
  position = text.find_first_not_of(defaultSeparators, position);
  return nextToken(text, quoteCharacters, position);
}

std::string afterLastOf(const std::string& text, const std::string& characters)
{
  const std::string::size_type at = text.find_last_of(characters);
  return at == std::string::npos ? text : text.substr(at + 1);
}

std::string beforeLast(const std::string& text, char c)
{
  const std::string::size_type at = text.rfind(c);
  return at == std::string::npos ? text : text.substr(0, at);
}

std::string afterLast(const std::string& text, char c)
{
  const std::string::size_type at = text.rfind(c);
  return at == std::string::npos ? std::string() : text.substr(at + 1);
}

std::string withExtension(const char* name, const char* extension)
{
  const std::string n(name ? name : "");
  const std::string e(extension ? extension : "");
  if (e.size() < n.size() && n[n.size() - e.size() - 1] == '.' && toLower(n.substr(n.size() - e.size())) == toLower(e))
    return n;
  return n + "." + e;
}

std::string readLine(std::FILE* file)
{
  std::string line;
  char chunk[100];
  while (std::fgets(chunk, sizeof chunk, file)) {
    line += chunk;
    if (!line.empty() && line.back() == '\n')
      break;
  }
  return line;
}

void formatNastranInt(int value, char* buffer, int width, char fill)
{
  if (!buffer || width < 0)
    return;
  writeField(intToText(value), buffer, width, fill);
}

void formatNastranReal(double value, char* buffer, int width, char fill)
{
  if (!buffer || width < 0)
    return;
  if (!std::isfinite(value)) {
    writeField("0", buffer, width, fill);
    return;
  }
  // "%.*g" in the C locale: a default-float stream at that precision.
  std::string text;
  for (int precision = width; precision >= 1; --precision) {
    std::ostringstream out = classicOutput();
    out << std::setprecision(precision) << value;
    text = out.str();
    if (static_cast<int>(text.size()) <= width)
      break;
  }
  if (width == 0)
    text.clear();
  writeField(text, buffer, width, fill);
}
