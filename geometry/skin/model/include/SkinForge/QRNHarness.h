#pragma once
// A cable harness of a skin: named tubes kept in byte-wise name order, each a
// chain of part edges between two junctions (nodes where tubes start, stop
// and meet). Membership is written into the edges' and nodes' attributes and
// long tags so that the skin can rebuild the harness after a reload. Junction
// numbers and names come from process-wide registries shared by every skin;
// a dying node releases its entries. One thread at a time.

#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNReal3D.h>

#include <list>
#include <memory>
#include <set>
#include <string>

class QRNEdge;
class QRNHarness;
class QRNNode;

namespace QRN {
namespace CompGeom {
namespace Mesher {

// Values other than 0 belong to the host; the library only stores them.
enum HarnessStatus : int
{
};

class HarnessTube;

class HarnessJunction
{
public:
  virtual HarnessStatus getStatus() = 0;
  virtual void setStatus(HarnessStatus status) = 0;
  virtual int getID() = 0;
  virtual const char* getFirstText() = 0;
  virtual void setFirstText(const char* text) = 0;
  virtual const char* getSecondText() = 0;
  virtual void setSecondText(const char* text) = 0;
  virtual int getNumTubes() = 0;
  // `out` has room for getNumTubes entries.
  virtual int getTubes(HarnessTube** out) = 0;

protected:
  ~HarnessJunction() = default;
};

class HarnessTube
{
public:
  virtual HarnessStatus getStatus() = 0;
  virtual void setStatus(HarnessStatus status) = 0;
  virtual int getID() = 0;
  virtual HarnessJunction* getFirstJunction() const = 0;
  virtual HarnessJunction* getLastJunction() const = 0;
  virtual bool getParametricPoint(double s, QRNReal3D& point) = 0;
  virtual const char* getCrossSection() = 0;
  virtual void setCrossSection(const char* text) = 0;

protected:
  ~HarnessTube() = default;
};

class Harness
{
public:
  virtual int getNumTubes() = 0;
  // Counting from 1; null outside 1..getNumTubes.
  virtual HarnessTube* getTube(int n) = 0;
  virtual HarnessTube* getTube(const char* name) = 0;
  virtual int getNumJunctions() = 0;
  virtual HarnessJunction* getJunction(int number) = 0;
  virtual HarnessJunction* getJunction(const char* name) = 0;
  virtual void resetJunctionStatus() = 0;

protected:
  ~Harness() = default;
};

}  // namespace Mesher
}  // namespace CompGeom
}  // namespace QRN

struct SKINFORGE_EXPORT QRNTubePart
{
  QRNEdge* edge = nullptr;
  // 0 along the edge (first node to last), 1 against it.
  unsigned int orientation = 0;
};

class SKINFORGE_EXPORT QRNHarnessJunction : public QRN::CompGeom::Mesher::HarnessJunction
{
public:
  explicit QRNHarnessJunction(QRNNode* junctionNode = nullptr) : node(junctionNode) {}
  // Node, status, recount mark and texts; the tube count starts afresh.
  QRNHarnessJunction(const QRNHarnessJunction& other);
  QRNHarnessJunction& operator=(const QRNHarnessJunction&) = delete;
  virtual ~QRNHarnessJunction() = default;

  // Read through the node's attribute indexing, which adds a missing key
  // with an empty value; 0 when absent, of another type or without a node.
  QRN::CompGeom::Mesher::HarnessStatus getStatus() override;
  void setStatus(QRN::CompGeom::Mesher::HarnessStatus value) override;
  int getID() override;
  const char* getFirstText() override { return firstText.c_str(); }
  void setFirstText(const char* text) override { firstText = text ? text : ""; }
  const char* getSecondText() override { return secondText.c_str(); }
  void setSecondText(const char* text) override { secondText = text ? text : ""; }
  // The tubes whose part edges end at the node, counted again after the
  // node changed.
  int getNumTubes() override;
  int getTubes(QRN::CompGeom::Mesher::HarnessTube** out) override;

  void setNode(QRNNode* junctionNode)
  {
    node = junctionNode;
    recount = true;
  }

  QRN::CompGeom::Mesher::HarnessStatus status{};
  QRNNode* node = nullptr;
  std::string firstText;
  std::string secondText;
  std::set<QRN::CompGeom::Mesher::HarnessTube*> tubes;
  int tubeCount = 0;
  bool recount = true;
};

class SKINFORGE_EXPORT QRNHarnessTube : public QRN::CompGeom::Mesher::HarnessTube
{
public:
  QRNHarnessTube(std::string tubeName, QRNHarness* owner);
  // Junctions on first and last; writes no attribute and no long tag.
  QRNHarnessTube(std::string tubeName, QRNHarness* owner, std::list<QRNTubePart> tubeParts,
                 QRNNode* first = nullptr, QRNNode* last = nullptr);
  // The copy gets junctions of its own, copied from the source's.
  QRNHarnessTube(const QRNHarnessTube& other);
  QRNHarnessTube& operator=(const QRNHarnessTube& other);
  virtual ~QRNHarnessTube() = default;

  QRN::CompGeom::Mesher::HarnessStatus getStatus() override { return status; }
  // Also written as "HARNESS_STATUS" on every part edge.
  void setStatus(QRN::CompGeom::Mesher::HarnessStatus value) override;
  int getID() override { return id; }
  QRN::CompGeom::Mesher::HarnessJunction* getFirstJunction() const override { return firstJunction.get(); }
  QRN::CompGeom::Mesher::HarnessJunction* getLastJunction() const override { return lastJunction.get(); }
  // The point at arc length s along the edges' meshes from the tube's
  // start; false (point untouched) when a mesh is missing or does not meet
  // the tube's nodes, or s lies beyond the meshed length.
  bool getParametricPoint(double s, QRNReal3D& point) override;
  const char* getCrossSection() override { return crossSection.c_str(); }
  void setCrossSection(const char* text) override { crossSection = text ? text : ""; }

  // The "TUBE_JUNCTION_NAME" of a junction's node; empty without one.
  std::string getFirstNodeName() const;
  std::string getLastNodeName() const;
  // A non-zero number is written on the node; the node gets long tag 133.
  void setFirstJunction(QRNNode* node, int number);
  void setLastJunction(QRNNode* node, int number);
  void setJunctionLongTag(const std::string& junctionName, QRNNode*& node);
  void setIDs(int number);
  void writeAttributes();
  void setLongTags(std::list<QRNEdge*>& edges, std::list<QRNNode*>& nodes);
  void getGroups(std::set<int>& groups) const;

  // 0 added; 1 already harnessed or a part of this harness; 2 joining its
  // own tube at a node of more than two edges; 3 touching no tube of a
  // non-empty tube's harness; 4 touching its own tube at two part ends.
  int addTubePart(QRNEdge* edge, std::list<QRNNode*>& nodes, unsigned int orientation);
  // One chain from the first junction's node to the last; on failure the
  // parts stay as they were and later calls fail until the tube changes.
  bool orderTubeParts();
  bool checkTrivalent();
  void reverse();
  double computeLenght() const;

  void setHarness(QRNHarness* owner) { harness = owner; }

  QRNHarness* harness;
  int orderState = 0;
  QRN::CompGeom::Mesher::HarnessStatus status{};
  std::string crossSection;
  std::string name;
  int id = -1;
  std::list<QRNTubePart> parts;
  std::unique_ptr<QRNHarnessJunction> firstJunction;
  std::unique_ptr<QRNHarnessJunction> lastJunction;

private:
  void moveJunction(QRNHarnessJunction& junction, QRNNode* from, QRNEdge* edge);
  bool orderRing();
};

class SKINFORGE_EXPORT QRNHarness : public QRN::CompGeom::Mesher::Harness
{
public:
  static const char* const HARNESS;
  static const char* const HARNESS_NAME;
  static const char* const HARNESS_ORIENTATION;
  static const char* const TUBE_NAME;
  static const char* const TUBE_NUMBER;
  static const char* const JUNCTION_NAME;
  static const char* const JUNCTION_NUMBER;
  static const char* const HARNESS_STATUS;
  // The junction numbers and names in use, shared by every skin of the process.
  static std::set<int> junctionIDs;
  static std::set<std::string> junctionNames;

  explicit QRNHarness(std::string harnessName) : name(std::move(harnessName)) {}
  // Copies in the given order, numbered 1, 2, 3, ...
  QRNHarness(std::string harnessName, std::list<QRNHarnessTube> tubeList);
  // The copied tubes still point at the source harness.
  QRNHarness(const QRNHarness& other) = default;
  QRNHarness& operator=(const QRNHarness& other) = default;
  // Drops "HARNESS" and "HARNESS_NAME" from every part edge.
  virtual ~QRNHarness();

  int getNumTubes() override { return static_cast<int>(tubes.size()); }
  QRN::CompGeom::Mesher::HarnessTube* getTube(int n) override;
  QRN::CompGeom::Mesher::HarnessTube* getTube(const char* tubeName) override;
  int getNumJunctions() override;
  QRN::CompGeom::Mesher::HarnessJunction* getJunction(int number) override;
  QRN::CompGeom::Mesher::HarnessJunction* getJunction(const char* junctionName) override;
  void resetJunctionStatus() override;

  std::string getName() const { return name; }
  void setName(std::string newName);
  std::list<QRNHarnessTube>& getTubes() { return tubes; }
  QRNHarnessTube* getTube(const std::string& tubeName);
  bool isEmpty() const;
  void getGroups(std::set<int>& groups) const;

  bool addTube(QRNHarnessTube tube);
  // Creates the named tube when missing ("New Tube" for an empty name).
  int addTubePart(QRNEdge* edge, std::list<QRNNode*>& nodes, std::string tubeName, unsigned int orientation);
  bool renameTube(const std::string& oldName, const std::string& newName);
  // The first tube of that name goes; its part edges lose "HARNESS" and
  // "HARNESS_NAME", and the skin's harness and wire checks are due again
  // when it had parts. False when no tube has the name.
  bool deleteTube(const std::string& tubeName);
  void deleteAllTubes();
  bool reverseTube(const std::string& tubeName);
  bool renameJunction(const std::string& tubeName, const std::string& oldName, const std::string& newName);
  void setIDs();
  void writeAttributes();
  void setLongTags(std::list<QRNEdge*>& edges, std::list<QRNNode*>& nodes);
  void setTubeLongTags(const std::string& tubeName, std::list<QRNEdge*>& edges, std::list<QRNNode*>& nodes);
  void setTubeJunctionLongTag(const std::string& tubeName, const std::string& junctionName, QRNNode*& node);
  // All part edges together form one tree.
  bool checkTubeConnection() const;

  // The smallest free number, registered and written on the node.
  static void setJunctionID(QRNNode* node);
  // The first free "Jun" + n, registered and written on the node.
  static void setJunctionName(QRNNode* node);

  std::string name;
  std::list<QRNHarnessTube> tubes;

private:
  void insertSorted(QRNHarnessTube tube);
};
