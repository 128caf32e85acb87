#pragma once
// One box of a skin's uniform spatial grid and what touches it: mesh
// elements and wires (ordered by address), and patches, edges and nodes
// (vectors sorted by address, no duplicates), each of the three with a
// temporary vector that a running operation fills and the fix operations
// merge. `free` is the visit mark of one search at a time. Owns nothing.
// The vertices a cell holds are kept by its grid (QRNUSSGrid::meshVertSet).

#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNReal3D.h>

#include <boost/container/flat_set.hpp>

#include <vector>

class QRNEdge;
class QRNMeshElem;
class QRNMeshWire;
class QRNNode;
class QRNPatch;
class QRNSkin;

class SKINFORGE_EXPORT QRNUSSCell
{
public:
  QRNUSSCell() = default;

  void init(const QRNReal3D& min, const QRNReal3D& max);
  QRNReal3D getMinCoord() const { return minCoord; }
  QRNReal3D getMaxCoord() const { return maxCoord; }

  // Into the temporary or the main vector; false when already there.
  bool insPatch(QRNPatch* patch, bool temp);
  bool insEdge(QRNEdge* edge, bool temp);
  bool insNode(QRNNode* node, bool temp);
  // From the temporary vector when there, else from the main one; false when in neither.
  bool deletePatch(QRNPatch* patch);
  bool deleteEdge(QRNEdge* edge);
  bool deleteNode(QRNNode* node);
  bool insMeshElem(QRNMeshElem* element);
  bool insMeshWire(QRNMeshWire* wire);

  // Merge the vector into `out` (kept sorted, no duplicates); only group
  // `group`, or every entity for 0. Always true.
  bool getPatches(std::vector<QRNPatch*>& out, int group, bool temp) const;
  bool getEdges(std::vector<QRNEdge*>& out, int group, bool temp) const;
  bool getNodes(std::vector<QRNNode*>& out, bool temp) const;
  // In set order, of the mesh's group `group` (every one for 0).
  std::vector<QRNMeshElem*> getMeshElements(int group) const;
  std::vector<QRNMeshWire*> getMeshWires(int group) const;
  std::vector<QRNMeshElem*> getMeshElements() const;
  std::vector<QRNMeshWire*> getMeshWires() const;

  // Empties the sets and vectors; the box and the mark stay.
  void clear();
  bool isEmpty() const;

  // Over every cell of the skin's cell grid. Modes 0 and 2 set every mark free.
  static void resetUSS(QRNSkin* skin, int mode);
  // Append each cell's temporary vector to its main one, sort, empty the temporary one.
  static void fixEdgeTempList(QRNSkin* skin);
  static void fixNodeTempList(QRNSkin* skin);
  static void fixPatchTempList(QRNSkin* skin);

  QRNReal3D minCoord;
  QRNReal3D maxCoord;
  // In address order, as ordered sets, in one block each: a look-up walks
  // contiguous entries and clearing the grid frees one block per set.
  boost::container::flat_set<QRNMeshElem*> meshElements;
  boost::container::flat_set<QRNMeshWire*> meshWires;
  std::vector<QRNPatch*> patches;
  std::vector<QRNEdge*> edges;
  std::vector<QRNNode*> nodes;
  std::vector<QRNPatch*> tempPatches;
  std::vector<QRNEdge*> tempEdges;
  std::vector<QRNNode*> tempNodes;
  bool free = true;
};
