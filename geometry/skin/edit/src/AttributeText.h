#pragma once
// An attribute's value as text, whether it was stored as text or as a number.

#include <SurfKit/AttributeImpl.h>

#include <string>

namespace SkinAttributes {

inline std::string text(const AttributeImpl& a, const std::string& key)
{
  const auto it = a.find(key);
  if (it == a.end())
    return std::string();
  if (it->second.type() == typeid(int))
    return std::to_string(AttributeImpl::getInt(it->second));
  if (it->second.type() == typeid(unsigned int))
    return std::to_string(AttributeImpl::getUnsigned(it->second));
  if (it->second.type() == typeid(double))
    return std::to_string(AttributeImpl::getDouble(it->second));
  return AttributeImpl::getString(it->second);
}

}  // namespace SkinAttributes
