/*
 * Collects wires or mesh elements, with the edges and patches they lie on, into named terminals,
 * and groups these into sets held by one list. What a terminal takes in is also marked with the
 * terminal's name in its own attributes, and that mark is how another terminal knows to refuse it.
 * Changes travel from terminal through set to list, which tells the registered handlers. The
 * definition checks flood the mesh from one member, using the elements' search links and the
 * wires' long tags as shared scratch marks, so each check clears the marks it uses first and two
 * checks must not overlap.
 */
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/SkinContext.h>
#include <SkinForge/QRNTerminal.h>

#include <cstring>
#include <stdexcept>

namespace QM = QRN::CompGeom::Mesher;
using QRN::CompGeom::Utility::Attribute;

const char* const QRNTerminal::TERMINAL_NAME = "TERMINAL_NAME";
const char* const QRNTerminal::TERMINAL_SET_NAME = "TERMINAL_SET_NAME";

namespace {

const int kNameBuffer = 256;

// The text of `key` as read into 256 bytes equals `name`.
bool nameEquals(const Attribute& attributes, const char* key, const std::string& name)
{
  char buffer[kNameBuffer];
  if (!attributes.getAttribute(key, buffer, kNameBuffer))
    return false;
  const std::size_t length = strnlen(buffer, kNameBuffer);
  return length == name.size() && std::memcmp(buffer, name.data(), length) == 0;
}

// Both keys go together, so no set name is left behind without its terminal name.
void unmark(Attribute& attributes)
{
  attributes.removeAttribute(QRNTerminal::TERMINAL_NAME);
  attributes.removeAttribute(QRNTerminal::TERMINAL_SET_NAME);
}

// Gives null for a null edge, for an edge of another class and for an edge without a mesh, so
// callers need one test only.
QRNMesh1D* edgeMesh(QM::Edge* edge)
{
  auto* e = dynamic_cast<QRNEdge*>(edge);
  return e ? e->mesh : nullptr;
}

QRNMesh2D* patchMesh(QM::Patch* patch)
{
  auto* p = dynamic_cast<QRNPatch*>(patch);
  return p ? p->mesh : nullptr;
}

// Returns 0 for null and for anything that is neither wire nor element, which the callers treat as
// nothing to add or remove.
int sidesOf(QM::MeshElemBase* entity)
{
  if (auto* wire = dynamic_cast<QM::MeshWire*>(entity))
    return wire->getNSides();
  if (auto* element = dynamic_cast<QM::MeshElement*>(entity))
    return element->getNSides();
  return 0;
}

QRNSkin* skinOf(QM::MeshElement* element)
{
  auto* e = dynamic_cast<QRNMeshElem*>(element);
  return e ? SkinContext::skinOf(e->getParameters()) : nullptr;
}

QRNSkin* skinOf(QM::MeshWire* wire)
{
  auto* w = dynamic_cast<QRNMeshWire*>(wire);
  return w ? SkinContext::skinOf(w->getParameters()) : nullptr;
}

// Any non-null value marks an element reached from the start.
QRNMeshElem* startMark(QRNMeshElem* element)
{
  return element;
}

}  // namespace

// ---------------------------------------------------------------- terminal

QRNTerminal::QRNTerminal(const char* terminalName, QRNTerminalSet* owner)
    : name(terminalName ? terminalName : ""), set(owner)
{
}

// A terminal outside a set, or in a set without a list, changes silently.
void QRNTerminal::notifyChanged() const
{
  if (set && set->list)
    set->list->notify(QM::TerminalEventHandler::TerminalChanged);
}

// True when the entity carries a terminal name other than this one. An unmarked entity, or one
// already marked with this name, is free to be added. The set name plays no part.
bool QRNTerminal::inOtherTerminal(const Attribute& attributes) const
{
  return attributes.hasAttribute(TERMINAL_NAME) && !nameEquals(attributes, TERMINAL_NAME, name);
}

// A terminal without a set writes its own name only.
void QRNTerminal::mark(Attribute& attributes) const
{
  attributes.setAttribute(TERMINAL_NAME, name.c_str());
  if (set)
    attributes.setAttribute(TERMINAL_SET_NAME, set->name.c_str());
}

void QRNTerminal::setName(const char* newName)
{
  name = newName ? newName : "";
  notifyChanged();
}

// Geometry alone is enough here, while isMeshed asks for wires or elements.
bool QRNTerminal::isDefined() const
{
  return !edges.empty() || !patches.empty() || !meshElements.empty() || !meshWires.empty();
}

bool QRNTerminal::isMeshed() const
{
  return !meshElements.empty() || !meshWires.empty();
}

// The iterator is allocated for each call and the terminal keeps no pointer to it. The three
// getters below do the same.
QRN::CompGeom::Utility::Iterator<QM::Edge*>* QRNTerminal::getFirstEdge()
{
  return new QRNTerminalIterator<QM::Edge>(edges);
}

QRN::CompGeom::Utility::Iterator<QM::Patch*>* QRNTerminal::getFirstPatch()
{
  return new QRNTerminalIterator<QM::Patch>(patches);
}

QRN::CompGeom::Utility::Iterator<QM::MeshElement*>* QRNTerminal::getFirstMeshElement()
{
  return new QRNTerminalIterator<QM::MeshElement>(meshElements);
}

QRN::CompGeom::Utility::Iterator<QM::MeshWire*>* QRNTerminal::getFirstMeshWire()
{
  return new QRNTerminalIterator<QM::MeshWire>(meshWires);
}

// The tests come before any change, so a refused element leaves the terminal and the element as
// they were. The first accepted member fixes the type, and from then on wires are refused. No
// event is sent, so that adding a whole patch can send a single one at its end.
QM::Terminal::AddResult QRNTerminal::addWithoutNotify(QM::MeshElement* element)
{
  if (!element)
    return AddNotWireOrElement;
  if (type == WireTerminal)
    return AddWrongType;
  if (inOtherTerminal(element->getAttributes()))
    return AddInOtherTerminal;
  type = ElementTerminal;
  meshElements.insert(element);
  mark(element->getAttributes());
  return AddOk;
}

// The mirror of the element version: it fixes the type to WireTerminal and refuses wires once
// elements are held.
QM::Terminal::AddResult QRNTerminal::addWithoutNotify(QM::MeshWire* wire)
{
  if (!wire)
    return AddNotWireOrElement;
  if (type == ElementTerminal)
    return AddWrongType;
  if (inOtherTerminal(wire->getAttributes()))
    return AddInOtherTerminal;
  type = WireTerminal;
  meshWires.insert(wire);
  mark(wire->getAttributes());
  return AddOk;
}

QM::Terminal::AddResult QRNTerminal::add(QM::MeshWire* wire)
{
  const AddResult result = addWithoutNotify(wire);
  if (result == AddOk)
    notifyChanged();
  return result;
}

QM::Terminal::AddResult QRNTerminal::add(QM::MeshElement* element)
{
  const AddResult result = addWithoutNotify(element);
  if (result == AddOk)
    notifyChanged();
  return result;
}

// The number of sides picks the overload: 2 for a wire, 3 or 4 for an element. Null has 0 sides
// and ends in AddNotWireOrElement.
QM::Terminal::AddResult QRNTerminal::add(QM::MeshElemBase* entity)
{
  const int sides = sidesOf(entity);
  if (sides == 2) {
    if (auto* wire = dynamic_cast<QM::MeshWire*>(entity))
      return add(wire);
  } else if (sides == 3 || sides == 4) {
    if (auto* element = dynamic_cast<QM::MeshElement*>(entity))
      return add(element);
  }
  return AddNotWireOrElement;
}

// Takes one edge at most, and only an edge of topological type 0 with at least one end node of
// type 1. The tests run in a fixed order that decides which code the caller sees when several
// fail.
QM::Terminal::AddResult QRNTerminal::add(QM::Edge* edge)
{
  if (!edge)
    return AddEdgeNotWire;
  if (type == ElementTerminal)
    return AddWrongType;
  if (inOtherTerminal(edge->getAttributes()))
    return AddInOtherTerminal;
  if (edge->getTopologicalType() != 0)
    return AddEdgeNotWire;
  if (!edges.empty())
    return AddEdgeAlreadySet;
  QM::Node* first = edge->getFirstNode();
  QM::Node* last = edge->getLastNode();
  // One suitable end is enough, and a missing node counts as an unsuitable one.
  if (!(first && first->getTopologicalType() == 1) && !(last && last->getTopologicalType() == 1))
    return AddNoFreeEnd;
  type = WireTerminal;
  edges.insert(edge);
  mark(edge->getAttributes());
  // The edge's wires follow it into the terminal. Their results are dropped, so a wire marked for
  // another terminal is passed over while the edge itself stays added.
  if (QRNMesh1D* mesh = edgeMesh(edge))
    for (QRNMeshWire* w = mesh->firstWire; w; w = w->next)
      addWithoutNotify(static_cast<QM::MeshWire*>(w));
  notifyChanged();
  return AddOk;
}

// Unlike an edge, a further patch may be added to a terminal that already has one. The elements of
// its mesh come along under the same rules as the wires of an edge.
QM::Terminal::AddResult QRNTerminal::add(QM::Patch* patch)
{
  if (!patch)
    return AddNotWireOrElement;
  if (type == WireTerminal)
    return AddWrongType;
  if (inOtherTerminal(patch->getAttributes()))
    return AddInOtherTerminal;
  type = ElementTerminal;
  patches.insert(patch);
  mark(patch->getAttributes());
  if (QRNMesh2D* mesh = patchMesh(patch))
    for (QRNMeshElem* e = mesh->firstElement; e; e = e->next)
      addWithoutNotify(static_cast<QM::MeshElement*>(e));
  notifyChanged();
  return AddOk;
}

// Sends no event, so that removing a whole edge can send one for all its wires.
void QRNTerminal::removeWithoutNotify(QM::MeshWire* wire)
{
  if (!wire)
    return;
  meshWires.erase(wire);
  unmark(wire->getAttributes());
}

void QRNTerminal::removeWithoutNotify(QM::MeshElement* element)
{
  if (!element)
    return;
  meshElements.erase(element);
  unmark(element->getAttributes());
}

void QRNTerminal::remove(QM::MeshWire* wire)
{
  removeWithoutNotify(wire);
  notifyChanged();
}

void QRNTerminal::remove(QM::MeshElement* element)
{
  removeWithoutNotify(element);
  notifyChanged();
}

void QRNTerminal::remove(QM::MeshElemBase* entity)
{
  const int sides = sidesOf(entity);
  if (sides == 2) {
    if (auto* wire = dynamic_cast<QM::MeshWire*>(entity))
      remove(wire);
  } else if (sides == 3 || sides == 4) {
    if (auto* element = dynamic_cast<QM::MeshElement*>(entity))
      remove(element);
  }
}

// Takes out the edge together with the wires its mesh holds at the time of the call. The type is
// kept.
void QRNTerminal::remove(QM::Edge* edge)
{
  if (!edge)
    return;
  edges.erase(edge);
  unmark(edge->getAttributes());
  if (QRNMesh1D* mesh = edgeMesh(edge))
    for (QRNMeshWire* w = mesh->firstWire; w; w = w->next)
      removeWithoutNotify(static_cast<QM::MeshWire*>(w));
  notifyChanged();
}

void QRNTerminal::remove(QM::Patch* patch)
{
  if (!patch)
    return;
  patches.erase(patch);
  unmark(patch->getAttributes());
  if (QRNMesh2D* mesh = patchMesh(patch))
    for (QRNMeshElem* e = mesh->firstElement; e; e = e->next)
      removeWithoutNotify(static_cast<QM::MeshElement*>(e));
  notifyChanged();
}

// Sets the type back to NoTerminal, which neither the remove methods nor resetMesh do: a terminal
// emptied by those still refuses the other kind. The single event comes from resetMesh at the end.
void QRNTerminal::reset()
{
  type = NoTerminal;
  // The marks must go before the sets are cleared, since the sets are the record of which entities
  // carry them.
  for (QM::Edge* edge : edges)
    unmark(edge->getAttributes());
  for (QM::Patch* patch : patches)
    unmark(patch->getAttributes());
  edges.clear();
  patches.clear();
  resetMesh();
}

// Drops wires and elements but keeps edges, patches and the type, so isDefined can still hold
// while isMeshed no longer does.
void QRNTerminal::resetMesh()
{
  for (QM::MeshElement* element : meshElements)
    unmark(element->getAttributes());
  for (QM::MeshWire* wire : meshWires)
    unmark(wire->getAttributes());
  meshElements.clear();
  meshWires.clear();
  notifyChanged();
}

// An unmeshed terminal fails, and a meshed wire terminal passes at once. An element terminal must
// be one piece joined across element sides, and none of its corners may have a real incident wire.
bool QRNTerminal::checkDefinition() const
{
  if (!isMeshed())
    return false;
  if (type != ElementTerminal)
    return true;
  auto* start = dynamic_cast<QRNMeshElem*>(*meshElements.begin());
  SkinContext* skin = start ? SkinContext::of(start->getParameters()) : nullptr;
  if (!skin)
    return false;
  // Links left by an earlier search would count as reached, so those of the skin's elements are
  // cleared first.
  for (QRNMeshElem* e : skin->getMeshElements(0))
    e->searchLink = nullptr;
  // The start has no predecessor and links to itself, since a null link would mean not reached.
  start->searchLink = startMark(start);
  std::vector<QRNMeshElem*> frontier{start};
  while (!frontier.empty()) {
    std::vector<QRNMeshElem*> next;
    for (QRNMeshElem* e : frontier) {
      for (int side = 0; side < e->numVerts && side < 4; ++side) {
        for (QRNMeshAdjElem* a = e->adjacent[side]; a; a = a->next) {
          QRNMeshElem* n = a->elem;
          // The walk is held inside the terminal by the name mark on the element, not by a lookup
          // in meshElements. Setting the link at once keeps an element from being queued twice.
          if (n && !n->searchLink && nameEquals(n->attributeSet(), TERMINAL_NAME, name)) {
            n->searchLink = e;
            next.push_back(n);
          }
        }
      }
    }
    frontier.swap(next);
  }
  // Besides reachability this proves that each member casts to QRNMeshElem, which the next loop
  // relies on when it uses the cast without a test.
  for (QM::MeshElement* m : meshElements) {
    auto* e = dynamic_cast<QRNMeshElem*>(m);
    if (!e || !e->searchLink)
      return false;
  }
  for (QM::MeshElement* m : meshElements) {
    auto* e = dynamic_cast<QRNMeshElem*>(m);
    for (int i = 0; i < e->numVerts && i < 4; ++i)
      if (e->verts[i] && e->verts[i]->numRealIncWire() != 0)
        return false;
  }
  return true;
}

// --------------------------------------------------------------------- set

QRNTerminalSet::QRNTerminalSet(const char* setName, int count, QRNTerminalList* owner)
    : name(setName ? setName : ""), list(owner)
{
  // A count of zero or less makes an empty set.
  for (int i = 0; i < count; ++i)
    terminals.push_back(new QRNTerminal(this));
}

// The set owns its terminals.
QRNTerminalSet::~QRNTerminalSet()
{
  for (QRNTerminal* terminal : terminals)
    delete terminal;
}

// Each terminal must be defined, and a set without terminals is not. isMeshed and checkDefinition
// treat an empty set alike.
bool QRNTerminalSet::isDefined() const
{
  if (terminals.empty())
    return false;
  for (const QRNTerminal* t : terminals)
    if (!t->isDefined())
      return false;
  return true;
}

bool QRNTerminalSet::isMeshed() const
{
  if (terminals.empty())
    return false;
  for (const QRNTerminal* t : terminals)
    if (!t->isMeshed())
      return false;
  return true;
}

// An index out of range throws, whereas the lookup by name returns null when nothing matches.
QM::Terminal* QRNTerminalSet::getTerminal(unsigned index) const
{
  if (index >= terminals.size())
    throw std::out_of_range("invalid vector<T> subscript");
  return terminals[index];
}

QM::Terminal* QRNTerminalSet::getTerminal(const char* terminalName) const
{
  if (!terminalName)
    return nullptr;
  for (QRNTerminal* t : terminals)
    if (t->name == terminalName)
      return t;
  return nullptr;
}

// An existing terminal of that name is returned instead of a second one. A null name matches none,
// so it makes a new terminal with an empty name. No event is sent from here.
QM::Terminal* QRNTerminalSet::addTerminal(const char* terminalName)
{
  if (QM::Terminal* existing = getTerminal(terminalName))
    return existing;
  terminals.push_back(new QRNTerminal(terminalName, this));
  return terminals.back();
}

// First each terminal must pass its own check, then all of them must hang together through the
// mesh of the skin. This second walk ignores terminal names, so the terminals may be joined by
// wires and elements that belong to none.
bool QRNTerminalSet::checkDefinition() const
{
  if (terminals.empty())
    return false;
  // This must come before the walk below, because the terminals' own checks overwrite the same
  // search links.
  for (const QRNTerminal* t : terminals)
    if (!t->checkDefinition())
      return false;
  QRNMeshElem* startElement = nullptr;
  QRNMeshWire* startWire = nullptr;
  for (const QRNTerminal* t : terminals) {
    if (!t->meshElements.empty()) {
      startElement = dynamic_cast<QRNMeshElem*>(*t->meshElements.begin());
      break;
    }
    if (!t->meshWires.empty()) {
      startWire = dynamic_cast<QRNMeshWire*>(*t->meshWires.begin());
      break;
    }
  }
  // A skin is found only when one of the two starts is set, so startWire is not null in the branch
  // below that uses it.
  QRNSkin* skin = startElement ? skinOf(static_cast<QM::MeshElement*>(startElement))
                               : startWire ? skinOf(static_cast<QM::MeshWire*>(startWire)) : nullptr;
  if (!skin)
    return false;
  for (QRNMeshElem* e : SkinContext::of(skin)->getMeshElements(0))
    e->searchLink = nullptr;
  // For wires a long tag of 0 means not reached and -1 means reached, the counterpart of the
  // elements' search link.
  for (QRNMeshWire* w : SkinContext::of(skin)->getMeshWires(0))
    w->setLongTag(0);

  std::vector<QRNMeshElem*> elementFrontier;
  std::vector<QRNMeshWire*> wireFrontier;
  if (startElement) {
    startElement->searchLink = startMark(startElement);
    elementFrontier.push_back(startElement);
  } else {
    startWire->setLongTag(-1);
    wireFrontier.push_back(startWire);
  }
  // Queues the unreached wires at a vertex and tags them at once, so a wire met from both ends is
  // queued once. A null vertex does nothing.
  const auto reachWiresAt = [](QRNMeshVert* v, std::vector<QRNMeshWire*>& out) {
    for (QRNMeshIncidentWire* r = v ? v->incidentWires : nullptr; r; r = r->next) {
      if (r->wire && r->wire->getLongTag() == 0) {
        r->wire->setLongTag(-1);
        out.push_back(r->wire);
      }
    }
  };
  // Elements pass the walk on across their sides and to wires at their corners; wires pass it on
  // to wires and elements at their ends. Two elements that touch at a single corner are thus
  // linked only by way of a wire there or around through others.
  while (!elementFrontier.empty() || !wireFrontier.empty()) {
    std::vector<QRNMeshElem*> nextElements;
    std::vector<QRNMeshWire*> nextWires;
    for (QRNMeshElem* e : elementFrontier) {
      for (int side = 0; side < e->numVerts && side < 4; ++side) {
        for (QRNMeshAdjElem* a = e->adjacent[side]; a; a = a->next) {
          if (a->elem && !a->elem->searchLink) {
            a->elem->searchLink = e;
            nextElements.push_back(a->elem);
          }
        }
      }
      for (int i = 0; i < e->numVerts && i < 4; ++i)
        reachWiresAt(e->verts[i], nextWires);
    }
    for (QRNMeshWire* w : wireFrontier) {
      for (QRNMeshVert* v : w->verts) {
        if (!v)
          continue;
        for (QRNMeshIncidentElem* r = v->incidentElements; r; r = r->next) {
          if (r->elem && !r->elem->searchLink) {
            r->elem->searchLink = startMark(r->elem);
            nextElements.push_back(r->elem);
          }
        }
        reachWiresAt(v, nextWires);
      }
    }
    elementFrontier.swap(nextElements);
    wireFrontier.swap(nextWires);
  }
  for (const QRNTerminal* t : terminals) {
    for (QM::MeshElement* m : t->meshElements) {
      auto* e = dynamic_cast<QRNMeshElem*>(m);
      if (!e || !e->searchLink)
        return false;
    }
    for (QM::MeshWire* w : t->meshWires)
      if (w->getLongTag() == 0)
        return false;
  }
  return true;
}

// -------------------------------------------------------------------- list

QRNTerminalList::~QRNTerminalList()
{
  // Sent while the sets still exist, so a handler can read them one last time.
  notify(QM::TerminalEventHandler::TerminalListDeleted);
  for (QRNTerminalSet* s : sets)
    delete s;
  sets.clear();
}

QM::TerminalSet* QRNTerminalList::getTerminalSet(unsigned index) const
{
  if (index >= sets.size())
    throw std::out_of_range("invalid vector<T> subscript");
  return sets[index];
}

QM::TerminalSet* QRNTerminalList::getTerminalSet(const char* setName) const
{
  if (!setName)
    return nullptr;
  for (QRNTerminalSet* s : sets)
    if (s->name == setName)
      return s;
  return nullptr;
}

// Returns the set of that name, filled up to the wanted count, or makes a new one. An existing set
// with more terminals than wanted keeps them all.
QM::TerminalSet* QRNTerminalList::addTerminalSet(const char* setName, int count)
{
  // A negative count asks for no terminal.
  const unsigned wanted = count > 0 ? static_cast<unsigned>(count) : 0u;
  if (auto* existing = dynamic_cast<QRNTerminalSet*>(getTerminalSet(setName))) {
    bool tried = false;
    // A generated name already in the set adds nothing, so k runs on until the count is reached.
    // With _Terminal0 and A present and 3 wanted, k = 0 finds the old terminal and k = 1 adds
    // _Terminal1.
    for (unsigned k = 0; existing->getNumTerminals() < wanted; ++k) {
      existing->addTerminal(("_Terminal" + std::to_string(k)).c_str());
      tried = true;
    }
    if (tried)
      notify(QM::TerminalEventHandler::TerminalSetAdded);
    return existing;
  }
  // Here the event goes out before the set is linked in, so a handler looking at the list during
  // the call does not find it yet.
  notify(QM::TerminalEventHandler::TerminalSetAdded);
  sets.push_back(new QRNTerminalSet(setName, static_cast<int>(wanted), this));
  return sets.back();
}

QM::Terminal* QRNTerminalList::getTerminal(const char* terminalName) const
{
  for (QRNTerminalSet* s : sets)
    if (QM::Terminal* t = s->getTerminal(terminalName))
      return t;
  return nullptr;
}

// An index out of range does nothing and sends no event. Otherwise the handlers are told while the
// set is still in the list.
void QRNTerminalList::deleteTerminalSet(unsigned index)
{
  if (index >= sets.size())
    return;
  notify(QM::TerminalEventHandler::TerminalSetDeleted);
  QRNTerminalSet* gone = sets[index];
  sets.erase(sets.begin() + index);
  // Unlinked and no longer owned by anything: released here, so that it
  // neither leaks nor reaches this list later.
  delete gone;
}

// The event is sent before the name is looked up, so it goes out for a null or unknown name too.
// When the set is found, the overload by index sends another.
void QRNTerminalList::deleteTerminalSet(const char* setName)
{
  notify(QM::TerminalEventHandler::TerminalSetDeleted);
  if (!setName)
    return;
  for (unsigned i = 0; i < sets.size(); ++i) {
    if (sets[i]->name == setName) {
      deleteTerminalSet(i);
      return;
    }
  }
}

void QRNTerminalList::addEventHandler(QM::TerminalEventHandler* handler)
{
  if (handler)
    handlers.insert(handler);
}

void QRNTerminalList::removeEventHandler(QM::TerminalEventHandler* handler)
{
  handlers.erase(handler);
}

// Each event also invalidates check 17 of the skin, if there is one, before any handler runs.
void QRNTerminalList::notify(QM::TerminalEventHandler::Type type)
{
  if (skin)
    SkinContext::of(skin)->invalidateCheck(17);
  // A handler may unregister itself while it is called.
  const std::set<QM::TerminalEventHandler*> current = handlers;
  // The copy keeps the loop valid when the handler set changes. The lookup skips a handler that an
  // earlier one has removed, and one added meanwhile waits for the next event.
  for (QM::TerminalEventHandler* handler : current)
    if (handlers.count(handler))
      handler->handleEvent(type);
}
