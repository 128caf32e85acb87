#pragma once
// The object-pointer kind of attribute values (link chains keep the edge or
// patch they point to this way) and the text setter of a value slot, over
// the surface kit's attribute set. A pointer is borrowed, never owned; it is
// not written to attribute files. Edges and patches are recovered from it
// by dynamic_cast.

#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/AttributeImpl.h>

#include <string>

class QRNObject;

// Stores the pointer under the key, replacing any value of any type.
SKINFORGE_EXPORT void setObjectPointer(AttributeImpl& attributes, const char* key, QRNObject* object);
// The stored pointer; false (output untouched) when the key is missing, and
// null when its value is not a pointer.
SKINFORGE_EXPORT bool getObjectPointer(const AttributeImpl& attributes, const char* key, QRNObject*& object);
// Replaces the slot's value with the text.
SKINFORGE_EXPORT void setString(boost::any& slot, const std::string& text);
