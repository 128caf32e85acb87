// The members of ports and loads that walk the mesh objects they sit on:
// the chain of element sides of a kind-1 item, and a load moved onto the
// next wire at its vertex.

#include <SkinForge/QRNPort.h>

#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>

#include <deque>
#include <utility>
#include <vector>

namespace {

// The element sides must join into one chain, each side attached at either
// end of the chain in list order; a chain that closes while sides remain fails.
template <typename Item>
bool sidesFormChain(const Item& item)
{
  if (item.kind != 1)
    return true;
  const std::size_t n = item.meshObjects.size();
  if (n != static_cast<std::size_t>(item.count) || n != item.indices.size())
    return false;
  using Side = std::pair<const QRNMeshVert*, const QRNMeshVert*>;
  std::vector<Side> sides;
  for (std::size_t i = 0; i < n; ++i) {
    auto* element = dynamic_cast<QRNMeshElem*>(item.meshObjects[i]);
    const int s = item.indices[i];
    if (!element || element->getType() != QRNMeshObject::MESH_ELEM || s < 0 || s > 2)
      return false;
    const int m = element->numVerts;
    if (m < 3 || m > 4 || s >= m)
      return false;
    sides.emplace_back(element->verts[s], element->verts[(s + 1) % m]);
  }
  if (sides.empty())
    return true;
  std::deque<const QRNMeshVert*> chain{sides.front().first, sides.front().second};
  std::vector<bool> used(sides.size(), false);
  used[0] = true;
  for (std::size_t attached = 1; attached < sides.size(); ++attached) {
    if (chain.front() == chain.back())
      return false;
    bool found = false;
    for (std::size_t k = 1; k < sides.size() && !found; ++k) {
      if (used[k])
        continue;
      const Side& s = sides[k];
      if (s.first == chain.back() || s.second == chain.back()) {
        chain.push_back(s.first == chain.back() ? s.second : s.first);
        found = true;
      } else if (s.first == chain.front() || s.second == chain.front()) {
        chain.push_front(s.first == chain.front() ? s.second : s.first);
        found = true;
      }
      if (found)
        used[k] = true;
    }
    if (!found)
      return false;
  }
  return true;
}

}  // namespace

bool QRNPort::checkPath() const
{
  return sidesFormChain(*this);
}

bool QRNLoad::moveToAdjMeshObject()
{
  if (kind != 0 || !hasMeshData || meshObjects.empty() || indices.empty())
    return false;
  auto* wire = dynamic_cast<QRNMeshWire*>(meshObjects.front());
  const int end = indices.front();
  if (!wire || end < 0 || end > 1 || !wire->verts[end])
    return false;
  const QRNMeshVert* v = wire->verts[end];
  for (const QRNMeshIncidentWire* r = v->incidentWires; r; r = r->next) {
    if (r->wire && r->wire != wire) {
      meshObjects.front() = r->wire;
      indices.front() = r->wire->verts[0] == v ? 0 : 1;
      return true;
    }
  }
  return false;
}

bool QRNLoad::checkPath() const
{
  return sidesFormChain(*this);
}
