#include <SkinForge/ObjectAttributes.h>

#include <SurfKit/QRNObject.h>

void setObjectPointer(AttributeImpl& attributes, const char* key, QRNObject* object)
{
  attributes[key] = object;
}

bool getObjectPointer(const AttributeImpl& attributes, const char* key, QRNObject*& object)
{
  const auto entry = attributes.find(key);
  if (entry == attributes.end())
    return false;
  QRNObject* const* stored = boost::any_cast<QRNObject*>(&entry->second);
  object = stored ? *stored : nullptr;
  return true;
}

void setString(boost::any& slot, const std::string& text)
{
  slot = text;
}
