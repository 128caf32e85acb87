/*
 * Reads a canonical mesh object from a stream and hands it to the skin, and keeps a text note of
 * the latest reader call. The SkinScan overload lends its stream to the FILE one, so both parse
 * alike. The note is one string shared by all readers, so it outlives the short-lived reader that
 * made it and each new call replaces it.
 */
#include <SkinForge/QRNSkinReader.h>

#include <SkinForge/QRNMeshCanonicalObj.h>
#include <SkinForge/QRNMeshCanonicalSphere.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/AttributeImpl.h>
#include <SurfKit/RecordGrammar.h>
#include <SurfKit/TextHelpers.h>

#include "SkinScan.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace {

std::string& lastRecord()
{
  static std::string text;
  return text;
}

}  // namespace

QRNSkinReader::QRNSkinReader(QRNSkin* owner) : skin(owner) {}

QRNSkinReader::~QRNSkinReader() = default;

// Returns 0 when the skin has taken the object and 1 otherwise.
int QRNSkinReader::readCanonicalObj(std::FILE* file, bool withAttributes)
{
  if (!file)
    return 1;
  int number = 0;
  char separator = 0;
  // The keyword is bounded: a longer word is no keyword of ours anyway.
  char keyword[64] = {};
  std::unique_ptr<QRNMeshCanonicalObj> object;
  if (RecordGrammar::scanC(file, "%d%c\t%63s\n", &number, &separator, keyword) == 3)
    object.reset(QRNMeshCanonicalObj::readGeometry(file, keyword, skin));
  if (withAttributes) {
    if (object) {
      object->readAttributes(file);
    } else {
      // Attributes of an unrecognised object are still read, into a throwaway set, so the stream
      // moves past them.
      AttributeImpl scratch;
      readAttributes(file, scratch);
    }
  }
  if (!object || !skin)
    return 1;
  if (auto* sphere = dynamic_cast<QRNMeshCanonicalSphere*>(object.get())) {
    const AttributeImpl& attributes = sphere->attributeSet();
    const auto found = attributes.find("SCATTERER");
    if (found != attributes.end()) {
      const std::string text = AttributeImpl::getString(found->second);
      // An empty SCATTERER value leaves the sphere's scatterer setting alone.
      if (!text.empty())
        sphere->setScatterer(true, textToDouble(text));
    }
  }
  // Ownership passes to the skin here; on the earlier return the unique_ptr deletes the object.
  skin->addMeshCanonicalObject(object.release());
  return 0;
}

int QRNSkinReader::readCanonicalObj(SkinScan& file, bool withAttributes)
{
  return file.viaStream([&](std::FILE* stream) { return readCanonicalObj(stream, withAttributes); });
}

// Joins the parts with bars, keeping later empty ones: saveMeshSGM, a.sgm, an empty name, 1 and 0
// give "saveMeshSGM|a.sgm||1|0".
void QRNSkinReader::noteCall(std::initializer_list<std::string> call)
{
  std::string joined;
  for (const std::string& part : call) {
    if (!joined.empty())
      joined += '|';
    joined += part;
  }
  lastRecord() = joined;
}

const std::string& QRNSkinReader::lastCall()
{
  return lastRecord();
}
