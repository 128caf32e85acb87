#pragma once
// A topological face of a skin: a trimmed surface (owned) bounded by loops
// of tracts (owned), its two sides for shells, the nodes inside it, its
// group, its patch mesh (shared by the patches it lists, deleted with the
// last of them) and its frequency-selective surface (owned). A copy shares
// the surface, mesh, FSS and loops with its source and releases none.

#include <SurfKit/PainterHook.h>
#include <SkinForge/ListImpl.h>
#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/QRNPatchUse.h>
#include <SkinForge/QRNTopologicalObject.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNReal2D.h>

#include <cstdint>
#include <ostream>
#include <vector>

class QRNComputation;
class QRNEdge;
class QRNFSS;
class QRNMesh2DSettings;
class QRNLine;
class QRNLoop;
class QRNMesh2D;
class QRNMeshCanonicalObj;
class QRNNode;
class QRNPainter;
class QRNSurface;

class SKINFORGE_EXPORT QRNPatch : public virtual QRN::CompGeom::Mesher::Patch, public QRNTopologicalObject
{
public:
  static PainterHook painter;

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
  std::ostream& getHTMLInfo(std::ostream& out) const override;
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
  // Point counts per tract and the loop's parameter-plane image: 5 intervals
  // per segment, one per 3 degrees of an arc (at least 2), a free curve's
  // minimal sample (thinned above 150 and 200 points), in each tract's
  // sense. False when an edge has no curve (`uv` then unchanged).
  bool discretize(QRNLoop* loop, std::vector<int>& counts, std::vector<QRNReal2D>& uv);
  // The parameter-plane image of a closed 3D point loop, walked from a point
  // of a single pre-image both ways; a point on a seam gets both images.
  void loopCounterImage(const std::vector<QRNReal3D>& points, std::vector<QRNReal2D>& uv);

  // Meshes the patch by solver type ("MoM", "PO", "MoM_SMW", "GTD", "IR",
  // "SBR") and algorithm (0 paver, 1 adaptive, 2 canonical): -2 an unknown
  // type (with a message), -4..-8 refused values, else the skin's result.
  int computeMesh(const char* type, int algorithm, double a, double b);
  // A translated copy of a congruent patch's mesh: the element count, 0 (and
  // an empty mesh) when a vertex leaves this surface or cannot be found.
  int getMeshFromPatch(QRNPatch* source, const QRNMesh2DSettings& settings, QRNComputation& computation);
  // The same with the source mesh's own settings; 0 when the source has no
  // mesh.
  int getMeshFromPatch(QRNPatch* source);

  // The FSS into the surface's attributes before saving, and back after reading.
  void writeFSSattributes();
  void loadFSSattributes();

  // Rebuilds the loops from their tracts after cutting or sewing: repairs a
  // tract stored backwards (or gives up with a message), pairs arrivals and
  // departures at each node by their angle on the surface, makes new loops
  // of the rings that changed (outer or hole by parameter-plane area), drops
  // superfluous tracts and the incidences of rings that failed.
  void reconstructBoundary();

  // The distinct edges and nodes of the loops, in loop and tract order.
  std::vector<QRNEdge*> getBoundary() const;
  std::vector<QRNNode*> getBoundaryNodes() const;

  // The edge curve's points on the trimmed surface, moved to the front of
  // `points` (allocated by the surface, released when none is kept).
  int intersects(QRNEdge* edge, double tol, QRNReal3D*& points, QRNComputation& computation);

  // The curves (the caller's) where the two trimmed surfaces meet, through
  // the nodes the patches share, cut at both patches' boundaries; pieces
  // outside either patch are dropped.
  std::vector<QRNLine*> intersects(QRNPatch* other, double tol, QRNComputation& computation);

  // The triangle split into 2^h x 2^h triangles whose corner has no side
  // longer than `spacing`, three vertices each; empty past 7 halvings.
  static std::vector<QRNReal3D> buildCellPoints(const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c,
                                                double spacing);
  // The cells of the skin's topology grid the surface's tessellation meets.
  void getCelles();
  // The same from triangles given three vertices each.
  void getCellesOfTriangles(const std::vector<QRNReal3D>& triangles);
  void insertIntoCelles(bool temporary);
  void deleteFromCelles();
  // The entities registered in the patch's cells (never the patch itself); true.
  bool getEdgesOfCell(std::vector<QRNEdge*>& out, bool temporary);
  bool getPatchesOfCell(std::vector<QRNPatch*>& out, bool temporary);
  bool getNodesOfCell(std::vector<QRNNode*>& out, bool temporary);

  void insIncNode(QRNNode* node);
  void elimIncNode(QRNNode* node);
  void delIncNode();

  // The link chain's neighbours as file numbers around saving, and back.
  void preSaveAttributes();
  void postSaveAttributes();
  // `patches` holds patch k at k - 1, `count` entries; a number outside
  // 1..count (a damaged file) links to no patch.
  void postReadAttributes(QRNPatch* const* patches, int count);

  // The outline of the union of two coplanar planar patches sharing one
  // contiguous run of edges, as new curves (the caller's) chained end to
  // start; empty when they are not such a pair.
  static void stickComplexShape(QRNPatch* a, QRNPatch* b, std::vector<QRNLine*>& out);
  // Turns the surface's logical orientation and swaps the volumes; a
  // junction edge on the boundary refuses (or loses its mark when removing).
  bool reverseLogicalOrientation(bool removeJunctions);
  // Orients the patches reached across regular and suppressed edges like
  // this one; the caller clears the visited marks first.
  bool alignConnectedPatches(bool removeJunctions);
  // This patch and those reached across suppressed edges, unvisited ones only.
  void addToPatchesConnectedThroughSuppressedEdges(std::vector<QRNPatch*>& out);
  // The surface's chopped form replaces it, each loop keeping the trimming
  // loop at its position (none when the new surface has fewer).
  void chop();
  bool isAdjacentTo(QRNPatch* other) const;
  bool hasJunction() const;
  // The other patches of the same geometric object, breadth-first.
  std::vector<QRNPatch*> getPatchesOfSameObject();
  bool isPartOfMeshedObject();
  bool isPartOfNonCompleteObject();

  QRNPatchUse uses[2];
  ListImpl<QRNLoop*> loops;
  ListImpl<QRNNode*> incNodes;
  std::int32_t group = 0;
  bool visited = false;
  // Scratch of QRNSkin::check: the position in its registry.
  std::int32_t checkIndex = 0;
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
