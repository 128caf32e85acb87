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

#include <SkinForge/Edge.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMeshSettings.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNMatrix3D.h>

#include <cstdio>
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
class QRNSkin;
struct QRNReal2D;
struct Mesh2DPoint;

class SKINFORGE_EXPORT QRNMesh2D : public virtual QRN::CompGeom::Mesher::Mesh2D, public QRNMesh
{
public:
  static QRNPainter* painter;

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
  void resetQuadrics(QRNMesh* vertexMesh);
  bool checkMeshConsistency() const { return true; }
  // Side `side` of an element of this mesh has one neighbour, of this mesh,
  // and no wire of an unsuppressed edge (or of no edge) runs along it.
  bool isInternalEdge(QRNMeshElem* element, int side) const;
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
  double parameterSteps[2] = {0.0, 0.0};
  // Minimum u, minimum v, maximum u, maximum v.
  double boundingRectangle[4] = {0.0, 0.0, 0.0, 0.0};
  std::vector<QRNMeshVert*> constraints;
  bool orientationReversed = false;
  // Set when a side collects more than 20 neighbours; stops the paver.
  bool aborted = false;
  bool quadricState = false;
  std::set<Edge> candidates;

private:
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

  QRNSkin* skin() const;
  QRNMeshElem* makeElem(QRNMeshVert* const* vertices, int count, bool doubleFace, bool withFSS);
  void destroyElements(bool unlink);
};
