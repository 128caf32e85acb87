#pragma once
// The mesh of an edge, or a group's free wires: a chain of owned wires over
// mesh vertices, in order along the edge for a sampled edge, the edges it
// meshes (one null entry for a group's free wire mesh) and its settings.
//
// Wires are made by insWireAfter and destroyed by elimWire, delWire, clear
// and clearNoXLink; every change of the wire set is told to the event
// handlers and invalidates the skin's checks. The binary reader treats its
// stream as untrusted: a wire or vertex number outside the caller's tables,
// or a wire met twice, throws QRNIOException code 3 before the record is linked.

#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMeshSettings.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNMatrix3D.h>

#include <cstdio>
#include <map>
#include <vector>

class QRNComputation;
class QRNEdge;
class QRNMesh2D;
class QRNMeshWire;
class QRNPainter;
class QRNSkin;

class SKINFORGE_EXPORT QRNMesh1D : public virtual QRN::CompGeom::Mesher::Mesh1D, public QRNMesh
{
public:
  static QRNPainter* painter;

  // The empty mesh of `edge`, on the edge's skin.
  explicit QRNMesh1D(QRNEdge* edge);
  // The free wire mesh of a group, on `skin` (the group's when null).
  QRNMesh1D(QRNGroup* group, QRNSkin* skin);
  // A copy would share the wire list and free it twice.
  QRNMesh1D(const QRNMesh1D&) = delete;
  QRNMesh1D& operator=(const QRNMesh1D&) = delete;
  // Deletes the wires and vertices left.
  ~QRNMesh1D() override;

  // The first edge's group, else the owning group's number, else 0.
  int getGroup() const override;
  // The skin's group `number` becomes the owner (looked up in `skin`).
  void setGroup(int number);
  void setGroupNewSkin(int number, QRNSkin* skin);
  // Deletes every wire (unlinked from its vertices); the vertices stay.
  void clear() override;
  // Deletes every wire without unlinking it, then every vertex of the mesh.
  void clearNoXLink() override;
  void draw() override;
  void basicDraw() override;

  int getNumElements() override { return numWires; }
  bool elimElement(QRN::CompGeom::Mesher::MeshElemBase*& element) override;
  int getNumEdges() override { return static_cast<int>(edges.size()); }
  QRN::CompGeom::Mesher::Edge* getEdge(int index) override;
  void allVisible();

  // insWireAfter(a, b, null).
  QRNMeshWire* insWire(QRNMeshVert* a, QRNMeshVert* b);
  // A new wire a to b right after `after` (at the head for null); null and
  // nothing changed when a is b, one is missing or `after` is another mesh's.
  QRNMeshWire* insWireAfter(QRNMeshVert* a, QRNMeshVert* b, QRNMeshWire* after);
  // Unlinks and deletes one wire (telling the handlers its "ID"); nulls the pointer.
  void elimWire(QRNMeshWire*& wire);
  // Deletes `wire` and every wire after it; nulls the pointer.
  void delWire(QRNMeshWire*& wire);
  // Splits the wire at its middle (projected on the edge's curve) into two
  // wires in its place; the new vertex goes into this mesh for an edge mesh,
  // else into `target`. `first` gets the half ending at the second end,
  // `second` the half starting at the first. 0 split, 1 nothing done.
  int splitWire(QRNMeshWire* wire, QRNMesh* target, QRNMeshWire** first, QRNMeshWire** second);
  // m joins the ordered vertex list of each edge of the mesh between a and b
  // wherever they stand next to each other.
  void insertEdgeVertexBetween(const QRNMeshVert* a, const QRNMeshVert* b, QRNMeshVert* m);
  // The wire's ends mapped by M p + t into `vertexMesh`, joined by a new wire at the head.
  QRNMeshWire* copyWire(QRNMeshWire* wire, const QRNMatrix3D& M, const QRNReal3D& t, QRNMesh* vertexMesh);
  // The wires, mapped, in a new free wire mesh of `skin`'s group of this
  // mesh's number (in reverse order); the map's entries follow. Null without wires.
  QRNMesh1D* copyToSkin(const QRNMatrix3D& M, const QRNReal3D& t, QRNMesh* vertexMesh, QRNSkin* skin,
                        std::map<int, QRNMeshWire*>& numbering);

  // The nearest point of the edges' curves; false when none lies within
  // 1e5 (squared distance 1e10). `edge` gets the nearest edge once one was seen.
  bool projectPointOnLine(const QRNReal3D& p, double& t, QRNReal3D& q, QRNEdge*& edge) const;
  bool hasAdjacentMeshedPatch() const;
  // Replaces the three triangles around a vertex of five neighbours by one
  // triangle in `target`; false when the vertex does not qualify.
  bool elimTriValentVertex(QRNMeshVert* v, QRNMeshWire* unused, QRNMesh2D* target);
  // The same at every shared vertex of consecutive wires; the number done.
  int refineMeshByEliminating3valentVertices(QRNMesh2D* target);
  // Moves each wire's first vertex to the curve point equidistant from its
  // neighbours, unless an adjacent element would turn over. Edge meshes only.
  void laplacianSmoothing(QRNComputation& computation);
  // Keeps the half N.(P - x) > 0 and puts the mirror image into `target`;
  // new vertices go into `vertexMesh`.
  void symmetrizeMesh(const QRNReal3D& P, const QRNReal3D& N, double tol, QRNMesh1D* target, QRNMesh* vertexMesh,
                      QRNComputation& computation);

  // Text section: vertex lines, then one "\tS<n>: V<a> V<b>" block per wire
  // with its attributes ("BULK" holds the bulk number).
  void saveMesh(std::FILE* file, int maxNumber) override;
  void save_1DMesh_AsBin(QRNBinaryStream& stream);
  // `vertices` and `wires` hold number k at k - 1 (made by the caller);
  // version 20 has no attribute blocks. No handler is told.
  void read_1DMesh_AsBin(QRNBinaryStream& stream, int version, const std::vector<QRNMeshVert*>& vertices,
                         const std::vector<QRNMeshWire*>& wires);

  QRNMeshWire* firstWire = nullptr;
  std::int32_t numWires = 0;
  std::vector<QRNEdge*> edges;
  QRNMesh1DSettings settings;

private:
  QRNSkin* skin() const;
  QRNEdge* firstEdge() const { return edges.empty() ? nullptr : edges.front(); }
};
