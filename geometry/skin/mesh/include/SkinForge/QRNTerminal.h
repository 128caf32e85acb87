#pragma once
// Terminals: named selections on a skin, either one free wire edge with the
// wires of its edge mesh, or patches with the elements of their meshes.
// Membership is kept in the terminal's sets and in the members'
// "TERMINAL_NAME" and "TERMINAL_SET_NAME" attributes, so that the skin can
// rebuild terminals after a reload. Terminals live in named sets, the sets
// in the skin's one list, which tells the host's handlers of every change.
// One thread at a time; handlers are called inside the changing operation.

#include <SkinForge/List.h>
#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/SkinForgeExport.h>

#include <set>
#include <string>
#include <vector>

class QRNSkin;
class QRNTerminalList;
class QRNTerminalSet;

namespace QRN {
namespace CompGeom {
namespace Mesher {

class Terminal
{
public:
  enum TerminalType : int
  {
    NoTerminal = 0,
    WireTerminal = 1,
    ElementTerminal = 2,
  };
  enum AddResult : int
  {
    AddOk = 0,
    AddWrongType = 1,
    AddInOtherTerminal = 2,
    AddEdgeNotWire = 3,
    AddNoFreeEnd = 4,
    AddEdgeAlreadySet = 5,
    AddNotWireOrElement = 6,
  };

  virtual const char* getName() const = 0;
  virtual void setName(const char* name) = 0;
  virtual TerminalType getType() const = 0;
  virtual bool isDefined() const = 0;
  virtual bool isMeshed() const = 0;
  virtual bool checkDefinition() const = 0;
  virtual Utility::Iterator<Edge*>* getFirstEdge() = 0;
  virtual Utility::Iterator<Patch*>* getFirstPatch() = 0;
  virtual Utility::Iterator<MeshElement*>* getFirstMeshElement() = 0;
  virtual Utility::Iterator<MeshWire*>* getFirstMeshWire() = 0;
  virtual AddResult add(MeshWire* wire) = 0;
  virtual AddResult add(MeshElement* element) = 0;
  virtual AddResult add(MeshElemBase* entity) = 0;
  virtual AddResult add(Patch* patch) = 0;
  virtual AddResult add(Edge* edge) = 0;
  virtual void reset() = 0;
  virtual void resetMesh() = 0;
  virtual void remove(MeshWire* wire) = 0;
  virtual void remove(MeshElement* element) = 0;
  virtual void remove(MeshElemBase* entity) = 0;
  virtual void remove(Patch* patch) = 0;
  virtual void remove(Edge* edge) = 0;
  virtual ~Terminal() = default;
};

class TerminalSet
{
public:
  virtual const char* getName() const = 0;
  virtual bool isDefined() const = 0;
  virtual bool isMeshed() const = 0;
  virtual bool checkDefinition() const = 0;
  virtual unsigned getNumTerminals() const = 0;
  // Throws std::out_of_range past the end.
  virtual Terminal* getTerminal(unsigned index) const = 0;
  virtual Terminal* getTerminal(const char* name) const = 0;
  virtual ~TerminalSet() = default;
};

class TerminalEventHandler
{
public:
  enum Type : int
  {
    TerminalSetAdded = 0,
    TerminalChanged = 1,
    TerminalSetDeleted = 2,
    TerminalListDeleted = 3,
  };
  virtual void handleEvent(Type type) = 0;

protected:
  ~TerminalEventHandler() = default;
};

class TerminalList
{
public:
  virtual unsigned getNumTerminalSets() const = 0;
  virtual TerminalSet* getTerminalSet(unsigned index) const = 0;
  virtual TerminalSet* getTerminalSet(const char* name) const = 0;
  virtual TerminalSet* addTerminalSet(const char* name, int count) = 0;
  virtual Terminal* getTerminal(const char* name) const = 0;
  virtual void deleteTerminalSet(unsigned index) = 0;
  virtual void deleteTerminalSet(const char* name) = 0;
  virtual void addEventHandler(TerminalEventHandler* handler) = 0;
  virtual void removeEventHandler(TerminalEventHandler* handler) = 0;
  virtual ~TerminalList() = default;
};

}  // namespace Mesher
}  // namespace CompGeom
}  // namespace QRN

// Walks one of a terminal's member sets in ascending pointer order.
template <typename T>
class QRNTerminalIterator : public QRN::CompGeom::Utility::Iterator<T*>
{
public:
  explicit QRNTerminalIterator(const std::set<T*>& members) : set(members), position(members.begin()) {}
  T* current() const override { return position == set.end() ? nullptr : *position; }
  void next() override
  {
    if (position != set.end())
      ++position;
  }
  void release() override { delete this; }

private:
  const std::set<T*>& set;
  typename std::set<T*>::const_iterator position;
};

class SKINFORGE_EXPORT QRNTerminal : public QRN::CompGeom::Mesher::Terminal
{
public:
  static const char* const TERMINAL_NAME;
  static const char* const TERMINAL_SET_NAME;

  explicit QRNTerminal(QRNTerminalSet* owner = nullptr) : set(owner) {}
  QRNTerminal(const char* terminalName, QRNTerminalSet* owner);
  // Members' attributes stay as they are.
  ~QRNTerminal() override = default;

  const char* getName() const override { return name.c_str(); }
  // The members' "TERMINAL_NAME" keeps the old name.
  void setName(const char* newName) override;
  TerminalType getType() const override { return type; }
  bool isDefined() const override;
  bool isMeshed() const override;
  // Meshed, and for an element terminal: its elements reachable from one
  // another across sides of elements of the same name, and no vertex of
  // them on a real wire.
  bool checkDefinition() const override;
  QRN::CompGeom::Utility::Iterator<QRN::CompGeom::Mesher::Edge*>* getFirstEdge() override;
  QRN::CompGeom::Utility::Iterator<QRN::CompGeom::Mesher::Patch*>* getFirstPatch() override;
  QRN::CompGeom::Utility::Iterator<QRN::CompGeom::Mesher::MeshElement*>* getFirstMeshElement() override;
  QRN::CompGeom::Utility::Iterator<QRN::CompGeom::Mesher::MeshWire*>* getFirstMeshWire() override;
  AddResult add(QRN::CompGeom::Mesher::MeshWire* wire) override;
  AddResult add(QRN::CompGeom::Mesher::MeshElement* element) override;
  AddResult add(QRN::CompGeom::Mesher::MeshElemBase* entity) override;
  AddResult add(QRN::CompGeom::Mesher::Patch* patch) override;
  AddResult add(QRN::CompGeom::Mesher::Edge* edge) override;
  void reset() override;
  void resetMesh() override;
  void remove(QRN::CompGeom::Mesher::MeshWire* wire) override;
  void remove(QRN::CompGeom::Mesher::MeshElement* element) override;
  void remove(QRN::CompGeom::Mesher::MeshElemBase* entity) override;
  void remove(QRN::CompGeom::Mesher::Patch* patch) override;
  void remove(QRN::CompGeom::Mesher::Edge* edge) override;

  TerminalType type = NoTerminal;
  std::string name;
  std::set<QRN::CompGeom::Mesher::Edge*> edges;
  std::set<QRN::CompGeom::Mesher::Patch*> patches;
  std::set<QRN::CompGeom::Mesher::MeshElement*> meshElements;
  std::set<QRN::CompGeom::Mesher::MeshWire*> meshWires;
  QRNTerminalSet* set = nullptr;

private:
  virtual void removeWithoutNotify(QRN::CompGeom::Mesher::MeshWire* wire);
  virtual void removeWithoutNotify(QRN::CompGeom::Mesher::MeshElement* element);
  AddResult addWithoutNotify(QRN::CompGeom::Mesher::MeshElement* element);
  AddResult addWithoutNotify(QRN::CompGeom::Mesher::MeshWire* wire);
  bool inOtherTerminal(const QRN::CompGeom::Utility::Attribute& attributes) const;
  void mark(QRN::CompGeom::Utility::Attribute& attributes) const;
  void notifyChanged() const;
};

class SKINFORGE_EXPORT QRNTerminalSet : public QRN::CompGeom::Mesher::TerminalSet
{
public:
  // With `count` unnamed terminals of this set (none for a negative count).
  QRNTerminalSet(const char* setName, int count, QRNTerminalList* owner);
  // The set owns its terminals: a copy would release them twice.
  QRNTerminalSet(const QRNTerminalSet&) = delete;
  QRNTerminalSet& operator=(const QRNTerminalSet&) = delete;
  ~QRNTerminalSet() override;

  const char* getName() const override { return name.c_str(); }
  bool isDefined() const override;
  bool isMeshed() const override;
  // Every terminal passes its own check and all their mesh entities lie in
  // one connected piece of the skin's mesh (elements and wires together).
  bool checkDefinition() const override;
  unsigned getNumTerminals() const override { return static_cast<unsigned>(terminals.size()); }
  QRN::CompGeom::Mesher::Terminal* getTerminal(unsigned index) const override;
  QRN::CompGeom::Mesher::Terminal* getTerminal(const char* terminalName) const override;
  // The terminal of that name, made and appended when missing; no notification.
  QRN::CompGeom::Mesher::Terminal* addTerminal(const char* terminalName);
  QRNTerminalList* getTerminalList() const { return list; }

  std::string name;
  std::vector<QRNTerminal*> terminals;
  QRNTerminalList* list = nullptr;
};

class SKINFORGE_EXPORT QRNTerminalList : public QRN::CompGeom::Mesher::TerminalList
{
public:
  explicit QRNTerminalList(QRNSkin* owner) : skin(owner) {}
  QRNTerminalList(const QRNTerminalList&) = delete;
  QRNTerminalList& operator=(const QRNTerminalList&) = delete;
  // Tells the handlers, then deletes the sets.
  ~QRNTerminalList() override;

  unsigned getNumTerminalSets() const override { return static_cast<unsigned>(sets.size()); }
  QRN::CompGeom::Mesher::TerminalSet* getTerminalSet(unsigned index) const override;
  QRN::CompGeom::Mesher::TerminalSet* getTerminalSet(const char* setName) const override;
  // An existing set gets terminals "_Terminal" + k until it holds `count`.
  QRN::CompGeom::Mesher::TerminalSet* addTerminalSet(const char* setName, int count) override;
  QRN::CompGeom::Mesher::Terminal* getTerminal(const char* terminalName) const override;
  // The set is destroyed; its members' attributes stay.
  void deleteTerminalSet(unsigned index) override;
  // Sends one event, and one more when a set of that name goes.
  void deleteTerminalSet(const char* setName) override;
  void addEventHandler(QRN::CompGeom::Mesher::TerminalEventHandler* handler) override;
  void removeEventHandler(QRN::CompGeom::Mesher::TerminalEventHandler* handler) override;
  // Marks the skin's "Terminals" check due, then calls every handler.
  void notify(QRN::CompGeom::Mesher::TerminalEventHandler::Type type);

  QRNSkin* skin = nullptr;
  std::vector<QRNTerminalSet*> sets;
  std::set<QRN::CompGeom::Mesher::TerminalEventHandler*> handlers;
};
