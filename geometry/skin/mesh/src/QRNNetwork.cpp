/*
 * Keeps a network's ports, each tied to an end of a mesh wire and to a named port or load of the
 * skin, together with a sparse matrix of records. Wire and name can be attached in either order.
 * When the first port is connected and the network is no black box, the other ports hold their
 * distance from port 0, which is refreshed or cleared as ports change. Changes to a connection
 * first invalidate the skin's stored check.
 */
#include <SkinForge/QRNNetwork.h>

#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPort.h>
#include <SkinForge/QRNSkin.h>

#include <stdexcept>

namespace {

QRNReal3D attachmentPoint(const QRNNetworkPort& port)
{
  // A port without a usable wire end gives a default point, so callers test for the wire before
  // they use a distance.
  if (!port.wire || port.node < 0 || port.node > 1 || !port.wire->verts[port.node])
    return QRNReal3D();
  return port.wire->verts[port.node]->getPosition();
}

}  // namespace

QRNNetwork::QRNNetwork(const std::string& networkName, int n, bool firstConnected, bool isBlackBox)
    : name(networkName), numPorts(n > 0 ? n : 0), firstPortConnected(firstConnected), blackBox(isBlackBox),
      ports(static_cast<std::size_t>(numPorts))
{
  if (!firstConnected && !isBlackBox && !ports.empty())
    ports.front().floating = true;
}

QRNNetwork::Record QRNNetwork::getRecord(int i, int j) const
{
  // Reading an absent entry gives a default record and does not add it to the matrix.
  const auto found = matrix.find({i, j});
  return found != matrix.end() ? found->second : Record{};
}

void QRNNetwork::setRecord(int i, int j, const Record& record)
{
  if (i >= 0 && j >= 0 && i < numPorts && j < numPorts)
    matrix[{i, j}] = record;
}

void QRNNetwork::invalidate() const
{
  if (skin)
    skin->invalidateCheck(13);
}

void QRNNetwork::updateLengths(int i)
{
  if (blackBox || !firstPortConnected)
    return;
  // A port's length is its straight distance from port 0: with port 0 at the origin and this one
  // at (3,4,0) it is 5.
  if (i != 0) {
    if (ports[0].connected && ports[0].wire)
      ports[i].lenght = (attachmentPoint(ports[i]) - attachmentPoint(ports[0])).norm();
    return;
  }
  // Port 0 is the reference, so a change to it affects the length of each connected port.
  const QRNReal3D origin = attachmentPoint(ports[0]);
  for (std::size_t k = 1; k < ports.size(); ++k)
    if (ports[k].connected && ports[k].wire)
      ports[k].lenght = (attachmentPoint(ports[k]) - origin).norm();
}

void QRNNetwork::clearLengths(int i)
{
  if (blackBox || !firstPortConnected)
    return;
  if (i != 0) {
    ports[i].lenght = 0.0;
    return;
  }
  // Without port 0 no distance has a meaning, so all of them are cleared.
  for (std::size_t k = 1; k < ports.size(); ++k)
    ports[k].lenght = 0.0;
}

void QRNNetwork::connectPort(int i, QRNMeshWire* wire, int node)
{
  if (!validPort(i) || !wire || (node != 0 && node != 1))
    return;
  invalidate();
  QRNNetworkPort& port = ports[i];
  port.wire = wire;
  port.node = node;
  port.connected = true;
  if (skin) {
    // A name the skin does not know is left alone.
    try {
      if (!port.portName.empty())
        skin->getPort(port.portName).hasMeshData = true;
      else if (!port.loadName.empty())
        skin->getLoad(port.loadName).hasMeshData = true;
    } catch (const std::logic_error&) {
    }
  }
  // Must follow the assignments above, since the lengths are computed from the port's new wire and
  // node.
  updateLengths(i);
}

namespace {

// Network port `port` names the port or load `target` of network `network`.
template <typename Target>
void nameTarget(QRNNetworkPort& port, std::string& portField, Target& target, const std::string& network)
{
  portField = target.name;
  // A floating port counts as connected by the name alone; others become so when a wire is
  // attached.
  if (port.floating)
    port.connected = true;
  target.kind = 2;
  target.networkName = network;
  target.connected = true;
  // Covers the case where the wire came first; when the name comes first, the wire overload sets
  // this flag.
  if (port.wire)
    target.hasMeshData = true;
}

}  // namespace

void QRNNetwork::connectPort(int i, QRNPort* target)
{
  if (!validPort(i) || !target)
    return;
  invalidate();
  nameTarget(ports[i], ports[i].portName, *target, name);
}

void QRNNetwork::connectPort(int i, QRNLoad* target)
{
  if (!validPort(i) || !target)
    return;
  invalidate();
  nameTarget(ports[i], ports[i].loadName, *target, name);
}

void QRNNetwork::disconnectPort(int i)
{
  if (!validPort(i))
    return;
  invalidate();
  // Copies: the skin's reset may come back to this network.
  const std::string portName = ports[i].portName;
  const std::string loadName = ports[i].loadName;
  if (skin) {
    if (!portName.empty())
      skin->resetPort(portName);
    if (!loadName.empty())
      skin->deleteLoad(loadName);
  }
  // Cleared after the skin's resets, so the fields end empty whatever those calls did to them.
  QRNNetworkPort& port = ports[i];
  port.wire = nullptr;
  port.node = -1;
  port.portName.clear();
  port.loadName.clear();
  port.connected = false;
  clearLengths(i);
}

int QRNNetwork::connectPortToWire(unsigned int index, const QRNReal3D& point, const QRNReal3D& direction)
{
  // Results: 0 connected, 1 no mesh vertex at the point, 2 not exactly two usable wires there, 3
  // index out of range.
  if (index >= static_cast<unsigned int>(numPorts) || index >= ports.size())
    return 3;
  QRNMeshVert* v = skin ? skin->getMeshVert(point, false) : nullptr;
  if (!v)
    return 1;
  if (v->numIncWire() != 2)
    return 2;
  QRNMeshWire* wires[2] = {v->incidentWires->wire, v->incidentWires->next->wire};
  int ends[2];
  double along[2];
  for (int k = 0; k < 2; ++k) {
    if (!wires[k])
      return 2;
    ends[k] = wires[k]->verts[0] == v ? 0 : 1;
    const QRNMeshVert* far = wires[k]->verts[1 - ends[k]];
    const QRNReal3D d = far ? (far->getPosition() - v->getPosition()).versor() : QRNReal3D();
    // Measures how far each wire leaves v along the wanted direction: for (1,0,0), wires towards
    // +x and -x give 1 and -1, and the first is chosen. A tie goes to the second.
    along[k] = direction.dot(d);
  }
  const int chosen = along[0] > along[1] ? 0 : 1;
  connectPort(static_cast<int>(index), wires[chosen], ends[chosen]);
  return 0;
}
