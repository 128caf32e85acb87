// The skin's antenna bookkeeping: look-ups by name, port resets and
// replacement, ports and loads following new wires, and what a deleted
// entity leaves behind in networks, terminals and links.

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshRef.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNTerminal.h>

#include <algorithm>
#include <stdexcept>

namespace QM = QRN::CompGeom::Mesher;

namespace {

// Linear search in which the first entry wins when two share a name, and nullptr means none. The
// result points into the vector, so it holds only until that list grows or loses entries.
template <typename T>
T* findNamed(std::vector<T>& list, const std::string& name)
{
  for (T& item : list)
    if (item.name == name)
      return &item;
  return nullptr;
}

// Two points coincide within t: each coordinate within t, squared distance below t².
bool coincide(const QRNReal3D& a, const QRNReal3D& b, double t)
{
  // The coordinate tests turn distant points away early and the squared distance decides the rest.
  // Offsets of 0.8t in x and in y pass the first tests but add up to 1.28t², so the points differ.
  // The last comparison is strict: an offset of exactly t does not coincide.
  const QRNReal3D d = a - b;
  return std::fabs(d.x) <= t && std::fabs(d.y) <= t && std::fabs(d.z) <= t && d.squaredNorm() < t * t;
}

// The end (0, 1) of the wire at the node's position, -1 when neither.
int endAtNode(const QRNMeshWire* wire, const QRNNode* node, double t)
{
  if (!node)
    return -1;
  // End 0 is tried first, so it wins when the wire is so short that both ends lie within t of the
  // node.
  for (int end = 0; end < 2; ++end)
    if (wire->verts[end] && coincide(node->getCoord(), wire->verts[end]->coord(), t))
      return end;
  return -1;
}

// A null object, an unset attribute and an empty value all give an empty string; a caller that
// must tell them apart asks hasAttribute first. At most 255 characters come back.
std::string attributeText(QRNObject* object, const char* key)
{
  char buffer[256] = "";
  if (!object || !object->getAttributes().getAttribute(key, buffer, sizeof buffer))
    return std::string();
  // Ends the text even if the call above filled the whole buffer.
  buffer[sizeof buffer - 1] = '\0';
  return buffer;
}

bool hasAttribute(QRNObject* object, const char* key)
{
  return object && object->getAttributes().hasAttribute(key);
}

// Finds the terminal named by the object's two attributes, or creates it. Null comes back when the
// list or either attribute is missing, so callers have to test the result.
QRNTerminal* terminalFromAttributes(QRNTerminalList* list, QRNObject* object)
{
  if (!list || !hasAttribute(object, QRNTerminal::TERMINAL_SET_NAME) ||
      !hasAttribute(object, QRNTerminal::TERMINAL_NAME))
    return nullptr;
  const std::string setName = attributeText(object, QRNTerminal::TERMINAL_SET_NAME);
  const std::string name = attributeText(object, QRNTerminal::TERMINAL_NAME);
  if (auto* set = dynamic_cast<QRNTerminalSet*>(list->getTerminalSet(setName.c_str()))) {
    if (QM::Terminal* t = set->getTerminal(name.c_str()))
      return dynamic_cast<QRNTerminal*>(t);
    return dynamic_cast<QRNTerminal*>(set->addTerminal(name.c_str()));
  }
  // With no such set yet, one is added and its terminal 0 takes the name, instead of a further
  // terminal being added beside it.
  QM::TerminalSet* set = list->addTerminalSet(setName.c_str(), 1);
  if (!set || set->getNumTerminals() == 0)
    return nullptr;
  QM::Terminal* first = set->getTerminal(0u);
  first->setName(name.c_str());
  return dynamic_cast<QRNTerminal*>(first);
}

// Steps common to every reset: the topology's port keys and the definition.
void clearDefinition(QRNPort& port)
{
  // Has to run before the fields below are reset, since kind, defined and topologicalObject decide
  // whether there are keys to remove and where. The network link is not touched here; the callers
  // clear it.
  if (port.kind == 0 && port.defined && port.topologicalObject) {
    QRN::CompGeom::Utility::Attribute& a = port.topologicalObject->getAttributes();
    for (const char* key : {"ANTENNA_PORT", "ANTENNA_PORT_NAME", "PORT_NODE", "PORT_POLARITY"})
      a.removeAttribute(key);
  }
  port.kind = -1;
  port.defined = false;
  port.surfaceDefinitions.clear();
  port.topologicalObject = nullptr;
  port.endSelector = -1;
  port.endValue = 0;
  port.hasMeshData = false;
  port.count = 0;
  port.meshObjects.clear();
  port.indices.clear();
  port.polarities.clear();
}

}  // namespace

// Throws instead of returning null, so callers need no test but must be ready for
// std::logic_error. The reference points into ports and does not survive a resize of that vector.
QRNPort& QRNSkin::getPort(const std::string& name)
{
  if (QRNPort* p = findNamed(ports, name))
    return *p;
  throw std::logic_error(name + " is not a valid port name");
}

QRNLoad& QRNSkin::getLoad(const std::string& name)
{
  if (QRNLoad* l = findNamed(loads, name))
    return *l;
  throw std::logic_error(name + " is not a valid load name");
}

QRNNetwork& QRNSkin::getNetwork(const std::string& name)
{
  if (QRNNetwork* n = findNamed(networks, name))
    return *n;
  throw std::logic_error(name + " is not a valid network name");
}

bool QRNSkin::insHarness(QRNHarness* harness)
{
  harnesses.push_back(harness);
  return true;
}

// Deletes the harness as well as taking it off the list, so the caller's pointer is dead
// afterwards. A null or unknown harness is ignored and stays undeleted.
void QRNSkin::removeHarness(QRNHarness* harness)
{
  const auto found = std::find(harnesses.begin(), harnesses.end(), harness);
  if (found == harnesses.end() || !harness)
    return;
  // The tubes go while the harness still exists; after the delete there would be nothing left to
  // ask.
  harness->deleteAllTubes();
  delete harness;
  harnesses.erase(found);
}

std::vector<QRNObject*> QRNSkin::findObjectWithAttrib(const std::string&)
{
  return {};
}

// Clears the port's definition and then both sides of its network link. An index out of range is
// ignored.
void QRNSkin::resetPort(int index)
{
  if (index < 0 || static_cast<std::size_t>(index) >= ports.size())
    return;
  QRNPort& port = ports[index];
  clearDefinition(port);
  if (!port.networkName.empty()) {
    // A network disconnecting may come back here: work on copies.
    const std::string portName = port.name;
    if (QRNNetwork* network = findNamed(networks, port.networkName)) {
      for (int k = 0; k < static_cast<int>(network->ports.size()); ++k) {
        QRNNetworkPort& connection = network->ports[k];
        if (connection.portName != portName)
          continue;
        // The name is cleared before the network is told, so a nested reset of the same port no
        // longer matches this connection and the recursion ends.
        connection.portName.clear();
        // A connection that still has a wire stays in place and merely loses the port name.
        if (!connection.wire)
          network->disconnectPort(k);
      }
    }
  }
  // The vector is not resized by the network's disconnection.
  ports[index].networkName.clear();
  ports[index].connected = false;
  invalidateCheck(13);
}

// Resets each port of that name, where getPort would stop at the first. An unknown name does
// nothing.
void QRNSkin::resetPort(const std::string& name)
{
  for (std::size_t i = 0; i < ports.size(); ++i)
    if (ports[i].name == name)
      resetPort(static_cast<int>(i));
}

// n counts from 1 among the ports with this label: with labels A, B, A, the call (A, 2) resets the
// third port. If n is 0 or above the number of matches, nothing changes.
void QRNSkin::resetPort(const std::string& label, int n)
{
  int seen = 0;
  for (QRNPort& port : ports) {
    if (port.label != label || ++seen != n)
      continue;
    clearDefinition(port);
    port.networkName.clear();
    port.connected = false;
    invalidateCheck(13);
    return;
  }
}

// Overwrites the ports that carry the trimmed name and adds none when there is no match. The port
// is taken by value, so trimming leaves the caller's object alone.
void QRNSkin::replacePort(QRNPort port)
{
  // Spaces and colons are cut from both ends but kept inside: " :P1: " becomes "P1", while "A:1"
  // is unchanged. A name made of nothing else becomes empty.
  const std::size_t first = port.name.find_first_not_of(" :");
  const std::size_t last = port.name.find_last_not_of(" :");
  port.name = first == std::string::npos ? std::string() : port.name.substr(first, last - first + 1);
  for (QRNPort& p : ports)
    if (p.name == port.name)
      p = port;
  invalidateCheck(13);
}

// Ties topologically defined loads and ports to a new wire that ends at their node. Entries that
// already have mesh data are passed over, so the first matching wire is kept and later calls do
// not add a second.
void QRNSkin::refreshPortsAndLoads(QRNMeshWire* wire)
{
  if (!wire)
    return;
  const double t = meshTolerance;
  for (QRNLoad& load : loads) {
    if (load.kind != 0 || load.hasMeshData || !load.defined)
      continue;
    auto* edge = dynamic_cast<QRNEdge*>(load.topologicalObject);
    if (!edge)
      continue;
    const int end = endAtNode(wire, load.endSelector ? edge->lastNode : edge->firstNode, t);
    if (end < 0)
      continue;
    load.meshObjects.push_back(wire);
    load.indices.push_back(end);
    load.count = 1;
    load.hasMeshData = true;
  }
  for (QRNPort& port : ports) {
    if (port.kind != 0 || port.hasMeshData || !port.defined)
      continue;
    auto* edge = dynamic_cast<QRNEdge*>(port.topologicalObject);
    // Edges meeting at a node have wires ending at the same point; the mesh test keeps the port on
    // a wire of its own edge.
    if (!edge || edge->mesh != wire->mesh)
      continue;
    const int end = endAtNode(wire, port.endSelector > 0 ? edge->lastNode : edge->firstNode, t);
    if (end < 0)
      continue;
    // meshObjects, indices and polarities are parallel lists and grow together; count gives their
    // common length.
    port.meshObjects.push_back(wire);
    port.indices.push_back(end);
    port.polarities.push_back(1);
    port.count = 1;
    port.hasMeshData = true;
  }
}

// Call this while the wire is still in its vertices' incident lists. Neighbouring connections are
// found through those lists, and afterwards only a connection holding the wire itself would be
// found.
void QRNSkin::eraseNetworks(QRNObject* object, std::string)
{
  // The type first: every element a collapse removes comes here.
  if (!object || object->getType() != QRNMeshObject::MESH_WIRE)
    return;
  auto* wire = dynamic_cast<QRNMeshWire*>(object);
  if (!wire)
    return;
  for (QRNNetwork& network : networks) {
    for (int k = 0; k < static_cast<int>(network.ports.size()); ++k) {
      QRNNetworkPort& connection = network.ports[k];
      // node indexes verts below, so values other than 0 and 1 must be turned away first.
      if (!connection.wire || connection.node < 0 || connection.node > 1)
        continue;
      const QRNMeshVert* v = connection.wire->verts[connection.node];
      bool touches = connection.wire == wire;
      for (const QRNMeshIncidentWire* r = v ? v->incidentWires : nullptr; r && !touches; r = r->next)
        touches = r->wire == wire;
      if (!touches)
        continue;
      // A connection that names a port or a load is kept and just loses its wire and node; one
      // with no name has nothing left to refer to and is disconnected.
      if (!connection.portName.empty() || !connection.loadName.empty()) {
        connection.wire = nullptr;
        connection.node = -1;
      } else {
        network.disconnectPort(k);
      }
    }
  }
}

// The terminal is looked up by its name alone, without the set name. An object without that
// attribute, or one whose terminal is unknown, is ignored.
void QRNSkin::eraseTerminals(QRNObject* object, std::string)
{
  if (!object || !terminalList || !hasAttribute(object, QRNTerminal::TERMINAL_NAME))
    return;
  QM::Terminal* terminal = terminalList->getTerminal(attributeText(object, QRNTerminal::TERMINAL_NAME).c_str());
  if (!terminal)
    return;
  switch (object->getType()) {
  case QRNMeshObject::MESH_ELEM:
    if (auto* e = dynamic_cast<QM::MeshElement*>(object))
      terminal->remove(e);
    break;
  case QRNMeshObject::MESH_WIRE:
    if (auto* w = dynamic_cast<QM::MeshWire*>(object))
      terminal->remove(w);
    break;
  case 200000002:
    if (auto* e = dynamic_cast<QM::Edge*>(object))
      terminal->remove(e);
    break;
  case 200000003:
    if (auto* p = dynamic_cast<QM::Patch*>(object))
      terminal->remove(p);
    break;
  default:
    break;
  }
}

QRNTerminal* QRNSkin::addTerminalFromObjectAttributes(QRNTerminalList* list, QRNObject* object)
{
  return terminalFromAttributes(list, object);
}

QRNTerminal* QRNSkin::addTerminalFromElementAttributes(QRNTerminalList* list, QRNMeshElem* element)
{
  return terminalFromAttributes(list, element);
}

// Passes the patches and edges that each terminal already holds through add() once more. Null sets
// and null terminals are skipped.
void QRNSkin::fromTopologyToMesh_terminalList()
{
  if (!terminalList)
    return;
  for (QRNTerminalSet* set : terminalList->sets) {
    if (!set)
      continue;
    for (QRNTerminal* terminal : set->terminals) {
      if (!terminal)
        continue;
      // The loop runs over a copy because add() works on the same terminal and could change the
      // set being iterated.
      const std::set<QM::Patch*> patches = terminal->patches;
      for (QM::Patch* p : patches)
        terminal->add(p);
      const std::set<QM::Edge*> edges = terminal->edges;
      for (QM::Edge* e : edges)
        terminal->add(e);
    }
  }
}

