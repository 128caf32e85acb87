#pragma once
// A vertex of a mesh, held in its mesh's doubly linked vertex list. It owns
// its link records (near vertices, incident elements, incident wires, from
// the pool of QRNPoolAlloc.h), its quadric matrix and its list of collapse
// candidates; it cannot be copied.

#include <SkinForge/Edge.h>
#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/QRNMeshObject.h>
#include <SkinForge/QRNPoolAlloc.h>
#include <SkinForge/QuadricMatrix.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNReal3D.h>

#include <cstdint>
#include <list>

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

  QRNReal3D getPosition() const override { return position; }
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
  void insIncElem(QRNMeshElem* element);
  void elimIncElem(QRNMeshElem* element);
  void insIncWire(QRNMeshWire* wire);
  void elimIncWire(QRNMeshWire* wire);
  // Frees every near, incident-element and incident-wire record.
  void deleteXLink();
  // Incident wires that are real wires: of an edge mesh without edges, with
  // a null first edge, or whose edge is free (topological type 0).
  int numRealIncWire() const;
  // Leaves its mesh's vertex list for the head of `target`'s.
  void changeMesh(QRNMesh* target);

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
  QRNMeshVert* workLink = nullptr;
  std::int32_t number = 0;
  QuadricMatrix* quadric = nullptr;
  std::list<EdgeIterator>* quadricList = nullptr;
};
