#pragma once
// A topological vertex of a skin: its position, the edges ending at it and
// the patches it is incident on (newest first; lists that own nothing), its
// number, its suppression mark and its 27 buckets of the skin's bucket grid
// (grid 2, where coordinates fold around the count, so far-apart points may
// share a bucket). Created and owned by the skin.

#include <SurfKit/PainterHook.h>
#include <SkinForge/KeptList.h>
#include <SkinForge/ListImpl.h>
#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/QRNTopologicalObject.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNMatrix3D.h>

#include <cstdint>
#include <ostream>
#include <vector>

class QRNEdge;
class QRNPainter;
class QRNPatch;

class SKINFORGE_EXPORT QRNNode : public virtual QRN::CompGeom::Mesher::Node, public QRNTopologicalObject
{
public:
  static PainterHook painter;

  // At the origin, with "suppressed" = "0".
  explicit QRNNode(QRNSkinParameters* parameters);
  QRNNode(QRNSkinParameters* parameters, const QRNReal3D& point);
  QRNNode(QRNSkinParameters* parameters, double x, double y, double z);
  QRNNode(const QRNNode& other);
  QRNNode& operator=(const QRNNode& other);
  // Releases the node's junction name and number from the harness
  // registries; the skin detaches the node from everything else first.
  ~QRNNode() override;

  const QRNReal3D& getCoord() const override { return coord; }
  void setCoord(const QRNReal3D& point) { coord = point; }
  int getTopologicalType() const override;
  // The degenerate box at the position.
  QRNBox getBox() const override { return QRNBox(coord, coord); }
  void draw() override;
  void basicDraw() override;
  std::ostream& getHTMLInfo(std::ostream& out) const override;

  // About the origin, m in row order.
  void rotate(const QRNMatrix3D& m);
  double squareDist(const QRNNode* other) const;
  // 0 at a, 1 at b; not finite when a and b are at one place.
  double projectionOnto(const QRNNode* a, const QRNNode* b) const;
  // Within `radius` of the line through a and b; *inner tells whether within
  // innerRadius too. A line of no length puts every node on it.
  bool belongsToCylinder(const QRNNode* a, const QRNNode* b, double radius, bool* inner, double innerRadius) const;

  // Equal within the record's tolerance: each coordinate within it and the
  // squared distance strictly below its square.
  bool operator==(const QRNNode& other) const { return operator==(other.coord); }
  bool operator==(const QRNReal3D& point) const;
  bool operator!=(const QRNNode& other) const { return !operator==(other); }
  bool operator!=(const QRNReal3D& point) const { return !operator==(point); }

  // 0 off the edge's curve, 2 at one of its ends, 1 inside.
  int belongsTo(QRNEdge* edge, double tol) const;
  bool belongsTo(QRNPatch* patch, double tol) const;
  bool belongsToTopologicalInteriorOf(const QRNPatch* patch) const;
  bool belongsToTopologicalBoundaryOf(const QRNPatch* patch) const;
  bool belongsToGroup(int group) const;

  // Adding or removing an edge at a suppressed node unsuppresses it first.
  void insIncEdge(QRNEdge* edge);
  void elimIncEdge(QRNEdge* edge);
  void insIncPatch(QRNPatch* patch);
  void elimIncPatch(QRNPatch* patch);
  void delIncEdge();
  void delIncPatch();
  void setUpdateMustDraw() { update = mustDraw = true; }

  // The bucket operations do nothing (and find nothing) on a skin whose
  // bucket grid has not been built.
  void getCelles();
  void insertIntoCelles(bool temporary);
  // Must follow the insertIntoCelles that placed the node, with no move between.
  void deleteFromCelles();
  bool getEdgesOfCell(std::vector<QRNEdge*>& out, bool temporary);
  bool getPatchesOfCell(std::vector<QRNPatch*>& out, bool temporary);
  // The 27 buckets, and the (2R + 1)^3 cube around each when the distance
  // reaches past one bucket; never this node itself.
  bool getNodesOfCell(std::vector<QRNNode*>& out, bool temporary, double distance);

  QRNReal3D coord;
  // Many copies of one line end on one node: its edges are looked up, not walked to.
  KeptList<QRNEdge*> incEdges;
  ListImpl<QRNPatch*> incPatches;
  // Scratch of QRNSkin::check: the position in its registry.
  std::int32_t checkIndex = 0;
  std::int32_t id = 0;
  // Topological mark: 3 for a node of a uniform-subdivision cell.
  std::int32_t mark = 0;
  // The flags after the numbers: the edge table's pointer fits in the
  // padding they left, and a node takes the heap block it always took.
  bool suppressed = false;
  bool update = true;
  bool mustDraw = true;
  std::vector<std::int32_t> celles;
};
