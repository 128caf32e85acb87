// Ports and loads on the skin: insertion under trimmed names, deletion by
// index, name and base name (with the older edge keys and the network
// connections), and what an erased entity or mesh object leaves behind.

#include "SkinPortsLoads.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNMeshObject.h>
#include <SkinForge/QRNNetwork.h>

#include <initializer_list>
#include <stdexcept>

namespace {

const std::initializer_list<const char*> portKeys = {"ANTENNA_PORT", "ANTENNA_PORT_NAME", "PORT_NODE",
                                                     "PORT_POLARITY"};
const std::initializer_list<const char*> loadKeys = {"ANTENNA_LOAD",    "ANTENNA_LOAD_NAME", "LOAD_NODE",
                                                     "LOAD_VALUE",      "LOAD_RESISTOR",     "LOAD_INDUCTANCE",
                                                     "LOAD_CAPACITY",   "LOAD_RE",           "LOAD_IM"};

std::string trimmedName(const std::string& name)
{
  const std::size_t first = name.find_first_not_of(" :");
  if (first == std::string::npos)
    return std::string();
  return name.substr(first, name.find_last_not_of(" :") - first + 1);
}

// The older form kept a kind-0 item placed on an edge as attributes of that edge.
template <typename Item>
void removeEdgeKeys(const Item& item, std::initializer_list<const char*> keys)
{
  if (item.kind != 0 || !item.defined || !item.topologicalObject)
    return;
  QRN::CompGeom::Utility::Attribute& attributes = item.topologicalObject->getAttributes();
  for (const char* key : keys)
    attributes.removeAttribute(key);
}

// The two reasons under which a placed item is stripped rather than deleted.
bool keepsItems(const std::string& reason)
{
  return reason == "PECPATCH" || reason == "ADF_EMIND";
}

bool isMeshObject(QRNObject* object)
{
  const int type = object->getType();
  return type >= 300000000 && type < 400000000;
}

template <typename Item>
bool insertNamed(std::vector<Item>& list, Item item, bool skipIfNameExists)
{
  item.name = trimmedName(item.name);
  if (skipIfNameExists)
    for (const Item& existing : list)
      if (existing.name == item.name)
        return false;
  list.push_back(std::move(item));
  return true;
}

}  // namespace

SkinPortsLoads::SkinPortsLoads(QRNSkin& s) : skin(s) {}

void SkinPortsLoads::insertPort(QRNPort port, bool skipIfNameExists)
{
  if (insertNamed(skin.getPortList(), std::move(port), skipIfNameExists))
    skin.invalidateCheck(13);
}

void SkinPortsLoads::insertLoad(QRNLoad load, bool skipIfNameExists)
{
  if (insertNamed(skin.getLoadList(), std::move(load), skipIfNameExists))
    skin.invalidateCheck(13);
}

void SkinPortsLoads::insertNetwork(QRNNetwork network, bool skipIfNameExists)
{
  std::vector<QRNNetwork>& networks = skin.getNetworkList();
  if (!insertNamed(networks, std::move(network), skipIfNameExists))
    return;
  networks.back().setSkin(&skin);
  skin.invalidateCheck(13);
}

// The connections of the item's network that name it lose that name; those
// not on a mesh wire are disconnected (which may delete or reset the item
// named beside it).
void SkinPortsLoads::releaseConnections(const std::string& networkName, const std::string& name, bool port)
{
  if (networkName.empty())
    return;
  QRNNetwork* network = nullptr;
  try {
    network = &skin.getNetwork(networkName);
  } catch (const std::logic_error&) {
    return;
  }
  for (int k = 0; k < static_cast<int>(network->ports.size()); ++k) {
    QRNNetworkPort& connection = network->ports[k];
    std::string& named = port ? connection.portName : connection.loadName;
    if (named != name)
      continue;
    named.clear();
    if (!connection.wire)
      network->disconnectPort(k);
  }
}

template <typename Item>
void SkinPortsLoads::deleteItem(std::vector<Item>& list, int index, std::initializer_list<const char*> keys, bool port)
{
  if (index < 0 || static_cast<std::size_t>(index) >= list.size())
    return;
  removeEdgeKeys(list[index], keys);
  // Copies: the disconnections come back to the skin's lists.
  const std::string name = list[index].name;
  const std::string networkName = list[index].networkName;
  releaseConnections(networkName, name, port);
  if (static_cast<std::size_t>(index) < list.size())
    list.erase(list.begin() + index);
  skin.invalidateCheck(13);
}

template <typename Item>
void SkinPortsLoads::deleteNamed(std::vector<Item>& list, const std::string& name,
                                 std::initializer_list<const char*> keys, bool port)
{
  for (std::size_t i = 0; i < list.size();) {
    if (list[i].name == name)
      deleteItem(list, static_cast<int>(i), keys, port);
    else
      ++i;
  }
}

void SkinPortsLoads::deletePort(int index)
{
  deleteItem(skin.getPortList(), index, portKeys, true);
}

void SkinPortsLoads::deletePort(const std::string& name)
{
  deleteNamed(skin.getPortList(), name, portKeys, true);
}

void SkinPortsLoads::deletePort(const std::string& baseName, int k)
{
  if (k < 1)
    return;
  std::vector<QRNPort>& ports = skin.getPortList();
  int seen = 0;
  for (std::size_t i = 0; i < ports.size(); ++i) {
    if (ports[i].label != baseName || ++seen != k)
      continue;
    removeEdgeKeys(ports[i], portKeys);
    ports.erase(ports.begin() + static_cast<std::ptrdiff_t>(i));
    skin.invalidateCheck(13);
    return;
  }
}

void SkinPortsLoads::deleteLoad(int index)
{
  deleteItem(skin.getLoadList(), index, loadKeys, false);
}

void SkinPortsLoads::deleteLoad(const std::string& name)
{
  deleteNamed(skin.getLoadList(), name, loadKeys, false);
}

void SkinPortsLoads::eraseOn(QRNObject* object, const std::string& reason)
{
  if (!object)
    return;
  erasePorts(object, reason);
  eraseLoads(object, reason);
  skin.eraseNetworks(object, reason);
  skin.eraseTerminals(object, reason);
  skin.eraseLinks(object);
  skin.invalidateCheck(13);
}

void SkinPortsLoads::erasePorts(QRNObject* object, const std::string& reason)
{
  std::vector<QRNPort>& ports = skin.getPortList();
  // Every element a collapse removes comes here, mostly with no ports.
  if (ports.empty())
    return;
  const bool strip = keepsItems(reason) || !QRNPort::deleteOnClearMesh;
  for (std::size_t i = 0; i < ports.size();) {
    QRNPort& port = ports[i];
    const int d = port.isDefinedOn(object);
    if (d == 1 && !strip) {
      ports.erase(ports.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (d == 1) {
      if (isMeshObject(object))
        port.removeMeshData();
      else
        port.removeData();
      // Examined again, which now finds it free of the object.
      if (port.isDefinedOn(object) != 0)
        ++i;
      continue;
    }
    if (d == 2)
      port.removeMeshData();
    ++i;
  }
}

void SkinPortsLoads::eraseLoads(QRNObject* object, const std::string& reason)
{
  std::vector<QRNLoad>& loads = skin.getLoadList();
  if (loads.empty())
    return;
  const bool strip = keepsItems(reason) || !QRNLoad::deleteOnClearMesh;
  for (std::size_t i = 0; i < loads.size();) {
    QRNLoad& load = loads[i];
    const int d = load.isDefinedOn(object);
    if (d == 0) {
      ++i;
      continue;
    }
    if (load.moveToAdjMeshObject()) {
      // Moved on the mesh: a placement on the erased edge itself goes.
      if (load.topologicalObject == object) {
        load.topologicalObject = nullptr;
        load.defined = false;
      }
      ++i;
      continue;
    }
    if (d == 1 && (!strip || !isMeshObject(object))) {
      loads.erase(loads.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    load.removeMeshData();
    if (d == 2 || load.isDefinedOn(object) != 0)
      ++i;
  }
}

void QRNSkin::insPort(QRNPort port, bool skipIfNameExists)
{
  SkinPortsLoads(*this).insertPort(std::move(port), skipIfNameExists);
}

void QRNSkin::insLoad(QRNLoad load, bool skipIfNameExists)
{
  SkinPortsLoads(*this).insertLoad(std::move(load), skipIfNameExists);
}

void QRNSkin::insNetwork(QRNNetwork network, bool skipIfNameExists)
{
  SkinPortsLoads(*this).insertNetwork(std::move(network), skipIfNameExists);
}

void QRNSkin::deletePort(int index)
{
  SkinPortsLoads(*this).deletePort(index);
}

void QRNSkin::deletePort(const std::string& name)
{
  SkinPortsLoads(*this).deletePort(name);
}

void QRNSkin::deletePort(const std::string& baseName, int k)
{
  SkinPortsLoads(*this).deletePort(baseName, k);
}

void QRNSkin::deleteLoad(int index)
{
  SkinPortsLoads(*this).deleteLoad(index);
}

void QRNSkin::deleteLoad(const std::string& name)
{
  SkinPortsLoads(*this).deleteLoad(name);
}

void QRNSkin::erasePortsAndLoads(QRNObject* object, std::string reason)
{
  // Every element a collapse removes comes here, mostly on a skin with
  // nothing any of the steps would look through.
  if (object && ports.empty() && loads.empty() && networks.empty() && !terminalList && !linkManager) {
    invalidateCheck(13);
    return;
  }
  SkinPortsLoads(*this).eraseOn(object, reason);
}
