#pragma once
// Mesh parts moved and copied by p -> s M (p - c) + c + t; the mesh half of
// moving skin entities; snapping onto a ground plane or a near plane; and
// the copy of the mesh in a box into another skin. What each answers is
// told at the skin's members of the same names.

#include <SurfKit/QRNBox.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal3D.h>

#include <map>
#include <set>
#include <vector>

class QRNMesh;
class QRNMeshCanonicalObj;
class QRNMeshVert;
class QRNSkin;

class SkinMeshTransforms
{
public:
  explicit SkinMeshTransforms(QRNSkin& skin);

  bool copyMeshElements(std::vector<int> elements, const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c,
                        double s);
  bool moveMeshElements(std::vector<int> elements, const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c,
                        double s);
  bool copyMeshWires(std::vector<int> wires, const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c, double s);
  bool moveMeshWires(std::vector<int> wires, const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c, double s);
  bool copyMeshCanonicalObj(std::vector<int> numbers, const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c,
                            double s);
  bool copyMeshCanonicalObj_for3D(std::set<QRNMeshCanonicalObj*>& objects, const QRNReal3D& t, const QRNMatrix3D& M,
                                  const QRNReal3D& c, double s);
  bool moveMeshCanonicalObj(std::vector<int> numbers, const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c,
                            double s);
  bool moveMeshVertices(std::map<QRNMeshVert*, QRNMesh*> vertices, std::map<QRNMesh*, QRNMesh*> meshes,
                        const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c, double s);
  bool projectOnGroundPlane(std::vector<int> elements, int axis, double height, double tolerance);
  void projectOnPlaneNearVert(QRNReal3D point, QRNReal3D normal, double distance);
  void copyMeshElementsOverlappingBox(QRNBox box, QRNSkin* target);

private:
  QRNSkin& skin;
};
