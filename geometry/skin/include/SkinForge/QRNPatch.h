#pragma once
// A topological face of a skin: a trimmed surface (owned) bounded by loops
// of tracts (owned), its two sides for shells, the nodes inside it, its
// group, its patch mesh (shared by the patches it lists, deleted with the
// last of them) and its frequency-selective surface (owned). A copy shares
// the surface, mesh, FSS and loops with its source and releases none.

#include <SkinForge/ListImpl.h>
#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/QRNPatchUse.h>
#include <SkinForge/QRNTopologicalObject.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNReal2D.h>

#include <cstdint>
#include <vector>

class QRNFSS;
class QRNLoop;
class QRNMesh2D;
class QRNMeshCanonicalObj;
class QRNNode;
class QRNPainter;
class QRNSurface;

class SKINFORGE_EXPORT QRNPatch : public virtual QRN::CompGeom::Mesher::Patch, public QRNTopologicalObject
{
public:
  static QRNPainter* painter;

  explicit QRNPatch(QRNSkinParameters* parameters);
  QRNPatch(const QRNPatch& other);
  QRNPatch& operator=(const QRNPatch& other);
  // Deletes the loops, the FSS and the surface, leaves the mesh (deleting it
  // with its last patch) and closes the link chain over the patch; a copy
  // does none of these. Edges and nodes are the deleting code's to detach.
  ~QRNPatch() override;

  int getGroup() const { return group; }
  // Another number drops the FSS and the mesh's frequency-selective data.
  void setGroup(int number);
  int getGroupId() const override { return group; }
  QRN::CompGeom::Mesher::Group* getGroupPointer() override;
  QRN::CompGeom::Mesher::Mesh2D* getMesh() override;
  QRNPatchUse* GetPatchUse(bool first) { return first ? &uses[0] : &uses[1]; }
  // The surface's box; empty without a surface.
  QRNBox getBox() const override;
  void draw() override;
  void basicDraw() override;
  int contains(const QRNReal3D& p, double tol) const;

  void insLoop(QRNLoop* loop);
  // Unsuppresses the loop's suppressed edges, then removes and deletes it.
  void elimLoop(QRNLoop* loop);
  // Deletes every loop.
  void delBoundary();
  // (Re)builds the loop's trimming loop on the surface from its discretisation.
  bool insGeometricLoop(QRNLoop* loop);
  void elimGeometricLoop(QRNLoop* loop);
  // Whether inner lies inside outer, judged at the first of inner's edges
  // that outer lacks and whose middle is not on outer.
  bool checkLoopContainment(QRNLoop* outer, QRNLoop* inner);
  // Rebuilds the trimming loop and turns an outer loop counter-clockwise, a
  // hole clockwise in the parameter plane.
  bool adjustLoopTravellingOrder(QRNLoop* loop);
  // Point counts per tract and parameter points: each tract's curve at
  // parameters 0, 1/2 and 1 in the tract's sense. False when an edge has no curve.
  bool discretize(QRNLoop* loop, std::vector<int>& counts, std::vector<QRNReal2D>& uv);

  void insIncNode(QRNNode* node);
  void elimIncNode(QRNNode* node);
  void delIncNode();

  // The link chain's neighbours as file numbers around saving, and back.
  void preSaveAttributes();
  void postSaveAttributes();
  // `patches` holds patch k at k - 1, `count` entries; a number outside
  // 1..count (a damaged file) links to no patch.
  void postReadAttributes(QRNPatch* const* patches, int count);

  QRNPatchUse uses[2];
  ListImpl<QRNLoop*> loops;
  ListImpl<QRNNode*> incNodes;
  std::int32_t group = 0;
  bool visited = false;
  QRNMesh2D* mesh = nullptr;
  QRNMeshCanonicalObj* canonicalObj = nullptr;
  QRNFSS* fss = nullptr;
  QRNSurface* surface = nullptr;
  std::int32_t fileIndex = 0;
  std::int32_t frontVolume = 0;
  std::int32_t backVolume = 0;
  std::vector<std::int32_t> celles;

private:
  void releaseOwned();

  bool owner = true;
};
