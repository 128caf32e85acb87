#pragma once
// One side of a mesh element, named by the element (not owned) and the side's index.

#include <SkinForge/QRNMeshObject.h>
#include <SkinForge/SkinForgeExport.h>

class QRNMeshElem;
class QRNMeshVert;

class SKINFORGE_EXPORT QRNMeshElemEdge : public QRNMeshObject
{
public:
  // No element, index -1.
  explicit QRNMeshElemEdge(QRNSkinParameters* parameters);
  // With the tolerance record of the element's mesh.
  QRNMeshElemEdge(QRNMeshElem* element, int index);
  // The first side from a to b (either way unless `oriented`) of the
  // elements incident to both, in a's order; no element and -1 without one.
  QRNMeshElemEdge(QRNMeshVert* a, QRNMeshVert* b, bool oriented);
  QRNMeshElemEdge(const QRNMeshElemEdge& other) = default;
  QRNMeshElemEdge& operator=(const QRNMeshElemEdge& other);

  QRNMeshElem* element;
  int index;
};
