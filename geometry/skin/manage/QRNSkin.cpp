#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNFSSMaterial.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNTerminal.h>

#include <SkinForge/QRNLinkManager.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

QRNSkin::MessageCallback g_message = nullptr;

void noProgress(int) {}

template <typename T, typename F>
void eachOf(const ListImpl<T>& list, F f)
{
  list.forEach(f);
}

// The mesh, its vertices and its wires or elements ask their skin as they go.
void adoptMesh(QRNMesh* mesh, QRNSkinParameters* skin)
{
  if (!mesh)
    return;
  mesh->setParameters(skin);
  for (QRNMeshVert* v = mesh->firstVertex; v; v = v->next)
    v->setParameters(skin);
  if (auto* wires = dynamic_cast<QRNMesh1D*>(mesh))
    for (QRNMeshWire* w = wires->firstWire; w; w = w->next)
      w->setParameters(skin);
  if (auto* faces = dynamic_cast<QRNMesh2D*>(mesh))
    for (QRNMeshElem* e = faces->firstElement; e; e = e->next)
      e->setParameters(skin);
}

}  // namespace

QRNSkin::ProgressCallback QRNSkin::showProgress = noProgress;

QRNSkin::QRNSkin() : globalMesh(nullptr)
{
  globalMesh = new QRNMesh(this, QRNMeshObject::MESH, 0, nullptr);
}

QRNSkin::~QRNSkin()
{
  // Shells before the patches whose uses they clear.
  clearShells();
  // Links first: they take their keys off members that are still alive.
  delete linkManager;
  linkManager = nullptr;
  delete terminalList;
  clearMeshWedges(false, false);
  dropShared();
}

void QRNSkin::releaseAll(bool adopt)
{
  // Harnesses first: they unmark their part edges, which are still alive.
  for (QRNHarness* harness : harnesses)
    delete harness;
  harnesses.clear();
  // An entity may sit in more than one list: each is deleted once.
  std::set<QRNNode*> nodes;
  auto collectNode = [&](QRN::CompGeom::Mesher::Node* n) {
    if (auto* node = dynamic_cast<QRNNode*>(n))
      nodes.insert(node);
  };
  eachOf(nodeList, collectNode);
  eachOf(tempNodeList, collectNode);
  eachOf(cellNodeList, collectNode);
  std::set<QRNEdge*> edges;
  eachOf(edgeList, [&](QRNEdge* e) { edges.insert(e); });
  eachOf(tempEdgeList, [&](QRNEdge* e) { edges.insert(e); });
  std::set<QRNPatch*> patches;
  eachOf(patchList, [&](QRNPatch* p) { patches.insert(p); });
  eachOf(tempPatchList, [&](QRNPatch* p) { patches.insert(p); });
  if (adopt) {
    // Their destructors ask their skin for links and harnesses: make it this one.
    for (QRNNode* n : nodes)
      n->setParameters(this);
    for (QRNEdge* e : edges)
      e->setParameters(this);
    for (QRNPatch* p : patches)
      p->setParameters(this);
    for (QRNEdge* e : edges)
      adoptMesh(e->mesh, this);
    for (QRNPatch* p : patches)
      adoptMesh(p->mesh, this);
    eachOf(groupList, [&](QRNGroup* g) {
      adoptMesh(g->getWireMesh(), this);
      adoptMesh(g->getSurfaceMesh(), this);
    });
    adoptMesh(globalMesh, this);
  }
  nodeList.clear();
  tempNodeList.clear();
  cellNodeList.clear();
  edgeList.clear();
  tempEdgeList.clear();
  patchList.clear();
  tempPatchList.clear();
  // Every entity goes: no link chain needs closing, and a dying entity
  // must not reach a neighbour that is already gone.
  for (const char* key : {"PARENT_PATCH", "CHILD_PATCH"})
    for (QRNPatch* p : patches)
      p->attributeSet().remove(key);
  for (const char* key : {"PARENT_EDGE", "CHILD_EDGE"})
    for (QRNEdge* e : edges)
      e->attributeSet().remove(key);
  for (QRNPatch* p : patches)
    delete p;
  for (QRNEdge* e : edges)
    delete e;
  for (QRNNode* n : nodes)
    delete n;
  std::vector<QRNGroup*> groups;
  eachOf(groupList, [&](QRNGroup* g) { groups.push_back(g); });
  groupList.clear();
  for (QRNGroup* g : groups)
    delete g;
  delete globalMesh;
}

bool QRNSkin::Message(const char* text, MessageType type)
{
  return g_message ? g_message(text, type) : true;
}

void QRNSkin::setMessageCB(MessageCallback callback)
{
  g_message = callback;
}

void QRNSkin::setProgressCB(ProgressCallback callback)
{
  showProgress = callback ? callback : noProgress;
}

void QRNSkin::widenBox(const QRNReal3D& point)
{
  for (int axis = 0; axis < 3; ++axis) {
    box.min[axis] = std::min(box.min[axis], point[axis]);
    box.max[axis] = std::max(box.max[axis], point[axis]);
  }
}

QRNNode* QRNSkin::insNode(const QRNReal3D& point)
{
  QRNNode* node = new QRNNode(this, point);
  tempNodeList.pushFront(node);
  widenBox(point);
  return node;
}

QRNEdge* QRNSkin::insEdge(QRNNode* first, QRNNode* last)
{
  QRNEdge* edge = new QRNEdge(this, first, last);
  tempEdgeList.pushFront(edge);
  return edge;
}

QRNPatch* QRNSkin::insPatch()
{
  QRNPatch* patch = new QRNPatch(this);
  tempPatchList.pushFront(patch);
  return patch;
}

bool QRNSkin::insertNewEntitiesWithoutComputation()
{
  nodeList.appendFrom(tempNodeList);
  edgeList.appendFrom(tempEdgeList);
  patchList.appendFrom(tempPatchList);
  return true;
}

void QRNSkin::clearTempList()
{
  tempNodeList.clear();
  tempEdgeList.clear();
  tempPatchList.clear();
}

QRNNode* QRNSkin::insCellNode(const QRNReal3D& point)
{
  QRNNode* found = nullptr;
  cellNodeList.forEach([&](QRN::CompGeom::Mesher::Node* n) {
    if (!found && n && n->getCoord().isEqual(point, tolerance))
      found = dynamic_cast<QRNNode*>(n);
  });
  if (found)
    return found;
  QRNNode* node = new QRNNode(this, point);
  cellNodeList.pushFront(node);
  widenBox(point);
  return node;
}

QRNNode* QRNSkin::insCellNode(double x, double y, double z)
{
  return insCellNode(QRNReal3D(x, y, z));
}

void QRNSkin::setCADskin(bool value)
{
  cadSkin = value;
  groupList.forEach([](QRNGroup* g) {
    g->state[0] = true;
    g->state[1] = false;
    g->state[2] = true;
  });
}

QRNGroup* QRNSkin::getGroup(int number)
{
  QRNGroup* found = nullptr;
  groupList.forEach([&](QRNGroup* g) {
    if (!found && g->getId() == number)
      found = g;
  });
  return found;
}

QRN::CompGeom::Mesher::Group* QRNSkin::getGroupById(int number)
{
  return getGroup(number);
}

QRNGroup* QRNSkin::insGroup(int number)
{
  if (number < 1 || number > 127)
    return nullptr;
  if (QRNGroup* existing = getGroup(number))
    return existing;
  QRNGroup* group = new QRNGroup(this, number);
  groupList.pushBack(group);
  return group;
}

void QRNSkin::setGroupMaterial(int id, const char* material, const char* type)
{
  const std::string newMaterial = material ? material : "";
  const std::string newType = type ? type : "";
  const bool nowFss = QRNFSSMaterialList::isFssMaterialType(newType);
  std::vector<int> changed;
  groupList.forEach([&](QRNGroup* g) {
    if (id != 0 && g->getId() != id)
      return;
    const bool wasFss = QRNFSSMaterialList::isFssMaterialType(g->materialType);
    if (wasFss != nowFss || (nowFss && g->material != newMaterial))
      changed.push_back(g->getId());
    g->material = newMaterial;
    g->materialType = newType;
  });
  if (changed.empty())
    return;
  // The group's patches follow: a new FSS of the new material (laid out
  // when the host computes it), or none.
  QRNFSSMaterial* fssMaterial = nowFss ? QRNFSSMaterialList::find(newMaterial) : nullptr;
  const auto update = [&](QRNPatch* p) {
    if (!p || std::find(changed.begin(), changed.end(), p->getGroup()) == changed.end())
      return;
    delete p->fss;
    p->fss = nullptr;
    if (p->mesh)
      p->mesh->deleteFSS();
    if (nowFss) {
      p->fss = new QRNFSS(this, fssMaterial);
      p->fss->surface = p->surface;
    }
  };
  patchList.forEach(update);
  tempPatchList.forEach(update);
}

void QRNSkin::setGroupWireRadius(int id, double radius)
{
  groupList.forEach([&](QRNGroup* g) {
    if (id == 0 || g->getId() == id)
      g->wireRadius = radius;
  });
}

std::vector<QRNMeshElem*> QRNSkin::getMeshElements(int group)
{
  std::vector<QRNMeshElem*> out;
  auto take = [&](QRNMesh2D* mesh) {
    if (!mesh)
      return;
    for (QRNMeshElem* e = mesh->firstElement; e; e = e->next) {
      if (group == 0 || e->getGroup() == group)
        out.push_back(e);
    }
  };
  // A mesh shared by several patches is listed once.
  std::set<QRNMesh2D*> seen;
  patchList.forEach([&](QRNPatch* p) {
    if (p->mesh && seen.insert(p->mesh).second)
      take(p->mesh);
  });
  groupList.forEach([&](QRNGroup* g) { take(g->getSurfaceMesh()); });
  return out;
}

std::vector<QRNMeshWire*> QRNSkin::getMeshWires(int group)
{
  std::vector<QRNMeshWire*> out;
  auto take = [&](QRNMesh1D* mesh) {
    if (!mesh)
      return;
    const int meshGroup = mesh->getGroup();
    for (QRNMeshWire* w = mesh->firstWire; w; w = w->next) {
      if (group == 0 || meshGroup == group)
        out.push_back(w);
    }
  };
  edgeList.forEach([&](QRNEdge* e) { take(e->mesh); });
  groupList.forEach([&](QRNGroup* g) { take(g->getWireMesh()); });
  return out;
}

void QRNSkin::invalidateCheck(int category)
{
  checksToRun.insert(category);
  checksPassed.erase(category);
}

void QRNSkin::markCheckPassed(int category)
{
  checksToRun.erase(category);
  checksPassed.insert(category);
}

void QRNSkin::initUSSStepAndUSSN(int, int mode)
{
  if (mode == 2) {
    const std::int32_t counts[3] = {40, 40, 40};
    const double sizes[3] = {1.0, 1.0, 1.0};
    bucketGrid.allocate(QRNReal3D(), counts, sizes);
    return;
  }
  if (mode != 0)
    return;
  const bool hasBox = box.min.x <= box.max.x && box.min.y <= box.max.y && box.min.z <= box.max.z;
  const QRNReal3D origin = hasBox ? box.min : QRNReal3D();
  double extent[3];
  double largest = 0.0;
  for (int axis = 0; axis < 3; ++axis) {
    extent[axis] = hasBox ? box.max[axis] - box.min[axis] : 0.0;
    largest = std::max(largest, extent[axis]);
  }
  // About one cell per entity, shared out along the axes by their extents.
  const double entities = std::max(1u, nodeList.size() + cellNodeList.size() + edgeList.size() + patchList.size());
  const double perAxis = std::cbrt(entities);
  std::int32_t counts[3];
  double sizes[3];
  for (int axis = 0; axis < 3; ++axis) {
    const double share = largest > 0.0 ? perAxis * extent[axis] / largest : 1.0;
    counts[axis] = static_cast<std::int32_t>(std::clamp(std::ceil(share), 1.0, 100.0));
    sizes[axis] = extent[axis] / counts[axis];
  }
  cellGrid.allocate(origin, counts, sizes);
}

int QRNSkin::reduce(double x, int grid, int axis) const
{
  const QRNUSSGrid& g = grid == 2 ? bucketGrid : cellGrid;
  if (axis < 0 || axis > 2)
    return 0;
  const double size = g.size[axis];
  const int n = g.count[axis];
  if (!(size > 0.0) || n < 1)
    return 0;
  const double k = std::trunc(x / size);
  if (!std::isfinite(k))
    return 0;
  if (k >= 0.0)
    return static_cast<int>(std::fmod(k, n));
  return n - 1 - static_cast<int>(std::fmod(-k, n));
}
