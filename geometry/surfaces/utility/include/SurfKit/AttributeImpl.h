#pragma once
// The attribute set: names (byte order) to an int, unsigned int, double,
// text or borrowed object pointer (link chains keep the entity they point to
// so; the text form leaves pointers out, the binary form writes empty
// texts). The map is created on the first store; a set without one iterates
// the one shared empty map, so its begin and end compare equal to every other
// map-less set's. Copies are deep (a pointer is copied, not what it points to).

#include <SurfKit/Attribute.h>
#include <SurfKit/SurfKitExport.h>

#include <boost/any.hpp>

#include <cstdio>
#include <map>
#include <string>

class QRNBinaryStream;
class QRNObject;

class SURFKIT_EXPORT AttributeImpl : public QRN::CompGeom::Utility::Attribute
{
public:
  using Map = std::map<std::string, boost::any>;
  using iterator = Map::iterator;
  using const_iterator = Map::const_iterator;

  AttributeImpl() = default;
  AttributeImpl(const AttributeImpl& other);
  AttributeImpl& operator=(const AttributeImpl& other);
  ~AttributeImpl();

  bool hasAttribute(const char* name) const override;
  bool getAttribute(const char* name, char* buffer, int length) const override;
  bool getAttribute(const char* name, double& value) const override;
  bool getAttribute(const char* name, unsigned int& value) const override;
  bool getAttribute(const char* name, int& value) const override;
  void setAttribute(const char* name, const char* value) override;
  void setAttribute(const char* name, double value) override;
  void setAttribute(const char* name, unsigned int value) override;
  void setAttribute(const char* name, int value) override;
  void removeAttribute(const char* name) override;
  // Stores the borrowed pointer, replacing any value of any type.
  void setPointer(const char* name, QRNObject* value);
  // False (output untouched) when missing; null when the value is not a pointer.
  bool getPointer(const char* name, QRNObject*& value) const;

  bool empty() const;
  std::size_t size() const;
  iterator begin();
  iterator end();
  const_iterator begin() const;
  const_iterator end() const;
  iterator find(const std::string& name);
  const_iterator find(const std::string& name) const;
  void erase(iterator entry);
  void remove(const std::string& name);
  // Removes every entry; the map itself stays.
  void clear();
  // The holder under the name, an empty one inserted when the name is new.
  boost::any& operator[](const std::string& name);
  void createMap();

  // The held value, or an empty text, 0.0 or 0 when it holds another type.
  static std::string getString(const boost::any& value);
  static double getDouble(const boost::any& value);
  static int getInt(const boost::any& value);
  static unsigned int getUnsigned(const boost::any& value);
  static QRNObject* getPointer(const boost::any& value);
  // Replaces whatever the holder held with the text.
  static void setString(boost::any& value, const std::string& text);

private:
  template <typename T>
  bool read(const char* name, T& value) const;
  template <typename T>
  void store(const char* name, const T& value);

  Map* m_map = nullptr;
};

// The text form, one line: ` A:"name"="value"` per entry with a text, double or
// int value (escaped: \n, \" and \\), " A:" when there is none, then a line feed.
SURFKIT_EXPORT void writeAttributes(std::FILE* file, const AttributeImpl& attributes);
// Reads one such line; THICKNESS is stored as a double, TUBE_JUNCTION_NUMBER as
// an int, every other value as a text.
SURFKIT_EXPORT void readAttributes(std::FILE* file, AttributeImpl& attributes);
// The same from the text at `at` (before `end`), which moves past what was
// read; true when the reading met `end`.
SURFKIT_EXPORT bool readAttributes(const char*& at, const char* end, AttributeImpl& attributes);
// The binary form: a count, then name and value strings (non-text values as empty texts).
SURFKIT_EXPORT void writeAttributesBin(QRNBinaryStream& stream, const AttributeImpl& attributes);
SURFKIT_EXPORT void readAttributesBin(QRNBinaryStream& stream, AttributeImpl& attributes);
