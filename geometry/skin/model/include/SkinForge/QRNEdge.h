#pragma once
// A topological edge of a skin: a curve of the surface kit (owned) from its
// first to its last node (the same for a closed edge), the patches it bounds
// (newest first), its group number (-1 on a patch boundary, else a free
// edge), its own edge mesh with the mesh vertices along it, and the buckets
// of the skin's bucket grid its curve crosses. A copy shares the curve and
// the edge mesh and releases neither.

#include <SkinForge/ListImpl.h>
#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/QRNTopologicalObject.h>
#include <SkinForge/SkinForgeExport.h>

#include <cstdint>
#include <ostream>
#include <vector>

class QRNLine;
class QRNLoop;
class QRNMesh1D;
class QRNMesh;
class QRNMeshVert;
class QRNNode;
class QRNPainter;
class QRNPatch;

class SKINFORGE_EXPORT QRNEdge : public virtual QRN::CompGeom::Mesher::Edge, public QRNTopologicalObject
{
public:
  static QRNPainter* painter;

  explicit QRNEdge(QRNSkinParameters* parameters);
  QRNEdge(QRNSkinParameters* parameters, QRNNode* first, QRNNode* last);
  QRNEdge(const QRNEdge& other);
  QRNEdge& operator=(const QRNEdge& other);
  // Deletes the curve, leaves the edge mesh (deleting it with its last
  // edge), deletes the harness tube holding the edge and closes the link
  // chain over it; a copy does none of these.
  ~QRNEdge() override;

  // The skin's group of this number (null for a negative number or without a skin).
  QRN::CompGeom::Mesher::Group* getGroup() override;
  int getGroupId() const override { return group; }
  // 4 suppressed; else by the uses of the edge in its patches' loops (a slit
  // counts twice): 0 free, 1 boundary, 2 manifold, more singular.
  int getTopologicalType() const override;
  QRN::CompGeom::Mesher::Node* getFirstNode() override;
  QRN::CompGeom::Mesher::Node* getLastNode() override;
  QRN::CompGeom::Mesher::Mesh1D* getMesh() override;
  QRNLine* getLine() const { return curve; }
  // The curve's box; the nodes' box while the edge has no curve.
  QRNBox getBox() const override;
  void draw() override;
  void basicDraw() override;
  std::ostream& getHTMLInfo(std::ostream& out) const override;
  void setUpdateMustDraw() { update = mustDraw = redraw = true; }
  bool isIncidentOn(const QRNPatch* patch) const;

  // Changing the incident patches unsuppresses the edge first and drops "JUNCTION".
  void insIncPatch(QRNPatch* patch);
  void elimIncPatch(QRNPatch* patch);
  void delIncPatch();
  // Embeds the edge in the patch as a slit: a new hole of two tracts along
  // the edge and back. Returns the new loop (the patch holds it).
  QRNLoop* addToTopologicalBoundaryOf(QRNPatch* patch);
  bool belongsToTopologicalBoundaryOf(const QRNPatch* patch) const;
  // On true `loop` is the loop holding the edge; on false the last loop searched.
  bool belongsToTopologicalBoundaryOf(const QRNPatch* patch, QRNLoop*& loop) const;
  // The loops (in list order) holding the edge; their count.
  int belongsToTopologicalBoundaryOf(const QRNPatch* patch, std::vector<QRNLoop*>& loops) const;

  bool belongsToGroup(int group) const;
  // The distinct groups of the incident patches, in list order.
  std::vector<int> getGroupList() const;

  // The edges reached through suppressed end nodes; the caller clears every
  // edge's visited mark first.
  void addToEdgesConnectedThroughSuppressedNodes(std::vector<QRNEdge*>& out);

  // The bucket operations find nothing on a skin whose bucket grid is not built.
  void getCelles();
  void insertIntoCelles(bool temporary);
  // Never holds the edge itself; always true.
  bool getEdgesOfCell(std::vector<QRNEdge*>& out, bool temporary, double distance);

  // The link chain's neighbours as file numbers around saving, and back.
  void preSaveAttributes();
  void postSaveAttributes();
  // `edgesById` holds edge k at k - 1, `count` entries; a number outside
  // 1..count (a damaged file) links to no edge.
  void postReadAttributes(QRNEdge* const* edgesById, int count);

  // Meshes the edge through the skin: algorithm 0 wire length a, 1 minimal
  // (length a, approximation b), 2 the skin box's diagonal. -2..-6 refused
  // (with a message), else the skin's result.
  int computeMesh(int algorithm, double a, double b);
  // Samples the curve into wires of the edge mesh by its settings; the end
  // vertices go into `target` (merged) unless a suppressed node keeps them in
  // the edge's own mesh. A linked edge meshes its chain's root and takes its
  // mesh through the link. The number of wires made, 0 when none.
  int sample(QRNMesh* target, bool clear);
  // A copy of a translated edge's mesh (either direction); the number of
  // vertices of this edge's new mesh, 0 when not a translate or a vertex
  // leaves this curve.
  int getMeshFromEdge(QRNEdge* source, QRNMesh* target);
  // The vertex list from the wire chain, when the list is empty.
  void fillMeshVertList();
  // Wires, or every incident patch meshed as a canonical object.
  bool isMeshed() const;

  // Between the segment a-b and the curve; the nearest curve point to `closest`.
  double distanceFromSegment(const QRNReal3D& a, const QRNReal3D& b, QRNReal3D* closest, double tolerance) const;
  // The normal of the adjacent surface (the mean of two for a manifold edge).
  bool getSurfaceNormalAt(double t, QRNReal3D& normal) const;

  QRNNode* firstNode = nullptr;
  QRNNode* lastNode = nullptr;
  ListImpl<QRNPatch*> incPatches;
  std::int32_t word = 0;
  QRNLine* curve = nullptr;
  std::int32_t group = 0;
  bool suppressed = false;
  QRNMesh1D* mesh = nullptr;
  std::int32_t id = 0;
  bool visited = false;
  // Scratch of QRNSkin::check: the position in its registry.
  std::int32_t checkIndex = 0;
  bool flags[3] = {false, false, false};
  bool update = true;
  bool mustDraw = true;
  bool redraw = true;
  ListImpl<QRNMeshVert*> meshVertices;
  std::vector<std::int32_t> celles;

private:
  void releaseOwned();

  bool owner = true;
};
