/*
 * Keeps a binary tree of cells over a mesh's linked list of elements. A leaf covers one unbroken
 * run of that list, from first to last, and a split cell's run is its low child's followed by its
 * high child's. Insertion walks down to a leaf, links the element at the head of its run and
 * splits the leaf once it is too full; splitting reorders the list itself. Removal starts at the
 * leaf holding the element, and an emptied leaf gives way to its sibling. Counts and run ends are
 * carried up through parent, and a new first element also reaches the mesh's firstElement.
 */
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMesh2DCell.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNSkin.h>

// A leaf may hold 500 elements; the 501st makes AddElem split it. A leaf that can't be divided
// stays above the limit.
int QRNMesh2DCell::MaxNumPerCell = 500;

namespace {

void growBox(QRNBox& box, const QRNReal3D& p)
{
  for (int a = 0; a < 3; ++a) {
    if (p[a] < box.min[a])
      box.min[a] = p[a];
    if (p[a] > box.max[a])
      box.max[a] = p[a];
  }
}

void growBox(QRNBox& box, const QRNBox& other)
{
  for (int a = 0; a < 3; ++a) {
    if (other.min[a] < box.min[a])
      box.min[a] = other.min[a];
    if (other.max[a] > box.max[a])
      box.max[a] = other.max[a];
  }
}

// Touches only the list and the mesh's head pointer. The first and last of the cell holding e
// still name it afterwards, so callers must move those themselves.
void unlinkElem(QRNMeshElem* e)
{
  if (e->previous)
    e->previous->next = e->next;
  else if (e->mesh && e->mesh->firstElement == e)
    e->mesh->firstElement = e->next;
  if (e->next)
    e->next->previous = e->previous;
  e->next = nullptr;
  e->previous = nullptr;
}

// Links e just before anchor (at the head of e's mesh when anchor is null).
void linkElemBefore(QRNMeshElem* e, QRNMeshElem* anchor)
{
  QRNMesh2D* mesh = e->mesh;
  QRNMeshElem* before = anchor ? anchor->previous : nullptr;
  if (!anchor && mesh) {
    anchor = mesh->firstElement;
    before = nullptr;
  }
  e->previous = before;
  e->next = anchor;
  if (anchor)
    anchor->previous = e;
  if (before)
    before->next = e;
  else if (mesh)
    mesh->firstElement = e;
}

double boxExtent(const QRNBox& box, int axis)
{
  return box.max[axis] - box.min[axis];
}

}  // namespace

QRNMesh2DCell::QRNMesh2DCell(QRNMesh2DCell* up) : parent(up) {}

QRNMesh2DCell::QRNMesh2DCell(QRNMesh2DCell* up, int n, QRNMeshElem* head, QRNMeshElem* tail,
                             const QRNBox& centroids, const QRNBox& extents, const QRNReal3D& mean)
{
  Set(up, n, head, tail, centroids, extents, mean);
}

// Children are deleted recursively, so a child that should outlive its parent must first be
// unhooked from low or high. Elements are not deleted with their cell.
QRNMesh2DCell::~QRNMesh2DCell()
{
  delete caching;
  delete low;
  delete high;
}

void QRNMesh2DCell::Set(QRNMesh2DCell* up, int n, QRNMeshElem* head, QRNMeshElem* tail, const QRNBox& centroids,
                        const QRNBox& extents, const QRNReal3D& mean)
{
  parent = up;
  count = n;
  first = head;
  last = tail;
  centroidBox = centroids;
  extentBox = extents;
  centre = mean;
  low = nullptr;
  high = nullptr;
}

void QRNMesh2DCell::Refresh(bool flag)
{
  if (isLeaf()) {
    if (caching)
      caching->refresh(flag);
    return;
  }
  low->Refresh(flag);
  high->Refresh(flag);
}

// For an element whose geometry has changed: cached data below this cell is refreshed and the
// boxes up to the root grow to hold the new extent. Boxes grow but don't shrink here.
void QRNMesh2DCell::Refresh(const QRNBox& box)
{
  Refresh(false);
  ExtendBoundingBox(box);
}

void QRNMesh2DCell::ExtendBoundingBox(const QRNBox& box)
{
  for (QRNMesh2DCell* c = this; c; c = c->parent)
    growBox(c->extentBox, box);
}

// The first climb goes on while the cell is a low child, since only then does its run begin where
// the parent's does; reaching the root also moves the mesh's head. The second climb does the same
// for last along high children.
void QRNMesh2DCell::UpdateParents()
{
  QRNMesh2DCell* c = this;
  while (c->parent && c->parent->low == c) {
    c->parent->first = c->first;
    c = c->parent;
  }
  if (!c->parent && first && first->mesh)
    first->mesh->firstElement = first;
  c = this;
  while (c->parent && c->parent->high == c) {
    c->parent->last = c->last;
    c = c->parent;
  }
}

void QRNMesh2DCell::AddElem(QRNMeshElem* element)
{
  if (!element)
    return;
  const QRNReal3D centroid = element->getCentroid();
  const QRNBox box = element->getBoundingBox();
  QRNMesh2DCell* leaf = this;
  for (;;) {
    growBox(leaf->centroidBox, centroid);
    growBox(leaf->extentBox, box);
    leaf->Refresh(false);
    if (leaf->isLeaf())
      break;
    // The same test as in splitOn, so an element goes where a split would have put it: with centre
    // 2.0 on the axis, a centroid at 2.0 goes high.
    leaf = centroid[leaf->splitAxis] >= leaf->centre[leaf->splitAxis] ? leaf->high : leaf->low;
  }
  element->cell = leaf;
  for (QRNMesh2DCell* c = leaf; c; c = c->parent)
    ++c->count;
  linkElemBefore(element, leaf->first);
  leaf->first = element;
  if (!leaf->last)
    leaf->last = element;
  if (leaf->count > MaxNumPerCell)
    leaf->Split();
  else
    leaf->UpdateParents();
}

// Must be called on the leaf that holds the element, because the counts are lowered from this cell
// upwards.
void QRNMesh2DCell::RemoveElem(QRNMeshElem* element)
{
  if (!element)
    return;
  Refresh(false);
  for (QRNMesh2DCell* c = this; c; c = c->parent)
    --c->count;
  // Read before unlinkElem, which clears both links.
  QRNMeshElem* following = element->next;
  QRNMeshElem* preceding = element->previous;
  QRNMesh2D* mesh = element->mesh;
  unlinkElem(element);
  element->cell = nullptr;
  // If this was the run's only element, following lies in the next run. That is still the right
  // start for the ancestors that began here, and this cell's own ends are cleared below.
  if (element == first && following) {
    first = following;
    UpdateParents();
  }
  if (element == last && preceding) {
    last = preceding;
    UpdateParents();
  }
  if (count > 0)
    return;
  first = nullptr;
  last = nullptr;
  if (!parent) {
    if (mesh) {
      mesh->firstElement = nullptr;
      mesh->clearCells(true);  // deletes this cell
    }
    return;
  }
  deleteCell();
}

// Replaces the parent by the sibling one level up, then deletes both the parent and this cell, so
// the caller must not touch the cell afterwards.
void QRNMesh2DCell::deleteCell()
{
  if (!parent)
    return;
  QRNMesh2DCell* up = parent;
  QRNMesh2DCell* sibling = up->low == this ? up->high : up->low;
  // A run left here would be lost with the cell.
  while (count > 0 && first) {
    QRNMeshElem* e = first;
    const bool single = first == last;
    first = single ? nullptr : e->next;
    if (single)
      last = nullptr;
    for (QRNMesh2DCell* c = this; c; c = c->parent)
      --c->count;
    unlinkElem(e);
    sibling->AddElem(e);
  }
  QRNMesh2DCell* grand = up->parent;
  sibling->parent = grand;
  if (!grand) {
    QRNMeshElem* any = sibling->first;
    if (any && any->mesh)
      any->mesh->cellRoot = sibling;
  } else if (grand->low == up) {
    grand->low = sibling;
  } else {
    grand->high = sibling;
  }
  // Without these nulls, deleting up would also delete the sibling just moved up, and this cell
  // twice.
  up->low = nullptr;
  up->high = nullptr;
  up->first = nullptr;
  up->last = nullptr;
  delete up;
  delete this;
}

void QRNMesh2DCell::resetChildren()
{
  delete low;
  delete high;
  low = new QRNMesh2DCell(this);
  high = new QRNMesh2DCell(this);
}

// Partitions the run in place about the mean centroid: low elements move to the front, high ones
// keep their order. A run H1 L1 H2 L2 becomes L2 L1 H1 H2. Returns false if either side stays
// empty, with the cell pointers already aimed at the children.
bool QRNMesh2DCell::splitOn(int axis)
{
  const double c = centre[axis];
  low->centroidBox = centroidBox;
  low->centroidBox.max[axis] = c;
  high->centroidBox = centroidBox;
  high->centroidBox.min[axis] = c;
  QRNReal3D lowSum, highSum;
  QRNMeshElem* firstHigh = nullptr;
  QRNMeshElem* e = first;
  // The original end is kept because last moves back when the last element turns out to be low.
  const QRNMeshElem* const stop = last;
  while (e) {
    QRNMeshElem* following = e == stop ? nullptr : e->next;
    const QRNReal3D centroid = e->getCentroid();
    const QRNBox box = e->getBoundingBox();
    if (centroid[axis] >= c) {
      ++high->count;
      highSum += centroid;
      growBox(high->extentBox, box);
      e->cell = high;
      if (!firstHigh)
        firstHigh = e;
    } else {
      ++low->count;
      lowSum += centroid;
      growBox(low->extentBox, box);
      e->cell = low;
      if (e != first) {
        if (e == last)
          last = e->previous;
        unlinkElem(e);
        linkElemBefore(e, first);
        first = e;
      }
    }
    e = following;
  }
  if (low->count == 0 || high->count == 0)
    return false;
  low->first = first;
  low->last = firstHigh->previous;
  high->first = firstHigh;
  high->last = last;
  low->centre = lowSum * (1.0 / low->count);
  high->centre = highSum * (1.0 / high->count);
  return true;
}

void QRNMesh2DCell::Split()
{
  if (!isLeaf() || !first)
    return;
  resetChildren();
  int axis = 0;
  if (boxExtent(extentBox, 1) > boxExtent(extentBox, axis))
    axis = 1;
  if (boxExtent(extentBox, 2) > boxExtent(extentBox, axis))
    axis = 2;
  bool done = splitOn(axis);
  if (!done) {
    // Second try on the longer of the other two axes: extents 10, 4, 7 give axis 0 first, then
    // axis 2. The third axis is not tried.
    const int next = (axis + 1) % 3;
    const int afterNext = (axis + 2) % 3;
    axis = boxExtent(extentBox, afterNext) >= boxExtent(extentBox, next) ? afterNext : next;
    resetChildren();
    done = splitOn(axis);
  }
  if (!done) {
    QRNSkin::Message("Warning: can't find suitable split plane.\n", QRNSkin::Diagnostic);
    // splitOn has pointed the elements at children that are about to be deleted, so they are
    // handed back to this cell.
    for (QRNMeshElem* e = first; e; e = e == last ? nullptr : e->next)
      e->cell = this;
    delete low;
    delete high;
    low = nullptr;
    high = nullptr;
    splitAxis = -1;
    UpdateParents();
    return;
  }
  splitAxis = axis;
  // Each child's split brings the ancestors up to date itself.
  UpdateParents();
  if (low->count > MaxNumPerCell)
    low->Split();
  if (high->count > MaxNumPerCell)
    high->Split();
}
