#include <SkinForge/QRNMeshVertex.h>
#include <SkinForge/QRNSkin.h>

#include <algorithm>

void QRNSkin::clearMeshWedges(bool boundary, bool wedges)
{
  if (boundary && !boundaryEdges.empty()) {
    invalidateCheck(7);
    boundaryEdges.clear();
  }
  if (wedges && !meshWedges.empty()) {
    invalidateCheck(7);
    meshWedges.clear();
  }
  for (QRNMeshVertex* v : meshVertexes)
    delete v;
  meshVertexes.clear();
}

void QRNSkin::erasePortsAndLoads(QRNObject*, std::string) {}

void QRNSkin::replacePort(const QRNPort& port)
{
  for (QRNPort& p : ports) {
    if (p.name == port.name) {
      p = port;
      return;
    }
  }
}

void QRNSkin::deleteLoad(int index)
{
  if (index >= 0 && static_cast<std::size_t>(index) < loads.size())
    loads.erase(loads.begin() + index);
}

void QRNSkin::deleteLoad(const std::string& name)
{
  const auto found = std::find_if(loads.begin(), loads.end(), [&](const QRNLoad& l) { return l.name == name; });
  if (found != loads.end())
    loads.erase(found);
}

void QRNSkin::insLoad(const QRNLoad& load)
{
  loads.push_back(load);
}

void QRNSkin::addAttribute(const char* section, const char* key, const char* value)
{
  if (!section || !key)
    return;
  attributeSections[section][key] = value ? value : "";
}

void QRNSkin::setCellTransform(const double values[12])
{
  std::copy(values, values + 12, cellTransform);
  hasCellTransform = true;
}
