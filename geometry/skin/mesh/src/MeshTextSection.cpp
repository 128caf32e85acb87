/*
 * Gathers the small services that mesh sections need for writing and reading: buffered number
 * output, attribute access, index checks and notices to a mesh's handlers. TextOut makes room
 * before each number, so a number is never split or cut at the buffer's end. The functions that
 * tell handlers of a removal rest on idOf() for the number they pass on.
 */
#include "MeshTextSection.h"

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/SkinContext.h>
#include <SurfKit/QRNIOException.h>

#include <boost/any.hpp>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <vector>

namespace SkinMeshSections {

TextOut& TextOut::integer(long long value)
{
  // A 64-bit value takes at most 20 characters with its sign, so 24 free bytes are enough.
  if (sizeof buffer - used < 24)
    flush();
  used = static_cast<std::size_t>(std::to_chars(buffer + used, buffer + sizeof buffer, value).ptr - buffer);
  return *this;
}

TextOut& TextOut::real(double value)
{
  // Thirty significant digits need at most 38 characters.
  if (sizeof buffer - used < 64)
    flush();
  used = static_cast<std::size_t>(
      std::to_chars(buffer + used, buffer + sizeof buffer, value, std::chars_format::general, 30).ptr - buffer);
  return *this;
}

void TextOut::flush()
{
  if (used && file)
    std::fwrite(buffer, 1, used, file);
  // With a null file the gathered text is dropped, and appending can still go on.
  used = 0;
}

bool reportBadPointer()
{
  return SkinContext::Message("Error: bad pointers detected!\nLoading this file in future may cause a crash!",
                          SkinContext::MESSAGE_ERROR);
}

void setBulk(QRNMeshObject& object, const std::string& text)
{
  AttributeImpl& attributes = object.attributeSet();
  if (!text.empty()) {
    attributes.setAttribute("BULK", text.c_str());
    return;
  }
  const auto it = attributes.find("BULK");
  if (it != attributes.end())
    attributes.erase(it);
}

void checkIndex(int n, std::size_t size)
{
  if (n < 1 || static_cast<std::size_t>(n) > size)
    throw QRNIOException(3, "Bad index in the mesh section.");
}

bool idOf(const QRNMeshObject& object, int& id)
{
  const AttributeImpl& attributes = object.attributeSet();
  const auto it = attributes.find("ID");
  if (it == attributes.end())
    return false;
  id = 0;
  // The pointer form of any_cast gives null on another type instead of throwing, so both types can
  // be tried in turn.
  if (const auto* number = boost::any_cast<int>(&it->second)) {
    id = *number;
  } else if (const auto* text = boost::any_cast<std::string>(&it->second)) {
    // Values read back from a file are texts.
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it. "12" gives 12, while "12a" leaves id at
    // 0.
    errno = 0;
    const long value = std::strtol(text->c_str(), &end, 10);
    if (end != text->c_str() && *end == '\0' && errno == 0 && value >= INT_MIN && value <= INT_MAX)
      id = static_cast<int>(value);
  }
  return true;
}

void tellRemoved(QRNMesh& mesh, const QRNMeshObject& removed)
{
  int id = 0;
  // An object without the attribute is not reported; one whose text is no number is reported as 0.
  if (!idOf(removed, id))
    return;
  mesh.tellEventHandlers([id](QRNMesh::EventHandler* handler) { handler->elementRemoved(id); });
}

void tellCleared(QRNMesh& mesh)
{
  if (QRNDisplayData* data = mesh.getDisplayData())
    data->refresh();
  mesh.tellEventHandlers([](QRNMesh::EventHandler* handler) { handler->elementsCleared(); });
}

void writePoint(std::ostream& out, const QRNReal3D& p)
{
  out << p.x << ' ' << p.y << ' ' << p.z;
}

QRNSkinParameters* groupSkin(QRNGroup* group, QRNSkin* skin)
{
  if (skin)
    return &SkinContext::of(skin)->toleranceRecord();
  return group ? group->getParameters() : nullptr;
}

}  // namespace SkinMeshSections
