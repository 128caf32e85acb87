/*
 * Empties the mesh vertex records, stores attribute strings by section and key, and keeps a
 * twelve-number cell transform with a flag telling that one was set.
 */
#include <SkinForge/QRNMeshVertex.h>
#include <SkinForge/QRNSkin.h>

#include <algorithm>

void QRNSkin::clearMeshWedges(bool boundary, bool wedges)
{
  // Check 7 is reopened only when edges or wedges really go; clearing an empty list leaves its
  // result standing.
  if (boundary && !boundaryEdges.empty()) {
    invalidateCheck(7);
    boundaryEdges.clear();
  }
  if (wedges && !meshWedges.empty()) {
    invalidateCheck(7);
    meshWedges.clear();
  }
  // The vertexes are deleted on every call, whatever the two flags say.
  for (QRNMeshVertex* v : meshVertexes)
    delete v;
  meshVertexes.clear();
}

void QRNSkin::addAttribute(const char* section, const char* key, const char* value)
{
  if (!section || !key)
    return;
  // A repeated key overwrites the earlier value, and a null value is stored as an empty string.
  attributeSections[section][key] = value ? value : "";
}

void QRNSkin::setCellTransform(const double values[12])
{
  std::copy(values, values + 12, cellTransform);
  hasCellTransform = true;
}
