// The patch mesh's cell tree: runs of the one element list per cell, kept
// through insertions and removals, splits and merges.

#include "MessageRecorder.h"

#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMesh2DCell.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNSkin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Each test gets a skin and an empty mesh of its own. check() compares the tree with the element
// list and returns the fault as text, so an empty string stands for a consistent tree and a
// failing test prints its reason.
class CellTreeTest : public testing::Test
{
protected:
  // MaxNumPerCell is static and outlives a test, so a lowered limit would change the next one. The
  // destructor also runs after a failed ASSERT and puts 500 back either way.
  ~CellTreeTest() override { QRNMesh2DCell::MaxNumPerCell = 500; }

  // The corner offsets cancel out: -size + size + 0 in x and -size - size + 2 * size in y. The
  // centroid is therefore c whatever the size, which alters only the extent.
  QRNMeshElem* triangleAt(const QRNReal3D& c, double size = 0.1)
  {
    QRNMeshVert* a = mesh.insVert(c + QRNReal3D(-size, -size, 0), false);
    QRNMeshVert* b = mesh.insVert(c + QRNReal3D(size, -size, 0), false);
    QRNMeshVert* d = mesh.insVert(c + QRNReal3D(0, 2 * size, 0), false);
    return mesh.insTri(a, b, d);
  }

  std::vector<QRNMeshElem*> list() const
  {
    std::vector<QRNMeshElem*> out;
    for (QRNMeshElem* e = mesh.firstElement; e; e = e->next)
      out.push_back(e);
    return out;
  }

  // Walks a cell against its run; returns the number of elements met.
  int walk(const QRNMesh2DCell* cell, std::string& fault) const
  {
    // With a fault noted the descent stops here, so child links just found broken are not
    // followed.
    if (!fault.empty())
      return 0;
    if (cell->count <= 0) {
      fault = "an empty cell";
      return 0;
    }
    if (cell->isLeaf()) {
      int n = 0;
      // The leaf's run is a section of the mesh's list, so it ends at last and not at null. The
      // test for last comes after the count: a run with first equal to last counts 1.
      for (const QRNMeshElem* e = cell->first;; e = e->next) {
        if (!e) {
          fault = "a run that leaves the list";
          return n;
        }
        if (e->cell != cell)
          fault = "an element of the run names another cell";
        // For last this looks one element past the run, which also covers the joint to the next
        // leaf.
        if (e->next && e->next->previous != e)
          fault = "a broken previous link";
        ++n;
        if (e == cell->last)
          break;
      }
      if (n != cell->count)
        fault = "a leaf count that differs from its run";
      return n;
    }
    if (cell->low->parent != cell || cell->high->parent != cell)
      fault = "a child that names another parent";
    // An inner cell's run is its low child's followed directly by its high child's, so this check
    // and the next one rule out gaps and swapped children.
    if (cell->first != cell->low->first || cell->last != cell->high->last)
      fault = "a run other than its children's";
    if (!cell->low->last || cell->low->last->next != cell->high->first)
      fault = "a high run that does not follow the low run";
    const int n = walk(cell->low, fault) + walk(cell->high, fault);
    if (n != cell->count)
      fault = "a count other than its children's sum";
    return n;
  }

  // Every element lies on its cells' sides of their ancestors' split planes.
  static bool sidesHold(const QRNMeshElem* list)
  {
    // Climbs from the element's leaf to the root. A centroid on the plane counts as high: with
    // centre 5 on the split axis, 5.0 belongs to high and 4.9 to low.
    for (const QRNMeshElem* e = list; e; e = e->next) {
      const QRNReal3D centroid = e->getCentroid();
      for (const QRNMesh2DCell* c = e->cell; c && c->parent; c = c->parent) {
        const QRNMesh2DCell* up = c->parent;
        const bool high = centroid[up->splitAxis] >= up->centre[up->splitAxis];
        if (c != (high ? up->high : up->low))
          return false;
      }
    }
    return true;
  }

  std::string check(bool withSides = true) const { return check(mesh, withSides); }
  std::string check(const QRNMesh2D& mesh, bool withSides = true) const
  {
    std::string fault;
    if (withSides && !sidesHold(mesh.firstElement))
      return "an element on the wrong side of a split plane";
    const QRNMesh2DCell* root = mesh.cellRoot;
    // A mesh without a tree passes only while it has no elements, so check() has to follow
    // createCells() once there are some.
    if (!root)
      return mesh.firstElement ? "no tree over a mesh with elements" : "";
    if (root->parent)
      fault = "a root with a parent";
    if (root->first != mesh.firstElement)
      fault = "a root whose run does not start the list";
    if (mesh.firstElement && mesh.firstElement->previous)
      fault = "a first element with a predecessor";
    const int n = walk(root, fault);
    if (fault.empty() && root->last->next)
      fault = "a list that goes on past the root's run";
    if (fault.empty() && n != mesh.numTriangles + mesh.numQuadrilaterals)
      fault = "a root count other than the mesh's";
    return fault;
  }

  // skin comes first because mesh is built with its address, and members are destroyed in reverse
  // order.
  QRNSkin skin;
  QRNMesh2D mesh{nullptr, &skin};
};

TEST_F(CellTreeTest, RandomInsertsAndRemovalsKeepTheRunsAndCounts)
{
  QRNMesh2DCell::MaxNumPerCell = 6;
  std::mt19937 random(121);
  std::uniform_real_distribution<double> place(-10.0, 10.0);
  std::vector<QRNMeshElem*> live;
  for (int k = 0; k < 40; ++k)
    live.push_back(triangleAt(QRNReal3D(place(random), place(random), place(random))));
  ASSERT_TRUE(mesh.createCells());
  ASSERT_EQ(check(), "");
  for (int step = 0; step < 10000; ++step) {
    // Inserts win slightly, so the tree grows and also empties leaves often.
    const bool insert = live.empty() || random() % 100 < 55;
    if (insert) {
      // Some land on one place, which the tree cannot split.
      const QRNReal3D c = random() % 10 == 0 ? QRNReal3D(1, 1, 1)
                                              : QRNReal3D(place(random), place(random), place(random));
      live.push_back(triangleAt(c));
    } else {
      const std::size_t at = random() % live.size();
      mesh.elimElem(live[at]);
      live.erase(live.begin() + static_cast<long>(at));
    }
    // The side rule costs a walk up from every element: every tenth step.
    const std::string fault = check(step % 10 == 0);
    ASSERT_EQ(fault, "") << "step " << step << (insert ? " insert" : " removal");
    ASSERT_EQ(mesh.getNumElements(), static_cast<int>(live.size()));
    // The tree goes with the last element, and createCells() refuses an empty mesh. One triangle
    // is put in and the tree built anew, as check() would fault elements without a tree in the
    // next step.
    if (live.empty()) {
      ASSERT_EQ(mesh.cellRoot, nullptr);
      ASSERT_EQ(mesh.firstElement, nullptr);
      ASSERT_TRUE(mesh.createCells() == false);
      live.push_back(triangleAt(QRNReal3D()));
      ASSERT_TRUE(mesh.createCells());
    }
  }
  // The list follows the cells' runs while live follows the insertions, so both are sorted by
  // address and compared as sets.
  std::vector<QRNMeshElem*> listed = list();
  std::sort(listed.begin(), listed.end());
  std::sort(live.begin(), live.end());
  EXPECT_EQ(listed, live);
}

TEST_F(CellTreeTest, FiveHundredOneElementsSplitTheRoot)
{
  // A leaf of exactly 500 is still allowed, and one more splits it. The centroids run from 0 to
  // 500 in x and share y and z, which leaves axis 0 as the one that separates them.
  for (int k = 0; k < 500; ++k)
    triangleAt(QRNReal3D(k, 0, 0));
  ASSERT_TRUE(mesh.createCells());
  EXPECT_TRUE(mesh.cellRoot->isLeaf());
  EXPECT_EQ(mesh.cellRoot->count, 500);
  triangleAt(QRNReal3D(500, 0, 0));
  ASSERT_FALSE(mesh.cellRoot->isLeaf());
  EXPECT_EQ(mesh.cellRoot->splitAxis, 0);
  EXPECT_EQ(mesh.cellRoot->low->count + mesh.cellRoot->high->count, 501);
  EXPECT_EQ(check(), "");
}

TEST_F(CellTreeTest, InseparableCentroidsStayOneLeafAfterOneWarning)
{
  SkinMessages::Recorder messages;
  // The sizes run from 0.1 to 0.6, so the triangles differ, yet their centroids coincide and no
  // plane can part them.
  for (int k = 0; k < 501; ++k)
    triangleAt(QRNReal3D(2, 3, 4), 0.1 + 0.001 * k);
  ASSERT_TRUE(mesh.createCells());
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"5:Warning: can't find suitable split plane.\n"});
  EXPECT_TRUE(mesh.cellRoot->isLeaf());
  EXPECT_EQ(mesh.cellRoot->splitAxis, -1);
  EXPECT_EQ(mesh.cellRoot->count, 501);
  EXPECT_EQ(check(), "");
  // A later insertion into that leaf tries again.
  triangleAt(QRNReal3D(2, 3, 4));
  EXPECT_EQ(messages.texts().size(), 2u);
  EXPECT_EQ(check(), "");
}

TEST_F(CellTreeTest, EmptiedLeavesGiveTheirPlaceToTheSibling)
{
  QRNMesh2DCell::MaxNumPerCell = 1;
  QRNMeshElem* left = triangleAt(QRNReal3D(0, 0, 0));
  QRNMeshElem* right = triangleAt(QRNReal3D(10, 0, 0));
  ASSERT_TRUE(mesh.createCells());
  QRNMesh2DCell* root = mesh.cellRoot;
  ASSERT_FALSE(root->isLeaf());
  // Taken before the removal: the sibling's cell object itself has to become the root, not a fresh
  // cell with its contents.
  QRNMesh2DCell* survivor = right->cell;
  mesh.elimElem(left);
  EXPECT_EQ(mesh.cellRoot, survivor);
  EXPECT_EQ(survivor->parent, nullptr);
  EXPECT_EQ(mesh.firstElement, right);
  EXPECT_EQ(check(), "");
  mesh.elimElem(right);
  EXPECT_EQ(mesh.cellRoot, nullptr);
  EXPECT_EQ(mesh.firstElement, nullptr);
  EXPECT_EQ(mesh.getNumElements(), 0);
}

TEST_F(CellTreeTest, DeletingARunOfTheListDropsTheTree)
{
  QRNMesh2DCell::MaxNumPerCell = 2;
  for (int k = 0; k < 8; ++k)
    triangleAt(QRNReal3D(k, 0, 0));
  ASSERT_TRUE(mesh.createCells());
  // Taken from the list, as the tree may have reordered it. delElem drops this element and those
  // behind it, so 2 of 8 remain, whereas elimElem takes out one.
  QRNMeshElem* third = mesh.firstElement->next->next;
  mesh.delElem(third);
  EXPECT_EQ(mesh.cellRoot, nullptr);
  EXPECT_EQ(mesh.getNumElements(), 2);
  EXPECT_EQ(list().size(), 2u);
  for (QRNMeshElem* e : list())
    EXPECT_EQ(e->cell, nullptr);
  triangleAt(QRNReal3D(9, 0, 0));
  EXPECT_EQ(mesh.getNumElements(), 3);
}

// The count lives in the test and not in the cache, so it can still be read once the cache has
// gone with its cell.
class CountingCache : public QRNMesh2DCellCaching
{
public:
  explicit CountingCache(int& refreshes) : refreshes(refreshes) {}
  void refresh(bool) override { ++refreshes; }

private:
  int& refreshes;
};

TEST_F(CellTreeTest, LeafCachesHearOfChangesAndGoWithTheirCell)
{
  QRNMesh2DCell::MaxNumPerCell = 2;
  for (int k = 0; k < 4; ++k)
    triangleAt(QRNReal3D(k, 0, 0));
  ASSERT_TRUE(mesh.createCells());
  QRNMeshElem* e = mesh.firstElement;
  int refreshes = 0;
  e->cell->caching = new CountingCache(refreshes);
  QRNBox grown = e->cell->getBoundingBox();
  // The leaf's box is made 5 higher in z. Refresh() must tell the leaf's cache once and carry the
  // new height up to the root's box.
  grown.max.z += 5;
  e->cell->Refresh(grown);
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(mesh.cellRoot->getBoundingBox().max.z, grown.max.z);
  mesh.elimElem(e);
  EXPECT_GE(refreshes, 2);
  EXPECT_EQ(check(), "");
  mesh.clearCells(true);
  for (QRNMeshElem* x = mesh.firstElement; x; x = x->next)
    EXPECT_EQ(x->cell, nullptr);
}

TEST_F(CellTreeTest, AVertexRefreshReachesTheLeavesOfItsElements)
{
  QRNMesh2DCell::MaxNumPerCell = 1;
  QRNMeshElem* left = triangleAt(QRNReal3D(0, 0, 0));
  QRNMeshElem* right = triangleAt(QRNReal3D(10, 0, 0));
  ASSERT_TRUE(mesh.createCells());
  ASSERT_NE(left->cell, right->cell);
  int leftRefreshes = 0, rightRefreshes = 0;
  left->cell->caching = new CountingCache(leftRefreshes);
  right->cell->caching = new CountingCache(rightRefreshes);
  // triangleAt() makes three vertices of its own for each triangle, so this corner belongs to left
  // alone and the right leaf must hear nothing.
  left->verts[0]->cachingRefresh();
  EXPECT_EQ(leftRefreshes, 1);
  EXPECT_EQ(rightRefreshes, 0);
}

TEST_F(CellTreeTest, ElementsChangingMeshLeaveOneTreeAndJoinTheOther)
{
  QRNMesh2DCell::MaxNumPerCell = 2;
  QRNMesh2D other(nullptr, &skin);
  std::vector<QRNMeshElem*> elements;
  for (int k = 0; k < 6; ++k)
    elements.push_back(triangleAt(QRNReal3D(k, 0, 0)));
  QRNMeshVert* far[3] = {other.insVert(QRNReal3D(0, 9, 0), false), other.insVert(QRNReal3D(1, 9, 0), false),
                         other.insVert(QRNReal3D(0, 10, 0), false)};
  other.insTri(far[0], far[1], far[2]);
  ASSERT_TRUE(mesh.createCells());
  ASSERT_TRUE(other.createCells());
  // Into a mesh with a tree, then into one without (this mesh's tree goes
  // with its last element).
  for (int k = 0; k < 6; ++k) {
    elements[k]->changeMesh(&other, skin.getGlobalMesh());
    EXPECT_EQ(check(), "") << k;
    EXPECT_EQ(check(other), "") << k;
    EXPECT_EQ(elements[k]->mesh, &other);
  }
  EXPECT_EQ(mesh.cellRoot, nullptr);
  EXPECT_EQ(mesh.firstElement, nullptr);
  EXPECT_EQ(other.getNumElements(), 7);
  for (int k = 0; k < 3; ++k) {
    // mesh has lost its tree by now, so the elements arrive without a cell. check() would fault
    // that state, hence the plain counts at the end.
    elements[k]->changeMesh(&mesh, skin.getGlobalMesh());
    EXPECT_EQ(elements[k]->cell, nullptr);
    EXPECT_EQ(check(other), "") << k;
  }
  EXPECT_EQ(list().size(), 3u);
  EXPECT_EQ(mesh.getNumElements(), 3);
  EXPECT_EQ(other.getNumElements(), 4);
}

}  // namespace
