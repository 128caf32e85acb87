#pragma once
// The mesh of a patch, or a group's free surface mesh: a chain of owned
// elements over the mesh's vertices, the patches using it, its settings,
// its rectangle in the surface's parameter plane and the collapse
// candidates of the quadric simplification.

#include <SkinForge/Edge.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMeshSettings.h>
#include <SkinForge/SkinForgeExport.h>

#include <set>
#include <vector>

class QRNMeshElem;
class QRNMeshLoop;
class QRNMesh2DCell;
class QRNPatch;
class QRNPainter;
class QRNSkin;
struct QRNReal2D;

class SKINFORGE_EXPORT QRNMesh2D : public virtual QRN::CompGeom::Mesher::Mesh2D, public QRNMesh
{
public:
  static QRNPainter* painter;

  // A group's free surface mesh (the skin may be null).
  QRNMesh2D(QRNGroup* group, QRNSkin* skin);
  // A new empty mesh of `patch`, whose patch list starts with it.
  explicit QRNMesh2D(QRNPatch* patch);
  ~QRNMesh2D() override;

  // The group's number, or the first patch's group.
  int getGroup() const override;
  void clear() override;
  void clearNoXLink() override;
  void draw() override;
  void basicDraw() override;

  int getNumElements() override { return numTriangles + numQuadrilaterals; }
  bool elimElement(QRN::CompGeom::Mesher::MeshElemBase*& element) override;
  int getNumPatches() override { return static_cast<int>(patches.size()); }
  QRN::CompGeom::Mesher::Patch* getPatch(int index) override;

  // A new element over existing vertices of the mesh, first in the chain;
  // the vertices record it and their consecutive pairs as near. No
  // neighbour linking; null when a vertex is missing or repeated.
  QRNMeshElem* insTri(QRNMeshVert* a, QRNMeshVert* b, QRNMeshVert* c);
  QRNMeshElem* insQuad(QRNMeshVert* a, QRNMeshVert* b, QRNMeshVert* c, QRNMeshVert* d);
  // Drops the mesh's frequency-selective-surface data (none is kept yet).
  void deleteFSS() {}
  bool checkMeshConsistency() const { return true; }
  // Cuts the element into pieces around the inner point (its centroid when
  // null): 0 split, 1 refused. Not built yet: always 1.
  int splitWithCross(QRNMeshElem* element, QRNMesh* vertexMesh, const QRNReal3D* inner, int mark);
  // The nearest point q of the mesh's surfaces to p within the tolerance,
  // with its parameters and patch. Not built yet: always false.
  bool projectPointOnSurface(const QRNReal3D& p, QRNReal2D& uv, QRNReal3D& q, QRNPatch*& patch,
                             double tolerance) const;

  QRNMeshElem* firstElement = nullptr;
  QRNMeshLoop* frontLoop = nullptr;
  QRNMesh2DCell* cellRoot = nullptr;
  std::int32_t numTriangles = 0;
  std::int32_t numQuadrilaterals = 0;
  std::vector<QRNPatch*> patches;
  QRNMesh2DSettings settings;
  // Minimum u, minimum v, maximum u, maximum v.
  double boundingRectangle[4] = {0.0, 0.0, 0.0, 0.0};
  std::vector<void*> scratch;
  bool flags[3] = {false, false, false};
  std::set<Edge> candidates;
  // Set when one side of an element collects more than 20 neighbours.
  bool aborted = false;

private:
  QRNMeshElem* insElement(QRNMeshVert* const* vertices, int count);
  void deleteElements();
};
