#pragma once
// What the object model and the meshes need of the skin that holds them: the
// host callbacks (process-wide, never null) and, through the skin's tolerance
// record, its groups, lists, global mesh, cell grid, ports and loads, the
// check invalidation and the grid reduction. QRNSkin implements it; an
// entity reaches it from its record (of()), so these areas never include
// the skin's own header.

#include <SkinForge/CheckCategories.h>
#include <SkinForge/ListImpl.h>
#include <SkinForge/QRNPort.h>
#include <SkinForge/QRNUSSGrid.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNBox.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/QRNSkinParameters.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class QRNComputation;
class QRNEdge;
class QRNGroup;
class QRNHarness;
class QRNMesh1DSettings;
class QRNMesh2DSettings;
class QRNNode;
class QRNMesh;
class QRNMeshElem;
class QRNMeshVert;
class QRNMeshWire;
class QRNObject;
class QRNPatch;
class QRNSkin;
class QRNVolumeTable;
namespace QRN {
namespace CompGeom {
namespace Mesher {
class Group;
class Node;
class QRNLinkManager;
}
}  // namespace CompGeom
}  // namespace QRN

class SKINFORGE_EXPORT SkinContext
{
public:
  // What a message is: questions (answered true for Yes or OK), an error the
  // user must see, a notice of a refused operation, a diagnostic line (ends
  // with a line break) and a file import trace. 3 is not used.
  enum MessageType : int
  {
    QuestionYesNo = 0,
    QuestionOkCancel = 1,
    Error = 2,
    Notice = 4,
    Diagnostic = 5,
    ImportTrace = 6,
    // Earlier names of the same kinds.
    MESSAGE_ERROR = Error,
    MESSAGE_NOTICE = Notice,
    MESSAGE_WARNING = Diagnostic,
  };
  // The host's answer to a message (only questions and the mesh writers'
  // errors read it).
  using MessageCallback = bool (*)(const char* text, MessageType type);
  using ProgressCallback = void (*)(int percentage);
  using LogCallback = void (*)(const char* line);

  // Upper limit of the elements of one patch mesh.
  static constexpr int kMostTrianglesPerPatch = 10000000;
  // Neither tolerance goes below this (metres).
  static constexpr double kLeastTolerance = 1e-8;

  // --- Host callbacks: process-wide, never null (null reinstalls the default).
  // Returns the callback's answer unchanged; the default answers true.
  static bool Message(const char* text, MessageType type);
  static bool MessageYesNo(const char* text);
  static bool MessageOKCancel(const char* text);
  static void setMessage(MessageCallback callback);
  // Earlier name of setMessage.
  static void setMessageCB(MessageCallback callback) { setMessage(callback); }
  // Call the installed progress (percent) and log callbacks, or the
  // do-nothing defaults. The process's one host keeps them
  // (SkinForgeRuntime.h).
  struct SKINFORGE_EXPORT ProgressHook
  {
    void operator()(int percentage) const;
    explicit operator bool() const { return true; }
  };
  struct SKINFORGE_EXPORT LogHook
  {
    void operator()(const char* line) const;
    explicit operator bool() const { return true; }
  };
  static const ProgressHook showProgress;
  static const LogHook showLog;
  // Always true.
  static bool setProgressCB(ProgressCallback callback);
  static bool setLogCB(LogCallback callback);

  // The skin whose tolerance record this is, or null (a record of no skin).
  // Inline: every vertex and element a reader makes asks.
  static SkinContext* of(QRNSkinParameters* record) { return record ? record->skinContext() : nullptr; }
  // The skin as its context (null for null).
  static SkinContext* of(QRNSkin* skin);
  // The skin whose tolerance record this is, or null.
  static QRNSkin* skinOf(QRNSkinParameters* record);

  virtual ~SkinContext();

  // The skin itself, for the calls that hand it on, and its tolerance record.
  virtual QRNSkin* skin() = 0;
  virtual QRNSkinParameters& toleranceRecord() = 0;

  // The skin's members of the same names (QRNSkin says what each does).
  virtual void invalidateCheck(int category) = 0;
  // Many categories at once, one bit each (as CheckCategories::bitsOf).
  virtual void invalidateCheckBits(std::uint64_t bits) = 0;
  // Inline, so that a list written at the call becomes one word there:
  // every mesh element made or removed comes here.
  void invalidateChecks(std::initializer_list<int> categories)
  {
    invalidateCheckBits(CheckCategories::bitsOf(categories));
  }
  virtual int reduce(double x, int mode) const = 0;
  virtual bool reduceOnBoundary(double x, int& index, int mode) const = 0;
  virtual QRNUSSGrid& getCellGrid() = 0;
  virtual QRNGroup* getGroup(int number) const = 0;
  virtual double getGroupWireRadius(int number) const = 0;
  virtual ListImpl<QRNPatch*>& getPatchList() = 0;
  virtual ListImpl<QRNGroup*>& getGroupList() = 0;
  virtual ListImpl<QRNEdge*>& getEdgeList() = 0;
  virtual ListImpl<QRN::CompGeom::Mesher::Node*>& getNodeList() = 0;
  virtual QRNMesh* getGlobalMesh() = 0;
  virtual QRNVolumeTable& getVolumeTable() = 0;
  virtual std::vector<QRNMeshElem*> getMeshElements(int g) = 0;
  virtual std::vector<QRNMeshWire*> getMeshWires(int g) = 0;
  virtual QRNMeshVert* getMeshVert(const QRNReal3D& p, bool useCells) = 0;
  virtual const QRNBox& getBox() const = 0;
  virtual void updateBoundingBoxWith(const QRNReal3D& point) = 0;
  virtual bool getGroundFlag() const = 0;
  virtual double getGroundHeight() const = 0;
  virtual double getCleanUpFactor() const = 0;
  virtual double getLongEdgeFactor() const = 0;
  virtual void clearMeshWedges(bool boundary, bool wedges) = 0;
  virtual std::vector<QRNPort>& getPortList() = 0;
  virtual std::vector<QRNLoad>& getLoadList() = 0;
  virtual QRNPort& getPort(const std::string& name) = 0;
  virtual QRNLoad& getLoad(const std::string& name) = 0;
  virtual void replacePort(QRNPort port) = 0;
  virtual void insLoad(QRNLoad load, bool skipIfNameExists = false) = 0;
  virtual void resetPort(int index) = 0;
  virtual void resetPort(const std::string& name) = 0;
  virtual void deleteLoad(int index) = 0;
  virtual void deleteLoad(const std::string& name) = 0;
  virtual void erasePortsAndLoads(QRNObject* object, std::string reason) = 0;
  virtual void refreshPortsAndLoads(QRNMeshWire* wire) = 0;
  virtual bool isCADskin() const = 0;
  virtual bool hasAttributeSection(const std::string& section) const = 0;
  virtual const double* getCellTransform() const = 0;
  virtual void setGroundFlag(bool value) = 0;
  virtual QRN::CompGeom::Mesher::Group* getGroupById(int number) = 0;
  virtual QRNGroup* setGroupMaterial(int number, const char* material, const char* materialType) = 0;
  virtual QRNGroup* setGroupWireRadius(int number, double radius) = 0;
  virtual ListImpl<QRNEdge*>& getTempEdgeList() = 0;
  virtual ListImpl<QRN::CompGeom::Mesher::Node*>& getCellNodeList() = 0;
  virtual QRNUSSGrid& getBucketGrid() = 0;
  virtual std::vector<QRNHarness*>& getHarnessList() = 0;
  virtual QRNHarness* getHarness(const std::string& name) = 0;
  virtual QRN::CompGeom::Mesher::QRNLinkManager* getLinkManager() = 0;
  virtual void eraseLinks(QRNObject* object) = 0;
  virtual int getIncidenceRelations(QRNEdge* edge, std::vector<QRNNode*>& nodes, std::vector<QRNPatch*>& patches) = 0;
  virtual bool unsuppressNode(QRNNode* node, QRNEdge* ignored) = 0;
  virtual bool unsuppressEdge(QRNEdge* edge) = 0;
  // The skin's meshers and mesh clearing, which the edge and patch meshing
  // entries hand on to.
  virtual int computeMesh(QRNEdge* edge, const QRNMesh1DSettings& settings, QRNComputation& computation) = 0;
  virtual int computeMesh(QRNPatch* patch, const QRNMesh2DSettings& settings, QRNComputation& computation) = 0;
  virtual void clearMesh(QRNEdge* edge) = 0;
  virtual void clearMesh(QRNPatch* patch, bool withEdges) = 0;
};
