// Coincident vertices of the whole skin or of chosen elements: midpoints
// of the close pairs, merges, a second run with nothing left, and the
// element form's gathering under the caller's progress object.

#include "MeshEditFixture.h"

#include <Basics/QRNComputation.h>

using namespace MeshEdit;

namespace {

// Cancels at the n-th addProgress call (never for n = 0).
class CancelAt : public QRNComputation
{
public:
  explicit CancelAt(int n) : n(n) {}
  bool addProgress(double step) override
  {
    if (++calls == n)
      cancel();
    return QRNComputation::addProgress(step);
  }
  int calls = 0;
  double totalSet() const { return total; }

private:
  int n;
};

// Two triangles of groups 1 and 2 whose corners at x = 1 lie `gap` apart.
struct Near : EditSkin
{
  explicit Near(double gap)
  {
    groupTriangle(1, QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(0, 1, 0));
    groupTriangle(2, QRNReal3D(1, gap, 0), QRNReal3D(2, 0, 0), QRNReal3D(2, 1, 0));
  }
};

TEST(CollapseVerticesTest, CloseVerticesReportTheirMidpoint)
{
  const double tol = 1e-3;
  Near s(0.1 * tol);
  QRNComputation progress;
  const std::vector<double> flat = s.skin.getMeshVerticesToBeCollapsed(tol, progress);
  ASSERT_EQ(flat.size(), 3u);
  EXPECT_DOUBLE_EQ(flat[0], 1.0);
  EXPECT_DOUBLE_EQ(flat[1], 0.05 * tol);
  EXPECT_DOUBLE_EQ(flat[2], 0.0);
  std::vector<QRNReal3D> points;
  s.skin.getMeshVerticesToBeCollapsed(tol, points, progress);
  EXPECT_EQ(points.size(), 2u);
  EXPECT_EQ(s.skin.getMeshVerticesToBeCollapsed({1, 9, 0}, tol, progress), flat);
  EXPECT_TRUE(s.skin.getMeshVerticesToBeCollapsed({0}, tol, progress).empty());

  Near apart(10 * tol);
  EXPECT_TRUE(apart.skin.getMeshVerticesToBeCollapsed(tol, progress).empty());
  EXPECT_EQ(apart.skin.collapseMeshVertices(tol, progress, false), 0);
}

TEST(CollapseVerticesTest, MergesOnceThenNothingIsLeft)
{
  const double tol = 1e-3;
  for (bool byElements : {false, true}) {
    Near s(0.1 * tol);
    QRNComputation progress;
    auto collapse = [&] {
      return byElements ? s.skin.collapseMeshVertices({1, 0, 7}, tol, progress, false)
                        : s.skin.collapseMeshVertices(tol, progress, false);
    };
    EXPECT_EQ(collapse(), 1) << byElements;
    EXPECT_EQ(collapse(), 0) << byElements;
    EXPECT_EQ(s.global()->getNumVertices(), 5);
  }
}

// Two quadrilaterals sharing two corners, one corner of the second close to
// a corner of the first: the six vertices are gathered once each, and a
// cancel while gathering merges nothing.
TEST(CollapseVerticesTest, ElementFormGathersUnderTheProgress)
{
  const double tol = 1e-3;
  auto build = [](EditSkin& s) {
    const QRNReal3D first[4] = {QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)};
    const QRNReal3D second[4] = {QRNReal3D(1, 0, 0), QRNReal3D(2, 0, 0), QRNReal3D(2, 1, 0), QRNReal3D(1, 1, 0)};
    s.skin.addMeshQuad(1, first);
    s.skin.addMeshQuad(1, second);
    s.groupTriangle(2, QRNReal3D(2, 1.0001, 0), QRNReal3D(3, 1, 0), QRNReal3D(3, 2, 0));
  };
  {
    EditSkin s;
    build(s);
    ASSERT_EQ(s.global()->getNumVertices(), 9);
    CancelAt progress(0);
    EXPECT_EQ(s.skin.collapseMeshVertices({0, 1}, tol, progress, false), 0);
    EXPECT_EQ(progress.calls, 2);
    EXPECT_EQ(s.skin.collapseMeshVertices({0, 1, 2}, tol, progress, false), 1);
    EXPECT_EQ(s.global()->getNumVertices(), 8);
  }
  {
    EditSkin s;
    build(s);
    CancelAt progress(2);
    EXPECT_EQ(s.skin.collapseMeshVertices({0, 1, 2}, tol, progress, false), 0);
    EXPECT_EQ(s.global()->getNumVertices(), 9);
  }
  {
    EditSkin s;
    build(s);
    CancelAt progress(1);
    progress.setTotal(42);
    EXPECT_EQ(s.skin.collapseMeshVertices(std::vector<int>{}, tol, progress, false), 0);
    EXPECT_EQ(progress.calls, 0);
    EXPECT_EQ(progress.totalSet(), 42);
  }
}

}  // namespace
