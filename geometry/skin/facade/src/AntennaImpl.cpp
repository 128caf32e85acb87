// The antenna facade: ports and loads found on the skin's edges and patches
// by points, or bound to a network's connections, and the three files.

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNPort.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinInterfaces.h>
#include <SurfKit/QRNSurface.h>
#include <SurfKit/TextHelpers.h>

#include <exception>
#include <limits>
#include <string>

namespace QM = QRN::CompGeom::Mesher;

namespace {

bool nodeAtPoint(const QRNNode* node, const QRNReal3D& p, double t)
{
  return node && QRNSkin::coincide(node->getCoord(), p, t);
}

// The first edge of the list from `a` to `b` (end 0) or from `b` to `a` (end 1).
QRNEdge* edgeBetween(QRNSkin& skin, const QRNReal3D& a, const QRNReal3D& b, int& end)
{
  const double t = skin.getTolerance();
  QRNEdge* found = nullptr;
  skin.getEdgeList().forEach([&](QRNEdge* edge) {
    if (found || !edge)
      return;
    if (nodeAtPoint(edge->firstNode, a, t) && nodeAtPoint(edge->lastNode, b, t))
      found = edge, end = 0;
    else if (nodeAtPoint(edge->lastNode, a, t) && nodeAtPoint(edge->firstNode, b, t))
      found = edge, end = 1;
  });
  return found;
}

// The first edge of the list with an end node at `p`.
QRNEdge* edgeAt(QRNSkin& skin, const QRNReal3D& p, int& end)
{
  const double t = skin.getTolerance();
  QRNEdge* found = nullptr;
  skin.getEdgeList().forEach([&](QRNEdge* edge) {
    if (found || !edge)
      return;
    if (nodeAtPoint(edge->firstNode, p, t))
      found = edge, end = 0;
    else if (nodeAtPoint(edge->lastNode, p, t))
      found = edge, end = 1;
  });
  return found;
}

// The patch of the edge whose surface centre lies most in direction d from
// m; the earlier patch on a tie.
QRNPatch* patchToward(const QRNEdge& edge, const QRNReal3D& m, const QRNReal3D& d)
{
  QRNPatch* best = nullptr;
  double bestScore = -std::numeric_limits<double>::max();
  edge.incPatches.forEach([&](QRNPatch* patch) {
    if (!patch || !patch->surface)
      return;
    QRNReal3D u = patch->surface->evaluateAt(patch->surface->getCenter()) - m;
    const double length = u.norm();
    u = length > 1e-16 ? u / length : QRNReal3D(0, 0, 0);
    const double score = d.x * u.x + d.y * u.y + d.z * u.z;
    if (score > bestScore) {
      bestScore = score;
      best = patch;
    }
  });
  return best;
}

void setRLC(QRNLoad& load, int valueType, double R, double L, double C)
{
  load.valueType = valueType;
  load.values[0] = R;
  load.values[1] = L;
  load.values[2] = C;
}

void setZY(QRNLoad& load, int zy, double re, double im)
{
  load.valueType = zy + 2;
  load.values[3] = re;
  load.values[4] = im;
}

void insertRecord(QRNSkin& skin, const QRNPort& port)
{
  skin.insPort(port, true);
}
void insertRecord(QRNSkin& skin, const QRNLoad& load)
{
  skin.insLoad(load, true);
}
QRNPort& recordNamed(QRNSkin& skin, const QRNPort& port)
{
  return skin.getPort(port.name);
}
QRNLoad& recordNamed(QRNSkin& skin, const QRNLoad& load)
{
  return skin.getLoad(load.name);
}

// Inserts the kind-2 record and binds the first record of its name to the
// connection. A connection outside the network leaves it inserted and
// unconnected, and answers -1 (the network ignores such an index).
template <typename Record>
int onNetwork(QRNSkin* skin, const char* network, unsigned int connection, Record record)
{
  if (!skin || !network)
    return -1;
  try {
    QRNNetwork& net = skin->getNetwork(network);
    record.kind = 2;
    insertRecord(*skin, record);
    // The lists keep names trimmed of blanks and colons.
    trim(record.name, " :");
    if (connection >= net.ports.size())
      return -1;
    net.connectPort(static_cast<int>(connection), &recordNamed(*skin, record));
    return 0;
  } catch (const std::exception&) {
    return -1;
  }
}

std::string nameText(const char* name)
{
  return name ? name : "";
}

QRNPort portOnEdge(const char* name, int kind, QRNEdge* edge)
{
  QRNPort port;
  port.name = nameText(name);
  port.kind = kind;
  port.defined = true;
  port.topologicalObject = edge;
  port.connected = true;
  return port;
}

// A load at the end node of the first edge that has one at the point.
template <typename SetValue>
int loadAtNode(QRNSkin* skin, const char* name, const QRNReal3D& point, SetValue setValue)
{
  if (!skin)
    return -1;
  int end = 0;
  QRNEdge* edge = edgeAt(*skin, point, end);
  if (!edge)
    return -2;
  QRNLoad load;
  load.name = nameText(name);
  load.kind = 0;
  load.defined = true;
  load.topologicalObject = edge;
  load.endSelector = end == 1;
  setValue(load);
  skin->insLoad(load, true);
  return 0;
}

}  // namespace

QM::Network* QM::AntennaImpl::getNetwork(const char* name)
{
  if (!skin)
    return nullptr;
  try {
    return &skin->getNetwork(nameText(name));
  } catch (const std::exception&) {
    return nullptr;
  }
}

int QM::AntennaImpl::insPort(const char* name, const QRNReal3D& first, const QRNReal3D& second)
{
  if (!skin)
    return -1;
  int end = 0;
  QRNEdge* edge = edgeBetween(*skin, first, second, end);
  if (!edge)
    return -2;
  QRNPort port = portOnEdge(name, 0, edge);
  port.endSelector = end;
  port.endValue = 1;
  skin->insPort(port, true);
  skin->fromTopologyToMesh_portList();
  return 0;
}

int QM::AntennaImpl::insPortOnSurface(const char* name, QRNReal3D first, QRNReal3D second, QRNReal3D direction)
{
  if (!skin)
    return -1;
  int end = 0;
  QRNEdge* edge = edgeBetween(*skin, first, second, end);
  if (!edge)
    return -2;
  QRNPatch* patch = patchToward(*edge, (first + second) * 0.5, direction);
  if (!patch)
    return -2;
  QRNPort port = portOnEdge(name, 1, edge);
  // A patch port runs along the edge through its patch reference only.
  port.topologicalObject = nullptr;
  port.surfaceDefinitions.push_back(QRNSurfaceDefinition{patch, 1, edge, 0});
  skin->insPort(port, true);
  skin->fromTopologyToMesh_portList();
  return 0;
}

int QM::AntennaImpl::insRLCLoad(const char* name, const QRNReal3D& point, int valueType, double R, double L,
                                double C)
{
  return loadAtNode(skin, name, point, [&](QRNLoad& load) { setRLC(load, valueType, R, L, C); });
}

int QM::AntennaImpl::insZYLoad(const char* name, const QRNReal3D& point, int zy, double re, double im)
{
  return loadAtNode(skin, name, point, [&](QRNLoad& load) { setZY(load, zy, re, im); });
}

int QM::AntennaImpl::insPortOnNetwork(const char* name, const char* network, unsigned int connection)
{
  QRNPort port;
  port.name = nameText(name);
  return onNetwork(skin, network, connection, port);
}

int QM::AntennaImpl::insRLCLoadOnNetwork(const char* name, const char* network, unsigned int connection,
                                         int valueType, double R, double L, double C)
{
  QRNLoad load;
  load.name = nameText(name);
  setRLC(load, valueType, R, L, C);
  return onNetwork(skin, network, connection, load);
}

int QM::AntennaImpl::insZYLoadOnNetwork(const char* name, const char* network, unsigned int connection, int zy,
                                        double re, double im)
{
  QRNLoad load;
  load.name = nameText(name);
  setZY(load, zy, re, im);
  return onNetwork(skin, network, connection, load);
}
