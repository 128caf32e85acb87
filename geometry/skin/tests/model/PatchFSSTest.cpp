// A patch's FSS handed down to the elements of its mesh through the cell
// tree (checked with shapely), laid out anew when the patch's layout is
// empty or the parameters differ, and stopped by a cancellation.

#include "TopologyFixture.h"

#include <Basics/QRNComputation.h>
#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMesh2DCell.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Cancels at the n-th step.
class StopAfter : public QRNComputation
{
public:
  explicit StopAfter(int n) : left(n) {}
  bool addProgress(double step) override
  {
    // The counter is lowered first, so with 3 two steps pass and the third cancels; with 1 the
    // very first step does. It stays at or below zero afterwards, so later steps cancel again.
    if (--left <= 0)
      cancel();
    return QRNComputation::addProgress(step);
  }

private:
  int left;
};

// The square 0..4 of the plane z = 0, meshed as 4 x 4 unit squares each cut
// into two triangles, with an FSS of 0.5 cells laid out on the patch: many
// cell centres fall on the sides the triangles share.
class PatchFSS : public testing::Test
{
protected:
  void SetUp() override
  {
    // Small cells make the tree split, so that the descent is exercised.
    savedMax = QRNMesh2DCell::MaxNumPerCell;
    // This limit is static and outlives the fixture, so the old value is saved first and TearDown
    // puts it back for other tests.
    QRNMesh2DCell::MaxNumPerCell = 3;
    patch = skin.insPatch();
    auto* plane = new TestPlane(&skin, QRNGeometricalObject::POLYGON);
    plane->insBoundaryLoop({QRNReal2D(0, 0), QRNReal2D(4, 0), QRNReal2D(4, 4), QRNReal2D(0, 4)}, true);
    plane->computeBoundingBox();
    patch->surface = plane;
    QRNMesh2D* mesh = patch->mesh;
    QRNMeshVert* v[5][5];
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 5; ++j)
        v[i][j] = mesh->insVert(QRNReal3D(i, j, 0), false);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        // Both triangles share the diagonal from (i, j) to (i + 1, j + 1) and run counterclockwise
        // seen from positive z. The mesh gets 4 x 4 x 2 = 32 of them.
        mesh->insTri(v[i][j], v[i + 1][j], v[i + 1][j + 1]);
        mesh->insTri(v[i][j], v[i + 1][j + 1], v[i][j + 1]);
      }
    patch->fss = new QRNFSS(&skin);
    patch->fss->surface = plane;
    QRNReal3D along(1, 0, 0);
    QRNComputation computation;
    // A return of 0 means success. A fatal failure in SetUp makes googletest skip the test body,
    // so the tests can rely on a filled layout.
    ASSERT_EQ(patch->fss->compute(FSS_VERSOR, along, 0.5, 0.5, computation), 0);
    ASSERT_FALSE(patch->fss->isEmpty());
    // Cells of 0.5 over a 4 x 4 square come to about 8 x 8 = 64; the lower bound leaves room for
    // how the border is treated.
    ASSERT_GT(patch->fss->parameterPositions.size(), 40u);
  }
  void TearDown() override { QRNMesh2DCell::MaxNumPerCell = savedMax; }

  // Adds up the cell centres held by the elements, counting an element without a record as zero.
  // Set against the patch's own count, it reveals centres that were lost or handed out twice.
  std::size_t handedOut() const
  {
    std::size_t n = 0;
    for (QRNMeshElem* e = patch->mesh->firstElement; e; e = e->next)
      n += e->fss ? e->fss->positions.size() : 0;
    return n;
  }

  QRNSkin skin;
  QRNPatch* patch = nullptr;
  int savedMax = 0;
};

TEST_F(PatchFSS, EachCellCentreGoesToOneElementThatCoversIt)
{
  QRNComputation computation;
  ASSERT_TRUE(patch->mesh->getFSSfromPatch(patch, computation));
  ASSERT_NE(patch->mesh->cellRoot, nullptr);
  // A root that is still a leaf would mean that the descent through the tree was never exercised.
  EXPECT_FALSE(patch->mesh->cellRoot->isLeaf());
  // Collects the input of the script: an E line with the corners of each element, followed by a P
  // line for each centre it received, and at the end a C line for each centre of the patch.
  std::ostringstream in;
  for (QRNMeshElem* e = patch->mesh->firstElement; e; e = e->next) {
    ASSERT_NE(e->fss, nullptr);
    EXPECT_EQ(e->fss->element, e);
    EXPECT_EQ(e->fss->cellWidth, 0.5);
    EXPECT_EQ(e->fss->positions.size(), e->fss->orientations.size());
    in << "E";
    for (int k = 0; k < e->numVerts; ++k)
      in << ' ' << e->verts[k]->coord().x << ' ' << e->verts[k]->coord().y;
    in << '\n';
    for (const QRNReal3D& p : e->fss->positions) {
      EXPECT_EQ(p.z, 0.0);
      in << "P " << p.x << ' ' << p.y << '\n';
    }
    if (!e->fss->positions.empty()) {
      EXPECT_TRUE(e->hasFSSorientation());
    }
  }
  for (const QRNReal2D& uv : patch->fss->parameterPositions)
    in << "C " << uv.x << ' ' << uv.y << '\n';
  // A centre on a side shared by two triangles must be counted once: giving it to both would raise
  // the sum, giving it to neither would lower it.
  EXPECT_EQ(handedOut(), patch->fss->parameterPositions.size());
  const TestSupport::ToolResult shapely =
      TestSupport::RunTool({GPR_PYTHON3, std::string(SKIN_TEST_DIR) + "/python/fss_handdown.py"}, in.str());
  EXPECT_EQ(shapely.out, "ok\n");
}

TEST_F(PatchFSS, ComputeCopiesOnlyForTheSameLayout)
{
  const std::size_t cells = patch->fss->parameterPositions.size();
  struct Case
  {
    const char* label;
    int method;
    QRNReal3D orientation;
    double width, height;
    bool copied;
  };
  // The offsets lie on either side of the 1e-8 tolerance: 5e-9 still counts as the same layout,
  // 2e-8 does not. Each row that is not copied departs from the patch's layout in one value.
  const Case cases[] = {
      {"same", FSS_VERSOR, {1, 0, 0}, 0.5, 0.5, true},
      {"within 1e-8", FSS_VERSOR, {1, 5e-9, 0}, 0.5 + 5e-9, 0.5 - 5e-9, true},
      {"width above", FSS_VERSOR, {1, 0, 0}, 0.5 + 2e-8, 0.5, false},
      {"height below", FSS_VERSOR, {1, 0, 0}, 0.5, 0.5 - 2e-8, false},
      {"orientation", FSS_VERSOR, {1, 2e-8, 0}, 0.5, 0.5, false},
      {"method", FSS_NORMAL, {1, 0, 0}, 0.5, 0.5, false},
  };
  for (const Case& c : cases) {
    QRNComputation computation;
    ASSERT_TRUE(patch->mesh->computeFSS(c.method, c.orientation, c.width, c.height, computation)) << c.label;
    const QRNMeshElem* e = patch->mesh->firstElement;
    ASSERT_NE(e->fss, nullptr) << c.label;
    if (c.copied) {
      EXPECT_EQ(handedOut(), cells) << c.label;
      // In the second case 0.5 + 5e-9 was requested, so finding exactly 0.5 shows that the record
      // came from the patch and was not laid out anew.
      EXPECT_EQ(e->fss->cellWidth, 0.5) << c.label;
    } else {
      // Here the element was laid out from the request itself, so the width must be the requested
      // one, for example 0.5 + 2e-8.
      EXPECT_EQ(e->fss->cellWidth, c.width) << c.label;
      EXPECT_EQ(e->fss->method, c.method) << c.label;
    }
  }
}

TEST_F(PatchFSS, EmptyLayoutsCancellationAndRefusals)
{
  // A failed patch layout: every element lays out its own cells.
  patch->fss->setEmpty(true);
  QRNComputation computation;
  ASSERT_TRUE(patch->mesh->getFSSfromPatch(patch, computation));
  for (QRNMeshElem* e = patch->mesh->firstElement; e; e = e->next) {
    ASSERT_NE(e->fss, nullptr);
    EXPECT_EQ(e->fss->element, e);
    // The elements take the method from the patch's FSS even though its cells are not used.
    EXPECT_EQ(e->fss->method, FSS_VERSOR);
  }
  EXPECT_EQ(computation.fraction(), 1.0);

  // Cancelled at the third element: the two before keep their new records.
  for (QRNMeshElem* e = patch->mesh->firstElement; e; e = e->next)
    e->deleteFSS();
  // The records of the previous run were deleted just above, so the count below includes only what
  // this cancelled run made.
  StopAfter stop(3);
  EXPECT_FALSE(patch->mesh->getFSSfromPatch(patch, stop));
  int withRecord = 0;
  for (QRNMeshElem* e = patch->mesh->firstElement; e; e = e->next)
    withRecord += e->fss != nullptr;
  EXPECT_EQ(withRecord, 2);
  patch->fss->setEmpty(false);
  // The layout counts as filled again, so this cancellation meets the hand-down from the patch
  // instead of the element by element layout.
  StopAfter early(1);
  EXPECT_FALSE(patch->mesh->getFSSfromPatch(patch, early));

  // No FSS, no patch, no element.
  QRNFSS* fss = patch->fss;
  patch->fss = nullptr;
  EXPECT_FALSE(patch->mesh->getFSSfromPatch(patch, computation));
  // Put back before the next call, so that the null patch is the only reason left for a refusal.
  patch->fss = fss;
  EXPECT_FALSE(patch->mesh->getFSSfromPatch(nullptr, computation));
  QRNPatch* bare = skin.insPatch();
  // This patch has an FSS but its mesh has no elements; the refusal must also leave no cell tree
  // behind.
  bare->fss = new QRNFSS(&skin);
  EXPECT_FALSE(bare->mesh->getFSSfromPatch(bare, computation));
  EXPECT_EQ(bare->mesh->cellRoot, nullptr);
}

TEST(FSSValueTest, CopiesDrawingAndTheEmptyFlag)
{
  QRNSkinParameters record;
  QRNFSS fss(&record);
  fss.method = FSS_NORMAL;
  fss.orientation = QRNReal3D(0, 0, 1);
  fss.cellWidth = 2;
  fss.parameterPositions = {QRNReal2D(1, 2)};
  fss.positions = {QRNReal3D(1, 2, 0), QRNReal3D(3, 4, 0)};
  fss.orientations = {QRNReal3D(1, 0, 0), QRNReal3D(0, 1, 0)};
  // The flag is separate from the lists: the object reports itself empty although positions are
  // present, and the copy must carry both over.
  fss.setEmpty(true);
  QRNFSS copy(fss);
  EXPECT_TRUE(copy.isEmpty());
  EXPECT_EQ(copy.method, FSS_NORMAL);
  EXPECT_EQ(copy.positions, fss.positions);
  EXPECT_EQ(copy.orientations, fss.orientations);
  EXPECT_EQ(copy.parameterPositions.size(), 1u);
  QRNFSS assigned(&record);
  assigned = fss;
  EXPECT_EQ(assigned.cellWidth, 2.0);
  EXPECT_EQ(assigned.positions.size(), 2u);
  // Clearing the assigned object's list must not reach the source, which shows that the two hold
  // separate storage.
  assigned.positions.clear();
  EXPECT_EQ(fss.positions.size(), 2u);
  // Without a painter, drawing does nothing.
  QRNFSS::painter = nullptr;
  fss.draw();
  fss.basicDraw();
}

}  // namespace
