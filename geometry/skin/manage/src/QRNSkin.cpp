// The skin's construction and destruction, its entity lists, counts and
// identifiers.

#include <SkinForge/QRNBody.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNMeshCanonicalObj.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNShell.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNPoolAlloc.h>
#include <SkinForge/QRNSkinSolid.h>
#include <SkinForge/QRNTerminal.h>

#include <SkinForge/SkinForgeRuntime.h>
#include "InsertionIndex.h"
#include "PointerSet.h"

#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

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

QRNSkin::QRNSkin() : globalMesh(nullptr)
{
  globalMesh = new QRNMesh(this, QRNMeshObject::MESH, 0, nullptr);
  // Last: a constructor that throws leaves no claim behind.
  skinForgeRuntime().skinMade();
}

SkinContext* SkinContext::of(QRNSkin* skin)
{
  return skin;
}

QRNSkin::QRNSkin(int, void*) : QRNSkin() {}

QRNSkin::~QRNSkin()
{
  // A large mesh frees its link records in no useful order: they go back
  // to the pool sorted, for the next one to take them side by side.
  const LinkRecordBatch records;
  // An exception leaving a destructor would end the program, so it is caught and reported here;
  // the release steps after the one that threw are skipped.
  try {
    cellGrid.freeCells();
    bucketGrid.freeCells();
    cellGrid.wrapCount = 0;
    // A use count of one means no other skin shares the entities, so this one frees them. The flag
    // is copied first because reset destroys the record holding it, and adoptEntities must run
    // before releaseAll deletes entities that ask their skin.
    if (shared && shared.use_count() == 1) {
      const bool originGone = shared->originGone;
      shared.reset();
      if (originGone)
        adoptEntities();
      clearWholeMesh(std::string());
      releaseAll(originGone);
    } else {
      // Another skin of the family still shares the entities and releases them.
      dropShared();
      delete linkManager;
      linkManager = nullptr;
      clearShells();
      clearMeshWedges(true, true);
    }
    deleteInterfaces();
    delete terminalList;
    terminalList = nullptr;
  } catch (...) {
    Message("Bad pointers detected while deallocating!", Error);
  }
  // Outside the try, so that the constructor's skinMade is matched even when the release threw.
  skinForgeRuntime().skinGone();
}

// Used when the skin the entities were made on died before this last sharer, so their skin
// pointers would dangle during deletion. An entity in two lists is simply set twice to the same
// skin.
void QRNSkin::adoptEntities()
{
  // Their destructors ask their skin for links and harnesses: make it this one.
  const auto adoptNode = [&](QRN::CompGeom::Mesher::Node* n) {
    if (auto* node = dynamic_cast<QRNNode*>(n))
      node->setParameters(this);
  };
  eachOf(nodeList, adoptNode);
  eachOf(tempNodeList, adoptNode);
  eachOf(cellNodeList, adoptNode);
  for (auto* list : {&edgeList, &tempEdgeList})
    eachOf(*list, [&](QRNEdge* e) {
      e->setParameters(this);
      adoptMesh(e->mesh, this);
    });
  for (auto* list : {&patchList, &tempPatchList})
    eachOf(*list, [&](QRNPatch* p) {
      p->setParameters(this);
      adoptMesh(p->mesh, this);
    });
  eachOf(groupList, [&](QRNGroup* g) {
    adoptMesh(g->getWireMesh(), this);
    adoptMesh(g->getSurfaceMesh(), this);
  });
  adoptMesh(globalMesh, this);
}

// Frees what the family shared, users before what they use: harnesses, then groups, solids,
// patches, edges and nodes, with the temporary lists after the permanent ones and globalMesh last.
// The listed entities pass through one set of deleted addresses, so the first list to reach a
// shared entity deletes it.
void QRNSkin::releaseAll(bool originGone)
{
  // Harnesses first: they unmark their part edges, which are still alive.
  std::set<QRNHarness*> seenHarnesses;
  std::vector<QRNHarness*> distinct;
  for (QRNHarness* h : harnesses)
    if (h && seenHarnesses.insert(h).second)
      distinct.push_back(h);
  harnesses.clear();
  for (QRNHarness* h : distinct) {
    if (originGone) {
      // The skin the harnesses were made on is gone: no check can be marked
      // on it, so the part edges are unmarked here and the tubes dropped.
      for (const QRNHarnessTube& tube : h->tubes)
        for (const QRNTubePart& part : tube.parts)
          if (part.edge) {
            part.edge->attributeSet().remove(QRNHarness::HARNESS);
            part.edge->attributeSet().remove(QRNHarness::HARNESS_NAME);
          }
      h->tubes.clear();
    }
    delete h;
  }
  delete linkManager;
  linkManager = nullptr;

  // Every entity goes: no link chain needs closing, and a dying entity must
  // not reach a neighbour that is already gone. The shells let go of the
  // patch uses while the patches live.
  for (auto* list : {&patchList, &tempPatchList})
    eachOf(*list, [](QRNPatch* p) {
      p->attributeSet().remove("PARENT_PATCH");
      p->attributeSet().remove("CHILD_PATCH");
    });
  for (auto* list : {&edgeList, &tempEdgeList})
    eachOf(*list, [](QRNEdge* e) {
      e->attributeSet().remove("PARENT_EDGE");
      e->attributeSet().remove("CHILD_EDGE");
    });
  for (auto* set : {&shells, &newShells})
    for (QRNShell* shell : *set)
      shell->Invalidate();

  // An entity may sit in more than one list: each is deleted once.
  std::size_t entities = 0;
  // The sum is an upper bound, as an entity in two lists counts twice. For 100 entries PointerSet
  // takes 256 slots and would grow only at the 129th distinct pointer, so rehashing is rare.
  for (std::size_t n : {groupList.size(), solidList.size(), patchList.size(), edgeList.size(), nodeList.size(),
                        cellNodeList.size(), meshRefList.size(), tempPatchList.size(), tempEdgeList.size(),
                        tempNodeList.size(), canonicalObjList.size()})
    entities += n;
  PointerSet gone(entities);
  // The items are copied and the list emptied before the first delete, so a destructor that looks
  // into the skin's list finds it empty instead of pointing at freed entities.
  const auto release = [&](auto& list, auto destroy) {
    std::vector<decltype(list.front())> items;
    items.reserve(list.size());
    eachOf(list, [&](auto item) { items.push_back(item); });
    list.clear();
    for (auto item : items)
      destroy(item);
  };
  // PointerSet refuses null as well as repeats, so a failed cast and an entity already deleted
  // through an earlier list are both skipped.
  const auto once = [&](auto* object) {
    if (gone.insert(object))
      delete object;
  };
  const auto node = [&](QRN::CompGeom::Mesher::Node* n) { once(dynamic_cast<QRNNode*>(n)); };
  const auto object = [&](QRN::CompGeom::Utility::Object* o) { once(o); };
  groupMap.clear();
  release(groupList, [&](QRNGroup* g) { once(g); });
  // The patches of a solid that does not own them are the skin's, though
  // often in no patch list.
  std::vector<QRNPatch*> solidPatches;
  // Gathered while the solids live, since getPatches reads from them. The patches wait until
  // patchList is released; one listed there as well is then skipped by once.
  eachOf(solidList, [&](QRN::CompGeom::Utility::Object* o) {
    if (auto* solid = dynamic_cast<QRNSkinSolid*>(o); solid && !solid->getOwnsPatches())
      solidPatches.insert(solidPatches.end(), solid->getPatches().begin(), solid->getPatches().end());
  });
  release(solidList, object);
  release(patchList, [&](QRNPatch* p) { once(p); });
  for (QRNPatch* p : solidPatches)
    once(p);
  release(edgeList, [&](QRNEdge* e) { once(e); });
  release(nodeList, node);
  release(cellNodeList, node);
  release(meshRefList, object);

  // delShell is given the member set itself, so this copy records which shells went; newShells is
  // checked against it below, and a shell in both is deleted once.
  const std::set<QRNShell*> deletedShells = shells;
  delShell(shells);
  delBody(bodies);
  shellTree.clear();

  release(tempPatchList, [&](QRNPatch* p) { once(p); });
  release(tempEdgeList, [&](QRNEdge* e) { once(e); });
  release(tempNodeList, node);

  for (QRNShell* shell : newShells)
    if (!deletedShells.count(shell))
      delete shell;
  newShells.clear();

  clearMeshWedges(true, true);
  release(canonicalObjList, object);
  if (globalMesh) {
    globalMesh->clear();
    delete globalMesh;
    globalMesh = nullptr;
  }
}

// Takes ownership of object: when a listed one equals it within the tolerance, object is deleted
// and the listed one returned, so callers must go on with the result.
QRNMeshCanonicalObj* QRNSkin::addMeshCanonicalObject(QRNMeshCanonicalObj* object)
{
  if (!object)
    return nullptr;
  QRNMeshCanonicalObj* existing = nullptr;
  // The walk does not stop at a match, so the test of existing keeps the first one. Comparing
  // object with itself is excluded, or adding a listed object again would delete it.
  canonicalObjList.forEach([&](QRN::CompGeom::Utility::Object* o) {
    auto* canonical = dynamic_cast<QRNMeshCanonicalObj*>(o);
    if (!existing && canonical && canonical != object && canonical->equals(object, tolerance))
      existing = canonical;
  });
  if (existing) {
    delete object;
    return existing;
  }
  if (!canonicalObjList.contains(object)) {
    canonicalObjList.pushBack(object);
    for (int check : {1, 4, 15})
      invalidateCheck(check);
  }
  return object;
}

// Makes a node without looking for one at the same point. The index counts along with the lists:
// were it not told, its follow() would see differing totals and rebuild the whole grid.
QRNNode* QRNSkin::insNode(const QRNReal3D& point)
{
  QRNNode* node = new QRNNode(this, point);
  tempNodeList.pushFront(node);
  if (insertionIndex)
    insertionIndex->addNode(node);
  widenBox(point);
  return node;
}

// An edge without a curve yet goes onto the index's curveless list and is placed in the grid by a
// later edgesNear call, once its curve is set.
QRNEdge* QRNSkin::insEdge(QRNNode* first, QRNNode* last)
{
  QRNEdge* edge = new QRNEdge(this, first, last);
  tempEdgeList.pushFront(edge);
  if (insertionIndex)
    insertionIndex->addEdge(edge);
  return edge;
}

QRNPatch* QRNSkin::insPatch()
{
  QRNPatch* patch = new QRNPatch(this);
  tempPatchList.pushFront(patch);
  return patch;
}

// Adds the temporary entities to the permanent lists as they are, without merging coincident ones;
// the result is true in every case.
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

// Unlike insNode it reuses: the first listed cell node that coincides with point at the skin's
// tolerance is returned and nothing changes. The search is linear, so inserting n distinct points
// costs on the order of n squared tests.
QRNNode* QRNSkin::insCellNode(const QRNReal3D& point)
{
  QRNNode* found = nullptr;
  cellNodeList.forEach([&](QRN::CompGeom::Mesher::Node* n) {
    if (!found && n && coincide(n->getCoord(), point, tolerance))
      found = dynamic_cast<QRNNode*>(n);
  });
  if (found)
    return found;
  QRNNode* node = new QRNNode(this, point);
  node->mark = 3;
  cellNodeList.pushFront(node);
  widenBox(point);
  return node;
}

QRNNode* QRNSkin::insCellNode(double x, double y, double z)
{
  return insCellNode(QRNReal3D(x, y, z));
}

int QRNSkin::getNPatches(int) const
{
  return static_cast<int>(patchList.size());
}

int QRNSkin::getNEdges() const
{
  return static_cast<int>(edgeList.size());
}

int QRNSkin::getNNodes() const
{
  return static_cast<int>(nodeList.size());
}

int QRNSkin::getNCanonicalObjs() const
{
  return static_cast<int>(canonicalObjList.size());
}

int QRNSkin::getNMeshRefList() const
{
  return static_cast<int>(meshRefList.size());
}

int QRNSkin::getNBodies() const
{
  return static_cast<int>(bodies.size());
}

QRNBody* QRNSkin::getBody(int i) const
{
  if (i < 0 || i >= getNBodies())
    return nullptr;
  return *std::next(bodies.begin(), i);
}

// Zero means null or not in patchList, so a patch still only in tempPatchList gives 0. Membership
// is tested before fileIndex is read; the const_cast merely matches the list's element type.
int QRNSkin::getPatchId(const QRNPatch* patch) const
{
  QRNPatch* entry = const_cast<QRNPatch*>(patch);
  return entry && patchList.contains(entry) ? patch->fileIndex : 0;
}

int QRNSkin::getEdgeId(const QRNEdge* edge) const
{
  QRNEdge* entry = const_cast<QRNEdge*>(edge);
  return entry && edgeList.contains(entry) ? edge->id : 0;
}

int QRNSkin::getNodeId(const QRNNode* node) const
{
  if (!node)
    return 0;
  QRN::CompGeom::Mesher::Node* entry = const_cast<QRNNode*>(node);
  return nodeList.contains(entry) ? node->id : 0;
}

int QRNSkin::getNodeTopologicalType(const QRNNode* node) const
{
  return node ? node->getTopologicalType() : 0;
}

int QRNSkin::getEdgeTopologicalType(const QRNEdge* edge) const
{
  return edge ? edge->getTopologicalType() : 0;
}

// Cell nodes, edges and patches are not consulted, so a skin holding only cell nodes counts as
// empty. A null globalMesh, as releaseAll leaves it, counts as having no vertices.
bool QRNSkin::isEmpty() const
{
  return nodeList.isEmpty() && tempNodeList.isEmpty() && (!globalMesh || globalMesh->getNumVertices() == 0);
}
