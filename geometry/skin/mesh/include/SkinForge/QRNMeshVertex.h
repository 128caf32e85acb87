#pragma once
// A skin-level object that stands for one mesh vertex (not owned): a
// scatterer vertex of an SRF file, with its group number and a set of
// values the readers keep.

#include <SkinForge/QRNMeshObject.h>
#include <SkinForge/SkinForgeExport.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <vector>

class QRNMeshElem;
class QRNMeshVert;

class SKINFORGE_EXPORT QRNMeshVertex : public QRNMeshObject
{
public:
  QRNMeshVertex(QRNSkinParameters* parameters, QRNMeshVert* vertex, int group);
  QRNMeshVertex(const QRNMeshVertex& other);
  QRNMeshVertex& operator=(const QRNMeshVertex& other);

  // "<h2>Mesh vertex</h2>" and the vertex's position in space.
  std::ostream& getHTMLInfo(std::ostream& out) const override;

  QRNMeshVert* vertex = nullptr;
  std::set<std::int32_t> values;
  std::int32_t group = 0;
  // The elements incident to the vertex when the corner was found (not owned).
  std::vector<QRNMeshElem*> elements;
};
