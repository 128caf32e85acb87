#pragma once
// The skin: a surface model for electromagnetic meshing, and its own
// tolerance record (every entity points to it). It owns every entity
// through its lists: new nodes, edges and patches wait in the temporary
// lists until insertNewEntitiesWithoutComputation moves them to the main
// ones. Its groups (1 to 127) are made on first use of their number. The
// host hears of errors and progress through two process-wide callbacks.
// One thread at a time.

#include <SkinForge/ListImpl.h>
#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/QRNMeshWedge.h>
#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNPort.h>
#include <SkinForge/QRNUSSGrid.h>
#include <SkinForge/QRNVolumeTable.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNBox.h>
#include <SurfKit/QRNSkinParameters.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QRNComputation;
class QRNEdge;
class QRNGroup;
class QRNMesh1DSettings;
class QRNMesh2DSettings;
class QRNMeshVert;
class QRNMeshVertex;
class QRNObject;
class QRNHarness;
class QRNMesh;
class QRNMeshElem;
class QRNMeshWire;
class QRNNode;
class QRNPatch;
class QRNPatchUse;
class QRNShell;
class QRNTerminalList;

namespace QRN {
namespace CompGeom {
namespace Mesher {
class QRNLinkManager;
}
}  // namespace CompGeom
}  // namespace QRN

class SKINFORGE_EXPORT QRNSkin : public QRNSkinParameters
{
public:
  enum MessageType : int
  {
    MESSAGE_ERROR = 2,
    MESSAGE_NOTICE = 4,
    MESSAGE_WARNING = 5,
  };
  // The host's answer to a message (true to go on).
  using MessageCallback = bool (*)(const char* text, MessageType type);
  using ProgressCallback = void (*)(int percentage);

  QRNSkin();
  // Member-wise: the copy has lists, cells and tables of its own but shares
  // the entities, groups, global mesh and harnesses with the source (whose
  // tolerance record they keep pointing to, so a copy is only fit to be
  // destroyed once its source is gone). The last skin of such a family to
  // go releases what they share. The terminal list is not copied.
  QRNSkin(const QRNSkin& other);
  QRNSkin& operator=(const QRNSkin& other);
  // Deletes every entity of every list, the groups and the global mesh
  // (when no copy shares them any more).
  ~QRNSkin() override;

  // Hands the text to the host's callback; true when none is set.
  static bool Message(const char* text, MessageType type);
  static void setMessageCB(MessageCallback callback);
  // Called with a percentage during long operations; a no-op until set.
  static ProgressCallback showProgress;
  static void setProgressCB(ProgressCallback callback);

  // The shell of every use reachable from this one across radial
  // neighbours, oriented and kept by the skin; nothing when the use has a
  // shell already.
  void createShell(QRNPatchUse* use);
  // Deletes the skin's shells (their uses lose them).
  void clearShells();
  const std::set<QRNShell*>& getShells() const { return shells; }
  // The edge's end nodes and its incident patches; the patch count.
  int getIncidenceRelations(QRNEdge* edge, std::vector<QRNNode*>& nodes, std::vector<QRNPatch*>& patches);

  // The ground plane z = height closes the volumes above it while set.
  bool getGroundFlag() const { return groundFlag; }
  void setGroundFlag(bool value) { groundFlag = value; }
  double getGroundHeight() const { return groundHeight; }
  QRNVolumeTable& getVolumeTable() { return volumeTable; }
  void setGroundHeight(double value) { groundHeight = value; }

  // New entities, put at the front of the temporary lists.
  QRNNode* insNode(const QRNReal3D& point);
  QRNEdge* insEdge(QRNNode* first, QRNNode* last);
  QRNPatch* insPatch();
  // Moves the temporary nodes, edges and patches, in order, to the end of
  // the main lists. Always true.
  bool insertNewEntitiesWithoutComputation();
  // Empties the three temporary lists; their entities are neither deleted nor moved.
  void clearTempList();
  // The first node of the cell node list within the tolerance of the point,
  // else a new one at its front.
  QRNNode* insCellNode(const QRNReal3D& point);
  QRNNode* insCellNode(double x, double y, double z);

  ListImpl<QRN::CompGeom::Mesher::Node*>& getNodeList() { return nodeList; }
  ListImpl<QRN::CompGeom::Mesher::Node*>& getCellNodeList() { return cellNodeList; }
  ListImpl<QRNEdge*>& getEdgeList() { return edgeList; }
  ListImpl<QRNPatch*>& getPatchList() { return patchList; }
  ListImpl<QRN::CompGeom::Mesher::Node*>& getTempNodeList() { return tempNodeList; }
  ListImpl<QRNEdge*>& getTempEdgeList() { return tempEdgeList; }
  ListImpl<QRNPatch*>& getTempPatchList() { return tempPatchList; }
  ListImpl<QRNGroup*>& getGroupList() { return groupList; }
  QRNMesh* getGlobalMesh() { return globalMesh; }
  const QRNBox& getBox() const { return box; }

  bool isCADskin() const { return cadSkin; }
  // Also sets the first three state flags of every group to true, false, true.
  void setCADskin(bool value);

  // The group of that number, or null.
  QRNGroup* getGroup(int number);
  QRN::CompGeom::Mesher::Group* getGroupById(int number);
  // The group of that number, made when missing; null outside 1..127.
  QRNGroup* insGroup(int number);
  // Material and type of group `id`, or of every group for 0. A group whose
  // patches change between a frequency-selective material and another, or
  // between two such materials, has their FSS remade (without a layout) or
  // dropped.
  void setGroupMaterial(int id, const char* material, const char* type);
  void setGroupWireRadius(int id, double radius);

  // Every mesh element (wire) of the skin for group 0, else those of that group.
  std::vector<QRNMeshElem*> getMeshElements(int group);
  std::vector<QRNMeshWire*> getMeshWires(int group);

  // The ports and loads bound to wires follow a new wire (none are bound yet).
  void refreshPortsAndLoads(QRNMeshWire* wire) { (void)wire; }
  // Marks validation category `category` (from 1) to be run again.
  void invalidateCheck(int category);
  const std::set<int>& getChecksToRun() const { return checksToRun; }
  const std::set<int>& getChecksPassed() const { return checksPassed; }
  void markCheckPassed(int category);

  // Mode 0 sizes the cell grid over the skin's box, mode 2 the bucket grid
  // (40 unit cells per axis); then the cells are built.
  void initUSSStepAndUSSN(int unused, int mode);
  // The cell index of coordinate x on `axis` of the cell grid (grid 0) or of
  // the bucket grid (grid 2), wrapping around the count; 0 for a grid not sized.
  int reduce(double x, int grid, int axis = 0) const;
  QRNUSSGrid& getCellGrid() { return cellGrid; }

  // The skin's harnesses (owned); the skin deletes them first when it goes.
  std::vector<QRNHarness*>& getHarnessList() { return harnesses; }
  // The harness of exactly that name, or null.
  QRNHarness* getHarness(const std::string& name);
  // Rebuilds the harnesses from the keys QRNHarness::writeAttributes left
  // on the edges and nodes of the main lists, removing the keys it reads.
  // False when a harness edge names no tube.
  bool loadHarnessAttributes();
  // Made on the first call; the skin owns it.
  QRNTerminalList* getTerminalList();

  // Editing, in its least form: a suppressed node with exactly two other
  // unsuppressed edges (not counting `edge`) becomes ordinary again, with
  // those edges' meshes cleared; false otherwise.
  bool unsuppressNode(QRNNode* node, QRNEdge* edge);
  // A suppressed edge becomes an ordinary boundary edge (group -1): the
  // patches it joined lose their mesh and get one each, its suppressed end
  // nodes become ordinary. False when the edge is not suppressed.
  bool unsuppressEdge(QRNEdge* edge);
  // Empties the edge mesh (the edge is then not meshed).
  void clearMesh(QRNEdge* edge);
  // Drops the canonical object and empties the patch mesh; with
  // `withEdges` also the meshes of the edges of the patch's loops.
  void clearMesh(QRNPatch* patch, bool withEdges);
  QRNUSSGrid& getBucketGrid() { return bucketGrid; }

  // Made on the first call; the skin owns it.
  QRN::CompGeom::Mesher::QRNLinkManager* getLinkManager();
  // Deletes the first link holding the edge or patch; other objects: nothing.
  void eraseLinks(QRNObject* object);
  // One link per chain of edges, then of patches, whose members carry link
  // keys and are not linked yet. Always true.
  bool loadLinkAttributes();

  // 0 refused (no edge, a length below the mesh tolerance, a suppressed
  // unmeshed edge), 1 the edge was sampled, 2 nothing to do.
  int computeMesh(QRNEdge* edge, const QRNMesh1DSettings& settings, QRNComputation& computation);
  // The patch meshers are not part of this library yet: 0 for a null patch or
  // a refused length, else 0 without meshing.
  int computeMesh(QRNPatch* patch, const QRNMesh2DSettings& settings, QRNComputation& computation);
  // A vertex of the global, edge or patch meshes at p within the mesh tolerance.
  QRNMeshVert* getMeshVert(const QRNReal3D& p, bool unused);
  // Clears every edge's visited mark first.
  std::vector<QRNEdge*> getEdgesConnectedThroughSuppressedNodes(QRNEdge* edge);

  // What the mesh records ask of the skin, in their least form until the
  // skin's own operations take them over.
  // Grows the bounding box to hold the point.
  void updateBoundingBoxWith(const QRNReal3D& point);
  // Empties the boundary-edge vector (`boundary`) and the wedge vector
  // (`wedges`), then deletes every mesh vertex object of the skin.
  void clearMeshWedges(bool boundary, bool wedges);
  // The ports, loads and networks defined on the object go; none is tied to
  // a mesh object yet, so nothing changes.
  void erasePortsAndLoads(QRNObject* object, std::string name);
  std::vector<QRNPort>& getPorts() { return ports; }
  std::vector<QRNLoad>& getLoads() { return loads; }
  // Replaces the port of the same name (nothing when there is none).
  void replacePort(const QRNPort& port);
  // Out-of-range indices and unknown names change nothing.
  void deleteLoad(int index);
  void deleteLoad(const std::string& name);
  void insLoad(const QRNLoad& load);
  // The stand-alone mesh vertex objects (owned).
  std::vector<QRNMeshVertex*>& getMeshVertexes() { return meshVertexes; }
  std::vector<QRNMeshWedge>& getBoundaryEdges() { return boundaryEdges; }
  std::vector<QRNMeshWedge>& getMeshWedges() { return meshWedges; }
  // The named sections of model settings (a periodic model has "CELL").
  void addAttribute(const char* section, const char* key, const char* value);
  bool hasAttributeSection(const std::string& section) const { return attributeSections.count(section) != 0; }
  // The cell transform of a periodic model: a translation, then a 3x3
  // matrix by rows; null when the skin has none.
  const double* getCellTransform() const { return hasCellTransform ? cellTransform : nullptr; }
  void setCellTransform(const double values[12]);

private:
  // The one owner of what the skins of a copy family share: the last skin
  // to go releases the entities of its lists.
  struct SharedPart
  {
    // The entities point to the first skin's tolerance record: once it is
    // gone, releasing them must not reach it.
    const QRNSkin* origin = nullptr;
    bool originGone = false;
  };

  void widenBox(const QRNReal3D& point);
  // adopt: the entities' own skin is gone, this one takes them over first.
  void releaseAll(bool adopt);
  void dropShared();

  bool cadSkin = false;
  ListImpl<QRN::CompGeom::Mesher::Node*> nodeList;
  ListImpl<QRN::CompGeom::Mesher::Node*> tempNodeList;
  ListImpl<QRN::CompGeom::Mesher::Node*> cellNodeList;
  ListImpl<QRNEdge*> edgeList;
  ListImpl<QRNEdge*> tempEdgeList;
  ListImpl<QRNPatch*> patchList;
  ListImpl<QRNPatch*> tempPatchList;
  QRNMesh* globalMesh;
  std::vector<QRNPort> ports;
  std::vector<QRNLoad> loads;
  std::vector<QRNNetwork> networks;
  ListImpl<QRNGroup*> groupList;
  QRNBox box;
  std::set<int> checksToRun;
  std::set<int> checksPassed;
  QRNUSSGrid cellGrid;
  QRNUSSGrid bucketGrid;
  std::vector<QRNHarness*> harnesses;
  QRN::CompGeom::Mesher::QRNLinkManager* linkManager = nullptr;
  std::shared_ptr<SharedPart> shared = std::make_shared<SharedPart>();
  QRNTerminalList* terminalList = nullptr;
  // Owned; a copy starts without shells.
  std::set<QRNShell*> shells;
  bool groundFlag = true;
  double groundHeight = 0.0;
  QRNVolumeTable volumeTable;
  std::vector<QRNMeshVertex*> meshVertexes;
  std::vector<QRNMeshWedge> boundaryEdges;
  std::vector<QRNMeshWedge> meshWedges;
  std::map<std::string, std::map<std::string, std::string>> attributeSections;
  double cellTransform[12] = {};
  bool hasCellTransform = false;
};
