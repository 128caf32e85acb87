#pragma once
// The mesh base: a doubly linked list of owned vertices (QRNMeshVert), the
// dimension (0 point mesh, 1 edge mesh, 2 patch mesh), the group it belongs
// to, the host's display mesh and observers, and the quadric flag. The
// point-mesh binary stream (one record per vertex: number, position, near
// numbers; a 0 ends it) is written and read here; the reader treats the
// stream as untrusted and throws QRNIOException code 3 for a vertex number
// or near number outside 1..size, a vertex placed twice, or a near count
// that does not match.
//
// Vertex reuse: a vertex coincides with p within the skin's mesh tolerance t
// when every coordinate differs by at most t and the squared distance is
// strictly below t². Only vertices owned by this mesh are ever matched.

#include <SkinForge/Edge.h>
#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/QRNMeshObject.h>
#include <SkinForge/QRNUSSGrid.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNReal3D.h>

#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <set>
#include <vector>

class EdgeIterator;
class ExactPositionIndex;
class QRNBinaryStream;
class QRNComputation;
class QRNMeshElem;
class QRNGroup;
class QRNEdge;
class QRNMeshRef;
class QRNMeshVert;
class QRNPatch;
class QRNSkin;
struct QRNReal2D;

class SKINFORGE_EXPORT QRNMesh : public virtual QRN::CompGeom::Mesher::Mesh, public QRNMeshObject
{
public:
  using EventHandler = QRN::CompGeom::IndexedMesh::QRNMeshEventHandler;
  using RenderMesh = QRN::CompGeom::IndexedMesh::RenderMesh;

  // A point mesh is built with dimension 0 and kind MESH.
  QRNMesh(QRNSkinParameters* parameters, QRNMeshObject::Type type, int dimension, QRNGroup* group);
  QRNMesh(const QRNMesh&) = delete;
  QRNMesh& operator=(const QRNMesh&) = delete;
  // Tells each observer (meshDestroyed), then deletes the vertices left.
  ~QRNMesh() override;

  // The group's number, 0 without a group.
  virtual int getGroup() const;
  // Delete every vertex; `clear` then refreshes the drawing data and tells
  // the observers (meshCleared); `clearNoXLink` tells nobody.
  virtual void clear();
  virtual void clearNoXLink();
  // One "CV:" line per vertex: index, coordinates, the neighbours' indices.
  // A neighbour index outside 1..maxIndex is reported to the host (error)
  // and left out of the line and its count; on a yes it is also unlinked.
  virtual void saveMesh(std::FILE* file, int maxIndex);

  int getNumElements() override { return 0; }
  bool elimElement(QRN::CompGeom::Mesher::MeshElemBase*& element) override;

  void setRenderMesh(RenderMesh* mesh) { renderMesh = mesh; }
  RenderMesh* getRenderMesh() const { return renderMesh; }
  void addEventHandler(EventHandler* handler);
  void removeEventHandler(EventHandler* handler);
  std::set<EventHandler*> getEventHandlerList() const { return eventHandlers; }
  // Tells every event handler, through a copy of the set (a handler may
  // leave it while it is told). Most meshes have none, and every vertex
  // and element a reader makes comes here: no copy then.
  template <typename Tell>
  void tellEventHandlers(Tell tell) const
  {
    if (eventHandlers.empty())
      return;
    const std::set<EventHandler*> handlers = eventHandlers;
    for (EventHandler* handler : handlers)
      tell(handler);
  }

  // Records a and b as near to each other.
  void connect(QRNMeshVert* a, QRNMeshVert* b);
  static void disconnect(QRNMeshVert* a, QRNMeshVert* b);

  // The vertex at p: with `reuse`, a coinciding vertex of this mesh (looked
  // up in the skin's vertex grid when `useCells` is set and the grid is
  // active, else in the list); otherwise a new vertex at the head of the
  // list, registered in the grid's cells around p when `useCells` is set.
  QRNMeshVert* insVert(const QRNReal3D& p, bool reuse, bool useCells = false);
  // As above, then the curve parameter (surface parameters) of the vertex
  // returned is set, also of a reused one.
  QRNMeshVert* insVert(const double& t, const QRNReal3D& p, bool reuse, bool useCells);
  QRNMeshVert* insVert(const QRNReal2D& uv, const QRNReal3D& p, bool reuse, bool useCells);
  // A vertex half-way between a and b, on the wire's edge mesh or the
  // element's patch mesh that joins them (projected when it can be), else in
  // `fallback`.
  static QRNMeshVert* insMidPointVert(const QRNMeshVert*& a, const QRNMeshVert*& b, QRNMesh* fallback);
  // Where a and b would merge: the dimension of the place (0, 1, 2) with its
  // point and parameters, or -1 when they share no element (wire) that their
  // dimensions need; `lenient` accepts a missing one.
  static int computeMidPoint(const QRNMeshVert* a, const QRNMeshVert* b, QRNReal3D& p, QRNReal2D& uv, double& t,
                             QRNPatch*& patch, QRNEdge*& edge, bool lenient);
  // The candidate lists of the vertices a merge removed, by vertex identity.
  using EdgeMap = std::map<QRNMeshVert*, EdgeIteratorList>;
  // Collapses a and b into one vertex and rebuilds every element and wire
  // around them: 0 merged, 1 refused (no merge place, or with modes 0 and 1
  // an element would turn over), 2 invalid. Mode 0 needs a shared element or
  // wire; reuse 0 always makes a new vertex, 1 reuses one in the edge or
  // patch mesh, 2 also in `fallback`. *removed and the keys of *edgeMap may
  // name deleted vertices: identities only.
  static int mergeVertices(QRNMeshVert* a, QRNMeshVert* b, QRNMesh* fallback, int mode, QRNMeshVert** kept,
                           std::vector<QRNMeshVert*>* removed, int reuse, EdgeMap* edgeMap, bool withFSS);
  // Mode 2 when lenient (else 0), reuse 2, no edge map.
  static int mergeVertices(QRNMeshVert* a, QRNMeshVert* b, QRNMesh* fallback, bool lenient, QRNMeshVert** kept,
                           std::vector<QRNMeshVert*>* removed, bool withFSS);
  // The worst triangle quality and longest side a merge would give: 2
  // invalid, 1 no merge place, else 0.
  static int getPropertiesOfMerging(QRNMeshVert* a, QRNMeshVert* b, QRNMesh* mesh, int lenient, double& minQuality,
                                    double& maxLength);
  // Moving a (and b where it shares a's elements) to p turns one of a's elements over.
  static bool checkAdjElementOrientation(const QRNMeshVert& a, const QRNMeshVert& b, const QRNReal3D& p);
  // Spreads the seed's orientation breadth first across sides of one
  // neighbour. Always true.
  static bool alignNormal(QRNMeshElem* seed);
  // Each vertex's error quadric (face term averaged, boundary term times
  // 10); false when cancelled, with the earlier records freed.
  bool computeQuadrics(QRNComputation& progress);
  // Deletes `vertex` and every vertex after it; nulls the pointer.
  void delVert(QRNMeshVert*& vertex);
  // Unlinks and deletes one vertex (telling the observers its "ID"); nulls the pointer.
  void elimVert(QRNMeshVert*& vertex);
  // Drops every vertex's quadric matrix and candidate list.
  void resetQuadrics();

  void save_0DMesh_AsBin(QRNBinaryStream& stream) const;
  // `vertices` holds vertex number k at index k - 1 (made by the caller).
  void read_0DMesh_AsBin(QRNBinaryStream& stream, const std::vector<QRNMeshVert*>& vertices);

  QRNMeshVert* getFirstVertex() const { return firstVertex; }
  int getNumVertices() const { return numVertices; }
  int getDimension() const { return dimension; }
  QRNGroup* getGroupPointer() const { return group; }
  void setGroupPointer(QRNGroup* value) { group = value; }
  double meshTolerance() const;
  // The owning skin, null when the tolerance record is not a skin.
  QRNSkin* getSkin() const;
  // False for the meshes of a mesh reference, placed by `getMeshRef`.
  bool isInSkinSpace() const { return flag; }
  void setInSkinSpace(bool value) { flag = value; }
  QRNMeshRef* getMeshRef() const { return meshRef; }
  void setMeshRef(QRNMeshRef* reference) { meshRef = reference; }

  QRNMeshVert* firstVertex = nullptr;
  std::int32_t numVertices = 0;
  std::int32_t dimension;
  QRNGroup* group;
  // In skin space.
  bool flag = true;
  std::int32_t value = 0;
  QRNMeshRef* meshRef = nullptr;
  RenderMesh* renderMesh = nullptr;
  std::set<EventHandler*> eventHandlers;
  bool quadricsComputed = false;
  // The index of the vertices made by position that a reader keeps while
  // it builds on this mesh (ExactPositionIndex.h); null otherwise.
  ExactPositionIndex* positionIndex = nullptr;

protected:
  // One line per vertex after `prefix`: number, position and the neighbours
  // numbered 1..maxIndex; others are reported (and dropped on a yes).
  void saveVertexLines(std::FILE* file, int maxIndex, const char* prefix);
  void appendVertex(QRNMeshVert* vertex);
  // The first vertex of the cell's set (in address order) owned by this
  // mesh that coincides with p; null when none.
  QRNMeshVert* checkSetHasVert(const QRNUSSGrid::MeshVertSet* set, const QRNReal3D& p);
};
