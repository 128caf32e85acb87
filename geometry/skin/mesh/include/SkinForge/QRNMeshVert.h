#pragma once
// A vertex of a mesh, held in its mesh's doubly linked vertex list. It owns
// its link records (near vertices, incident elements, incident wires, from
// the pool of QRNPoolAlloc.h), its quadric matrix and its list of collapse
// candidates; it cannot be copied. The three link lists are newest first
// and ignore null and duplicates.

#include <SkinForge/Edge.h>
#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/QRNMeshObject.h>
#include <SkinForge/QRNPoolAlloc.h>
#include <SkinForge/QuadricMatrix.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNReal3D.h>

#include <cstdint>
#include <cstdio>
#include <list>
#include <utility>
#include <vector>

class QRNMesh;
class QRNMeshVert;
class QRNMeshElem;
class QRNMeshWire;

struct QRNMeshNearVert : QRNPoolAlloc<QRNMeshNearVert>
{
  QRNMeshVert* vert = nullptr;
  QRNMeshNearVert* next = nullptr;
};

struct QRNMeshIncidentElem : QRNPoolAlloc<QRNMeshIncidentElem>
{
  QRNMeshElem* elem = nullptr;
  QRNMeshIncidentElem* next = nullptr;
};

struct QRNMeshIncidentWire : QRNPoolAlloc<QRNMeshIncidentWire>
{
  QRNMeshWire* wire = nullptr;
  QRNMeshIncidentWire* next = nullptr;
};

class SKINFORGE_EXPORT QRNMeshVert : public QRN::CompGeom::Mesher::MeshVert, public QRNMeshObject
{
public:
  explicit QRNMeshVert(QRNSkinParameters* parameters);
  QRNMeshVert(QRNSkinParameters* parameters, const QRNReal3D& point);
  QRNMeshVert(const QRNMeshVert&) = delete;
  QRNMeshVert& operator=(const QRNMeshVert&) = delete;
  // Frees the link records, the quadric matrix and the candidate list.
  ~QRNMeshVert() override;

  // The position in space: the stored one, moved by the skin's cell
  // transform in a periodic ("CELL") model, or placed by the owner's mesh
  // reference when the owner is not in skin space.
  QRNReal3D getPosition() const override;
  QRN::CompGeom::Utility::Attribute& getAttributes() override { return attributes; }

  const QRNReal3D& coord() const { return position; }
  void setCoord(const QRNReal3D& point) { position = point; }
  // Coordinate 0 (x), 1 (y) or 2 (z).
  double v(int index) const { return position[index]; }
  double& v(int index) { return position[index]; }

  // Records `other` as near (nothing for null, itself or one already recorded).
  void insNearVert(QRNMeshVert* other);
  // Drops the first near record of `other` (nothing when absent or null).
  void elimNearVert(QRNMeshVert* other);
  bool isNear(const QRNMeshVert* other) const;
  bool isConnectedTo(const QRNMeshVert* other) const { return isNear(other); }
  void insIncElem(QRNMeshElem* element);
  // Records the element at the front without looking for it: for a caller
  // that knows the list does not hold it.
  void pushIncElem(QRNMeshElem* element);
  void elimIncElem(QRNMeshElem* element);
  void insIncWire(QRNMeshWire* wire);
  void elimIncWire(QRNMeshWire* wire);
  // Frees every near, incident-element and incident-wire record.
  void deleteXLink();
  // Incident wires that are real wires: of an edge mesh without edges, with
  // a null first edge, or whose edge is free (topological type 0).
  int numRealIncWire() const;
  int numIncElem() const;
  int numIncWire() const;
  // Frees every record of the list and nulls the head; the neighbour form
  // counts the neighbours down.
  void delNearVert(QRNMeshNearVert*& head);
  // The near list becomes `inOrder` (distinct, none null or this vertex),
  // first to last.
  void replaceNearVertices(const std::vector<QRNMeshVert*>& inOrder);
  static void delIncElem(QRNMeshIncidentElem*& head);
  static void delIncWire(QRNMeshIncidentWire*& head);
  // This vertex is a vertex of one of the first three elements incident to v.
  bool isAdiacent(const QRNMeshVert* v) const;
  // The distinct group numbers of the incident elements' meshes (list
  // order), then those of the incident wires' meshes not already there.
  std::vector<int> getGroupList() const;
  // Moves the vertex to the head of m's list (nothing when m is the owner).
  void changeMesh(QRNMesh* m);
  // Refreshes the cell-tree leaves of the incident elements and the drawing
  // data of the owner and of the incident wires' meshes.
  void cachingRefresh();
  // The neighbours' positions in turning order: from the incident elements
  // (appending to `quads`, per quadrilateral, the opposite vertex and the two
  // side neighbours) or from the incident wires. True when the walk around
  // the vertex reached every neighbour (an open fan may not).
  bool ordinateAdiacentVertex(std::vector<QRNReal3D>& out, double unused,
                              std::vector<std::pair<QRNReal3D, std::pair<QRNReal3D, QRNReal3D>>>& quads,
                              bool fromElements);
  // The GRID card (80 characters and a line feed). An index that does not
  // fit its 8-character field writes nothing and is reported to the host.
  void saveNASTRAN(std::FILE* file) const;

  QRNReal3D position;
  double curveParameter = 0.0;
  QRNReal2D surfaceParameters;
  QRNMesh* mesh = nullptr;
  QRNMeshVert* next = nullptr;
  QRNMeshVert* previous = nullptr;
  QRNMeshNearVert* nearVertices = nullptr;
  QRNMeshIncidentElem* incidentElements = nullptr;
  QRNMeshIncidentWire* incidentWires = nullptr;
  std::int32_t numNearVertices = 0;
  // The mirror image while a mesh is mirrored.
  QRNMeshVert* workLink = nullptr;
  std::int32_t number = 0;
  QuadricMatrix* quadric = nullptr;
  EdgeIteratorList* quadricList = nullptr;

private:
  void refreshOwnerAndWires();
};
