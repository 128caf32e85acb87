#pragma once
// The texts that make two sewing items twins (see BoxIndex): the exact
// record of their geometry, which the sewing's pair tests read alone.
// Copies of a block placed at one spot are twins.

#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSurface.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace SkinSewing {

// What the writer puts down (every digit); empty when it cannot be had.
template <typename W>
std::string recordText(W write)
{
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* f = open_memstream(&buffer, &size);
  if (!f)
    return {};
  const bool written = write(f);
  const bool closed = std::fclose(f) == 0;
  std::string text = written && closed && buffer ? std::string(buffer, size) : std::string();
  std::free(buffer);
  return text;
}

inline std::string twinText(QRNEdge* e)
{
  if (!e || !e->curve)
    return {};
  const std::string text = recordText([&](std::FILE* f) { return e->curve->saveGeometry(f); });
  return text.empty() ? text : "E" + text;
}

inline std::string twinText(QRNPatch* p)
{
  if (!p || !p->surface)
    return {};
  const std::string text = recordText([&](std::FILE* f) {
    if (!p->surface->saveGeometry(f))
      return false;
    p->surface->saveBoundary(f);
    return true;
  });
  return text.empty() ? text : "P" + text;
}

inline std::string twinText(QRN::CompGeom::Mesher::Node* n)
{
  const QRNNode* node = dynamic_cast<QRNNode*>(n);
  if (!node)
    return {};
  const QRNReal3D& c = node->getCoord();
  const double v[3] = {c.x, c.y, c.z};
  return "N" + std::string(reinterpret_cast<const char*>(v), sizeof v);
}

// The twin text of any sewing item, as the box index takes it.
inline const auto twins = [](auto item) { return twinText(item); };

}  // namespace SkinSewing
