#pragma once
// The skin: a surface model for electromagnetic meshing, and its own
// tolerance record (every entity points to it). It owns every entity
// through its lists: new nodes, edges and patches wait in the temporary
// lists until insertNewEntitiesWithoutComputation moves them to the main
// ones. Its groups (1 to 127) are kept in increasing number. The host hears
// of every message, question, progress step and log line through three
// process-wide callbacks, called on the caller's thread. One thread at a
// time.

#include <SkinForge/CheckCategories.h>
#include <SkinForge/KeptList.h>
#include <SkinForge/ListImpl.h>
#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNLinkManager.h>
#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNMeshWedge.h>
#include <SkinForge/QRNPort.h>
#include <SkinForge/QRNShellTreeNode.h>
#include <SkinForge/QRNSkinInterfaces.h>
#include <SkinForge/QRNTerminal.h>
#include <SkinForge/QRNUSSGrid.h>
#include <SkinForge/QRNVolumeTable.h>
#include <SkinForge/SkinContext.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNBox.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNTensor.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class InsertionIndex;
class QRNBody;
class SkinIncidence;
class SkinSewingIntersections;
namespace SkinSewing {
struct KeptIndexes;
}
// Primitives and solids.
class QRNComplexSolid;
class QRNMatrix;
class QRNMeshCanonicalCone;
class QRNPrism;
class QRNPyramid;
class QRNSolid;
class QRNSolidCone;
class QRNSolidCylinder;
class QRNSolidSphere;
class QRNTorus;
class QRNComputation;
class QRNArc;
class QRNBoundaryLoop;
class QRNLine;
class QRNLoop;
class QRNNUBSCurve;
class QRNNUBSSurface;
class QRNNURBSCurve;
struct QRNMatrix3D;
class QRNSurface;
class QRNEdge;
class QRNGroup;
class QRNMesh1DSettings;
class QRNMesh2DSettings;
class QRNMeshCanonicalObj;
class QRNMeshRef;
class QRNMeshVert;
class QRNMeshVertex;
class QRNObject;
class QRNHarness;
class QRNMesh;
class QRNMesh1D;
class QRNMesh2D;
class QRNMeshElem;
class QRNMeshWire;
struct QRNPluginMesh;
class QRNNode;
class QRNPatch;
class QRNPatchUse;
class QRNShell;
class QRNFSS;
class QRNSkinSolid;
class QRNSolid;
class QRNTerminal;
class QRNTerminalList;

namespace QRN {
namespace CompGeom {
namespace Mesher {
class QRNLinkManager;
}
}  // namespace CompGeom
}  // namespace QRN

class SKINFORGE_EXPORT QRNSkin : public QRNSkinParameters, public virtual QRN::CompGeom::Mesher::Skin, public SkinContext
{
public:
  // Tolerance 0.001, mesh tolerance 1e-5, at most 100000 elements per
  // patch, no auto-smoothing, not a CAD skin, the three intersection
  // switches on, optimisation factors 0.2, 1.08 and 1.1, an empty box, a new
  // global mesh; no interface object, terminal list or link manager yet.
  QRNSkin();
  // Neither argument is kept: the same skin as QRNSkin().
  QRNSkin(int, void*);
  // Member-wise: the copy has lists, cells and tables of its own but shares
  // the entities, groups, global mesh and harnesses with the source (whose
  // tolerance record they keep pointing to, so a copy is only fit to be
  // destroyed once its source is gone). The last skin of such a family to
  // go releases what they share. The terminal list, the link manager and
  // the interface objects are not copied.
  QRNSkin(const QRNSkin& other);
  QRNSkin& operator=(const QRNSkin& other);
  // Clears the whole mesh, then deletes the harnesses, the link manager, the
  // groups and entities, shells, bodies and shell tree, the new entities,
  // the mesh vertex objects, canonical objects and global mesh (what a copy
  // family shares only with its last skin), the interface objects and the
  // terminal list. An exception on the way is reported to the host (kind 2)
  // and ends the releasing; nothing leaves the destructor.
  ~QRNSkin() override;
  SkinContext* skinContext() override { return this; }

  // The host callbacks, message kinds and limits are SkinContext's.
  QRNSkin* skin() override { return this; }
  QRNSkinParameters& toleranceRecord() override { return *this; }

  // --- The host's interface: each object made on its first request, owned here.
  QRN::CompGeom::Mesher::Skin_Settings* settings() override;
  QRN::CompGeom::Mesher::Skin_Geometry* geometry() override;
  QRN::CompGeom::Mesher::Skin_Topology* topology() override;
  QRN::CompGeom::Mesher::Skin_Mesh* mesh() override;
  QRN::CompGeom::Mesher::Antenna* antenna() override;

  // --- Settings.
  double getTolerance() const { return tolerance; }
  double getMeshTolerance() const { return meshTolerance; }
  // The shift the STL readers add to every point they read; none by default.
  const std::optional<QRNReal3D>& getImportOffset() const { return importOffset; }
  void setImportOffset(const std::optional<QRNReal3D>& offset) { importOffset = offset; }
  // Below 1e-8 (or not a number) refused with a message (kind 2). Lowering
  // is taken as is; raising is refused over the first edge of the main list
  // shorter than it, then the first patch whose surface box is smaller.
  bool setTolerance(double t);
  // Below 1e-8 (or not a number) refused with a message (kind 2); otherwise
  // stored, and categories 3, 4, 5 and 12 invalidated.
  bool setMeshTolerance(double m);
  bool isCADskin() const { return cadSkin; }
  // setCADskin(on, false) under a progress object of its own.
  void setCADskin(bool on);
  bool getPPIntersectionsMode() const { return ppIntersections; }
  void setPPIntersectionsMode(bool on) { ppIntersections = on; }
  bool getPEIntersectionsMode() const { return peIntersections; }
  void setPEIntersectionsMode(bool on) { peIntersections = on; }
  bool getEEIntersectionsMode() const { return eeIntersections; }
  void setEEIntersectionsMode(bool on) { eeIntersections = on; }
  // 1 to 10,000,000; another value refused with a message (kind 2).
  bool setMaxNumTriPerPatch(int n);
  // Times the mesh step: shorter edges are eliminated, longer ones split,
  // and the limit of the clean-up, smoothing and final split.
  double getShortEdgeFactor() const { return shortEdgeFactor; }
  double getLongEdgeFactor() const { return longEdgeFactor; }
  double getCleanUpFactor() const { return cleanUpFactor; }
  bool getSideSmoothing() const { return sideSmoothing; }

  // --- Bounding box. Growing inflates an axis thinner than 10 (t + m) by
  // that margin on all six sides.
  const QRNBox& getBox() const { return box; }
  void updateBoundingBoxWith(const QRNReal3D& point);
  void updateBoundingBoxWith(const QRNBox& other);
  // From scratch: node positions, edge curve boxes, the global mesh and the
  // groups' meshes (not the newly inserted entities nor the surfaces); an
  // empty result becomes the cube of half side t + m; then inflated once.
  void refreshBoundingBox();
  // On each axis neither box starts more than 2t past the other's end.
  static bool boxesOverlap(const QRNBox& a, const QRNBox& b, double t);

  // --- Validation categories 1 to 18. A category moves from passed to
  // invalidated when something it tests changes.
  static const char* getCheckName(int category);
  void invalidateCheck(int category);
  // Each as invalidateCheck, in one step (invalidateChecks, a list, comes
  // here as one word).
  void invalidateCheckBits(std::uint64_t bits) override;
  void invalidateAllChecks();
  const CheckCategories& getChecksToRun() const { return checksToRun; }
  const CheckCategories& getChecksPassed() const { return checksPassed; }
  void markCheckPassed(int category);

  // --- Incidences (skin tolerance t).
  // Records node and patch as incident both ways unless the node already
  // lies inside the patch or on its boundary.
  bool join(QRNNode* node, QRNPatch* patch);
  // As join, when the boxes overlap and the surface holds the node's position.
  bool computePNIncidence(QRNPatch* patch, QRNNode* node);
  // Puts the edge on the patch's boundary when the boxes overlap, it is not
  // there yet and the surface holds the curve.
  bool computePEIncidence(QRNPatch* patch, QRNEdge* edge);
  // A new edge (in no list) over the curve copied by the transform, with the
  // source's group and suppressed flag; null when the copy is not valid.
  QRNEdge* copyEdge(QRNEdge* edge, const QRNReal3D& translation, const QRNMatrix3D& rotation,
                    const QRNReal3D& centre, double scale);

  // --- Clean-up helpers over n curves or surfaces; `flags` has n entries.
  // All return true.
  static bool nullLengthCurves(QRNLine** curves, int n, int* flags);
  static bool duplicateCurves(QRNLine** curves, int n, int* flags);
  static bool duplicateSurfaces(QRNSurface** surfaces, int n, int* flags);
  // NUBS curves only; other entries keep their flag.
  static bool simplifiableCurves(QRNLine** curves, int n, int* flags);
  // Straight NUBS and NURBS curves become segments (the old curve deleted).
  static bool simplifyCurves(QRNLine** curves, int n);
  static bool simplifiableSurfaces(QRNSurface** surfaces, int n, int* flags);
  static bool simplifySurfaces(QRNSurface** surfaces, int n);
  static bool makePlanarShapesAdjacent(QRNSurface** surfaces, int n, double tolerance);

  // The ground plane z = height closes the volumes above it while set.
  bool getGroundFlag() const { return groundFlag; }
  void setGroundFlag(bool value) { groundFlag = value; }
  double getGroundHeight() const { return groundHeight; }
  QRNVolumeTable& getVolumeTable() { return volumeTable; }
  void setGroundHeight(double value) { groundHeight = value; }

  // While one lives, the insertions below find equal nodes and edges through
  // a grid of the tolerance instead of walking the lists, with the same
  // answers. Meanwhile the skin may only grow by insertions and copies into
  // it: nothing deleted, moved or sewn. Batches nest; the outer one serves.
  class SKINFORGE_EXPORT InsertionBatch
  {
  public:
    explicit InsertionBatch(QRNSkin& skin);
    ~InsertionBatch();
    InsertionBatch(const InsertionBatch&) = delete;
    InsertionBatch& operator=(const InsertionBatch&) = delete;

  private:
    QRNSkin& skin;
    std::unique_ptr<InsertionIndex> own;
  };

  // New entities, put at the front of the temporary lists, with no search.
  QRNNode* insNode(const QRNReal3D& point);
  QRNEdge* insEdge(QRNNode* first, QRNNode* last);
  QRNPatch* insPatch();

  // --- Geometry insertion. Every insertion reuses an equal node, edge or
  // patch (within the tolerance) unless this is a CAD skin; new entities go
  // to the front of the temporary lists. Curves and surfaces handed over
  // become the skin's: the new entity's geometry, or deleted.
  // Patch groups fold into 1..127: (|g - 1| mod 127) + 1.
  static int foldGroup(int group);
  // Each coordinate within t and the squared distance strictly below t^2.
  static bool coincide(const QRNReal3D& a, const QRNReal3D& b, double t);
  // The first node of the main, then the temporary list at the point (searched
  // when `search` is set or this is not a CAD skin), else a new one. Never null.
  QRNNode* insNode(const QRNReal3D& point, bool search);
  QRNNode* insNode(double x, double y, double z);
  // A bare edge with the group as given (not folded).
  QRNEdge* insEdge(int group);
  // An existing edge over an equal curve (its ends matching the given nodes)
  // takes a negative group and sets *reversed for an opposite run; else a
  // new edge between the given or searched end nodes. Null for a null curve.
  QRNEdge* insCurve(QRNLine* curve, int group, QRNNode* first, QRNNode* last, bool* reversed);
  // Coincident ends insert a node and give null.
  QRNEdge* insSegment(const QRNReal3D& p, const QRNReal3D& q, int group);
  // The circular arc through the three points, a segment from p to r when collinear.
  QRNEdge* insArc(const QRNReal3D& p, const QRNReal3D& q, const QRNReal3D& r, int group);
  QRNEdge* insArc(double a, double b, double start, double sweep, const QRNReal3D& centre, const QRNMatrix3D& m,
                  int group);
  QRNEdge* insArc(const QRNArc& arc, int group);
  QRNEdge* insEllipse(double a, double b, const QRNReal3D& centre, const QRNMatrix3D& m, int group);
  QRNEdge* insNURBSCurve(const std::vector<double>& knots, const std::vector<QRNReal3D>& points, int group);
  QRNEdge* insNURBSCurve(const QRNNUBSCurve& curve, int group);
  QRNEdge* insNURBSCurve(const std::vector<double>& knots, const std::vector<double>& weights,
                         const std::vector<QRNReal3D>& points, int group);
  QRNEdge* insNURBSCurve(const QRNNURBSCurve& curve, int group);
  // A bare patch in the folded group.
  QRNPatch* insPatch(int group);
  // A patch over the surface bounded by loops of edges made from its tracts
  // (group -1, consecutive tracts sharing nodes, a closing segment where a
  // chain stays open). With checkEqual a patch over an equal surface is
  // reused (the surface deleted). Null for a surface without a boundary
  // tract, which then stays the caller's.
  QRNPatch* insSurface(QRNSurface* surface, int group, bool checkEqual);
  QRNPatch* surfaceAlreadyExists(QRNSurface* surface);
  QRNPatch* insPolygon(const std::vector<QRNReal3D>& points, int group);
  QRNPatch* insDisk(double a, double b, const QRNReal3D& centre, const QRNMatrix3D& m, int group);
  QRNPatch* insComplexShape(const std::vector<QRNLine*>& curves, int group);
  // Closed, half-closed and sphere-like surfaces are split in two and each
  // half inserted again; every patch made is appended to `patches`.
  QRNPatch* insNURBSSurface(const QRNNUBSSurface& surface, int group, std::vector<QRNPatch*>& patches);
  // Without loops: two hemispheres on one equator edge and eight quarter
  // circles; the last patch made (null when both hemispheres existed).
  QRNPatch* insSphere(const QRNReal3D& c, double r, int group, const std::vector<std::vector<QRNLine*>>* loops,
                      bool half);
  // Null without loops.
  QRNPatch* insEllipsoid(const QRNReal3D& c, double r, int group, QRNReal3D& pole,
                         const std::vector<std::vector<QRNLine*>>* loops);
  // The whole torus (a the inner radius, b the tube's, m's third column the
  // axis) and its six circles.
  bool insTorus(QRNReal3D& c, double a, double b, const QRNMatrix3D& m, int group, QRNBox* box);
  // The i-th entity of the main list (0-based), null out of range.
  QRNPatch* getPatch(int i);
  QRNEdge* getEdge(int i);
  QRNNode* getNode(int i);
  QRNMeshCanonicalObj* getCanonicalObj(int i);
  // Two entries per patch of the main list: a point of its surface and the
  // displayed normal there.
  std::vector<QRNReal3D> getNormals();
  std::vector<QRNReal3D> getNormals(const std::vector<QRNPatch*>& patches);
  // Moves the temporary nodes, edges and patches, in order, to the end of
  // the main lists. Always true.
  bool insertNewEntitiesWithoutComputation();
  // Empties the three temporary lists; their entities are neither deleted nor moved.
  void clearTempList();

  // --- Primitives, solids and whole-skin copies: each inserted as separate
  // new patches for the next sewing (solids are sewn apart and kept out of
  // the patch lists).
  // Two half-cylinder patches (meeting at +-r along M's first column), a side
  // segment in the middle of each, a top cap facing along the axis and a
  // bottom cap facing against it. A radius below the tolerance gives the
  // axis segment and false; a height below it one disk at half height.
  bool insCylinder(double radius, double height, const QRNReal3D& base, const QRNMatrix3D& orientation, int group);
  // Base radius a at the base point, top radius b at height h; equal radii
  // make a cylinder of radius a.
  bool insCone(double a, double b, double h, const QRNReal3D& base, const QRNMatrix3D& orientation, int group);
  // The canonical cone's faces over shared edges (the caller keeps the cone);
  // false for a null cone or when no face went in.
  bool insTiltedCone(QRNMeshCanonicalCone* cone, bool upperCap, bool lowerCap, int group, bool relaxed);
  bool insTiltedCone(QRNMeshCanonicalCone* cone, bool caps, int group, bool relaxed);
  bool insTiltedCone(double lowerAxisX, double lowerAxisY, double upperAxisX, double upperAxisY,
                     const QRNReal3D& lowerCentre, double height, const QRNMatrix3D& orientation, double lowerTilt,
                     double upperTilt, bool upperCap, bool lowerCap, int group, bool relaxed);
  bool insTiltedCone(double lowerAxisX, double lowerAxisY, double upperAxisX, double upperAxisY,
                     const QRNReal3D& lowerCentre, double height, const QRNMatrix3D& orientation, double lowerTilt,
                     double upperTilt, bool caps, int group, bool relaxed);
  // A patch over the surface bounded by one loop of the given edges (flag
  // true: run from start to end node); null when the chain does not close.
  // The surface becomes the patch's; on null it stays the caller's.
  QRNPatch* insSurface(QRNSurface* surface, const std::vector<QRNEdge*>& edges, const std::vector<bool>& forward,
                       int group);
  // 0 a patch fitted to the edges (reordered into a chain), 1 they do not
  // close, 2 no edges or no surface could be built or inserted.
  int insSurfaceFittingLoop(std::vector<QRNEdge*>& edges, int group, QRNPatch** patch);
  // The NURBS forms, through the splitting insertion (its patch list dropped).
  // Flat-array trimming coordinates within 0.01 outside [0, 1] are clamped;
  // further out, or a negative loop size, gives null.
  QRNPatch* insNURBSSurface(const QRNNUBSSurface& surface, int group);
  QRNPatch* insNURBSSurface(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                            const QRNTensor<QRNReal3D, 2>& net, int group);
  QRNPatch* insNURBSSurface(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                            const QRNMatrix& weights, const QRNTensor<QRNReal3D, 2>& net, int group);
  QRNPatch* insNURBSSurface(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                            const QRNTensor<QRNReal3D, 2>& net, const std::vector<QRNReal2D>& loop, bool outer,
                            int group);
  QRNPatch* insNURBSSurface(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                            const QRNMatrix& weights, const QRNTensor<QRNReal3D, 2>& net,
                            const std::vector<QRNReal2D>& loop, bool outer, int group);
  QRNPatch* insNURBSSurface(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                            const QRNTensor<QRNReal3D, 2>& net, int loopCount, bool outerFirst, const int* sizes,
                            const double* pairs, int group);
  QRNPatch* insNURBSSurface(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                            const QRNMatrix& weights, const QRNTensor<QRNReal3D, 2>& net, int loopCount,
                            bool outerFirst, const int* sizes, const double* pairs, int group);
  QRNPatch* insNURBSSurface(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                            const QRNTensor<QRNReal3D, 2>& net, const std::list<QRNBoundaryLoop>& loops, int group);
  QRNPatch* insNURBSSurface(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                            const QRNMatrix& weights, const QRNTensor<QRNReal3D, 2>& net,
                            const std::list<QRNBoundaryLoop>& loops, int group);
  // Copies of the other skin's sewn nodes, edges and patches into the new
  // lists; the patch copies in the order of its patch list. The other skin
  // is only read (it may be this one).
  std::vector<QRNPatch*> copySkinInThis(QRNSkin* other);
  // A skin solid built and sewn apart, its patches owned by it and in none of
  // the patch lists; null for a type code that is no solid's. The solid
  // passes to the skin solid.
  QRNSkinSolid* insSolid(QRNSolid* solid, int group);
  QRNSkinSolid* insSolidCone(QRNSolidCone* solid, int group);
  QRNSkinSolid* insSolidCylinder(QRNSolidCylinder* solid, int group);
  QRNSkinSolid* insSolidSphere(QRNSolidSphere* solid, int group);
  QRNSkinSolid* insSolidPrism(QRNPrism* solid, int group);
  QRNSkinSolid* insSolidPyramid(QRNPyramid* solid, int group);
  QRNSkinSolid* insSolidTorus(QRNTorus* solid, int group);
  QRNSkinSolid* insComplexSolid(QRNComplexSolid* solid, int group);
  // --- Patch Booleans over a sewn scratch copy of the two surfaces; the
  // results replace both patches in the first one's group, named after the
  // operation, and the skin is sewn again. Intersection and difference
  // answer false (nothing changed) when the surfaces do not cut each other;
  // for equal surfaces the overlap and union are that surface, and the
  // difference is refused.
  bool patchesIntersection(QRNPatch* first, QRNPatch* second);
  bool patchesUnion(QRNPatch* first, QRNPatch* second);
  bool patchesDifference(QRNPatch* first, QRNPatch* second);
  // --- Projection and trimming; each sews the skin again.
  // The node's projection becomes a new node (or the one already there);
  // the node itself goes only when it has no edges.
  void projectNode(QRNNode* node, QRNEdge* edge);
  void projectNode(QRNNode* node, QRNPatch* patch);
  // The edge imprinted on the patch as a chain of edges on its surface.
  void projectEdge(QRNEdge* edge, QRNPatch* patch);
  // Cuts the patch along its surface curve between the two nodes; false
  // for missing or equal nodes or when no curve results.
  bool trimSurface(QRNPatch* patch, QRNNode* from, QRNNode* to);
  // --- Joins. The two edges at a node with exactly two edges become one.
  bool joinEdgesAt(QRNNode* node);
  // At the first pair of loop edges with the same ends and an equal curve,
  // p1's tract moves onto p2's edge.
  bool join(QRNPatch* p1, QRNPatch* p2);
  // Imprints the edge on the patch (an inner loop along it and back) and
  // rebuilds; false when it already bounds the patch.
  bool join(QRNEdge* edge, QRNPatch* patch);

protected:
  // One edge from e1's far end through the node to e2's; loops re-routed.
  // False (nothing changed beyond unsuppressing the two) when refused.
  bool join(QRNEdge* e1, QRNEdge* e2, QRNNode* node, QRNEdge*& joined);
  // 0 when p1's tract on a moved onto b, 1 when not joined.
  int join(QRNPatch* p1, QRNPatch* p2, QRNEdge* a, QRNEdge* b);
  // Other is merged into kept and nulled when that succeeds.
  void join(QRNNode* kept, QRNNode*& other);

public:
  // The first node of the cell node list within the tolerance of the point,
  // else a new one (mark 3) at its front; the CAD flag is not read.
  QRNNode* insCellNode(const QRNReal3D& point);
  QRNNode* insCellNode(double x, double y, double z);

  // --- Lists, counts and identifiers.
  ListImpl<QRN::CompGeom::Mesher::Node*>& getNodeList() { return nodeList; }
  ListImpl<QRN::CompGeom::Mesher::Node*>& getCellNodeList() { return cellNodeList; }
  ListImpl<QRNEdge*>& getEdgeList() override { return edgeList; }
  ListImpl<QRNPatch*>& getPatchList() override { return patchList; }
  ListImpl<QRN::CompGeom::Mesher::Node*>& getTempNodeList() { return tempNodeList; }
  ListImpl<QRNEdge*>& getTempEdgeList() { return tempEdgeList; }
  ListImpl<QRNPatch*>& getTempPatchList() { return tempPatchList; }
  ListImpl<QRNGroup*>& getGroupList() override { return groupList; }
  ListImpl<QRN::CompGeom::Utility::Object*>& getSolidList() override { return solidList; }
  ListImpl<QRN::CompGeom::Utility::Object*>& getCanonicalObjList() override { return canonicalObjList; }
  ListImpl<QRN::CompGeom::Utility::Object*>& getMeshRefList() override { return meshRefList; }
  std::vector<QRNPort>& getPortList() { return ports; }
  std::vector<QRNLoad>& getLoadList() { return loads; }
  std::vector<QRNNetwork>& getNetworkList() { return networks; }
  const std::vector<QRNMeshWedge>& getMeshWedges() const { return meshWedges; }
  const std::vector<QRNMeshWedge>& getMeshBoundaryEdges() const { return boundaryEdges; }
  const std::vector<QRNMeshVertex*>& getMeshVertexes() const { return meshVertexes; }
  QRNMesh* getGlobalMesh() { return globalMesh; }
  // Appends the canonical object and returns it; when one equal within the
  // tolerance is there already, deletes the given one and returns the
  // earlier one.
  QRNMeshCanonicalObj* addMeshCanonicalObject(QRNMeshCanonicalObj* object);
  // The argument is not read.
  int getNPatches(int unused = 0) const;
  int getNEdges() const;
  int getNNodes() const;
  int getNCanonicalObjs() const;
  int getNMeshRefList() const;
  int getNBodies() const;
  // In the order of the body set; i below getNBodies (null otherwise).
  QRNBody* getBody(int i) const;
  // The entity's identifier when it is in this skin's main list, else 0.
  int getPatchId(const QRNPatch* patch) const;
  int getEdgeId(const QRNEdge* edge) const;
  int getNodeId(const QRNNode* node) const;
  int getNodeTopologicalType(const QRNNode* node) const;
  int getEdgeTopologicalType(const QRNEdge* edge) const;
  // No node in either node list and no vertex in the global mesh.
  bool isEmpty() const;

  // --- Groups 1 to 127: the list in increasing number beside the map.
  // The group of that number, or null.
  QRNGroup* getGroup(int number) const;
  QRN::CompGeom::Mesher::Group* getGroupById(int number) override;
  // The group of that number, made when missing; null outside 1..127.
  QRNGroup* insGroup(int number);
  QRN::CompGeom::Mesher::Group* insertGroup(int number) override;
  // Type letter (' ' without such a group), mesh step and wire radius (the
  // mesh tolerance without such a group).
  char getGroupType(int number) const;
  double getGroupStep(int number) const;
  double getGroupWireRadius(int number) const;
  // No mesh of the group holds anything and no canonical object, solid,
  // patch, edge or mesh reference of the main lists is of the group.
  bool groupIsEmpty(int number) const;
  // An empty group leaves list and map and is deleted (category 1 invalidated).
  bool deleteGroup(int number);
  // Setters: number 0 is every group; a number no group has changes nothing.
  // The result is the group of that number, null for 0 or none.
  QRNGroup* setGroupType(int number, char type);
  QRNGroup* setGroupName(int number, const char* name);
  // Categories 1 and 7 invalidated for every matching group; a change from
  // a frequency-selective material type to another kind drops the FSS data
  // of the group's mesh and of its patches.
  QRNGroup* setGroupMaterial(int number, const char* material, const char* materialType);
  QRNGroup* setGroupStep(int number, double step);
  QRNGroup* setGroupWireRadius(int number, double radius);
  // Every group in list order; with `splitQuads` the quadrilaterals of each
  // group's mesh are cut first, and those of every patch mesh after.
  void setAllGroupTypes(char type, bool splitQuads);
  // An empty numbers vector selects the whole main list, in list order.
  std::vector<QRNPatch*> getPatchesOfGroup(const std::vector<int>& numbers);
  std::vector<QRNEdge*> getEdgesOfGroup(const std::vector<int>& numbers);
  std::vector<QRNNode*> getNodesOfGroup(const std::vector<int>& numbers);
  // Appends the node's incident edges and patches (the vectors are not
  // cleared); their number, 0 for a null node.
  int getIncidenceRelations(QRNNode* node, std::vector<QRNEdge*>& edges, std::vector<QRNPatch*>& patches);
  // Appends the end nodes (one for a closed edge) and the incident patches
  // (the vectors are not cleared); their number, 0 for a null edge.
  int getIncidenceRelations(QRNEdge* edge, std::vector<QRNNode*>& nodes, std::vector<QRNPatch*>& patches);

  // --- Mesh enumeration, in the solver letter order of meshType: per letter
  // the groups' own meshes (increasing number), then the patch (edge) meshes
  // in list order, each mesh once at its first patch (edge). Element and
  // wire numbers are 0-based positions in getMeshElements(0) and
  // getMeshWires(0). The walks leave the patch and edge marks set.
  static const char* const meshType;
  static constexpr int numMeshType = 7;
  // Patches of group g (every patch for 0), meshed or not.
  int getNMeshedPatches(int g);
  // Group g (every group for 0; 0 for g < 0): its own meshes plus the edge
  // (patch) meshes of that group number, each mesh once.
  int getNumMeshWires(int g);
  int getNumMeshTriangles(int g);
  int getNumMeshQuads(int g);
  // The global mesh, each edge mesh and each patch mesh once; not the groups'.
  int getNumMeshVertices();
  // g = 0 every mesh, else the meshes whose getGroup() is g.
  std::vector<QRNMeshElem*> getMeshElements(int g);
  // In element order, each element once per occurrence of its number;
  // numbers naming no element are ignored.
  std::vector<QRNMeshElem*> getMeshElements(const std::vector<int>& numbers);
  // Filtered on the group's number and the edge's group number.
  std::vector<QRNMeshWire*> getMeshWires(int g);
  // The global mesh's first, then edge meshes (of edges bounding a patch of
  // group g), patch meshes of group g, then the groups' wire and surface meshes.
  std::vector<QRNMeshVert*> getMeshVertices(int g);
  // The first vertex within the mesh tolerance of p: candidates from the
  // vertex grid's cells around p, or getMeshVertices(0); null when none.
  QRNMeshVert* getMeshVert(const QRNReal3D& p, bool useCells);
  // 15 values per element: side count, four points (a triangle's fourth
  // zero), the double-face flag as 1 or 0, the group number.
  std::vector<double> getMeshElementsCoordinates();
  // 7 per wire: both ends and the group number; edges of group 0 are left out.
  std::vector<double> getMeshWireCoordinates();
  // Indices 1..n into the elements in element order; n.
  int enumerateElements();
  // False (e unchanged) for a number outside 0..count - 1.
  bool getMeshElement(int i, QRNMeshElem*& e);
  // Wire number i with its edge or the group owning it (the other null);
  // false, w unchanged, when there is none.
  bool getMeshWire(int i, QRNMeshWire*& w, QRNEdge*& edge, QRNGroup*& group);
  // Nothing for the SRF writer of that solver letter to write.
  bool SRFMeshIsEmpty(char letter);
  // No (harness, when `harness`) wire for the SGM writer.
  bool SGMMeshIsEmpty(bool harness);
  struct details;

  // The self-test of the whole skin: true when every link, count and
  // coordinate is consistent. The first defect stores its fixed message and
  // (for most tests) the offending object, through non-null pointers only.
  // Changes nothing but the check indices of nodes, edges and patches.
  // Progress 0, 10, 20, 30, 40 ... 80, 100 (the last only on success).
  bool check(const char** message, QRNObject** object);

  // --- Boundary edges and wedges (records kept until the next computation;
  // category 7 invalidated). selectedOnly keeps the records of unselected
  // groups and walks only elements of selected ones.
  // Free sides; with orientationConflicts also sides whose one neighbour
  // runs the same way.
  void computeMeshBoundaryEdges(bool orientationConflicts, bool selectedOnly);
  // Sides folding by at least `angle` degrees towards the back of the
  // element (either way with bothSides), partner the neighbour at the
  // smallest oriented angle; double-faced elements also walked reversed.
  // Each side once within the mesh tolerance.
  void computeMeshWedges(double angle, bool bothSides, bool selectedOnly);
  // Both ends of every wire of the edge meshes of group g, each mesh once.
  std::vector<QRNReal3D> getMeshBoundaryNodes(int g);
  // Element i's centroid and normal; its double-face flag. False, outputs
  // unchanged, for a number naming no element.
  bool getMeshTriangleNormal(int i, QRNReal3D& centroid, QRNReal3D& normal);
  // Six values per number (centroid, normal); numbers naming no element skipped.
  std::vector<double> getMeshTriangleNormals(std::vector<int> numbers);
  // Patch marks cleared, then the patch aligns its connected patches.
  bool alignConnectedComponent(QRNPatch* patch, bool flag);

  // --- Mesh crossings (candidates from the vertex grid, which must be
  // filled). Progress: total the items walked, set to k before item k; a
  // cancel returns what was found so far. Optional outputs are appended to.
  // 6 values per crossing segment of two elements (each once), with both
  // elements' groups and meshes.
  std::vector<double> getMeshTriangleIntersections(int g, QRNComputation& progress, std::vector<int>* groups,
                                                   std::vector<QRNMesh2D*>* meshes);
  // Inserts both ends of each segment into both meshes; segments and meshes
  // are recomputed unless they hold 6 values per 2 meshes. Always 0.
  int splitMeshTriangleIntersections(int g, std::vector<double>& segments, std::vector<QRNMesh2D*>& meshes,
                                     QRNComputation& progress, bool flag);
  // 3 values per point where a wire passes through an element's first triangle.
  std::vector<double> getMeshTriangleWireIntersections(QRNComputation& progress, std::vector<int>* groups);
  // 6 values per meeting of two wires (the point twice), once from each wire.
  std::vector<double> getMeshWireWireIntersections(QRNComputation& progress, std::vector<int>* groups);
  // Numbers of the elements lying on top of another (each once, ascending),
  // with that other element.
  std::vector<int> getMeshOverlappingElements(QRNComputation& progress, bool coplanar,
                                              std::vector<QRNMeshElem*>* partners);
  // Inserts the overlap points of each pair into both meshes; numbers and
  // partners are recomputed unless both are non-empty and of one size. Always 0.
  int splitMeshOverlappingElements(QRNComputation& progress, std::vector<int>& numbers,
                                   std::vector<QRNMeshElem*>& partners, bool coplanar, bool flag);
  // Numbers of the wires lying along another wire or in an element.
  std::vector<int> getMeshOverlappingWires(QRNComputation& progress);
  // Element (wire) numbers, ascending.
  std::vector<int> getMeshDegenerateElements();
  std::vector<int> getMeshDegenerateWires();
  // getMeshElements(0) (getMeshWires(0)) partitioned, degenerate ones kept.
  std::vector<QRNMeshElem*> getMeshDegenerateElements_for3D();
  std::vector<QRNMeshWire*> getMeshDegenerateWires_for3D();

  // --- Mesh operations on a patch's mesh, the global mesh as vertex store.
  // A null patch does nothing (0 or false).
  void addConstraint(QRNPatch* patch, const QRNReal3D& point);
  // Side smoothing when that switch is on, else Laplacian without limit.
  void smoothMesh(QRNPatch* patch, QRNComputation& computation);
  // Every patch mesh and then every edge mesh of group g once, one step each;
  // stops on a cancel.
  void smoothMesh(int g, QRNComputation& computation);
  // Element by element, advancing the computation by one each; stops on a cancel.
  void smoothMesh(const std::vector<QRNMeshElem*>& elements, QRNComputation& computation);
  // The elements of those numbers (getMeshElement's), each by Laplacian
  // smoothing on its own mesh; a number naming no element is skipped; stops
  // on a cancel.
  void smoothMesh(const std::vector<int>& numbers, QRNComputation& progress);
  int getNSamplingSteps(QRNEdge* edge) const;
  // The first element at the first vertex with `count` vertices holding
  // every given one; the flag is not read.
  QRNMeshElem* getMeshElem(QRNMeshVert* const* vertices, int count, bool flag);
  bool addMeshTriangle(QRNPatch* patch, const QRNReal3D* points);
  // 0 nothing made, 1 a planar quadrilateral, 2 split into two triangles.
  int addMeshQuad(QRNPatch* patch, const QRNReal3D* points);
  // Both points into the global mesh (reused); false only for a null edge.
  bool addMeshWire(QRNEdge* edge, const QRNReal3D& a, const QRNReal3D& b);
  // Delaunay, then best-quality flipping.
  void refineMeshByDelaunayFlipping(QRNPatch* patch);
  void refineMeshByFitSurfaceFlipping(QRNPatch* patch);
  void refineMeshByFlippingCornerTriangles(QRNPatch* patch);
  void refineMeshByEliminating3valentVertices(QRNPatch* patch, bool flag);
  int refineMeshByEliminatingEdgesShorterThan(double length, QRNPatch* patch, QRNComputation& computation, bool flag);
  // The split count; best-quality flipping follows.
  int refineMeshBySplittingEdgesLongerThan(double length, QRNPatch* patch, QRNComputation& computation, bool flag);
  int refineMeshBySplittingAllEdgesLongerThan(double length, QRNPatch* patch, QRNComputation& computation);
  int refineMeshBySplittingDistantElements(double distance, QRNPatch* patch, QRNComputation& computation);
  int refineMeshBySplittingNonConvexNonPlanarElements(QRNPatch* patch, bool flag);
  // The noise's count; Delaunay flipping twice and best-quality once follow.
  int addFractalNoise(double step, double noiseLength, double amplitude, double exponent, QRNReal3D& centre,
                      double radius, QRNPatch* patch, QRNComputation& computation);
  int simplifyMeshByQuadrics(double fraction, QRNPatch* patch, QRNComputation& computation, int mergeOption,
                             double minQuality, double maxLength, bool reset);
  int simplifyMeshByQuadrics(int target, QRNPatch* patch, QRNComputation& computation, int mergeOption,
                             double minQuality, double maxLength, bool reset);
  // 1 flipped, 0 refused (the host told why), 2 the user declined forcing it.
  int flipMeshEdge(QRNMeshElem* element, int side);

  // --- Histograms over getMeshElements(g) (getMeshWires(g) for wire
  // lengths): two ranges values (bin limits) and two equal counts values per
  // bin; bins = 0 picks the bin count from the number of values.
  void getMeshQDistribution(int g, std::vector<float>& ranges, std::vector<float>& counts, int bins);
  void getMeshAreaDistribution(int g, std::vector<float>& ranges, std::vector<float>& counts, int bins);
  // Every inner angle in degrees.
  void getMeshAngleDistribution(int g, std::vector<float>& ranges, std::vector<float>& counts, int bins);
  // Every side of every element (shared sides once per element).
  void getMeshSideDistribution(int g, std::vector<float>& ranges, std::vector<float>& counts, int bins);
  void getMeshWireDistribution(int g, std::vector<float>& ranges, std::vector<float>& counts, int bins);

  // --- Mesh checks, statistics and selection before a solver run: read-only
  // (but for the visit marks), heights compared with the mesh tolerance t.
  // Nothing below the ground, no element on it, and a wire touches it with
  // one end only, an end no other real wire shares.
  bool checkGround();
  // Everything at or below (above) the plane z; strict: nothing lies in it.
  bool checkMultilayerConsistencyAtTop(double z, bool strict);
  bool checkMultilayerConsistencyAtBottom(double z, bool strict);
  // Nothing crosses a plane; the mesh of the groups named exactly
  // "Aperture" lies in one of them and nothing else does. An edge or patch
  // whose group number names no group counts as not an aperture.
  bool checkApertureConsistency(int m, const double* heights);
  // The nineteen figures of the mesh of group g (0: all). A cancel leaves
  // the partial minima, maxima and sums undivided.
  void getMeshStatistics(double& minQuality, double& maxQuality, double& meanQuality, double& minAngle,
                         double& maxAngle, double& minArea, double& maxArea, double& meanArea, double& minSide,
                         double& maxSide, double& meanSide, double& minWireLength, double& maxWireLength,
                         double& meanWireLength, double& minDistance, double& maxDistance, double& rmsDistance,
                         int& elementCount, int& wireCount, int g, QRNComputation& progress);
  // Histogram of the distances of the patch-mesh elements from their surfaces.
  void getMeshDistDistribution(int g, std::vector<float>& bounds, std::vector<float>& counts, int bins);
  // Flags: 0 sides (d6 lower, d7 upper), 1 area (d4, d5), 2 quality (d1,
  // d2), 3 smallest angle <= d3, 4 largest angle >= d3, 5 distance from the
  // surface (d8, d9), 6 every vertex height (d10, d11). An element passes
  // every flag that is on; no flag on selects nothing.
  std::vector<QRNMeshElem*> getTrianglesSatisfyingCriteria_for3D(const int* flags, double d1, double d2, double d3,
                                                                  double d4, double d5, double d6, double d7,
                                                                  double d8, double d9, double d10, double d11,
                                                                  int g);
  // Six flags, height off; 0-based numbers of getMeshElement.
  std::vector<int> getTrianglesSatisfyingCriteria(const int* flags, double d1, double d2, double d3, double d4,
                                                  double d5, double d6, double d7, double d8, double d9, int g);
  // Wires of length in [lower, upper]; the numbered form answers the
  // numbers of getMeshWire.
  std::vector<QRNMeshWire*> getWiresSatisfyingCriterium_for3D(double lower, double upper, int g);
  std::vector<int> getWiresSatisfyingCriterium(double lower, double upper, int g);
  // Sides A-B, B-C, C-A of the first three vertices of each element, six
  // coordinates per side of length in [lower, upper].
  std::vector<double> getSidesSatisfyingCriterium(double lower, double upper, int g);
  // Through the topology grid (initUSS kind 2 first): every node (edge)
  // closer than d to another one, each once. A cancel answers the pairs so far.
  std::vector<QRNNode*> getNodesNearerThan(double d, QRNComputation& progress);
  std::vector<QRNEdge*> getEdgesNearerThan(double d, QRNComputation& progress);
  // Box extents and diagonal below s, or (edges) the curve shorter than s.
  std::vector<QRNEdge*> getEdgesSmallerThan(double s);
  std::vector<QRNPatch*> getPatchesSmallerThan(double s);
  // Free edges without wires; patches without elements.
  std::vector<QRNEdge*> getUnmeshedWires();
  std::vector<QRNPatch*> getUnmeshedPatches();

  // --- Grid set-up and filing. kind 0 the element grid, 1 it from its
  // stored axis count and cell size, 2 the topology grid, 3 as 0 filing
  // the mesh vertices. 0 done, 2 cancelled, 1 an exception (cancel and
  // exception delete the cells and zero the step).
  int initUSS(QRNComputation& progress, int kind, int group);
  int initUSS(QRNComputation& progress, int kind, std::set<QRNGroup*> groups);
  // kind 0 wires and elements, 1 mesh vertices into the element grid, 2
  // nodes and edges into the topology grid. 0 done, 2 cancelled.
  int fillUSSCelles(QRNComputation& progress, int kind, int group);
  // Mean mesh edge length of the last element-grid sizing (0 after a failed one).
  double getUSSStep() const { return ussStep; }
  double getUSSCellSize() const { return ussCellSize; }
  void setUSSCellSize(double size) { ussCellSize = size; }

  // --- Plug-in mesh exchange (QRNPluginMesh.h). Save fills a zeroed
  // record (freePluginMesh releases it); load refuses, building nothing, a
  // record whose indices or counts do not hold together.
  bool savePluginMesh(QRNPluginMesh* record);
  bool loadPluginMesh(QRNPluginMesh* record);

  // --- Antenna bookkeeping: ports, loads, networks, harnesses, terminals.
  // The first record of exactly that name; std::logic_error "<name> is not
  // a valid port name" (load, network) when there is none.
  QRNPort& getPort(const std::string& name);
  QRNLoad& getLoad(const std::string& name);
  QRNNetwork& getNetwork(const std::string& name);
  // Appends; true.
  bool insHarness(QRNHarness* harness);
  // Deletes a harness of the list with its tubes; another one is left alone.
  void removeHarness(QRNHarness* harness);
  std::vector<QRNObject*> findObjectWithAttrib(const std::string& key);
  // Clears the port's definition, its topology attributes and its network
  // connections; an index outside the list does nothing.
  void resetPort(int index);
  void resetPort(const std::string& name);
  // The n-th port (from 1) of that second label, networks left alone.
  void resetPort(const std::string& label, int n);
  // Overwrites every port of the given port's name, trimmed of spaces and colons.
  void replacePort(QRNPort port);
  // Ports and loads defined on the node at either end of a new wire are
  // attached to it (mesh tolerance).
  void refreshPortsAndLoads(QRNMeshWire* wire);
  // Network connections at a deleted wire; the name is not read.
  void eraseNetworks(QRNObject* object, std::string name);
  // The object leaves the terminal its "TERMINAL_NAME" names; the name is not read.
  void eraseTerminals(QRNObject* object, std::string name);
  // The terminal named by the object's "TERMINAL_SET_NAME" and
  // "TERMINAL_NAME", made when missing; null without both keys.
  QRNTerminal* addTerminalFromObjectAttributes(QRNTerminalList* list, QRNObject* object);
  QRNTerminal* addTerminalFromElementAttributes(QRNTerminalList* list, QRNMeshElem* element);
  // Every terminal takes its patches' and edges' current mesh again.
  void fromTopologyToMesh_terminalList();
  // Registers the reference (owned from then on).
  // Replaces every reference whose own name key the new one shares.
  void insMeshRef(QRNMeshRef* reference);

  // --- Uniform cell grids: the vertex grid (mode 0, getCellGrid) and the
  // topology grid (mode 2, getBucketGrid).
  // Sizes a grid and builds its cells from the box minimum. Mode 0, the
  // element grid: the mean mesh edge length as getUSSStep, then per axis
  // trunc((e / L)^1.5 (density n)^(1/3)) cells in 1..100, e the axis extent
  // (the tolerance for an axis thinner than twice it), L the geometric mean
  // of the other extents, n wires + 3 triangles + 4 quadrilaterals. Mode 2,
  // the topology grid: 40 unit cells per axis. Other modes nothing.
  void initUSSStepAndUSSN(int density, int mode);
  // 0. Makes the cells of the sized grid with their boxes: type 0 the vertex
  // grid from the box minimum, type 1 the vertex grid from the origin, type 2
  // the topology grid from the origin; other types nothing.
  int initUSSCelles(int type);
  void clearUSSCelles();
  void clearUSSCellesMeshVerts();
  // 0. Type 1 frees the vertex grid's cells (and its wrap count), type 2 the
  // topology grid's, type 0 both; counts and steps stay.
  int deleteUSSCelles(int type);
  // The cell index of x along one axis, wrapping around the grid's count:
  // 0 for a grid without wrap count or step.
  int reduce(double x, int mode) const;
  // True, with the wrapped index of the cell below, when x lies on a cell
  // boundary (within half a step for mode 2, 1e-8 for mode 0).
  bool reduceOnBoundary(double x, int& index, int mode) const;
  QRNUSSGrid& getCellGrid() { return cellGrid; }
  QRNUSSGrid& getBucketGrid() { return bucketGrid; }

  // The skin's harnesses (owned); the skin deletes them first when it goes.
  std::vector<QRNHarness*>& getHarnessList() { return harnesses; }
  // The first harness of exactly that name, or null.
  QRNHarness* getHarness(const std::string& name);
  QRNHarness* getHarness(const char* name) override;
  // Rebuilds the harnesses from the keys QRNHarness::writeAttributes left
  // on the edges and nodes of the main lists, removing the keys it reads;
  // harnesses and tubes in name order, appended. Always true.
  bool loadHarnessAttributes();
  // Made on the first call; the skin owns it.
  QRNTerminalList* getTerminalList() override;

  // --- Whole-skin geometry (main lists only; the mesh stays where it is).
  // Nodes, curves, surfaces and FSS cells; always 0.
  int move(QRNReal3D& v);
  int rotate(QRNMatrix3D& m);
  // The plan view of every patch and edge of a group from 1 up, as (x, y)
  // pairs in a new array (delete[]) that `points` receives; the pair count.
  int computeXYShadow(double*& points);
  // A node (searched) where each edge of the main list crosses the polygon;
  // the edges are not split. Always true.
  bool insertConstraintLayer(std::vector<QRNReal3D> corners);
  // The patches forget the node as interior node; it keeps the patches it
  // bounds. False for a null node.
  bool deleteInternalNode(QRNNode* node);
  // The 3D tool's similarity x -> s R (x - C) + C + T. Copies go into the
  // free surface (wire) mesh of the source's group: a mesh's patches' group
  // for elements; for wires the owning edge's group, or its first patch's
  // for a copy of a patch edge's wire. Sources whose group is not in the
  // skin (patch boundary wires on a move) are skipped and, on a move, kept.
  // A move empties the boundary edges and wedges first. All return true.
  bool copyMeshElements_for3D(std::vector<QRNMeshElem*> elements, QRNReal3D T, QRNMatrix3D R, QRNReal3D C,
                              double s);
  bool moveMeshElements_for3D(std::vector<QRNMeshElem*> elements, QRNReal3D T, QRNMatrix3D R, QRNReal3D C,
                              double s);
  bool copyMeshWires_for3D(std::vector<QRNMeshWire*> wires, QRNReal3D T, QRNMatrix3D R, QRNReal3D C, double s);
  bool moveMeshWires_for3D(std::vector<QRNMeshWire*> wires, QRNReal3D T, QRNMatrix3D R, QRNReal3D C, double s);
  // The same similarity on each object (null entries skipped).
  bool moveMeshCanonicalObj_for3D(std::vector<QRNMeshCanonicalObj*> objects, QRNReal3D T, QRNMatrix3D R, QRNReal3D C,
                                  double s);

  // The edge's shell builder and the skin's shells. A new shell joins the
  // set of all shells and the new shells, which wait for the tree.
  void createShell(QRNPatchUse* use);
  // Empties the tree and deletes every shell.
  void clearShells();
  const std::set<QRNShell*>& getShells() const { return shells; }
  const std::set<QRNShell*>& getNewShells() const { return newShells; }

  // --- The shell tree: the root (no shell) holds the shells outside
  // everything; below an internal shell lie the shells inside its volume,
  // below an external one the internal shells of the same closed surface.
  const QRNShellTreeNode& getShellTree() const { return shellTree; }
  // The deepest node whose region holds the shell; the root at worst.
  QRNShellTreeNode* findContainingShell(QRNShell* shell);
  // Places the new shells (the set is not emptied).
  void mergeIntoShellTree();
  // Repairs the tree where shells became invalid (deleting them), then merges.
  void updateShellTree();
  // One body for the outside and one per internal-shell node.
  void rebuildBodys();
  // The patches of the use's shell; their number.
  int shellOf(QRNPatchUse* use, std::vector<QRNPatch*>& patches);
  // Reorders the edges into a chain; false (the chain so far kept) when
  // an edge cannot join it. The chain's closure is not tested.
  static bool IsClosedLoop(std::vector<QRNEdge*>& edges);
  // Nodes of two edges that continue smoothly (cosine above minCosine), or
  // that the user agrees to lose when asked, stay in `candidates` (in
  // reverse order); the others are returned. Nodes of another skin go.
  std::vector<QRNNode*> cleanUselessNodes(std::vector<QRNNode*>& candidates, bool ask, double minCosine);
  // A skin solid over copies of the patches' surfaces; null for no patches.
  // The temporary patch list is emptied.
  QRNSkinSolid* insComplexSolid(const std::vector<QRNPatch*>& patches, int group);

  // --- Suppression. Refusals answer false and change nothing (but for the
  // group -1 that suppressEdge sets first); the node refusals that explain
  // themselves go to the host as errors.
  // A node with exactly two unsuppressed, nearly tangent edges of one group
  // joins their meshes.
  bool suppressNode(QRNNode* node);
  // The mesh is split again unless the two edges stay joined (a ring).
  bool unsuppressNode(QRNNode* node, QRNEdge* ignored);
  bool toggleSuppressNode(QRNNode* node);
  // An edge between two smoothly joined patches of one group joins their meshes.
  bool suppressEdge(QRNEdge* edge);
  bool unsuppressEdge(QRNEdge* edge);
  bool toggleSuppressEdge(QRNEdge* edge);
  // --- Marks over the skin.
  // A sewn edge marked "JUNCTION" whose "JUNCTION_ID" is exactly `id`.
  bool existsObjectWithAttrib(std::string id);
  // Every node (sewn, new and cell nodes) and edge (sewn and new) is redrawn.
  void setUpdateMustDraw();
  // Every sewn patch, edge and node is selected; with `withMesh` also the
  // entities' and groups' mesh elements and wires, the canonical objects
  // and the mesh references.
  bool isAllSelected(bool withMesh);
  // Appends the image of each source entity under the old-to-new table;
  // entities without one are skipped.
  static void translateList(const ListImpl<QRNPatch*>& source, ListImpl<QRNPatch*>& target,
                            const std::map<QRNPatch*, QRNPatch*>& table);
  static void translateList(const ListImpl<QRNEdge*>& source, ListImpl<QRNEdge*>& target,
                            const std::map<QRNEdge*, QRNEdge*>& table);
  static void translateList(const ListImpl<QRN::CompGeom::Mesher::Node*>& source,
                            ListImpl<QRN::CompGeom::Mesher::Node*>& target,
                            const std::map<QRN::CompGeom::Mesher::Node*, QRN::CompGeom::Mesher::Node*>& table);

  // --- Extraction of what nothing uses any more. False while a node has
  // edges or an edge has patches. A patch's boundary edges left without
  // patches become free wires of its group, or go too with `withBoundary`.
  bool extractFromSkin(QRNNode* node);
  bool extractFromSkin(QRNEdge* edge, bool withNodes);
  bool extractFromSkin(QRNPatch* patch, bool withBoundary);
  // Removes the holes of the edge's patches that run only along it (or,
  // with `withOtherEdges`, every hole touching it, dropping its other edges
  // left without patches); the edge goes once no patch uses it. False when
  // no hole went and the edge stays.
  bool extractTrimsContaining(QRNEdge* edge, bool withOtherEdges);
  // Drops the edge's removable tracts (ring tracts, back-and-forth pairs)
  // from the loops holding it; false when none could go.
  bool simplifyBoundaryLoopContaining(QRNEdge* edge);

  // --- Clearing meshes. Null edges and patches and unknown groups are ignored.
  // Empties the edge mesh and the mesh-vertex lists of the edges it covers,
  // unless a patch mesh with elements still rests on the edge.
  void clearMesh(QRNEdge* edge);
  // Drops the canonical object from every patch using it and empties the
  // patch mesh (with the suppressed edges meshed inside it); with
  // `withEdges` also the meshes of the edges of the patch's loops.
  void clearMesh(QRNPatch* patch, bool withEdges);
  // The group's canonical objects, meshes, patches, free edges and wedges;
  // group 0 clears the whole mesh.
  void clearMesh(int group);
  // No mesh, canonical object, wedge, network connection or terminal mesh
  // reference stays; ports and loads placed only on the mesh are erased,
  // or kept empty for the solvers "PECPATCH" and "ADF_EMIND". Every check
  // is invalidated.
  void clearWholeMesh(std::string solver);
  // Destroys the object when the skin holds it; the patches that point to
  // it are the caller's. Always true.
  bool removeMeshCanonicalObject(QRNMeshCanonicalObj* object);

  // Made on the first call; the skin owns it.
  QRN::CompGeom::Mesher::QRNLinkManager* getLinkManager() override;
  // Deletes the first link holding the edge or patch; other objects: nothing.
  void eraseLinks(QRNObject* object);
  // One link per chain of edges, then of patches, whose members carry link
  // keys and are not linked yet. Always true.
  bool loadLinkAttributes();

  // Clears every edge's visited mark first.
  std::vector<QRNEdge*> getEdgesConnectedThroughSuppressedNodes(QRNEdge* edge);

  // --- Files: each makes one reader for one call and returns its result;
  // the reader tells the user of its failures.
  bool loadMeshNASTRAN(const char* path, char solverLetter, double value);
  bool saveMeshNASTRAN(const char* path);
  bool loadMeshGiD(const char* path, char solverLetter, double value);
  bool loadMeshSRF(const char* path, char solverLetter, std::map<int, QRNMeshElem*>& elements,
                   std::map<int, QRNMeshWire*>& wires, bool first, bool second);
  bool loadMeshSRF(const char* path, char solverLetter, bool first, bool second) override;
  bool loadMeshSGM(const char* path, std::map<int, QRNMeshWire*>& wires, bool flag);
  bool loadMeshSGM(const char* path, bool flag) override;
  bool saveMeshSRF(const char* path, char solverLetter) override;
  bool saveMeshSGM(const char* path) override;
  bool saveAFLFile(const char* path, const char* name, const char* flags, bool first, bool second);
  // The flags text holds 'Y' or 'N' for each of f1 to f5.
  bool saveAFLFile(const char* path, const char* name, bool f1, bool f2, bool f3, bool f4, bool f5, bool f6,
                   bool f7) override;
  bool savePTSFile(const char* path, const char* name) override;
  bool saveLDSFile(const char* path, const char* name) override;
  bool saveEFLFile(const char* path);
  bool loadOldModel(const char* path);
  // True exactly when the networks file was written (code 0).
  bool saveNTWFile(const char* path) override;
  bool loadIGESModel(const char* path);
  // The skin model file through one reader (QRNSkinReader); the flag of
  // the save is not read.
  bool loadSkinModel(const char* path) override;
  bool saveSkinModel(const char* path, bool flag) override;
  // Stores the value text (third) under the key (second) in the named
  // section (first) of the model settings; a periodic model has "CELL".
  void addAttribute(const char* first, const char* second, const char* third) override;

  // Empties the boundary-edge vector (`boundary`) and the wedge vector
  // (`wedges`), invalidating category 7 when one held anything; then,
  // whatever the flags, deletes every mesh vertex object of the skin.
  void clearMeshWedges(bool boundary, bool wedges);
  // What the mesh records ask of the skin, in their least form until the
  // skin's own operations take them over.
  // --- Ports and loads on the skin (check 13 invalidated by every change).
  // Names are trimmed of blanks and colons; with the skip flag an existing
  // name makes the insertion a no-op.
  void insPort(QRNPort port, bool skipIfNameExists = false);
  void insLoad(QRNLoad load, bool skipIfNameExists = false);
  // The network's name is trimmed as a port's; the skin owns the copy.
  void insNetwork(QRNNetwork network, bool skipIfNameExists = false);

  // --- Model sections (getAttributeSections), terminals from attributes, hinges.
  // Only with a "TERMINAL" section (then removed): its sets, then the
  // terminals named on edges, patches, mesh elements and wires. Always true.
  bool loadTerminalAttributes();
  // Removes axial hinge record `hingeIndex` from each listed group and keeps
  // the "HINGE" section in step; an index outside a group's records leaves
  // that group alone. Always false.
  bool deleteHinge(std::vector<int> groups, int hingeIndex);

  // --- Model sections kept in step with the skin around a model file.
  // The names of checks 0 to 18 (0 the empty text, also for any other id).
  static const char* checkCategoryName(int id);
  // The first name equal ignoring case; 0 when none is.
  static int checkCategoryIndex(const std::string& name);
  // PARAMETERS and VALIDATION from the skin, TERMINAL from its sets.
  void prepareModelSectionsForSave();
  // No nodes (new or sewn) and no global mesh vertices.
  bool isEmptyForModelLoad() const;
  // What a loaded model's sections and attributes set up, `wasEmpty` as
  // noted before reading it.
  void applyLoadedModel(bool wasEmpty);
  // The PARAMETERS values of a loaded or imported model.
  void applyModelParameters();

  // --- Mesh references by name ("ANTENNA_NAME" or "EQUIPMENT_UNIQUEID", as
  // each reference's antenna flag says) and group renumbering.
  // A reference holding copies of the other skin's meshes, in its own
  // coordinates: shared meshes once, edges without a group left out; the
  // group meshes' copies fill the caller's maps; equipment also copies the
  // boundary edges and wedges with their groups renumbered through the map.
  // The caller owns it until it is inserted.
  QRNMeshRef* createMeshRef(QRNSkin* other, std::map<int, int> groupMap, std::map<int, QRNMeshElem*>& elements,
                            std::map<int, QRNMeshWire*>& wires, bool antenna);
  // The first reference of that name.
  bool deleteMeshRef(const std::string& name);
  bool updateMeshRef(const std::string& name, const QRNReal3D& translation, double a1, double a2, double a3,
                     const QRNReal3D& point);
  // Every entity not yet marked moves to group newGroup of hostSkin; meshed
  // ones are marked so that later calls leave them.
  void changeGroupAntenna(int newGroup, QRNSkin* hostSkin);
  // The same for the entities of oldGroup.
  void changeGroupEquipment(int oldGroup, int newGroup, QRNSkin* hostSkin);
  // The groups of that material, exactly.
  std::vector<int> searchCompatibleGroups(const std::string& material);
  // Out-of-range indices and unknown names change nothing. The index forms
  // also release the item's network connections.
  void deletePort(int index);
  void deletePort(const std::string& name);
  // The k-th port (from 1) of that base name; networks left alone.
  void deletePort(const std::string& baseName, int k);
  void deleteLoad(int index);
  void deleteLoad(const std::string& name);
  // The ports and loads placed on the object, then its networks, terminals
  // and links. With the reason "PECPATCH" or "ADF_EMIND" a port placed on
  // the object, and a load placed on a mesh object, lose that placement
  // instead of being deleted.
  void erasePortsAndLoads(QRNObject* object, std::string reason);
  // --- Vertex collapse (mesh tolerance for the wedge matches).
  // The pairs of vertices closer than d (strictly, each pair once, two
  // entries per pair) through a grid of about five vertices per cell; the
  // pair count (the pairs so far when cancelled).
  int getMeshVerticesToBeCollapsed(const std::vector<QRNMeshVert*>& vertices, std::vector<QRNMeshVert*>& pairs,
                                   double d, QRNComputation& computation);
  // The same, as the positions of both vertices of each pair.
  void getMeshVerticesToBeCollapsed(const std::vector<QRNMeshVert*>& vertices, double d,
                                    std::vector<QRNReal3D>& positions, QRNComputation& computation);
  // Over the elements' vertices, once per element that uses them.
  void getMeshVerticesToBeCollapsed(const std::vector<QRNMeshElem*>& elements, double d,
                                    std::vector<QRNReal3D>& positions, QRNComputation& computation);
  // Merges the close pairs (closer than d), closest first, skipping a pair
  // of which a merge already removed a vertex; the number of merges (0 when
  // cancelled before the merging). `withFSS` goes to the merges.
  int collapseMeshVertices(const std::vector<QRNMeshVert*>& vertices, double d, QRNComputation& computation,
                           bool withFSS);
  // Over the elements' vertices, each once.
  int collapseMeshVertices(const std::vector<QRNMeshElem*>& elements, double d, QRNComputation& computation,
                           bool withFSS);
  // The cell side of the pair search for n vertices over that extent.
  static double collapseCellSize(const QRNReal3D& extent, std::size_t n, double d);
  // The global mesh's vertices in list order.
  std::vector<QRNMeshVert*> getMeshCommonVertices();
  // Removes every boundary edge and wedge with these ends (either order);
  // true when one went.
  bool removeMeshWedge(const QRNReal3D& a, const QRNReal3D& b);
  // Largest index first, each replaced by the last entry; out-of-range skipped.
  void removeMeshWedges(std::vector<int> boundaryIndices, std::vector<int> wedgeIndices);
  // Deletes the vertexes (also those not listed here); the rest end in address order.
  void removeMeshVertexes(const std::vector<QRNMeshVertex*>& list);
  // Vertices within `distance` of the plane move onto it; nothing for a zero normal.
  void projectOnPlaneNearVert(const std::set<QRNMeshVert*>& vertices, const QRNReal3D& point,
                              const QRNReal3D& normal, double distance);
  // The stand-alone mesh vertex objects (owned).
  std::vector<QRNMeshVertex*>& getMeshVertexes() { return meshVertexes; }
  std::vector<QRNMeshWedge>& getBoundaryEdges() { return boundaryEdges; }
  std::vector<QRNMeshWedge>& getWedges() { return meshWedges; }
  bool hasAttributeSection(const std::string& section) const { return attributeSections.count(section) != 0; }
  // The keys and values of a named section (in key order); null without it.
  const std::map<std::string, std::string>* getAttributeSection(const std::string& section) const
  {
    const auto found = attributeSections.find(section);
    return found == attributeSections.end() ? nullptr : &found->second;
  }
  // The cell transform of a periodic model: a translation, then a 3x3
  // matrix by rows; null when the skin has none.
  const double* getCellTransform() const { return hasCellTransform ? cellTransform : nullptr; }
  void setCellTransform(const double values[12]);
  // --- Skin model file: the named parameter sections (section name to key
  // and text), as the file writes and reads them.
  std::map<std::string, std::map<std::string, std::string>>& getAttributeSections() { return attributeSections; }

  // --- Sewing: the new entities made one consistent topology. Steps walk
  // their lists front to back with live iterators; what a step creates goes
  // to the front of the temporary lists, behind the walk. Pairs of two sewn
  // entities are never examined.
  // False when cancelled (the new entities are then moved unsewn into the
  // main lists, which leaves the skin consistent); true once sewn. A CAD
  // skin only moves them.
  bool glueAll(QRNComputation& computation, QRNPatch* first, QRNPatch* second, bool markOldPatch);
  // Merges coincident nodes and edges, declares everything new and sews.
  bool fullGlueAll(QRNComputation& computation);
  // The listed sewn entities (sorted by address; others ignored, never
  // dereferenced) become new again, and everything new is sewn.
  bool glueSome(QRNComputation& computation, std::vector<QRNObject*>& objects);
  // Imprints the meeting of two patches and sews them; false when there was
  // nothing to imprint or on cancellation.
  bool computePatchPatchIntersections(QRNPatch* first, QRNPatch* second, QRNComputation& computation);
  // Incidence steps: edges split at nodes on them, edges lying on patches
  // put on their boundaries, nodes inside patches recorded on them.
  void computeENIncidence(QRNComputation& computation);
  bool computeENIncidence(QRNEdge* edge, QRNNode* node);
  void computePEIncidence(QRNComputation& computation, ListImpl<QRN::CompGeom::Utility::Object*>* patchesToRebuild);
  void computePNIncidence(QRNComputation& computation);
  // The patch's incident nodes, then per loop each tract's first node and
  // edge (repeats kept); the number appended to both vectors.
  int getIncidenceRelations(QRNPatch* patch, std::vector<QRNNode*>& nodes, std::vector<QRNEdge*>& edges);
  // Intersection steps: they only create nodes and edges (and record them on
  // the patches met); the next incidence steps attach them.
  void computePEIntersections(QRNComputation& computation);
  bool computePEIntersections(QRNComputation& computation, QRNPatch* patch, QRNEdge* edge);
  void computeEEIntersections(QRNComputation& computation);
  bool computeEEIntersections(QRNComputation& computation, QRNEdge* first, QRNEdge* second);
  void computePPIntersections(QRNComputation& computation,
                              ListImpl<QRN::CompGeom::Utility::Object*>* patchesToRebuild);
  bool computePPIntersections(QRNComputation& computation, QRNPatch* first, QRNPatch* second,
                              bool adjacencyCheck);
  // Rebuilds and splits every new patch, then moves them to the main list;
  // false only when cancelled. markOldPatch tags a patch and its pieces
  // with "oldPatch", the patch's address in hexadecimal.
  bool reconstructTopology(QRNComputation& computation, bool markOldPatch);
  // Sewn nodes (edges) coincident within the tolerance become one; the
  // number of merges. The vector forms sort the vector by address and scan
  // only from its members.
  int mergeCoincidentNodes(QRNComputation& computation);
  int mergeCoincidentNodes(QRNComputation& computation, std::vector<QRNNode*>& nodes);
  int mergeCoincidentEdges(QRNComputation& computation);
  int mergeCoincidentEdges(QRNComputation& computation, std::vector<QRNEdge*>& edges);
  // Every use of the old entity moves to the new one; the host is asked
  // first above 10 t (nodes) or above t and 100 t (curve gaps). A "no"
  // leaves the skin unchanged.
  bool replaceNode(QRNNode* old, QRNNode* fresh);
  void replaceNodePreserveEdges(QRNNode* old, QRNNode* fresh, std::vector<QRNEdge*>& touched);
  bool replaceEdge(QRNEdge* old, QRNEdge* fresh);
  bool replaceEdgeNoGapCheck(QRNEdge* old, QRNEdge* fresh);
  // Both edges must have the same two end nodes (either way round).
  bool replaceCoextremalEdge(QRNEdge* old, QRNEdge* fresh);
  // Pairs of edges with the same ends and a gap below maxGap: the shorter
  // replaced by the longer. Always true.
  bool collapseSelectedEdges(std::vector<QRNEdge*>& edges, double maxGap);
  // Always -1; changes nothing.
  int fixEdgeExtremes(QRNEdge* edge);
  // A spline patch cut at the parameter (strictly inside (0, 1)) in 'u' or
  // 'v'; on refusal the skin is left unchanged.
  bool splitSurface(QRNPatch* patch, char direction, double x);

  // --- Whole-skin placements: a point p goes to s M (p - c) + c + t, a
  // direction by M alone. A scale that is not positive (or any entry that
  // is not a finite number) is refused with a notice and changes nothing.
  using EdgeCopies = std::map<const QRNEdge*, QRNEdge*>;
  // Geometry, meshes (each shared one once), FSS layouts, canonical
  // objects, wedges, box and tolerance; also refused when the tolerance
  // would fall below 1e-8.
  void moveSkin(const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c, double s);
  // A placed copy of every sewn entity and solid, sewn in.
  void copySkin(const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c, double s);
  // The placed copy of a patch with its loops, in no list, unnamed and
  // without mesh or FSS. Edges in the table are shared (one copied by the
  // caller, without patches yet, is taken as it is); new edge copies go to
  // the table and the new edge list. Null when a boundary curve cannot be
  // copied: what was built for it is released and taken out of the table.
  QRNPatch* copyPatch(QRNPatch* source, const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c, double s,
                      EdgeCopies* table);
  // A new skin (the caller's) with this one's settings and topology, in the
  // same lists, identifiers and attributes; every mesh empty. Nothing is
  // shared with this skin.
  QRNSkin* clone(bool withMesh) const;
  // Placed copies of the selection, sewn in. False when an entity could not
  // be copied (the others are).
  bool copySkinElements(const std::vector<QRNSkinSolid*>& solids, const std::vector<QRNPatch*>& patches,
                        const std::vector<QRNEdge*>& edges, const std::vector<QRNNode*>& nodes, const QRNReal3D& t,
                        const QRNMatrix3D& M, const QRNReal3D& c, double s, QRNComputation& progress);
  bool copySkinElements(const std::vector<QRNPatch*>& patches, const std::vector<QRNEdge*>& edges,
                        const std::vector<QRNNode*>& nodes, const QRNReal3D& t, const QRNMatrix3D& M,
                        const QRNReal3D& c, double s, QRNComputation& progress);
  // As the copy, with the meshes carried over to the copies and the
  // selection removed; an entity whose copy failed stays (false then).
  bool moveSkinElements(const std::vector<QRNSkinSolid*>& solids, const std::vector<QRNPatch*>& patches,
                        const std::vector<QRNEdge*>& edges, const std::vector<QRNNode*>& nodes, const QRNReal3D& t,
                        const QRNMatrix3D& M, const QRNReal3D& c, double s, QRNComputation& progress);
  bool moveSkinElements(const std::vector<QRNPatch*>& patches, const std::vector<QRNEdge*>& edges,
                        const std::vector<QRNNode*>& nodes, const QRNReal3D& t, const QRNMatrix3D& M,
                        const QRNReal3D& c, double s, QRNComputation& progress);
  // The mirror images across the plane through `point` (a zero normal: the
  // horizontal plane) inserted as new entities, not sewn; 0, or -1 when
  // cancelled (what was inserted stays).
  int symmetrizeSkinElements(const std::vector<QRNSkinSolid*>& solids, const std::vector<QRNPatch*>& patches,
                             const std::vector<QRNEdge*>& edges, const std::vector<QRNNode*>& nodes,
                             QRNReal3D& point, QRNReal3D& normal, QRNComputation& progress);
  // The same over the sewn lists.
  int symmetrizeSkin(QRNReal3D& point, QRNReal3D& normal, QRNComputation& progress);
  // The mirror matrix R diag(1, 1, -1) R^-1 of the frame around the normal.
  static QRNMatrix3D mirrorMatrix(const QRNReal3D& normal);

protected:
  // 0 split (first, second the two halves), 1 the node at an end, 2 not on
  // the edge or the curve could not be split.
  int splitEdge(QRNEdge* edge, QRNEdge*& first, QRNEdge*& second, QRNNode* node);
  // One patch per external loop; the number that remain. New patches are
  // appended to `out` when given.
  int splitPatch(QRNPatch* patch, std::vector<QRNPatch*>* out);
  QRNPatch* extractPatchOutOf(QRNPatch* patch, QRNLoop* loop);
  void collapseExternalScratches(QRNPatch* patch);

public:
  // --- Number-addressed mesh editing: element and wire numbers as
  // getMeshElement and getMeshWire count them, canonical objects 1-based
  // (any number up to 1 the first). Lists resolve in ascending number;
  // names of nothing are skipped (false or 0 for the single forms). Vertex
  // and side indices outside 0..n-1 are refused with false.
  int flipMeshEdge(int element, int side);
  bool collapseMeshEdge(int element, int side);
  bool collapseMeshElement(int element);
  // No neighbour of a collapsed element collapses in the same call; an
  // element with two vertices off its patch mesh is left alone.
  bool collapseMeshElements(std::vector<int> elements);
  bool splitMeshElement(int element);
  bool splitMeshElements(const std::vector<int>& elements);
  // Codes matched with the resolved list; lengths that differ split nothing.
  bool splitMeshElements(const std::vector<int>& elements, const std::vector<char>& codes);
  bool splitMeshEdge(int element, int side);
  bool removeMeshElement(int element);
  bool removeMeshElements(std::vector<int> elements);
  // The new wire follows the old one, which ends at the midpoint vertex.
  bool splitMeshWire(int wire);
  // Each number taken as it stands at its turn (every split shifts the later ones).
  bool splitMeshWires(std::vector<int> wires);
  bool removeMeshWire(int wire);
  bool removeMeshWires(std::vector<int> wires);
  bool moveMeshVertex(int element, int vertex, QRNReal3D position);
  // An end other than 0 or 1 answers false after the checks were invalidated.
  bool moveWireVertex(int wire, int end, QRNReal3D position);
  bool reverseElementNormal(int element);
  bool alignElementNormal(int element);
  int invertDoubleFaceFlag(int element);
  int invertDoubleFaceFlags(std::vector<int> elements);
  // Into the element (wire) mesh of group foldGroup(group).
  bool addMeshTriangle(int group, const QRNReal3D* corners);
  int addMeshQuad(int group, const QRNReal3D* corners);
  bool addMeshWire(int group, const QRNReal3D& a, const QRNReal3D& b);
  // The patch's canonical object by its surface type and group letter,
  // shared with the patches of the same object; null when none fits.
  QRNMeshCanonicalObj* addMeshCanonicalObject(QRNPatch* patch);
  bool removeMeshCanonicalObject(int number);
  // From the highest number down.
  bool removeMeshCanonicalObjects(std::vector<int> numbers);

  // --- Coincident mesh vertices of the whole skin or of chosen elements:
  // pair midpoints as x, y, z triples, or the merges made.
  std::vector<double> getMeshVerticesToBeCollapsed(double tol, QRNComputation& progress);
  void getMeshVerticesToBeCollapsed(double tol, std::vector<QRNReal3D>& points, QRNComputation& progress);
  std::vector<double> getMeshVerticesToBeCollapsed(const std::vector<int>& elements, double tol,
                                                   QRNComputation& progress);
  int collapseMeshVertices(double tol, QRNComputation& progress, bool flag);
  // 0 for an empty list or a cancel while gathering.
  int collapseMeshVertices(const std::vector<int>& elements, double tol, QRNComputation& progress, bool flag);

  // --- Mesh parts moved and copied by p -> s M (p - c) + c + t. A copy of
  // a patch element becomes a free element of the patch's group.
  bool copyMeshElements(std::vector<int> elements, const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c,
                        double s);
  bool moveMeshElements(std::vector<int> elements, const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c,
                        double s);
  bool copyMeshWires(std::vector<int> wires, const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c, double s);
  bool moveMeshWires(std::vector<int> wires, const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c, double s);
  bool copyMeshCanonicalObj(std::vector<int> numbers, const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c,
                            double s);
  // Objects mapped onto an equal one leave the set.
  bool copyMeshCanonicalObj_for3D(std::set<QRNMeshCanonicalObj*>& objects, const QRNReal3D& t, const QRNMatrix3D& M,
                                  const QRNReal3D& c, double s);
  bool moveMeshCanonicalObj(std::vector<int> numbers, const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c,
                            double s);
  // The mesh half of moving marked elements and wires (mark 1 in their long
  // tag): vertices shared with unmoved items stay, the moved items get new
  // ones in the mapped meshes. An element whose mesh has no mapped mesh stays.
  bool moveMeshVertices(std::map<QRNMeshVert*, QRNMesh*> vertices, std::map<QRNMesh*, QRNMesh*> meshes,
                        const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c, double s);
  // Axis 1, 2 or 3 (x, y, z); another axis changes nothing and answers false.
  bool projectOnGroundPlane(std::vector<int> elements, int axis, double height, double tolerance);
  void projectOnPlaneNearVert(QRNReal3D point, QRNReal3D normal, double distance);
  // Into group 1 of the target: what overlaps the box grown by the items
  // that touch the target's vertices.
  void copyMeshElementsOverlappingBox(QRNBox box, QRNSkin* target);

  // --- Group-wide refinement drivers (group 0 everything, else that exact
  // number): the group meshes and the patch meshes, a shared mesh once;
  // one progress slice per mesh, stopping after the mesh in progress.
  void refineMeshByDelaunayFlipping(int group);
  void refineMeshByFitSurfaceFlipping(int group);
  void refineMeshByFlippingCornerTriangles(int group);
  void refineMeshByEliminating3valentVertices(int group, bool flag);
  int refineMeshByEliminatingEdgesShorterThan(double length, int group, QRNComputation& progress, bool flag);
  void refineMeshByEliminatingDegenerateEdges(int group, bool flag);
  int refineMeshBySplittingEdgesLongerThan(double length, int group, QRNComputation& progress, bool flag);
  int refineMeshBySplittingAllEdgesLongerThan(double length, int group, QRNComputation& progress);
  int refineMeshBySplittingDistantElements(double distance, int group, QRNComputation& progress);
  int refineMeshBySplittingNonConvexNonPlanarElements(int group, bool flag);
  int addFractalNoise(double step, double limit, double amplitude, double exponent, QRNReal3D& centre, double radius,
                      int group, QRNComputation& progress);
  // Group meshes only; the total counts the selected patch meshes.
  int simplifyMeshByQuadrics(double ratio, int group, QRNComputation& progress, int mode, double lower, double upper,
                             bool reset);
  int simplifyMeshByQuadrics(int target, int group, QRNComputation& progress, int mode, double lower, double upper,
                             bool reset);
  // 'P' keeps the quadrilaterals; every group takes the letter. Always 0.
  int splitQuadsIntoTriangles(char letter);

  // --- Mesh mirrors at the plane through p with normal n (a zero normal
  // changes nothing) and the canonical objects' overlap queries.
  void symmetrizeMesh(QRNReal3D p, QRNReal3D n, double tolerance, int group, QRNComputation& progress);
  void symmetrizeMeshOld(QRNReal3D p, QRNReal3D n, bool stepTolerance, int group, QRNComputation& progress);
  // Cuts the elements and wires at the plane, keeps the side n points to
  // from the plane's far side ((p - v).n >= 0) and adds its image; the
  // lists are edited in place and n is written back normalised.
  void symmetrizeMeshElements(std::list<QRNObject*>& elements, std::list<QRNObject*>& wires,
                              std::list<QRNObject*>& objects, QRNReal3D& p, QRNReal3D& n, double tolerance,
                              QRNComputation& progress);
  // Pairs appended (an item overlapping two objects is listed twice).
  void getCanonicalOverlap(std::vector<QRNMeshElem*>& elements, std::vector<QRNMeshWire*>& wires,
                           std::vector<QRNMeshCanonicalObj*>& elementObjects,
                           std::vector<QRNMeshCanonicalObj*>& wireObjects);
  void getCanonicalContainment(std::vector<QRNMeshElem*>& elements, std::vector<QRNMeshWire*>& wires,
                               std::vector<QRNMeshCanonicalObj*>& elementObjects,
                               std::vector<QRNMeshCanonicalObj*>& wireObjects);
  // --- Meshing drivers. Paver and adaptive patch lengths, wire-length and
  // minimal edge lengths below the mesh tolerance are refused with a message.
  // 0 refused (no edge, short step, suppressed unmeshed edge), 1 sampled,
  // 2 nothing to do (mesh vertices or wires already there).
  int computeMesh(QRNEdge* edge, const QRNMesh1DSettings& settings, QRNComputation& computation);
  // 0 refused, cancelled or failed; 1 meshed (or canonical object made);
  // 2 already meshed; 3 FSS material without FSS data; canonical kind: 4 its
  // object is meshed, 5 its object is open, 6 FSS material.
  int computeMesh(QRNPatch* patch, const QRNMesh2DSettings& settings, QRNComputation& computation);
  // Every patch of the group (0: all): edges, patches, optimisation, links,
  // FSS and "THICKNESS"; the patches that failed. Shared meshes once,
  // through their owners; a null detail is allowed.
  std::vector<QRNPatch*> computeMesh(int group, const QRNMesh2DSettings& settings, QRNComputation& computation,
                                     QRNMeshComputationPatchesDetail* detail);
  // Samples the unmeshed edges of the group; any output may be null.
  void sampleEdges(int group, const QRNMesh1DSettings& settings, QRNComputation& computation, int* meshed,
                   int* second, int* alreadyMeshed);
  // Remeshes the edge and the patch meshes resting on it.
  bool resample(QRNEdge* edge, const QRNMesh1DSettings& settings, QRNComputation& computation);

  // --- Mesh vertex objects and CAD-skin mode.
  // Rebuilds the mesh vertex objects at the corners of the boundary edges
  // and wedges (three or more partners, or two meeting at more than `angle`
  // degrees); selectedOnly keeps the objects of unselected groups.
  void computeMeshVertices(double angle, bool selectedOnly);
  // In CAD-skin mode sewing only moves new entities into the sewn lists
  // (the insertions search no equal entity). Leaving it dissolves the skin
  // solids into new patches and sews them; sewFully sews the whole skin
  // again when the model was in CAD-skin mode.
  void setCADskin(bool on, bool sewFully, QRNComputation& progress);

  // --- Ports and loads between topology and mesh (nothing reported).
  void fromTopologyToMesh_portList();
  void fromTopologyToMesh_loadList();
  void fromMeshToTopology_portList();
  void fromMeshToTopology_loadList();

  // The host's interface objects reach the protected drivers.
  friend class Skin_Mesh_Impl;
  friend class Skin_Geometry_Impl;
  friend class Skin_Topology_Impl;
  // The editing classes that clear the skin's visit marks.
  friend class SkinPortTransfer;
  // Selection numbers wires as the wire walk does.
  friend class SkinSelection;
  // Clearing reaches the skin's lists, terminal list and wedges as they are
  // (getTerminalList would make a terminal list).
  friend class SkinMeshClearing;
  // CAD-skin mode sets the mode flag, reads the group selection and runs
  // the sewing hooks.
  friend class SkinCadMode;
  // Extraction takes entities out through elimNode, elimEdge, elimPatch.
  friend class SkinExtraction;
  // Reconstruction splits the rebuilt patches with splitPatch.
  friend class SkinReconstruction;
  // Splitting replaces the cut entity through elimEdge and elimPatch and
  // moves the pieces between the patch lists as insertion left them.
  friend class SkinSplitting;
  // Joins replace the joined entities through elimEdge and elimNode and put
  // the joined edge and its nodes in the sewn lists as they are.
  friend class SkinJoins;
  // A scratch skin takes the host's tolerance as it stands (SkinScratch.h).
  friend class SkinScratch;
  // Replacement removes the replaced entity through elimNode and elimEdge
  // and reads the CAD flag and the lists as they are.
  friend class SkinReplacement;
  // The meshing drivers sample edges through discretizeUnmeshedEdge, fill
  // patch meshes through triangulate and clean them with optimizeMesh and
  // clearInternalMesh, and update the skin's links.
  friend class SkinMeshingDrivers;
  // The triangulation loads fronts through the virtual loadMeshFrontOf,
  // empties failed meshes with clearInternalMesh and keeps the parent-chain
  // roots being meshed in the skin (a root meshes through computeMesh).
  friend class SkinTriangulation;
  // The cell-grid set-up zeroes the skin's step when a set-up fails.
  friend class SkinCellGridFill;
  // The incidence and intersection steps share the sewing's kept indexes.
  friend class SkinIncidence;
  friend class SkinSewingIntersections;
  // The whole-skin placement, the cloning and the copy into the skin write
  // the box, a clone's settings and group map and the insertion index, and
  // walk every list as it is (the list accessors are overridable, and a
  // clone is made from a const skin).
  friend class SkinWholePlacement;
  friend class SkinCloning;
  friend class SkinCopyInto;
  // The whole-skin marks walk the sewn and new lists as they are (the list
  // accessors are overridable).
  friend class SkinMarks;
  // The model file's sections are written from and read into the skin's
  // own settings, check sets, terminal list and lists.
  friend class SkinFileSections;

protected:
  // Empties the patch mesh and the meshes of the suppressed edges of the
  // patches it covers.
  void clearInternalMesh(QRNMesh2D* mesh);
  // --- Patch triangulation. The number of covered patches that failed; any
  // failure leaves the mesh empty.
  int triangulate(QRNMesh2D* mesh, QRNComputation& computation);
  // The patch's loops into the mesh's front, the external loop last.
  virtual bool loadMeshFrontOf(QRNPatch* patch);
  void discretizeUnmeshedEdge(QRNEdge* edge);
  // Sews what was inserted since the last sewing (glueAll with no patch
  // pair), and the whole skin again (fullGlueAll); tests count the runs.
  virtual bool sewNewEntities(QRNComputation& progress);
  virtual bool sewWholeSkin(QRNComputation& progress);
  // One of the edge's patches has a patch mesh with elements.
  bool hasAdjacentMesh(QRNEdge* edge);
  // The patch and those reached across suppressed edges; the visit marks
  // are cleared first.
  std::vector<QRNPatch*> getPatchesConnectedThroughSuppressedEdges(QRNPatch* patch);
  // Tracts on newEdge next to the edge's tracts in every loop of its
  // patches (after a tract run against `direction`, before one run along
  // it); the changed loops get their geometry again and the patches wait
  // for the next sewing. Always true.
  bool insertEdgeIntoLoops(QRNEdge* edge, bool direction, QRNNode* node, QRNEdge* newEdge);
  // Out of the skin's lists, with the ports and loads on it, then deleted;
  // neighbours' incidences are the caller's. Null is ignored.
  void elimNode(QRNNode* node);
  void elimEdge(QRNEdge* edge);
  void elimPatch(QRNPatch* patch);

private:
  // One run of check: the rules in their order and what they hand on.
  struct CheckRun;

  // The one owner of what the skins of a copy family share: the last skin
  // to go releases the entities of its lists.
  struct SharedPart
  {
    // The entities point to the first skin's tolerance record: once it is
    // gone, releasing them must not reach it.
    const QRNSkin* origin = nullptr;
    bool originGone = false;
  };

  void widenBox(const QRNReal3D& point);
  void adoptShell(QRNShell* shell);
  // Removes the object and clears it from the patches that used it.
  void releaseCanonicalObject(QRNMeshCanonicalObj* object);
  QRNMesh2D* targetSurfaceMesh(QRNMeshElem* element);
  QRNMesh1D* targetWireMesh(QRNMeshWire* wire, bool forMove);
  template <typename NodeOp, typename CurveOp, typename SurfaceOp>
  void transformTopology(NodeOp onNode, CurveOp onCurve, SurfaceOp onSurface);
  QRNShellTreeNode* childFor(QRNShellTreeNode* parent, QRNShell* shell);
  // Removes the shell from the sets without deleting it.
  void elimShell(QRNShell* shell);
  static void delShell(std::set<QRNShell*>& set);
  static void delBody(std::set<QRNBody*>& set);
  QRNEdge* insCurveTail(QRNLine* curve, int group);
  QRNPatch* insSurfaceTail(QRNSurface* surface, int group);
  void buildLoopTracts(QRNPatch*& patch, QRNLoop* loop, QRNSurface* surface, QRNBoundaryLoop* geometric, int count,
                       int firstIndex, QRNLine* firstCurve, int group);
  void insCurveLoops(QRNPatch* patch, const std::vector<std::vector<QRNLine*>>& loops, int group,
                     bool outerWhenPositive, bool boundaryGroup);
  void inflateBox();
  // The entities whose own skin is gone point to this one.
  void adoptEntities();
  // Deletes what the skin owns, harnesses first and the global mesh last;
  // originGone: the harnesses' own skin is gone.
  void releaseAll(bool originGone);
  void dropShared();
  void deleteInterfaces();
  // The groups a setter acts on, in list order.
  std::vector<QRNGroup*> matchingGroups(int number) const;
  // The type letter of the group of that number, blank when there is none.
  char letterOf(int groupNumber) const;
  void clearPatchMarks();
  void clearEdgeMarks();
  void walkElements(int g, const std::function<void(QRNMeshElem*, int)>& visit);
  // coordinates: edges of group 0 left out, marks cleared per letter.
  void walkWires(int g, bool coordinates, const std::function<void(QRNMeshWire*, int, QRNEdge*)>& visit);
  int countElements(int g, bool quads);
  bool groupSelected(int number) const;

protected:
  // Samples the edges of an edge mesh without vertices and wires.
  void discretizeUnmeshedEdge(QRNMesh1D* m);
  // The fixed clean-up after a patch is meshed for that solver letter.
  void optimizeMesh(QRNMesh2D* patchMesh, char solverLetter, QRNComputation& computation);
  // The optimisation of every patch mesh of the group (0: all) with its
  // group's type letter, once per mesh through the first patch it covers;
  // one progress slice per patch of the list.
  void optimizeMesh(int group, QRNComputation& progress);
  // Empties the patch list; the patches are not deleted.
  void delPatch();

private:
  // The skin's own fields in the order of construction (reverse order of
  // destruction after the destructor's guarded block).
  bool cadSkin = false;
  bool ppIntersections = true;
  bool peIntersections = true;
  bool eeIntersections = true;
  // Beside the other flags: the edge lists' tables then fit the skin's
  // heap block as it was.
  bool groundFlag = true;
  bool sideSmoothing = false;
  double shortEdgeFactor = 0.2;
  double longEdgeFactor = 1.08;
  // The smoothing factor of the type-'M' refinement sequence.
  double cleanUpFactor = 1.1;
  ListImpl<QRN::CompGeom::Mesher::Node*> nodeList;
  // The new-entity lists: inserted since the last sewing.
  ListImpl<QRN::CompGeom::Mesher::Node*> tempNodeList;
  ListImpl<QRN::CompGeom::Mesher::Node*> cellNodeList;
  // Splits drop edges out of these by the thousand: they look edges up
  // through a table rather than walk to them.
  KeptList<QRNEdge*> edgeList;
  KeptList<QRNEdge*> tempEdgeList;
  ListImpl<QRNPatch*> patchList;
  ListImpl<QRNPatch*> tempPatchList;
  ListImpl<QRN::CompGeom::Utility::Object*> solidList;
  QRN::CompGeom::Mesher::QRNLinkManager* linkManager = nullptr;
  // Owned; a copy starts without shells or bodies. Every shell is in
  // `shells`; those not yet placed in the tree are in `newShells` too.
  std::set<QRNShell*> shells;
  std::set<QRNBody*> bodies;
  QRNShellTreeNode shellTree;
  std::set<QRNShell*> newShells;
  QRNMesh* globalMesh;
  ListImpl<QRN::CompGeom::Utility::Object*> canonicalObjList;
  ListImpl<QRN::CompGeom::Utility::Object*> meshRefList;
  std::vector<QRNPort> ports;
  std::vector<QRNLoad> loads;
  std::vector<QRNNetwork> networks;
  std::vector<QRNHarness*> harnesses;
  QRNTerminalList* terminalList = nullptr;
  ListImpl<QRNGroup*> groupList;
  std::map<int, QRNGroup*> groupMap;
  std::vector<QRNMeshWedge> boundaryEdges;
  std::vector<QRNMeshWedge> meshWedges;
  std::vector<QRNMeshVertex*> meshVertexes;
  QRNVolumeTable volumeTable;
  double groundHeight = 0.0;
  QRNBox box;
  // The model's named key/value sections.
  std::map<std::string, std::map<std::string, std::string>> attributeSections;
  CheckCategories checksPassed;
  // The invalidated checks.
  CheckCategories checksToRun;
  // The vertex grid and the step (topology) grid.
  QRNUSSGrid cellGrid;
  QRNUSSGrid bucketGrid;
  // Element-grid sizing: its mean edge length and stored cell size.
  double ussStep = 0.0;
  double ussCellSize = 0.0;
  Skin_Geometry_Impl* geometryImpl = nullptr;
  Skin_Settings_Impl* settingsImpl = nullptr;
  Skin_Topology_Impl* topologyImpl = nullptr;
  Skin_Mesh_Impl* meshImpl = nullptr;
  QRN::CompGeom::Mesher::AntennaImpl* antennaImpl = nullptr;

  // Beyond those: the STL readers' offset, what a copy family shares, the
  // periodic cell transform and the roots of the parent chains being meshed
  // (a cycle of parents ends there).
  std::optional<QRNReal3D> importOffset;
  std::shared_ptr<SharedPart> shared = std::make_shared<SharedPart>();
  double cellTransform[12] = {};
  bool hasCellTransform = false;
  std::set<QRNPatch*> chainRoots;
  // The grid of the insertion batch under way, if any (never copied).
  InsertionIndex* insertionIndex = nullptr;
  // The box indexes the sewing steps keep between them (never copied).
  std::shared_ptr<SkinSewing::KeptIndexes> keptIndexes;
};
