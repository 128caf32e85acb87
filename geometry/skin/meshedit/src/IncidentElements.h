#pragma once
// The elements incident to a mesh vertex, in the vertex's order.

#include <SkinForge/QRNMeshVert.h>

#include <vector>

namespace SkinMeshEdit {

inline std::vector<QRNMeshElem*> incidentElements(const QRNMeshVert* v)
{
  std::vector<QRNMeshElem*> out;
  for (const QRNMeshIncidentElem* i = v ? v->incidentElements : nullptr; i; i = i->next)
    if (i->elem)
      out.push_back(i->elem);
  return out;
}

}  // namespace SkinMeshEdit
