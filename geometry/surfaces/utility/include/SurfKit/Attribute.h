#pragma once
// The named-attribute interface of every surface-kit object. Sets are always
// destroyed through their concrete type: no virtual destructor.

namespace QRN {
namespace CompGeom {
namespace Utility {

class Attribute
{
public:
  virtual bool hasAttribute(const char* name) const = 0;
  // The text (empty for another type) in at most `length` bytes, zero-filled
  // when shorter, unterminated when as long or longer; false when missing.
  virtual bool getAttribute(const char* name, char* buffer, int length) const = 0;
  // The value, or 0 when it holds another type; false (output untouched) when missing.
  virtual bool getAttribute(const char* name, double& value) const = 0;
  virtual bool getAttribute(const char* name, unsigned int& value) const = 0;
  virtual bool getAttribute(const char* name, int& value) const = 0;
  virtual void setAttribute(const char* name, const char* value) = 0;
  virtual void setAttribute(const char* name, double value) = 0;
  virtual void setAttribute(const char* name, unsigned int value) = 0;
  virtual void setAttribute(const char* name, int value) = 0;
  virtual void removeAttribute(const char* name) = 0;

protected:
  Attribute() = default;
  Attribute(const Attribute&) = default;
  Attribute& operator=(const Attribute&) = default;
  ~Attribute() = default;
};

}  // namespace Utility
}  // namespace CompGeom
}  // namespace QRN
