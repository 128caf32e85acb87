// The skin's groups: kept in increasing number in the list and by number in
// the map, both changed together; their setters and the selections by group.

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNFSSMaterial.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMesh2DCell.h>
#include <SkinForge/QRNMeshCanonicalObj.h>
#include <SkinForge/QRNMeshRef.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinSolid.h>

#include <algorithm>
#include <string>

namespace {

// Closed range that insGroup accepts. foldGroup brings any int into the same range, so a folded
// number always gets a group.
constexpr int kFirstGroup = 1;
constexpr int kLastGroup = 127;

bool holds(const std::vector<int>& numbers, int n)
{
  return std::find(numbers.begin(), numbers.end(), n) != numbers.end();
}

// A mesh of a mesh reference (wires or elements) of group n.
bool meshOfGroup(QRN::CompGeom::Utility::Object* object, int n)
{
  // The cast gives null for a null entry or any other kind of object, and neither then counts as a
  // member of the group.
  auto* mesh = dynamic_cast<QRNMesh*>(object);
  return mesh && mesh->getGroup() == n;
}

// The elements' FSS records go; the cell tree's leaves hear of it.
void dropFSS(QRNMesh2D* mesh)
{
  mesh->deleteFSS();
  if (mesh->cellRoot)
    mesh->cellRoot->Refresh(true);
}

}  // namespace

QRNGroup* QRNSkin::getGroup(int number) const
{
  // find rather than operator[], which would leave a null entry behind for each unknown number
  // asked about.
  auto it = groupMap.find(number);
  return it == groupMap.end() ? nullptr : it->second;
}

QRN::CompGeom::Mesher::Group* QRNSkin::getGroupById(int number)
{
  return getGroup(number);
}

QRNGroup* QRNSkin::insGroup(int number)
{
  // Out of range gives null and adds nothing. Callers such as insEdge ignore that answer, so an
  // edge may carry a number like -1 that has no group.
  if (number < kFirstGroup || number > kLastGroup)
    return nullptr;
  // Inserting a number twice hands back the first group with its settings, so the list and the map
  // hold one group per number.
  if (QRNGroup* existing = getGroup(number))
    return existing;
  auto* group = new QRNGroup(this, number);
  ListIteratorImpl<QRNGroup*> it;
  it.first(groupList);
  // Stops at the first group whose number is not smaller: with 1, 5 and 9 listed, 7 stops at 9 and
  // goes in between 5 and 9. A number above all others runs to the end of the list.
  while (!it.isEnd() && it.current() && it.current()->getId() < number)
    it.advance();
  groupList.insertAt(it, group);
  groupMap[number] = group;
  return group;
}

QRN::CompGeom::Mesher::Group* QRNSkin::insertGroup(int number)
{
  return insGroup(number);
}

char QRNSkin::getGroupType(int number) const
{
  const QRNGroup* group = getGroup(number);
  // A blank answers for an unknown number.
  return group ? group->elementType : ' ';
}

double QRNSkin::getGroupStep(int number) const
{
  const QRNGroup* group = getGroup(number);
  // An unknown group falls back on the skin's mesh tolerance, as the wire radius does below.
  return group ? group->settings.length : meshTolerance;
}

double QRNSkin::getGroupWireRadius(int number) const
{
  const QRNGroup* group = getGroup(number);
  return group ? group->wireRadius : meshTolerance;
}

bool QRNSkin::groupIsEmpty(int number) const
{
  // Numbers that name no group count as empty, even though boundary edges carry -1.
  if (number <= 0)
    return true;
  // The group's own meshes can settle the answer before any list is walked. A number without a
  // group still goes on to the lists, since entities refer to groups by number only.
  if (const QRNGroup* group = getGroup(number)) {
    const QRNMesh1D* wires = group->getWireMesh();
    const QRNMesh2D* elements = group->getSurfaceMesh();
    if ((wires && wires->numWires > 0) || (elements && elements->numTriangles + elements->numQuadrilaterals > 0))
      return false;
  }
  // forEach runs to the end of a list, so once the flag is set the short-circuit keeps the
  // remaining visits cheap.
  bool used = false;
  canonicalObjList.forEach([&](QRN::CompGeom::Utility::Object* o) {
    auto* canonical = dynamic_cast<QRNMeshCanonicalObj*>(o);
    used = used || (canonical && canonical->getGroup() == number);
  });
  solidList.forEach([&](QRN::CompGeom::Utility::Object* o) {
    auto* solid = dynamic_cast<QRNSkinSolid*>(o);
    used = used || (solid && solid->getGroup() == number);
  });
  patchList.forEach([&](QRNPatch* p) { used = used || (p && p->group == number); });
  edgeList.forEach([&](QRNEdge* e) { used = used || (e && e->group == number); });
  meshRefList.forEach([&](QRN::CompGeom::Utility::Object* o) {
    auto* reference = dynamic_cast<QRNMeshRef*>(o);
    if (used || !reference)
      return;
    // Meshes under a reference carry their own group numbers, and either list may hold one of this
    // group.
    for (const auto* list : {&reference->edgeMeshes, &reference->patchMeshes})
      list->forEach([&](QRN::CompGeom::Utility::Object* m) { used = used || meshOfGroup(m, number); });
  });
  return !used;
}

bool QRNSkin::deleteGroup(int number)
{
  // Entities name their group by number, so a group in use has to stay. False also comes back for
  // an unused number that has no group: it passes this test and fails the lookup below.
  if (!groupIsEmpty(number))
    return false;
  auto it = groupMap.find(number);
  if (it == groupMap.end() || !it->second)
    return false;
  QRNGroup* group = it->second;
  // Out of both containers before the delete, so that neither is left with a dangling pointer.
  groupMap.erase(it);
  groupList.remove(group);
  delete group;
  invalidateCheck(1);
  return true;
}

std::vector<QRNGroup*> QRNSkin::matchingGroups(int number) const
{
  // Zero selects every group, any other number at most one, in list order. The result is a
  // separate list of pointers, so callers can loop over it while other members walk groupList.
  std::vector<QRNGroup*> out;
  groupList.forEach([&](QRNGroup* g) {
    if (g && (number == 0 || g->getId() == number))
      out.push_back(g);
  });
  return out;
}

QRNGroup* QRNSkin::setGroupType(int number, char type)
{
  // Readers set the type for every record they read: the matching groups
  // are walked in place rather than listed first.
  groupList.forEach([&](QRNGroup* g) {
    if (!g || (number != 0 && g->getId() != number))
      return;
    // Setting the same type again leaves the check results standing; only a real change
    // invalidates them.
    if (g->elementType != type) {
      for (int category : {1, 15, 8})
        invalidateCheck(category);
    }
    g->elementType = type;
  });
  // Zero stands for all groups, so there is no single one to return. The other setters answer the
  // same way.
  return number == 0 ? nullptr : getGroup(number);
}

void QRNSkin::setAllGroupTypes(char type, bool splitQuads)
{
  for (QRNGroup* g : matchingGroups(0)) {
    if (splitQuads)
      if (QRNMesh2D* elements = g->getSurfaceMesh())
        elements->splitAllQuadrilaterals(false);
    // Group numbers start at 1, so this call never turns into the zero that means all groups.
    setGroupType(g->getId(), type);
  }
  // Patch meshes are separate from the groups' own elements. No group filter is needed, as every
  // group gets the type.
  if (splitQuads)
    patchList.forEach([](QRNPatch* p) {
      if (p && p->mesh)
        p->mesh->splitAllQuadrilaterals(false);
    });
}

QRNGroup* QRNSkin::setGroupName(int number, const char* name)
{
  for (QRNGroup* g : matchingGroups(number))
    g->name = name ? name : "";
  return number == 0 ? nullptr : getGroup(number);
}

QRNGroup* QRNSkin::setGroupMaterial(int number, const char* material, const char* materialType)
{
  // Copied before any group is written, so the arguments may even point into a group's own
  // strings. Null becomes an empty string.
  const std::string newMaterial = material ? material : "";
  const std::string newType = materialType ? materialType : "";
  const bool nowFss = QRNFSSMaterialList::isFssMaterialType(newType);
  std::vector<int> dropped;
  for (QRNGroup* g : matchingGroups(number)) {
    // Has to be read before the type is overwritten two lines on.
    const bool wasFss = QRNFSSMaterialList::isFssMaterialType(g->materialType);
    g->material = newMaterial;
    g->materialType = newType;
    invalidateCheck(1);
    invalidateCheck(7);
    // Records go only when the group leaves the FSS types; a change from one FSS type to another
    // keeps them. The numbers are gathered so that the patches need one walk, not one per group.
    if (wasFss && !nowFss) {
      dropped.push_back(g->getId());
      if (QRNMesh2D* elements = g->getSurfaceMesh())
        dropFSS(elements);
    }
  }
  if (!dropped.empty()) {
    patchList.forEach([&](QRNPatch* p) {
      if (!p || !holds(dropped, p->group))
        return;
      // The pointer is cleared because the patch outlives its record.
      delete p->fss;
      p->fss = nullptr;
      if (p->mesh)
        dropFSS(p->mesh);
    });
  }
  return number == 0 ? nullptr : getGroup(number);
}

QRNGroup* QRNSkin::setGroupStep(int number, double step)
{
  for (QRNGroup* g : matchingGroups(number))
    g->settings.length = step;
  return number == 0 ? nullptr : getGroup(number);
}

QRNGroup* QRNSkin::setGroupWireRadius(int number, double radius)
{
  for (QRNGroup* g : matchingGroups(number)) {
    // The check results are dropped only when the radius really differs.
    if (g->wireRadius != radius)
      invalidateCheck(9);
    g->wireRadius = radius;
  }
  return number == 0 ? nullptr : getGroup(number);
}

std::vector<QRNPatch*> QRNSkin::getPatchesOfGroup(const std::vector<int>& numbers)
{
  std::vector<QRNPatch*> out;
  patchList.forEach([&](QRNPatch* p) {
    // An empty selection takes every patch, including those without a group. Otherwise a patch
    // numbered below 1 is never taken, even if the caller lists its number.
    if (p && (numbers.empty() || (p->group >= 1 && holds(numbers, p->group))))
      out.push_back(p);
  });
  return out;
}

std::vector<QRNEdge*> QRNSkin::getEdgesOfGroup(const std::vector<int>& numbers)
{
  std::vector<QRNEdge*> out;
  edgeList.forEach([&](QRNEdge* e) {
    if (!e)
      return;
    // An edge with a group of its own is judged by that alone. One below 1, such as a surface's
    // boundary edge, is judged by its patches: an edge of group -1 between patches of groups 3 and
    // 5 is selected by 5.
    bool selected = numbers.empty();
    if (!selected && e->group >= 1)
      selected = holds(numbers, e->group);
    else if (!selected)
      e->incPatches.forEach([&](QRNPatch* p) { selected = selected || (p && holds(numbers, p->group)); });
    if (selected)
      out.push_back(e);
  });
  return out;
}

std::vector<QRNNode*> QRNSkin::getNodesOfGroup(const std::vector<int>& numbers)
{
  std::vector<QRNNode*> out;
  nodeList.forEach([&](QRN::CompGeom::Mesher::Node* n) {
    auto* node = dynamic_cast<QRNNode*>(n);
    if (!node)
      return;
    bool selected = numbers.empty();
    // One matching patch or edge at the node is enough. Edges with a negative group are passed
    // over here, but their patches still count.
    node->incPatches.forEach([&](QRNPatch* p) { selected = selected || (p && holds(numbers, p->group)); });
    node->incEdges.forEach(
        [&](QRNEdge* e) { selected = selected || (e && e->group >= 0 && holds(numbers, e->group)); });
    if (selected)
      out.push_back(node);
  });
  return out;
}

int QRNSkin::getIncidenceRelations(QRNNode* node, std::vector<QRNEdge*>& edges, std::vector<QRNPatch*>& patches)
{
  if (!node)
    return 0;
  // Both vectors are appended to, not cleared, so the count covers this call alone and may be less
  // than their sizes.
  int count = 0;
  node->incEdges.forEach([&](QRNEdge* e) {
    edges.push_back(e);
    ++count;
  });
  node->incPatches.forEach([&](QRNPatch* p) {
    patches.push_back(p);
    ++count;
  });
  return count;
}
