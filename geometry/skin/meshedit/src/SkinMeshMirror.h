#pragma once
// Mirror images of the skin's meshes at a plane through p with normal n (a
// zero normal changes nothing): whole group, patch and edge meshes with the
// canonical objects, and the cut-and-mirror of chosen elements and wires;
// then the pairing of mesh items with the canonical objects that overlap or
// contain them.

#include <SurfKit/QRNReal3D.h>

#include <list>
#include <vector>

class QRNComputation;
class QRNMesh;
class QRNMeshCanonicalObj;
class QRNMeshElem;
class QRNMeshWire;
class QRNObject;
class QRNSkin;

class SkinMeshMirror
{
public:
  explicit SkinMeshMirror(QRNSkin& skin);

  // Every mesh of the group (0: all) with the one tolerance.
  void wholeMesh(QRNReal3D p, QRNReal3D n, double tolerance, int group, QRNComputation& progress);
  // With the tolerance a tenth of each mesh's step where asked and sound,
  // else the mesh tolerance; the canonical objects stay.
  void wholeMeshByStep(QRNReal3D p, QRNReal3D n, bool stepTolerance, int group, QRNComputation& progress);
  // Cuts the elements and wires at the plane, keeps the side n points to
  // from the plane's far side ((p - v).n >= 0) and adds its image; the
  // lists are edited in place and n is written back normalised.
  void cutAndMirror(std::list<QRNObject*>& elements, std::list<QRNObject*>& wires, std::list<QRNObject*>& objects,
                    QRNReal3D& p, QRNReal3D& n, double tolerance, QRNComputation& progress);
  // Pairs appended (an item overlapping two objects is listed twice).
  void overlaps(std::vector<QRNMeshElem*>& elements, std::vector<QRNMeshWire*>& wires,
                std::vector<QRNMeshCanonicalObj*>& elementObjects, std::vector<QRNMeshCanonicalObj*>& wireObjects);
  void containments(std::vector<QRNMeshElem*>& elements, std::vector<QRNMeshWire*>& wires,
                    std::vector<QRNMeshCanonicalObj*>& elementObjects, std::vector<QRNMeshCanonicalObj*>& wireObjects);

private:
  struct Plane;
  struct CutRun;
  // The steps of the cut and mirror in their order, each false once the
  // caller cancelled: fresh vertex links, the snap onto the plane of what
  // lies within the tolerance of it, the cut of the elements and of the
  // wires (what lies on the far side goes), the images of the elements
  // (reversed), of the wires and of the canonical objects.
  static void freshLinks(CutRun& run);
  bool snapOntoPlane(CutRun& run, QRNMesh* store);
  static bool cutElements(CutRun& run);
  static bool cutWires(CutRun& run);
  bool mirrorElements(CutRun& run);
  bool mirrorWires(CutRun& run);
  void mirrorObjects(CutRun& run);

  QRNSkin& skin;
};
