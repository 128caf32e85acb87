/*
 * Keeps named values of mixed types in a map created on demand, and moves them to and from a text
 * line or a binary stream. The named setters go through store, which creates the map; the numeric
 * and pointer getters go through read, which finds the entry and leaves the type test to held. No
 * getter converts between types. One state machine reads the text form from either a file or a
 * memory range. A set read back may hold texts where it held other types.
 */
#include <SurfKit/AttributeImpl.h>
#include <SurfKit/QRNBinaryStream.h>
#include <SurfKit/TextHelpers.h>

#include <cstring>
#include <memory>

namespace {

// The map of every set without one; created at load, only read afterwards.
AttributeImpl::Map sharedEmptyMap;

template <typename T>
T held(const boost::any& value, T fallback)
{
  // The pointer form of any_cast gives null on a mismatch instead of throwing. The type must match
  // exactly: an int 5 asked for as a double yields the fallback, not 5.0.
  const T* p = boost::any_cast<T>(&value);
  return p ? *p : fallback;
}

}  // namespace

AttributeImpl::AttributeImpl(const AttributeImpl& other)
    : QRN::CompGeom::Utility::Attribute(other), m_map(other.m_map ? new Map(*other.m_map) : nullptr)
{
}

AttributeImpl& AttributeImpl::operator=(const AttributeImpl& other)
{
  if (this == &other)
    return *this;
  // The copy is made before the old map is deleted, so a failed allocation leaves this set as it
  // was.
  std::unique_ptr<Map> copy(other.m_map ? new Map(*other.m_map) : nullptr);
  delete m_map;
  m_map = copy.release();
  return *this;
}

AttributeImpl::~AttributeImpl()
{
  delete m_map;
}

template <typename T>
bool AttributeImpl::read(const char* name, T& value) const
{
  if (!m_map)
    return false;
  const auto entry = m_map->find(name);
  if (entry == m_map->end())
    return false;
  // An entry of another type still counts as found: value becomes zero or null and the result is
  // true.
  value = held<T>(entry->second, T());
  return true;
}

template <typename T>
void AttributeImpl::store(const char* name, const T& value)
{
  createMap();
  (*m_map)[name] = value;
}

void AttributeImpl::setPointer(const char* name, QRNObject* value)
{
  store(name, value);
}

bool AttributeImpl::getPointer(const char* name, QRNObject*& value) const
{
  return read(name, value);
}

bool AttributeImpl::hasAttribute(const char* name) const
{
  return m_map && m_map->count(name) > 0;
}

bool AttributeImpl::getAttribute(const char* name, char* buffer, int length) const
{
  if (!m_map)
    return false;
  const auto entry = m_map->find(name);
  if (entry == m_map->end())
    return false;
  // A length that is not positive leaves no room: nothing is written.
  if (length <= 0 || !buffer)
    return true;
  const std::string text = getString(entry->second);
  // The text "steel" with length 8 copies 5 bytes and clears 3; with length 5 it copies 5 and
  // clears none, so no terminating zero is left.
  const std::size_t n = std::min(std::strlen(text.c_str()), static_cast<std::size_t>(length));
  std::memcpy(buffer, text.c_str(), n);
  std::memset(buffer + n, 0, static_cast<std::size_t>(length) - n);
  return true;
}

bool AttributeImpl::getAttribute(const char* name, double& value) const
{
  return read(name, value);
}

bool AttributeImpl::getAttribute(const char* name, unsigned int& value) const
{
  return read(name, value);
}

bool AttributeImpl::getAttribute(const char* name, int& value) const
{
  return read(name, value);
}

void AttributeImpl::setAttribute(const char* name, const char* value)
{
  // Stored as std::string because the text getters look for exactly that type; a null becomes an
  // empty text.
  store(name, std::string(value ? value : ""));
}

void AttributeImpl::setAttribute(const char* name, double value)
{
  store(name, value);
}

void AttributeImpl::setAttribute(const char* name, unsigned int value)
{
  store(name, value);
}

void AttributeImpl::setAttribute(const char* name, int value)
{
  store(name, value);
}

void AttributeImpl::removeAttribute(const char* name)
{
  if (m_map)
    m_map->erase(name);
}

bool AttributeImpl::empty() const
{
  return !m_map || m_map->empty();
}

std::size_t AttributeImpl::size() const
{
  return m_map ? m_map->size() : 0;
}

// begin and end each choose the map on their own, so a pair must not straddle the first store: the
// earlier iterator would belong to the shared map and the later one to the new map.
AttributeImpl::iterator AttributeImpl::begin()
{
  return m_map ? m_map->begin() : sharedEmptyMap.begin();
}

AttributeImpl::iterator AttributeImpl::end()
{
  return m_map ? m_map->end() : sharedEmptyMap.end();
}

AttributeImpl::const_iterator AttributeImpl::begin() const
{
  return m_map ? m_map->cbegin() : sharedEmptyMap.cbegin();
}

AttributeImpl::const_iterator AttributeImpl::end() const
{
  return m_map ? m_map->cend() : sharedEmptyMap.cend();
}

AttributeImpl::iterator AttributeImpl::find(const std::string& name)
{
  return m_map ? m_map->find(name) : sharedEmptyMap.end();
}

AttributeImpl::const_iterator AttributeImpl::find(const std::string& name) const
{
  return m_map ? m_map->find(name) : sharedEmptyMap.cend();
}

// The entry must point at an element of this set, not at end(). It is invalid afterwards and no
// successor is returned, so a loop has to step on before erasing.
void AttributeImpl::erase(iterator entry)
{
  if (m_map)
    m_map->erase(entry);
}

void AttributeImpl::remove(const std::string& name)
{
  if (m_map)
    m_map->erase(name);
}

void AttributeImpl::clear()
{
  if (m_map)
    m_map->clear();
}

boost::any& AttributeImpl::operator[](const std::string& name)
{
  createMap();
  // The reference survives adding or removing other names, since map nodes do not move.
  return (*m_map)[name];
}

void AttributeImpl::createMap()
{
  if (!m_map)
    m_map = new Map;
}

std::string AttributeImpl::getString(const boost::any& value)
{
  return held<std::string>(value, std::string());
}

double AttributeImpl::getDouble(const boost::any& value)
{
  return held<double>(value, 0.0);
}

int AttributeImpl::getInt(const boost::any& value)
{
  return held<int>(value, 0);
}

unsigned int AttributeImpl::getUnsigned(const boost::any& value)
{
  return held<unsigned int>(value, 0u);
}

QRNObject* AttributeImpl::getPointer(const boost::any& value)
{
  return held<QRNObject*>(value, nullptr);
}

void AttributeImpl::setString(boost::any& value, const std::string& text)
{
  value = text;
}

namespace {

// Up to the first zero byte: \n, \" and \\ escaped, every other byte as it is.
void writeEscaped(std::FILE* file, const std::string& text)
{
  for (const char* c = text.c_str(); *c; ++c) {
    if (*c == '\n')
      std::fputs("\\n", file);
    else if (*c == '"')
      std::fputs("\\\"", file);
    else if (*c == '\\')
      std::fputs("\\\\", file);
    else
      std::fputc(*c, file);
  }
}

// The characters of a stream, or of a text in memory, one at a time.
struct StreamSource
{
  std::FILE* file;
  int get() { return std::fgetc(file); }
  void unget(int c) { std::ungetc(c, file); }
};

struct TextSource
{
  const char*& at;
  const char* end;
  bool metEnd = false;
  int get()
  {
    if (at == end) {
      metEnd = true;
      return EOF;
    }
    // The cast keeps byte 0xFF at 255, distinct from the negative EOF.
    return static_cast<unsigned char>(*at++);
  }
  void unget(int c)
  {
    if (c != EOF)
      --at;
  }
};

// Until a double quote or a line feed, which is pushed back for the caller.
template <typename Source>
std::string readEscaped(Source& in)
{
  std::string text;
  for (;;) {
    int c = in.get();
    if (c == EOF)
      break;
    if (c == '"' || c == '\n') {
      // The closing quote of a name is also the first character of the separator pattern, so the
      // caller must see it again; a line feed must be seen again to end the line.
      in.unget(c);
      break;
    }
    if (c == '\\') {
      c = in.get();
      if (c == EOF)
        break;
      text.push_back(c == 'n' ? '\n' : static_cast<char>(c));
      continue;
    }
    text.push_back(static_cast<char>(c));
  }
  return text;
}

const char kMarker[] = "A:\"";
const char kSeparator[] = "\"=\"";

}  // namespace

void writeAttributes(std::FILE* file, const AttributeImpl& attributes)
{
  bool wrote = false;
  for (const auto& entry : attributes) {
    std::string value;
    if (const auto* text = boost::any_cast<std::string>(&entry.second))
      value = *text;
    else if (const auto* d = boost::any_cast<double>(&entry.second))
      value = doubleToText(*d);
    else if (const auto* i = boost::any_cast<int>(&entry.second))
      value = intToText(*i);
    // Unsigned, pointer and empty holders match none of the casts and leave value empty, so they
    // are skipped like empty texts.
    if (value.empty() || value[0] == '\0')
      continue;
    std::fputs(" A:\"", file);
    writeEscaped(file, entry.first);
    std::fputs("\"=\"", file);
    writeEscaped(file, value);
    std::fputc('"', file);
    wrote = true;
  }
  // This filler lacks the opening quote, so the reader never completes its marker on it and stores
  // nothing.
  if (!wrote)
    std::fputs(" A:", file);
  std::fputc('\n', file);
}

namespace {

// Alternates between the marker before a name and the separator before its value. For A:"W"="3" it
// matches A:", reads W, matches "=" starting from the quote pushed back, then reads and stores 3.
// The last quote fails the marker test and is passed over.
template <typename Source>
void readAttributeLine(Source& in, AttributeImpl& attributes)
{
  enum class Looking { Marker, Separator } looking = Looking::Marker;
  int matched = 0;
  std::string name;
  for (;;) {
    const int c = in.get();
    if (c == EOF || c == '\n')
      return;
    const char* pattern = looking == Looking::Marker ? kMarker : kSeparator;
    if (c != pattern[matched]) {
      // The mismatching character is consumed, not tested again.
      matched = 0;
      looking = Looking::Marker;
      continue;
    }
    if (++matched < 3)
      continue;
    matched = 0;
    if (looking == Looking::Marker) {
      name = readEscaped(in);
      looking = Looking::Separator;
      continue;
    }
    const std::string value = readEscaped(in);
    // Getters do not convert, so these two names get their numeric type here. Any other number
    // comes back as text, for which a numeric getter gives 0.
    if (name == "THICKNESS")
      attributes.setAttribute(name.c_str(), textToDouble(value));
    else if (name == "TUBE_JUNCTION_NUMBER")
      attributes.setAttribute(name.c_str(), textToInt(value));
    else
      attributes.setAttribute(name.c_str(), value.c_str());
    looking = Looking::Marker;
  }
}

}  // namespace

void readAttributes(std::FILE* file, AttributeImpl& attributes)
{
  StreamSource in{file};
  readAttributeLine(in, attributes);
}

bool readAttributes(const char*& at, const char* end, AttributeImpl& attributes)
{
  TextSource in{at, end};
  readAttributeLine(in, attributes);
  // A line closed by its line feed gives false even when that was the last byte, since nothing was
  // requested beyond it.
  return in.metEnd;
}

void writeAttributesBin(QRNBinaryStream& stream, const AttributeImpl& attributes)
{
  // The count covers every entry, so one without a text must still be written as a pair, or the
  // reader would run into the bytes that follow.
  stream.writeInt(static_cast<int>(attributes.size()));
  for (const auto& entry : attributes) {
    stream.writeString(entry.first);
    stream.writeString(AttributeImpl::getString(entry.second));
  }
}

void readAttributesBin(QRNBinaryStream& stream, AttributeImpl& attributes)
{
  // A zero or negative count reads nothing. Entries are added to those already in the set, and if
  // the stream throws midway, the ones stored so far remain.
  const int count = stream.readInt();
  for (int i = 0; i < count; ++i) {
    const std::string name = stream.readString();
    const std::string value = stream.readString();
    attributes.setAttribute(name.c_str(), value.c_str());
  }
}
