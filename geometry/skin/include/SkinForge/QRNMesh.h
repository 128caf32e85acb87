#pragma once
// The mesh base: a doubly linked list of owned vertices (QRNMeshVert), the
// dimension (0 point mesh, 1 edge mesh, 2 patch mesh), the group it belongs
// to, the host's display mesh and observers, and the quadric flag. The
// point-mesh binary stream (one record per vertex: number, position, near
// numbers; a 0 ends it) is written and read here; the reader treats the
// stream as untrusted and throws QRNIOException code 3 for a vertex number
// or near number outside 1..size, a vertex placed twice, or a near count
// that does not match.

#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/QRNMeshObject.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNReal3D.h>

#include <cstdint>
#include <set>
#include <vector>

class QRNBinaryStream;
class QRNGroup;
class QRNMeshVert;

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
  // Delete every vertex; `clear` then tells the observers (meshCleared).
  virtual void clear();
  virtual void clearNoXLink();

  int getNumElements() override { return 0; }
  bool elimElement(QRN::CompGeom::Mesher::MeshElemBase*& element) override;

  void setRenderMesh(RenderMesh* mesh) { renderMesh = mesh; }
  RenderMesh* getRenderMesh() const { return renderMesh; }
  void addEventHandler(EventHandler* handler);
  void removeEventHandler(EventHandler* handler);
  std::set<EventHandler*> getEventHandlerList() const { return eventHandlers; }

  // Records a and b as near to each other.
  void connect(QRNMeshVert* a, QRNMeshVert* b);
  static void disconnect(QRNMeshVert* a, QRNMeshVert* b);

  // A new vertex at the end of the list; with `merge`, a vertex of this mesh
  // at p within the mesh tolerance is returned instead.
  QRNMeshVert* insVert(const QRNReal3D& p, bool merge, bool unused = false);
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

  QRNMeshVert* firstVertex = nullptr;
  std::int32_t numVertices = 0;
  std::int32_t dimension;
  QRNGroup* group;
  bool flag = true;
  std::int32_t value = 0;
  RenderMesh* renderMesh = nullptr;
  std::set<EventHandler*> eventHandlers;
  bool quadricsComputed = false;

protected:
  void appendVertex(QRNMeshVert* vertex);
};
