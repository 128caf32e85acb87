/*
 * Records which patches, edges, nodes, mesh elements and mesh wires fall into one box of a grid,
 * without owning them. Patches, edges and nodes sit in vectors sorted by address, each with a
 * temporary twin. New items can gather in the temporary lists until the matching fix function
 * moves them into the main lists of all the skin's cells. Queries read one of the two lists, so
 * temporary items stay out of a main-list query until then.
 */
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/SkinContext.h>
#include <SkinForge/QRNUSSCell.h>

#include <algorithm>
#include <functional>

namespace {

// Pointers compared by address with std::less: a total order.
template <typename T>
bool insertSorted(std::vector<T*>& vector, T* item)
{
  // The vector must already be sorted. The search gives both the duplicate test and the insertion
  // place, so the order holds afterwards.
  const auto at = std::lower_bound(vector.begin(), vector.end(), item, std::less<T*>());
  if (at != vector.end() && *at == item)
    return false;
  vector.insert(at, item);
  return true;
}

template <typename T>
bool eraseSorted(std::vector<T*>& vector, T* item)
{
  const auto at = std::lower_bound(vector.begin(), vector.end(), item, std::less<T*>());
  if (at == vector.end() || *at != item)
    return false;
  vector.erase(at);
  return true;
}

// Adds to out without clearing it, and needs it sorted by address or empty. Gathering over several
// cells thus yields an item that spans them once: A, C merged with B, C gives A, B, C.
template <typename T, typename Keep>
void mergeInto(std::vector<T*>& out, const std::vector<T*>& from, Keep keep)
{
  for (T* item : from) {
    if (keep(item))
      insertSorted(out, item);
  }
}

// Appends everything and sorts once, instead of shifting the main list for each item. The sort is
// required, since later inserts and deletes use binary search.
template <typename T>
void fixTemp(std::vector<T*>& main, std::vector<T*>& temp)
{
  main.insert(main.end(), temp.begin(), temp.end());
  std::sort(main.begin(), main.end(), std::less<T*>());
  temp.clear();
}

// Items without a mesh report group 0, so a query for a particular nonzero group leaves them out.
template <typename T>
int meshGroup(const T* item)
{
  return item && item->mesh ? static_cast<const QRNMesh*>(item->mesh)->getGroup() : 0;
}

// Builds a new vector in the set's order; group 0 selects every item, meshed or not.
template <typename T>
std::vector<T*> byGroup(const boost::container::flat_set<T*>& items, int group)
{
  std::vector<T*> out;
  for (T* item : items) {
    if (group == 0 || meshGroup(item) == group)
      out.push_back(item);
  }
  return out;
}

}  // namespace

void QRNUSSCell::init(const QRNReal3D& min, const QRNReal3D& max)
{
  minCoord = min;
  maxCoord = max;
}

// Returns false if the patch is already in the chosen list.
bool QRNUSSCell::insPatch(QRNPatch* patch, bool temp)
{
  return insertSorted(temp ? tempPatches : patches, patch);
}

bool QRNUSSCell::insEdge(QRNEdge* edge, bool temp)
{
  return insertSorted(temp ? tempEdges : edges, edge);
}

bool QRNUSSCell::insNode(QRNNode* node, bool temp)
{
  return insertSorted(temp ? tempNodes : nodes, node);
}

bool QRNUSSCell::deletePatch(QRNPatch* patch)
{
  // The main list is searched only if the temporary one did not hold the patch; the result is
  // false when neither did.
  return eraseSorted(tempPatches, patch) || eraseSorted(patches, patch);
}

bool QRNUSSCell::deleteEdge(QRNEdge* edge)
{
  return eraseSorted(tempEdges, edge) || eraseSorted(edges, edge);
}

bool QRNUSSCell::deleteNode(QRNNode* node)
{
  return eraseSorted(tempNodes, node) || eraseSorted(nodes, node);
}

bool QRNUSSCell::insMeshElem(QRNMeshElem* element)
{
  return meshElements.insert(element).second;
}

bool QRNUSSCell::insMeshWire(QRNMeshWire* wire)
{
  return meshWires.insert(wire).second;
}

// Merges into what out already holds, so the caller clears it between unrelated queries. Group 0
// takes all patches, and the result is true even if nothing was added.
bool QRNUSSCell::getPatches(std::vector<QRNPatch*>& out, int group, bool temp) const
{
  mergeInto(out, temp ? tempPatches : patches, [group](QRNPatch* p) { return group == 0 || p->getGroup() == group; });
  return true;
}

bool QRNUSSCell::getEdges(std::vector<QRNEdge*>& out, int group, bool temp) const
{
  mergeInto(out, temp ? tempEdges : edges, [group](QRNEdge* e) { return group == 0 || e->getGroupId() == group; });
  return true;
}

// Nodes are not filtered by group, so the predicate accepts each one.
bool QRNUSSCell::getNodes(std::vector<QRNNode*>& out, bool temp) const
{
  mergeInto(out, temp ? tempNodes : nodes, [](QRNNode*) { return true; });
  return true;
}

std::vector<QRNMeshElem*> QRNUSSCell::getMeshElements(int group) const
{
  return byGroup(meshElements, group);
}

std::vector<QRNMeshWire*> QRNUSSCell::getMeshWires(int group) const
{
  return byGroup(meshWires, group);
}

std::vector<QRNMeshElem*> QRNUSSCell::getMeshElements() const
{
  return std::vector<QRNMeshElem*>(meshElements.begin(), meshElements.end());
}

std::vector<QRNMeshWire*> QRNUSSCell::getMeshWires() const
{
  return std::vector<QRNMeshWire*>(meshWires.begin(), meshWires.end());
}

// Empties the lists only; the corners from init and the free flag stay, so the cell can be filled
// again.
void QRNUSSCell::clear()
{
  meshElements.clear();
  meshWires.clear();
  patches.clear();
  edges.clear();
  nodes.clear();
  tempPatches.clear();
  tempEdges.clear();
  tempNodes.clear();
}

bool QRNUSSCell::isEmpty() const
{
  return meshElements.empty() && meshWires.empty() && patches.empty() && edges.empty() &&
         nodes.empty() && tempPatches.empty() && tempEdges.empty() && tempNodes.empty();
}

// Marks all cells of the skin's grid as free again for modes 0 and 2; any other mode leaves them
// untouched.
void QRNUSSCell::resetUSS(QRNSkin* skin, int mode)
{
  if (!skin || (mode != 0 && mode != 2))
    return;
  for (QRNUSSCell& cell : SkinContext::of(skin)->getCellGrid().cells)
    cell.free = true;
}

// Call it once the temporary inserts are done, so that edges become visible to queries on the main
// list.
void QRNUSSCell::fixEdgeTempList(QRNSkin* skin)
{
  if (!skin)
    return;
  for (QRNUSSCell& cell : SkinContext::of(skin)->getCellGrid().cells)
    fixTemp(cell.edges, cell.tempEdges);
}

void QRNUSSCell::fixNodeTempList(QRNSkin* skin)
{
  if (!skin)
    return;
  for (QRNUSSCell& cell : SkinContext::of(skin)->getCellGrid().cells)
    fixTemp(cell.nodes, cell.tempNodes);
}

void QRNUSSCell::fixPatchTempList(QRNSkin* skin)
{
  if (!skin)
    return;
  for (QRNUSSCell& cell : SkinContext::of(skin)->getCellGrid().cells)
    fixTemp(cell.patches, cell.tempPatches);
}
