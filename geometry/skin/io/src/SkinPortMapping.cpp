// The end of a load: ports and loads recorded by element and wire number
// onto their mesh objects, the older per-edge port and load keys into ports
// and loads, and network ports onto the wires they recorded.

#include <SkinForge/QRNSkinReader.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNPort.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/AttributeImpl.h>
#include <SurfKit/TextHelpers.h>

#include "SkinModelText.h"

#include <string>
#include <vector>

namespace {

// An absent key gives an empty string, so callers can read optional keys without testing for them
// first.
std::string textOf(const AttributeImpl& a, const char* key)
{
  const auto found = a.find(key);
  return found == a.end() ? std::string() : AttributeImpl::getString(found->second);
}

int intOf(const AttributeImpl& a, const char* key)
{
  return textToInt(textOf(a, key));
}

// A port or load placed on wires moves to the edge that carries its first wire.
template <typename Item>
void ontoTopology(std::vector<Item>& items)
{
  for (Item& item : items) {
    // An item that the edge keys have already defined keeps that edge, which is why this runs
    // after them.
    if (item.kind != 0 || item.defined || item.meshObjects.empty())
      continue;
    // The list can hold wires or elements; the cast gives null for anything but a wire.
    auto* wire = dynamic_cast<QRNMeshWire*>(item.meshObjects.front());
    // A wire whose mesh has no edge leaves the item on its mesh objects.
    if (wire && wire->mesh && !wire->mesh->edges.empty() && wire->mesh->edges.front()) {
      item.topologicalObject = wire->mesh->edges.front();
      item.defined = true;
    }
  }
}

// The recorded numbers of one port or load; false when one names a mesh
// object that does not exist.
template <typename Item>
bool resolve(Item& item, QRNMeshElem** elements, int elementCount, const std::vector<QRNMeshWire*>& wires,
             const char* rangeError)
{
  // The numbers in extra count from 1, so 3 picks entry [2]: of the wires for kind 0, of the
  // elements otherwise. A null entry makes the result false, yet the loop goes on, so a later
  // number out of range still throws.
  item.meshObjects.clear();
  bool matched = true;
  for (int n : item.extra) {
    if (item.kind == 0) {
      if (n < 1 || n > static_cast<int>(wires.size()))
        throw QRNSkinReader::MappingError{rangeError};
      // mapPortsAndLoad also leaves this entry null for a wire that exists but lies on an edge
      // whose topological type is not 0.
      if (!wires[n - 1])
        matched = false;
      else
        item.meshObjects.push_back(wires[n - 1]);
    } else {
      if (!elements)
        throw QRNSkinReader::MappingError{"el"};
      if (n < 1 || n > elementCount)
        throw QRNSkinReader::MappingError{rangeError};
      if (!elements[n - 1])
        matched = false;
      else
        item.meshObjects.push_back(elements[n - 1]);
    }
  }
  // Emptying the numbers keeps a second pass from resolving the item again.
  item.extra.clear();
  return matched;
}

}  // namespace

QRNPort SkinModelText::portNamed(const std::string& name)
{
  QRNPort port;
  port.name = name;
  std::vector<std::string> pieces;
  split(name, "#", pieces);
  // "Feed#3" gives the label "Feed" and the value 3; "Feed" alone, or a name that splits into more
  // than two pieces, keeps the whole name as its label with the value 1.
  port.label = pieces.size() == 2 ? pieces[0] : name;
  port.value = pieces.size() == 2 ? textToInt(pieces[1]) : 1;
  port.kind = 0;
  return port;
}

// Recorded numbers come first, then the edge keys, then the move from wires to edges, so that an
// edge named by a key wins over the edge of a wire. The networks come last and use the same wire
// table. A MappingError thrown by resolve ends the mapping halfway.
void QRNSkinReader::mapPortsAndLoad(QRNMeshElem** elements, int elementCount, QRNMeshWire** wires, int wireCount)
{
  // Only wires of free edges (or of no edge) carry ports.
  std::vector<QRNMeshWire*> table(wireCount > 0 ? static_cast<std::size_t>(wireCount) : 0, nullptr);
  for (int i = 0; i < wireCount; ++i) {
    QRNMeshWire* w = wires[i];
    if (!w || !w->mesh)
      continue;
    QRNEdge* edge = w->mesh->edges.empty() ? nullptr : w->mesh->edges.front();
    // Other wires leave a null in their place, so that a recorded number still finds its own
    // entry.
    if (!edge || edge->getTopologicalType() == 0)
      table[i] = w;
  }
  std::vector<QRNPort>& ports = skin->getPortList();
  // The index moves on when the port stays; after a deletion the same index stands for the port
  // that followed.
  for (std::size_t i = 0; i < ports.size();) {
    QRNPort& p = ports[i];
    if (!p.isConnected() || p.extra.empty()) {
      ++i;
      continue;
    }
    if (!resolve(p, elements, elementCount, table, "port.elem_index"))
      skin->deletePort(static_cast<int>(i));
    else
      ++i;
  }
  std::vector<QRNLoad>& loads = skin->getLoadList();
  for (std::size_t i = 0; i < loads.size();) {
    if (loads[i].extra.empty()) {
      ++i;
      continue;
    }
    if (!resolve(loads[i], elements, elementCount, table, "load.elem_index"))
      skin->deleteLoad(static_cast<int>(i));
    else
      ++i;
  }
  for (QRNEdge* edge : SkinModelText::items(skin->getEdgeList())) {
    const AttributeImpl& a = edge->attributeSet();
    // An edge with both keys yields a port alone, because the load key is looked at in the else
    // branch.
    if (a.find("ANTENNA_PORT") != a.end()) {
      const std::string name = textOf(a, "ANTENNA_PORT_NAME");
      int node = intOf(a, "PORT_NODE");
      int polarity = intOf(a, "PORT_POLARITY");
      if (node != 0 && node != 1)
        node = 0;
      if (polarity != 1 && polarity != -1)
        polarity = 1;
      QRNPort* port = nullptr;
      // Edges that record the same name share one port, which keeps the values of the last of
      // them.
      for (QRNPort& p : ports)
        if (p.name == name) {
          port = &p;
          break;
        }
      if (!port) {
        ports.push_back(SkinModelText::portNamed(name));
        // The pointer is taken after push_back, which may move the ports to new storage.
        port = &ports.back();
      }
      // This mark makes ontoTopology pass the port by.
      port->defined = true;
      port->topologicalObject = edge;
      port->endSelector = node;
      port->endValue = polarity;
    } else if (a.find("ANTENNA_LOAD") != a.end()) {
      const std::string name = textOf(a, "ANTENNA_LOAD_NAME");
      int node = intOf(a, "LOAD_NODE");
      if (node != 0 && node != 1)
        node = 0;
      QRNLoad* load = nullptr;
      for (QRNLoad& l : loads)
        if (l.name == name) {
          load = &l;
          break;
        }
      if (!load) {
        QRNLoad fresh;
        fresh.name = name;
        fresh.kind = 0;
        loads.push_back(fresh);
        load = &loads.back();
      }
      load->defined = true;
      load->topologicalObject = edge;
      load->endSelector = node == 1;
      load->valueType = intOf(a, "LOAD_VALUE");
      const char* keys[5] = {"LOAD_RESISTOR", "LOAD_INDUCTANCE", "LOAD_CAPACITY", "LOAD_RE", "LOAD_IM"};
      for (int k = 0; k < 5; ++k)
        load->values[k] = intOf(a, keys[k]);
    }
  }
  ontoTopology(ports);
  ontoTopology(loads);
  for (QRNNetwork& n : skin->getNetworkList())
    for (std::size_t k = 0; k < n.ports.size(); ++k) {
      // Segments count from 0, unlike the numbers in extra; a negative one names no wire.
      const int w = n.ports[k].segment;
      if (w >= 0 && w < wireCount)
        n.connectPort(static_cast<int>(k), table[w], n.ports[k].node);
      n.ports[k].segment = -1;
    }
}
