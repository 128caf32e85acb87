#pragma once
// A placed sub-model (an antenna, an equipment): the edge meshes, patch
// meshes and canonical objects it owns, its own vertex mesh, its placement
// (origin + R p, R from three angles in degrees), the group map it was made
// with, and the antenna's ports and loads (names unique in each list). Only
// the skin makes references (QRNSkin::createMeshRef, insMeshRef).

#include <SurfKit/PainterHook.h>
#include <SkinForge/ListImpl.h>
#include <SkinForge/QRNMeshObject.h>
#include <SkinForge/QRNMeshWedge.h>
#include <SkinForge/QRNPort.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNReal3D.h>

#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <string>
#include <vector>

class QRNMesh;
class QRNMeshElem;
class QRNMeshWire;
class QRNObject;
class QRNPainter;
class QRNSkin;

class SKINFORGE_EXPORT QRNMeshRef : public QRNMeshObject
{
public:
  static PainterHook painter;

  QRNMeshRef(const QRNMeshRef&) = delete;
  QRNMeshRef& operator=(const QRNMeshRef&) = delete;
  // Deletes the meshes and canonical objects of the lists and the vertex
  // mesh; a list entry that is not what its list holds is reported
  // ("Bad pointers detected while deallocating!") and the rest still goes.
  ~QRNMeshRef() override;

  void draw() override;
  void basicDraw() override;

  // Stores the angles (degrees) and sets R = A B C: about z by -a, about y
  // by -b, about x by +c.
  void setRotationMatrix(double a, double b, double c);
  // The model's z axis and x axis in the skin as polar and azimuth angles
  // (degrees).
  void rotAntennaFromMatrix(double& thetaZ, double& phiZ, double& thetaX, double& phiX) const;
  // origin + R p.
  QRNReal3D transformModelPointToSpace(const QRNReal3D& p) const;
  // The "M:" record, the group map and the attribute line.
  void saveMeshRef(std::FILE* file) const;

  // A name already in the list is refused with a message (kind 2).
  void addPort(QRNPort& port);
  void addLoad(QRNLoad& load);
  // A copy of the one of that name; a new port (load) when there is none.
  QRNPort getPort(const std::string& name) const;
  QRNLoad getLoad(const std::string& name) const;
  std::vector<QRNPort> getPortList() const { return ports; }
  std::vector<QRNLoad> getLoadList() const { return loads; }

  void allVisible();
  // Always true.
  bool setVisible(bool visible);
  // The selected elements, wires and canonical objects (patch meshes, edge
  // meshes, canonical objects); the flags are left as they are.
  std::list<QRNObject*> unSelected();
  // The wires, then the elements, of the meshes of that group or of none. 1.
  int addToVector(int group, std::vector<QRNMeshWire*>& wires, std::vector<QRNMeshElem*>& elements);
  void cachingRefresh();

  const QRNReal3D& getOrigin() const { return origin; }
  void setOrigin(const QRNReal3D& point) { origin = point; }
  const double* getAngles() const { return angles; }
  QRNMesh* getVertexMesh() const { return vertexMesh; }

  ListImpl<QRN::CompGeom::Utility::Object*> edgeMeshes;
  ListImpl<QRN::CompGeom::Utility::Object*> patchMeshes;
  ListImpl<QRN::CompGeom::Utility::Object*> canonicalObjects;
  QRNReal3D origin;
  QRNReal3D secondPoint;
  // Row-major.
  double rotation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  double angles[3] = {0, 0, 0};
  std::map<int, int> groupMap;
  std::vector<QRNMeshWedge> wedges[2];
  // An antenna is named by "ANTENNA_NAME", equipment by "EQUIPMENT_UNIQUEID".
  bool antenna = false;
  std::vector<QRNPort> ports;
  std::vector<QRNLoad> loads;
  std::int32_t counter = 0;

protected:
  // Made only by the skin and its mesh-reference operations
  // (edit/src/SkinMeshReferences.h).
  friend class QRNSkin;
  friend class SkinMeshReferences;
  QRNMeshRef(QRNSkinParameters* parameters, Type type);
  QRNMeshRef(QRNSkinParameters* parameters, Type type, const QRNReal3D& origin, double a, double b, double c);

private:
  QRNMesh* vertexMesh;
};
