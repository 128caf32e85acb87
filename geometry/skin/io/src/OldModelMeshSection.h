#pragma once
// The mesh section of the skin model files 1.0 to 1.5: the group records "G"
// with their wires and elements, the common vertices "C", the patch meshes
// "P" and the edge meshes "E"; then the clean-up that links what the records
// placed, and the "O", "B" and "W" records. A point given inline is the
// global mesh's vertex there; a number names a vertex of the file's table,
// never one made from a point. The section ends at a record cut short.

#include "OldModelVersion.h"

#include <SkinForge/QRNSkinReader.h>
#include <SurfKit/QRNReal3D.h>

#include <set>

class QRNEdge;
class QRNGroup;
class QRNMesh1D;
class QRNMesh2D;
class QRNMeshVert;
class QRNMeshWire;
class QRNSkin;
class SkinScan;

class OldModelMeshSection
{
public:
  OldModelMeshSection(QRNSkinReader& reader, SkinScan& file, QRNSkinReader::LoadState& state);
  OldModelMeshSection(const OldModelMeshSection&) = delete;
  OldModelMeshSection& operator=(const OldModelMeshSection&) = delete;

  // False when the load stops: a file that counts its faults names a patch
  // or an edge beyond the tables.
  bool read();

private:
  // One record each; the record letter read after it is the load's current.
  void readGroup();
  QRNGroup* readGroupLine(int& wireCount, int& elementLines);
  void readGroupWires(QRNGroup* group, int count);
  void readCommonVertex();
  bool readPatchMesh();
  void readPatchVertices(QRNMesh2D* mesh, int count);
  bool readEdgeMesh();
  void readEdgePoints(QRNEdge* edge, QRNMesh1D* mesh, int count);
  void readEdgeWires(QRNMesh1D* mesh, int count);
  void readClosingRecords();

  // One element line into `owner`; false when it is cut short.
  bool readElement(QRNMesh2D* owner);
  bool readElementWithoutCommas(QRNMesh2D* owner);
  // The near list of a vertex line; the clean-up rebuilds it from the mesh.
  bool readNearList(int& count);

  QRNMeshVert* tableVertex(int k) const;
  QRNMeshVert* pointVertex(const QRNReal3D& p);
  // The table's wire `n` when no mesh holds it yet.
  QRNMeshWire* tableWire(int n) const;
  // A wire from `a` to `b` into `mesh`; `w` from the table or new.
  QRNMeshWire* placeWire(QRNMesh1D* mesh, QRNMeshWire* w, QRNMeshVert* a, QRNMeshVert* b, QRNMeshWire*& tail);
  void fault();
  // Ends the section at a record cut short.
  void stop();
  // Ends the load; what was loaded is kept, what no record placed freed.
  bool corrupted();
  void cleanup();

  QRNSkinReader& reader;
  QRNSkin* skin;
  SkinScan& f;
  QRNSkinReader::LoadState& s;
  const OldVersion old;
  const int edgeCount, patchCount, elementCount, tableWires, tableVertices;
  int& c;
  // The vertices of the tables and those made from points.
  std::set<QRNMeshVert*> known;
  bool cut = false;
};
