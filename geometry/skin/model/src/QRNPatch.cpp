/*
 * Manages a patch's surface, loops, frequency-selective data and mesh, and its links to a parent
 * and a child patch. The owner flag decides who frees them: a copy shares the pointers with owner
 * false, so the original has to outlive it. A loop exists twice, as a ring of tracts and as a trim
 * boundary on the surface, tied by boundaryLoop. The links are pointers in the attributes while in
 * memory; preSaveAttributes adds file numbers before a save, postSaveAttributes drops them
 * afterwards, and postReadAttributes turns them back into pointers.
 */
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

QRNPainter* QRNPatch::painter = nullptr;

namespace {

QRNPatch* patchAt(const AttributeImpl& attributes, const char* key)
{
  QRNObject* object = nullptr;
  if (!attributes.getPointer(key, object))
    return nullptr;
  return dynamic_cast<QRNPatch*>(object);
}

bool loopHoldsEdge(const QRNLoop* loop, const QRNEdge* edge)
{
  if (!loop || !loop->head)
    return false;
  const QRNTract* t = loop->head;
  do {
    if (t->edge == edge)
      return true;
    t = t->next;
  } while (t && t != loop->head);
  return false;
}

}  // namespace

QRNPatch::QRNPatch(QRNSkinParameters* record) : QRNTopologicalObject(record, PATCH)
{
  uses[0] = QRNPatchUse(this, true);
  uses[1] = QRNPatchUse(this, false);
  mesh = new QRNMesh2D(this);
}

QRNPatch::QRNPatch(const QRNPatch& other)
    : QRN::CompGeom::Utility::Object(other), QRN::CompGeom::Mesher::Patch(other), QRNTopologicalObject(other),
      loops(other.loops), incNodes(other.incNodes), group(other.group), visited(other.visited), mesh(other.mesh),
      canonicalObj(other.canonicalObj), fss(other.fss), surface(other.surface), fileIndex(other.fileIndex),
      frontVolume(other.frontVolume), backVolume(other.backVolume), celles(other.celles), owner(false)
{
  uses[0] = other.uses[0];
  uses[1] = other.uses[1];
}

QRNPatch& QRNPatch::operator=(const QRNPatch& other)
{
  if (this == &other)
    return *this;
  // What this patch owned is released before the pointers are overwritten, as nothing else would
  // free it. Afterwards the patch only borrows from the other one.
  if (owner)
    releaseOwned();
  QRNTopologicalObject::operator=(other);
  uses[0] = other.uses[0];
  uses[1] = other.uses[1];
  loops = other.loops;
  incNodes = other.incNodes;
  group = other.group;
  visited = other.visited;
  mesh = other.mesh;
  canonicalObj = other.canonicalObj;
  fss = other.fss;
  surface = other.surface;
  fileIndex = other.fileIndex;
  frontVolume = other.frontVolume;
  backVolume = other.backVolume;
  celles = other.celles;
  owner = false;
  return *this;
}

void QRNPatch::releaseOwned()
{
  delBoundary();
  delete fss;
  fss = nullptr;
  delete surface;
  surface = nullptr;
  if (mesh) {
    // A mesh can be shared by several patches, so it is deleted only when its last user leaves.
    // The patch is removed by moving the last user into its place: from A, B, C, removing A leaves
    // C, B.
    auto& users = mesh->patches;
    auto self = std::find(users.begin(), users.end(), this);
    if (self != users.end()) {
      *self = users.back();
      users.pop_back();
    }
    if (users.empty())
      delete mesh;
    mesh = nullptr;
  }
}

QRNPatch::~QRNPatch()
{
  if (!owner)
    return;
  // A link must not keep a deleted member: the link holding the patch goes with it.
  if (auto* skin = dynamic_cast<QRNSkin*>(parameters))
    skin->eraseLinks(this);
  releaseOwned();
  // The deleted patch is cut out of its chain. With both neighbours present they are linked to
  // each other; with one, its pointer to this patch is removed so that it does not dangle.
  QRNPatch* parent = patchAt(attributes, "PARENT_PATCH");
  QRNPatch* child = patchAt(attributes, "CHILD_PATCH");
  if (parent && child) {
    parent->attributes.setPointer("CHILD_PATCH", child);
    child->attributes.setPointer("PARENT_PATCH", parent);
  } else if (parent) {
    parent->attributes.remove("CHILD_PATCH");
  } else if (child) {
    child->attributes.remove("PARENT_PATCH");
  }
}

void QRNPatch::setGroup(int number)
{
  if (number == group)
    return;
  // The frequency-selective data depends on the material of the group, so the patch's and the
  // mesh's are both discarded when the group really changes.
  delete fss;
  fss = nullptr;
  if (mesh)
    mesh->deleteFSS();
  group = number;
}

QRN::CompGeom::Mesher::Group* QRNPatch::getGroupPointer()
{
  auto* skin = dynamic_cast<QRNSkin*>(parameters);
  return skin ? skin->getGroupById(group) : nullptr;
}

QRN::CompGeom::Mesher::Mesh2D* QRNPatch::getMesh()
{
  return mesh;
}

QRNBox QRNPatch::getBox() const
{
  return surface ? surface->getBoundingBox() : QRNBox();
}

void QRNPatch::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNPatch::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

int QRNPatch::contains(const QRNReal3D& p, double tol) const
{
  return surface ? surface->contains(p, tol) : 0;
}

void QRNPatch::insLoop(QRNLoop* loop)
{
  if (!loops.contains(loop))
    loops.pushBack(loop);
}

void QRNPatch::elimLoop(QRNLoop* loop)
{
  if (!loop)
    return;
  if (auto* skin = dynamic_cast<QRNSkin*>(parameters)) {
    // Suppressed edges are collected first and restored after the walk, since restoring them may
    // alter the ring being walked. The loop is deleted at the end, so the caller's pointer is no
    // longer valid.
    std::vector<QRNEdge*> suppressedEdges;
    if (QRNTract* t = loop->head) {
      do {
        if (t->edge && t->edge->suppressed)
          suppressedEdges.push_back(t->edge);
        t = t->next;
      } while (t && t != loop->head);
    }
    for (QRNEdge* edge : suppressedEdges)
      skin->unsuppressEdge(edge);
  }
  loops.remove(loop);
  delete loop;
}

void QRNPatch::delBoundary()
{
  // The list is emptied before the loops are deleted, so it holds no dangling pointer while their
  // destructors run.
  std::vector<QRNLoop*> all;
  loops.forEach([&](QRNLoop* l) { all.push_back(l); });
  loops.clear();
  for (QRNLoop* l : all)
    delete l;
}

// Rebuilds the surface's trim boundary from the loop's tracts. The old boundary goes first, so on
// a failed discretisation the loop is left with none.
bool QRNPatch::insGeometricLoop(QRNLoop* loop)
{
  if (!loop || !surface)
    return false;
  surface->elimBoundary(loop->boundaryLoop);
  loop->boundaryLoop = nullptr;
  std::vector<int> counts;
  std::vector<QRNReal2D> uv;
  if (!discretize(loop, counts, uv))
    return false;
  loop->boundaryLoop = surface->insBoundaryLoop(counts, uv, loop->outer != 0);
  return loop->boundaryLoop != nullptr;
}

void QRNPatch::elimGeometricLoop(QRNLoop* loop)
{
  if (surface)
    surface->grid.computed = false;
  if (!loop)
    return;
  if (surface)
    surface->elimBoundary(loop->boundaryLoop);
  loop->boundaryLoop = nullptr;
  if (displayData)
    displayData->refresh();
}

// Decides by the first edge of the inner loop that the outer one does not share and whose midpoint
// is not on the outer border. If each edge is shared or undecided, the answer is false. The outer
// trim boundary is built on demand.
bool QRNPatch::checkLoopContainment(QRNLoop* outer, QRNLoop* inner)
{
  if (!outer || !inner || !inner->head || !surface)
    return false;
  const double tol = parameters ? parameters->tolerance : 0.001;
  QRNTract* t = inner->head;
  do {
    if (t->edge && t->edge->curve && !loopHoldsEdge(outer, t->edge)) {
      const QRNReal2D uv = surface->parametricPointAt(t->edge->curve->evaluateAt(0.5));
      if (!outer->boundaryLoop && !insGeometricLoop(outer))
        return false;
      const int where = outer->boundaryLoop->contains(uv.x, uv.y, tol);
      if (where == 1)
        return true;
      if (where == 0)
        return false;
    }
    t = t->next;
  } while (t && t != inner->head);
  return false;
}

bool QRNPatch::adjustLoopTravellingOrder(QRNLoop* loop)
{
  if (!insGeometricLoop(loop))
    return false;
  const double area = QRNMath::signedArea2D(loop->boundaryLoop->points);
  // Outer loops must have positive area in the parameter plane and holes negative. An outer unit
  // square with area -1 is reversed, tracts and trim boundary together, so that both keep the same
  // direction.
  if ((area < 0.0 && loop->outer) || (area > 0.0 && !loop->outer)) {
    loop->reverse();
    loop->boundaryLoop->reverse();
  }
  return true;
}

void QRNPatch::insIncNode(QRNNode* node)
{
  if (!incNodes.contains(node))
    incNodes.pushBack(node);
}

void QRNPatch::elimIncNode(QRNNode* node)
{
  incNodes.remove(node);
}

void QRNPatch::delIncNode()
{
  incNodes.clear();
}

void QRNPatch::preSaveAttributes()
{
  const auto number = [&](const char* key, const char* idKey) {
    if (!attributes.hasAttribute(key))
      return;
    const QRNPatch* patch = patchAt(attributes, key);
    // The number is the patch's fileIndex, so indices must be assigned before this runs; 0 stands
    // for a link without a patch.
    attributes.setAttribute(idKey, patch ? static_cast<int>(patch->fileIndex) : 0);
  };
  number("PARENT_PATCH", "PARENT_PATCH_ID");
  number("CHILD_PATCH", "CHILD_PATCH_ID");
}

void QRNPatch::postSaveAttributes()
{
  attributes.remove("PARENT_PATCH_ID");
  attributes.remove("CHILD_PATCH_ID");
}

void QRNPatch::postReadAttributes(QRNPatch* const* patches, int count)
{
  const auto link = [&](const char* idKey, const char* key) {
    auto entry = attributes.find(idKey);
    if (entry == attributes.end())
      return;
    const std::string text = AttributeImpl::getString(entry->second);
    // strtol sets errno on overflow but does not clear it, so an older error would otherwise be
    // taken for this one.
    errno = 0;
    char* end = nullptr;
    long n = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE)
      n = 0;
    // File numbers start at 1: with three patches, 3 selects patches[2], while 0, 4 or unreadable
    // text gives a null link.
    QRNPatch* target = patches && n >= 1 && n <= count ? patches[n - 1] : nullptr;
    attributes.setPointer(key, target);
    attributes.remove(idKey);
  };
  link("PARENT_PATCH_ID", "PARENT_PATCH");
  link("CHILD_PATCH_ID", "CHILD_PATCH");
}
