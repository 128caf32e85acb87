#pragma once
// The mesh of a patch, or a group's free surface mesh: triangles and
// quadrilaterals (owned) over mesh vertices, the counts, the adjacency of
// their sides, the optional cell tree over them (QRNMesh2DCell.h), the
// interior points a mesher must use, the paver's front loops (owned) with
// their rectangle in the patch's parameter plane, its settings and the
// collapse candidates of the quadric simplification.
//
// Edits return null (or 1) for a refusal that changes nothing. While the
// cell tree exists every insertion and removal goes through it, and the
// element list keeps each cell's elements in one run. The binary reader
// treats its stream as untrusted: a wire, element, vertex or neighbour
// number outside the caller's tables, or an element met twice, throws
// QRNIOException code 3 before that record is linked.

#include <SurfKit/PainterHook.h>
#include <SkinForge/CandidateSet.h>
#include <SkinForge/Edge.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMeshSettings.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNMatrix3D.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

class QRNComputation;
class QRNMeshElem;
class QRNMeshEdge;
class QRNMeshLoop;
class QRNMesh2DCell;
class QRNPatch;
class QRNPainter;
class PaverFrontIndex;
class QRNSkin;
class QRNSurface;
struct QRNReal2D;
struct Mesh2DPoint;

class SKINFORGE_EXPORT QRNMesh2D : public virtual QRN::CompGeom::Mesher::Mesh2D, public QRNMesh
{
public:
  static PainterHook painter;

  // A group's free surface mesh; a null skin is the group's.
  QRNMesh2D(QRNGroup* group, QRNSkin* skin);
  // A new empty mesh of `patch`, whose patch list starts with it.
  explicit QRNMesh2D(QRNPatch* patch);
  QRNMesh2D(const QRNMesh2D&) = delete;
  QRNMesh2D& operator=(const QRNMesh2D&) = delete;
  ~QRNMesh2D() override;

  // The first patch's group, else the owning group's number, else 0.
  int getGroup() const override;
  // The skin's group `number` becomes the owner (looked up in `skin`).
  void setGroup(int number);
  void setGroupNewSkin(int number, QRNSkin* skin);
  // Drops the tree, the loops, the elements (unlinked) and the constraints;
  // the vertices stay.
  void clear() override;
  // As clear without unlinking the elements; the mesh's vertices go too.
  void clearNoXLink() override;
  void draw() override;
  void basicDraw() override;

  int getNumElements() override { return numTriangles + numQuadrilaterals; }
  bool elimElement(QRN::CompGeom::Mesher::MeshElemBase*& element) override;
  int getNumPatches() override { return static_cast<int>(patches.size()); }
  QRN::CompGeom::Mesher::Patch* getPatch(int index) override;
  QRNPatch* getPatchPointer(unsigned index) const { return index < patches.size() ? patches[index] : nullptr; }

  void allVisible();
  // Drops every element's frequency-selective-surface record.
  void deleteFSS();
  // Every element gets a record of the patch's FSS holding the patch's cell
  // centres that lie on it (each on one element), or, when the patch's
  // layout is empty, lays out its own. False without an FSS or an element,
  // or when cancelled (the elements done keep their records).
  bool getFSSfromPatch(QRNPatch* patch, QRNComputation& computation);
  // The patches whose FSS has this layout (within 1e-8) hand theirs down;
  // without such a patch every element lays out its own. False when cancelled.
  bool computeFSS(int method, QRNReal3D orientation, double width, double height, QRNComputation& computation);
  void resetQuadrics(QRNMesh* vertexMesh);
  bool checkMeshConsistency() const { return true; }
  // Side `side` of an element of this mesh has one neighbour, of this mesh,
  // and no wire of an unsuppressed edge (or of no edge) runs along it.
  bool isInternalEdge(QRNMeshElem* element, int side) const;
  // Cuts the element into pieces around the inner point (its centroid when
  // null): 0 split, 1 refused.
  int splitWithCross(QRNMeshElem* element, QRNMesh* vertexMesh, const QRNReal3D* inner, int mark);
  // The nearest point q of the mesh's surfaces to p within the tolerance,
  // with its parameters and patch.
  bool projectPointOnSurface(const QRNReal3D& p, QRNReal2D& uv, QRNReal3D& q, QRNPatch*& patch,
                             double tolerance) const;
  // --- Edge flipping. Status 0 flipped, 1 nothing done (bad element or
  // side, or a diagonal making more than four or fewer than three corners),
  // 2 boundary or non-manifold side, 3 another mesh's element or a locked
  // side, 4 opposite normals, 5 a new element fails the validity test.
  int flip(QRNMeshElem* element, int side, QRNMeshVert* c, QRNMeshVert* d, bool force);
  // The side should become its shorter diagonal c (of the element) - d.
  bool isEdgeToDelaunayFlip(QRNMeshElem* element, int side, QRNMeshVert** c, QRNMeshVert** d);
  // A wire of no edge, of a null first edge or of an unsuppressed edge joins a and b.
  static bool isLockedSide(const QRNMeshVert* a, const QRNMeshVert* b);
  // The side has exactly one neighbour and both elements are this mesh's.
  bool isInteriorSide(const QRNMeshElem* element, int side) const;
  // The passes return the number of changes made.
  int refineMeshByDelaunayFlipping(QRNMesh* vertexMesh);
  int refineMeshByBestQualityFlipping(QRNMesh* vertexMesh);
  int refineMeshByFlippingDegenerateEdges();
  int refineMeshByFlippingCornerTriangles(QRNMesh* vertexMesh);
  // Merges valence-4 inner vertices into a near neighbour; length 0 is the
  // clean-up factor times the element length.
  int refineMeshByEliminatingUnnecessaryTriangles(double length, QRNMesh* vertexMesh);
  int refineMeshByBestFitFlipping();

  // --- Splitting and vertex elimination: 0 done, 1 refused (unchanged).
  // Splits side `side` at the split point (when within the mesh tolerance
  // of the side) or its midpoint, raised by `height` when applyOffset; the
  // new vertex goes to the edge mesh of an unsuppressed wire along the side,
  // else to this mesh when the point projects on the surface, else to the
  // vertex mesh. Marked results carry the long tag 5555.
  int splitEdgeWithFractalZ(QRNMeshElem* element, int side, QRNMesh* vertexMesh, QRNMeshVert** made, double height,
                            bool applyOffset, bool withFSS, const QRNReal3D* point, bool mark);
  int splitEdge(QRNMeshElem* element, int side, QRNMesh* vertexMesh, QRNMeshVert** made, bool withFSS);
  // Splits the element that contains the position (inside or on a side);
  // the containment code of the last element tested.
  int insMeshVert(QRNReal3D& position, QRNMesh* vertexMesh, bool mark);
  // Cuts a quadrilateral into (w0, w1, w2), (w0, w2, w3) from vertex k.
  int splitAtVertex(QRNMeshElem* element, int k, bool withFSS);
  bool splitQuadrilateral(QRNMeshElem* element, bool withFSS);
  int splitAllQuadrilaterals(bool withFSS);
  int refineMeshBySplittingNonConvexNonPlanarElements(bool withFSS);
  bool elimTriValentVertex(QRNMeshVert* vertex, bool boundary, bool allowQuad, bool withFSS);
  int refineMeshByEliminating3valentVertices(bool boundary, bool allowQuad, bool withFSS);
  int refineMeshByEliminating2ValentVertices();
  int refineMeshByEliminatingEdgesShorterThan(double length, bool innerOnly, QRNMesh* vertexMesh,
                                              QRNComputation& progress, int mergeMode, int mergeOption, bool withFSS);
  static int refineMeshByEliminatingEdgesShorterThan(double length, QRNMesh* vertexMesh,
                                                     std::set<QRNMeshVert*>& vertices, QRNComputation& progress,
                                                     int mergeMode, int mergeOption, bool mergeFlag);
  int refineMeshBySplittingEdgesLongerThan(double length, bool innerOnly, QRNMesh* vertexMesh,
                                           QRNComputation& progress, bool withFSS);
  static int refineMeshBySplittingEdgesLongerThan(double length, bool innerOnly, QRNMesh* vertexMesh,
                                                  std::vector<QRNMeshElem*>& elements, QRNComputation& progress,
                                                  bool withFSS);
  // Repeats until no side is longer; 0 and nothing changed for a length
  // below the mesh tolerance or not finite.
  int refineMeshBySplittingAllEdgesLongerThan(double length, QRNMesh* vertexMesh, QRNComputation& progress);
  int refineMeshBySplittingDistantElems(double distance, QRNMesh* vertexMesh, QRNComputation& progress);
  // Kept for the facade; changes nothing.
  void findDegenerate_SuppressNode();

  // --- Smoothing and noise. Only inner vertices of valence 3 or more move,
  // over the first patch's surface, and only when no element turns over.
  void laplacianSmoothing(QRNComputation& progress, double maxDistance);
  virtual void laplacianSmoothing(double maxDistance);
  void laplacianSmoothing(QRNMeshElem* element);
  void sideSmoothing(QRNComputation& progress);
  void sideSmoothing(QRNMeshElem* element);
  // Splits the sides level by level, lifting each new vertex by a random
  // height; the number of splits (0 for a step of 0 or less).
  int addFractalNoise(QRNMesh* vertexMesh, double step, double noiseLength, double amplitude, double exponent,
                      QRNReal3D& centre, double radius, QRNComputation& progress, bool withFSS);

  // --- Sub-meshing: the listed elements' sides longer than their mean
  // length / 1.2 are split at their midpoints, in the neighbours and wires
  // along them too, and every affected element is re-meshed by a pattern.
  // Returns 0.
  static int submesh(const std::vector<QRNMeshElem*>& elements, QRNMesh* vertexMesh);
  // With a mask entry per element: 0 flags the long sides, else bit j flags
  // side j. 1 when the mask's length differs from the list's, else 0.
  static int submesh(const std::vector<QRNMeshElem*>& elements, const std::vector<char>& mask, QRNMesh* vertexMesh);
  // The element exactly as given (orientation kept).
  QRNMeshElem* insElemAsGiven(const std::vector<QRNMeshVert*>& corners);

  // --- Simplification by quadrics.
  using QRNMesh::computeQuadrics;
  // QRNMesh::computeQuadrics of the vertex mesh.
  bool computeQuadrics(QRNMesh* vertexMesh, QRNComputation& progress);
  // One candidate per element side (with `innerOnly` only sides with an
  // inner vertex); false when cancelled, with the set emptied.
  bool computeCosts(QRNMesh* vertexMesh, bool innerOnly, QRNComputation& progress);
  // Collapses the cheapest sides until fewer than `target` elements would
  // remain; the number of collapses (0 when the mesh has fewer than target).
  int simplifyMeshByQuadrics(int target, bool innerOnly, QRNMesh* vertexMesh, QRNComputation& progress,
                             int mergeOption, double minQuality, double maxLength, bool reset);
  // The target is floor(fraction x the element count).
  int simplifyMeshByQuadrics(double fraction, bool innerOnly, QRNMesh* vertexMesh, QRNComputation& progress,
                             int mergeOption, double minQuality, double maxLength, bool reset);
  // Vertex sets are not simplified: 0.
  static int simplifyMeshByQuadrics(int target, std::set<QRNMeshVert*>& vertices, QRNMesh* vertexMesh,
                                    QRNComputation& progress, int mergeOption, double minQuality, double maxLength,
                                    bool reset);
  static int simplifyMeshByQuadrics(double fraction, std::set<QRNMeshVert*>& vertices, QRNMesh* vertexMesh,
                                    QRNComputation& progress, int mergeOption, double minQuality, double maxLength,
                                    bool reset);
  // Merges the element's vertices into one: 0 collapsed, 1 nothing merged.
  static int collapseElem(QRNMeshElem* element, QRNMesh* vertexMesh);
  // Empties the candidate set and the candidate lists of the elements' vertices.
  void dropCandidates();

  // The (u, v) rectangle of the front loops' vertices; nothing without loops.
  void updateBoundingRectangle();

  // Builds the cell tree over the elements; false (and no tree) without any.
  bool createCells();
  // Drops the tree; with `resetElements` every element forgets its cell first.
  void clearCells(bool resetElements);

  // Inserts a ready element (3 or 4 sides, no null vertex); null when refused.
  QRNMeshElem* insElem(QRNMeshElem* element, bool withFSS);
  // A new triangle (a, b, c), or (a, c, b) with the orientation reversed;
  // null when two vertices are one.
  QRNMeshElem* insTri(QRNMeshVert* a, QRNMeshVert* b, QRNMeshVert* c, bool doubleFace = false,
                      bool withFSS = false);
  // A new quadrilateral, or (a, d, c, b) reversed; a repeated vertex makes a triangle.
  QRNMeshElem* insQuad(QRNMeshVert* a, QRNMeshVert* b, QRNMeshVert* c, QRNMeshVert* d, bool doubleFace = false,
                       bool withFSS = false);
  // By positions: a vertex of this mesh within 1e-8, else one of `vertexMesh`.
  QRNMeshElem* addTri(const QRNReal3D* points, QRNMesh* vertexMesh);
  QRNMeshElem* addQuad(const QRNReal3D* points, QRNMesh* vertexMesh);
  // addQuad, a bent result cut in two triangles at the corner isPlanar names:
  // 0 nothing made, 1 a planar quadrilateral, 2 two triangles.
  int addQuadOrSplit(const QRNReal3D* points, QRNMesh* vertexMesh);
  // Removes and deletes one element; nulls the pointer.
  void elimElem(QRNMeshElem*& element);
  // Deletes the element and every one after it in the list; nulls the pointer.
  void delElem(QRNMeshElem*& element);
  // A copy of the element with positions t + s (r p) in `vertexMesh`; null when refused.
  QRNMeshElem* copyElem(QRNMeshElem* element, const QRNMatrix3D& r, const QRNReal3D& t, double s,
                        QRNMesh* vertexMesh);
  // With a general matrix m: r = m / det m (m itself for |det| <= 1e-8), s = det m.
  QRNMeshElem* copyElem(QRNMeshElem* element, const QRNMatrix3D& m, const QRNReal3D& t, QRNMesh* vertexMesh);
  // The elements, mapped by t + m p, in a new free surface mesh of `skin`'s
  // group of this mesh's number; the map's entries follow. Null when empty.
  QRNMesh2D* copyToSkin(const QRNMatrix3D& m, const QRNReal3D& t, QRNMesh* vertexMesh, QRNSkin* skin,
                        std::map<int, QRNMeshElem*>& numbering);

  // The paver: grows elements from the front loops (loaded by the caller,
  // the patch on the right of every ring in (u, v)) until every loop has
  // closed. The element count when the front is used up, the user declines
  // to raise the element limit or cancels; -1 without a front, for a ring
  // that is not closed, a step that fails or an aborted mesh. Every ending
  // but the first deletes the front and removes the constraints.
  int meshByAdvancingFront(QRNComputation& computation);

  QRNMeshLoop* insLoop(QRNMeshEdge* current, QRNPatch* patch, bool singleSegment);
  // One front loop from a closed ring of vertices (the first repeated at
  // the end), read forward or backward; null when fewer than two vertices.
  QRNMeshLoop* loadPolygonalLoop(QRNPatch* patch, const std::vector<QRNMeshVert*>& ring, bool forward,
                                 bool singleSegmentAllowed);
  // Deletes the loop and every loop after it with their rings; nulls the pointer.
  void delLoop(QRNMeshLoop*& loop);
  void addConstraint(QRNPatch* patch, QRNMeshVert* vertex);
  void addConstraint(QRNPatch* patch, QRNMesh* vertexMesh, const QRNReal3D& position);
  void removeConstraints() { constraints.clear(); }
  // Debug builds: the (u, v) of each loop into "meshloop<k>.dat" in a new
  // folder under the temporary directory, whose path is returned; "" otherwise.
  std::string printFront() const;

  // Keeps the half N.(P - x) > 0, cuts the elements crossing the plane
  // (through P, unit normal N) into fans and puts the mirror image into `target`.
  void symmetrizeMesh(const QRNReal3D& P, const QRNReal3D& N, double tol, QRNMesh2D* target, QRNMesh* vertexMesh,
                      QRNComputation& computation);

  // Text section: vertex lines, then one line per element with its
  // neighbours, then its attributes ("BULK" holds the two volumes).
  void saveMesh(std::FILE* file, int maxNumber) override;
  void save_2DMesh_AsBin(QRNBinaryStream& stream);
  // `vertices` and `elements` hold number k at k - 1 (made by the caller);
  // version 20 has no attribute blocks.
  void read_2DMesh_AsBin(QRNBinaryStream& stream, int version, const std::vector<QRNMeshVert*>& vertices,
                         const std::vector<QRNMeshElem*>& elements);

  QRNMeshElem* firstElement = nullptr;
  QRNMeshLoop* frontLoop = nullptr;
  QRNMesh2DCell* cellRoot = nullptr;
  std::int32_t numTriangles = 0;
  std::int32_t numQuadrilaterals = 0;
  std::vector<QRNPatch*> patches;
  QRNMesh2DSettings settings;
  double parameterSteps[2] = {0.0, 0.0};
  // Minimum u, minimum v, maximum u, maximum v.
  double boundingRectangle[4] = {0.0, 0.0, 0.0, 0.0};
  std::vector<QRNMeshVert*> constraints;
  bool orientationReversed = false;
  // Set when a side collects more than 20 neighbours; stops the paver.
  bool aborted = false;
  bool quadricState = false;
  CandidateSet candidates;

private:
  int do_flip(QRNMeshElem* element, QRNMeshElem* neighbour, QRNMeshVert* a, QRNMeshVert* b, QRNMeshVert* c,
              QRNMeshVert* d, bool force);
  // The side's corners A, B, the element's C and E after them and the
  // neighbour's X and Y across; false when the side is not interior.
  bool sideQuad(QRNMeshElem* element, int side, QRNMeshVert*& A, QRNMeshVert*& B, QRNMeshVert*& C, QRNMeshVert*& E,
                QRNMeshVert*& X, QRNMeshVert*& Y, bool& anyQuad) const;
  double cleanUpFactor() const;
  // A new element of `old`'s double-face flag over the corners.
  QRNMeshElem* makeLike(const QRNMeshElem* old, std::initializer_list<QRNMeshVert*> corners, bool withFSS, bool mark);
  void refreshFSS();
  // The squared distance of p from its projection (0 when it has none).
  double surfaceDistance2(const QRNReal3D& p) const;
  using SmoothingCandidate = std::function<bool(QRNSurface*, QRNMeshVert*, double, QRNReal3D&, QRNReal2D&)>;
  // The mesh's (or the element's) movable vertices to their candidates.
  void smoothVertices(QRNComputation* progress, QRNMeshElem* element, double maxDistance,
                      const SmoothingCandidate& candidate);
  // One vertex of the smoothing to the candidate, projected and checked.
  bool moveVertex(QRNMeshVert* v, const QRNReal3D& candidate, const QRNReal2D& uv, double tolerance,
                  double maxDistance);

  // The tests reach the paver's steps through this class.
  friend class QRNPaverAccess;

  // Front geometry: placement, snapping, edge choice and front tests.
  bool computeThirdVertexForEquilateralTri(Mesh2DPoint& P);
  bool computeVerticesForEquilateralQuad(Mesh2DPoint& C, Mesh2DPoint& D);
  void computeThirdVertexForIsoparametricTri(Mesh2DPoint& P);
  void computeVerticesForIsoparametricQuad(Mesh2DPoint& C, Mesh2DPoint& D);
  bool vertexBestApproximating(Mesh2DPoint& X, QRNMeshLoop*& loop, QRNMeshEdge*& edge, bool quad);
  void findBestEdge(QRNMeshLoop*& loop, QRNMeshEdge*& edge);
  bool checkFrontProximity(Mesh2DPoint& P, QRNMeshLoop*& loop, QRNMeshEdge*& edge);
  int checkFrontIntersection(Mesh2DPoint& P, QRNMeshLoop*& loop, QRNMeshEdge*& edge);
  void checkFrontIntersection(Mesh2DPoint& C, Mesh2DPoint& D, int& hitC, int& hitD, QRNMeshLoop*& loopC,
                              QRNMeshEdge*& edgeC, QRNMeshLoop*& loopD, QRNMeshEdge*& edgeD);
  double longEdgeFactor() const;

  // Paver steps and the loop operations that rewrite the front (0 only
  // rearranged, 1 an element made, 2 refused or failed).
  int advanceFrontWithTri();
  int advanceFrontWithQuad();
  QRNMeshVert* ins2dPoint(Mesh2DPoint& point);
  int addXYTriToLoop(Mesh2DPoint& P);
  int addXYQuadToLoop(Mesh2DPoint& C, Mesh2DPoint& D);
  int addLeftTriToLoop();
  int addRightTriToLoop();
  int addLeftRightTriToLoop();
  int addLoopToMesh();
  int fuseLoopsWithTri(QRNMeshLoop* other, QRNMeshEdge* f);
  int fuseLoopsWithQuad(QRNMeshLoop* other, QRNMeshEdge* f);
  int breakLoopWithTri(QRNMeshEdge* f);
  int addLeftQuadToLoop(Mesh2DPoint& D);
  int addRightQuadToLoop(Mesh2DPoint& C);
  int addLeftLeftQuadToLoop();
  int addRightRightQuadToLoop();
  int addLeftRightQuadToLoop();
  int breakLoopWithQuadVertC(QRNMeshEdge* f, Mesh2DPoint& D);
  int breakLoopWithQuadVertD(QRNMeshEdge* f, Mesh2DPoint& C);
  int breakLoopWithQuad(QRNMeshEdge* f);
  int breakLoopWithLeftQuad(QRNMeshEdge* f);
  int breakLoopWithRightQuad(QRNMeshEdge* f);
  int breakLoopWithQuad(QRNMeshEdge* fC, QRNMeshEdge* fD);
  // Ring helpers of the loop operations.
  void endFront();
  void dropLoop(QRNMeshLoop* loop, bool deleteEdges);
  void settleLoop(QRNMeshLoop* loop, QRNMeshEdge* current);
  QRNMeshLoop* pushLoop(QRNMeshEdge* current);

  // The front's place index while the paver runs (null otherwise: the
  // front tests walk the whole front).
  PaverFrontIndex* frontIndex = nullptr;

  QRNSkin* skin() const;
  QRNMeshElem* makeElem(QRNMeshVert* const* vertices, int count, bool doubleFace, bool withFSS);
  void destroyElements(bool unlink);
};
