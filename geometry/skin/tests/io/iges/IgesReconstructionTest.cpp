// Trimming loops from Boundary and curve-on-surface entities, loop point
// rules, and the ruled surface between two rails.

#include "IgesFixture.h"

#include <SkinForge/QRNIgesReader.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNNURBSSurface.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A flat bilinear patch [0, w] x [0, w] whose knots run over [0, w] too.
std::string plane(double w)
{
  const std::string s = std::to_string(w);
  return "128,1,1,1,1,0,0,1,0,0,0.,0.," + s + "," + s + ",0.,0.," + s + "," + s +
         ",1.,1.,1.,1.,0.,0.,0.," + s + ",0.,0.,0.," + s + ",0.," + s + "," + s + ",0.,0.," + s + ",0.," + s + ";";
}

std::string line(double x0, double y0, double x1, double y1)
{
  return "110," + std::to_string(x0) + "," + std::to_string(y0) + ",0.," + std::to_string(x1) + "," +
         std::to_string(y1) + ",0.;";
}

std::string list(std::initializer_list<int> values)
{
  std::string out;
  for (int v : values)
    out += "," + std::to_string(v);
  return out;
}

// The reader after the passes and the loop steps, before any insertion.
struct Linked
{
  QRNSkin skin;
  QRNIgesReader reader;
  explicit Linked(const IgesFixture& file)
  {
    reader.skin = &skin;
    const std::string path = file.write();
    reader.readDictionary(path.c_str());
    reader.readEntitiesData(path.c_str());
    reader.reconstructAllLoops();
    reader.linkLoopsToSurfaces();
  }
  const std::list<QRNBoundaryLoop>& loops(size_t surface) const { return reader.surfaces.at(surface)->boundaryLoops; }
};

// The (u, v) box of a loop.
void loopBox(const QRNBoundaryLoop& loop, QRNReal2D& min, QRNReal2D& max)
{
  min = QRNReal2D(1e300, 1e300);
  max = QRNReal2D(-1e300, -1e300);
  for (const QRNReal2D& p : loop.points) {
    min = QRNReal2D(std::min(min.x, p.x), std::min(min.y, p.y));
    max = QRNReal2D(std::max(max.x, p.x), std::max(max.y, p.y));
  }
}

} // namespace

TEST(IgesReconstructionTest, LoopPointRules)
{
  struct Case
  {
    const char* name;
    std::vector<double> values;
    size_t points;
  };
  const Case cases[] = {
      {"four corners: the whole domain", {0, 0, 1, 0, 1, 1, 0, 1}, 0},
      {"corners within 1e-5", {1e-6, 0, 1, 1e-6, 1, 1, 0, 1 - 1e-6}, 0},
      {"corners and a middle point", {0, 0, 1, 0, 0.5, 0.5, 1, 1, 0, 1}, 5},
      {"three corners", {0, 0, 1, 0, 1, 1}, 3},
      {"inner square", {0.25, 0.25, 0.75, 0.25, 0.75, 0.75, 0.25, 0.75}, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QRNIgesReader::createLoopFromBoundary(c.values).size(), c.points) << c.name;

  // Onto [0, 1] by the extrema, clamped there.
  const SurfParamExtrema extrema{2.0, 4.0, 10.0, 20.0};
  std::vector<double> values = {3.0, 15.0, 1.0, 25.0, 4.0, 10.0};
  QRNIgesReader::rescaleBoundary(&extrema, values);
  EXPECT_EQ(values, (std::vector<double>{0.5, 0.5, 0.0, 1.0, 1.0, 0.0}));
}

// A Boundary of parameter-space lines, a curve on a surface through a
// composite curve, one through a single B-spline (its control polygon), and
// an inner boundary: each trims its surface, normalised by its knots.
TEST(IgesReconstructionTest, TrimmingLoops)
{
  {
    IgesFixture file;
    const int s = file.add(128, plane(2.0));
    const int a = file.add(110, line(0.5, 0.5, 1.5, 0.5));
    const int b = file.add(110, line(1.5, 0.5, 1.5, 1.5));
    const int c = file.add(110, line(1.5, 1.5, 0.5, 0.5));
    file.add(141, "141,1,1," + std::to_string(s) + ",3" + list({a, 1, 1, a, b, 1, 1, b, c, 1, 1, c}) + ";");
    Linked linked(file);
    ASSERT_EQ(linked.loops(0).size(), 1u);
    const QRNBoundaryLoop& loop = linked.loops(0).front();
    EXPECT_TRUE(loop.external);
    QRNReal2D min, max;
    loopBox(loop, min, max);
    EXPECT_NEAR(min.x, 0.25, 1e-9);
    EXPECT_NEAR(max.x, 0.75, 1e-9);
    EXPECT_NEAR(min.y, 0.25, 1e-9);
    EXPECT_NEAR(max.y, 0.75, 1e-9);
    EXPECT_FALSE(linked.reader.surfaceItems[0].isFree);
    // Boundary curves are never free edges.
    linked.reader.recognizeFreeCurves();
    for (size_t i = 0; i < linked.reader.curveItems.size(); ++i)
      EXPECT_FALSE(linked.reader.curveItems[i].isFree) << i;
  }
  {
    // Plate with a hole: outer = the whole domain through a composite
    // curve, inner = a B-spline's control polygon, the inner one named first.
    IgesFixture file;
    const int s = file.add(128, plane(4.0));
    const int hole = file.add(126, "126,3,1,0,0,1,0,0.,0.,1.,2.,3.,3.,1.,1.,1.,1.,1.,1.,0.,1.,3.,0.,3.,3.,0.,1.,1.,0.;");
    const int innerOn = file.add(142, "142,0," + std::to_string(s) + "," + std::to_string(hole) + ",0,1;");
    const int e1 = file.add(110, line(0, 0, 4, 0));
    const int e2 = file.add(110, line(4, 0, 4, 4));
    const int e3 = file.add(110, line(4, 4, 0, 4));
    const int e4 = file.add(110, line(0, 4, 0, 0));
    const int outer = file.add(102, "102,4" + list({e1, e2, e3, e4}) + ";");
    const int outerOn = file.add(142, "142,0," + std::to_string(s) + "," + std::to_string(outer) + ",0,1;");
    file.add(144, "144," + std::to_string(s) + ",0,1," + std::to_string(outerOn) + "," + std::to_string(innerOn) + ";");
    Linked linked(file);
    int internal = 0;
    for (const QRNBoundaryLoop& loop : linked.loops(0))
      if (!loop.external) {
        ++internal;
        QRNReal2D min, max;
        loopBox(loop, min, max);
        EXPECT_NEAR(min.x, 0.25, 1e-12);
        EXPECT_NEAR(max.x, 0.75, 1e-12);
      }
    EXPECT_EQ(internal, 1);
  }
}

// One composite curve trimming two surfaces of different knot ranges: each
// surface normalises the file's values, not the other's result.
TEST(IgesReconstructionTest, SharedLoopNormalisedPerSurface)
{
  IgesFixture file;
  const int small = file.add(128, plane(2.0));
  const int large = file.add(128, plane(4.0));
  const int a = file.add(110, line(0.5, 0.5, 1.0, 0.5));
  const int b = file.add(110, line(1.0, 0.5, 1.0, 1.0));
  const int c = file.add(110, line(1.0, 1.0, 0.5, 0.5));
  const int loop = file.add(102, "102,3" + list({a, b, c}) + ";");
  const int onSmall = file.add(142, "142,0," + std::to_string(small) + "," + std::to_string(loop) + ",0,1;");
  const int onLarge = file.add(142, "142,0," + std::to_string(large) + "," + std::to_string(loop) + ",0,1;");
  file.add(144, "144," + std::to_string(small) + ",1,0," + std::to_string(onSmall) + ";");
  file.add(144, "144," + std::to_string(large) + ",1,0," + std::to_string(onLarge) + ";");
  Linked linked(file);
  const double expectedMax[2] = {0.5, 0.25};
  for (size_t s = 0; s < 2; ++s) {
    ASSERT_EQ(linked.loops(s).size(), 1u) << s;
    QRNReal2D min, max;
    loopBox(linked.loops(s).front(), min, max);
    EXPECT_NEAR(max.x, expectedMax[s], 1e-9) << s;
    EXPECT_NEAR(min.x, expectedMax[s] / 2, 1e-9) << s;
  }
}

// DIRFLG 0 joins point i to point i, 1 to point n - 1 - i, weights following.
TEST(IgesReconstructionTest, RuledSurfaceDirection)
{
  QRNSkin skin;
  QRNIgesReader reader;
  reader.skin = &skin;
  QRNNURBSCurve first(&skin, {0, 0, 0.5, 1, 1}, {1, 2, 1}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  QRNNURBSCurve second(&skin, {0, 0, 0.5, 1, 1}, {1, 3, 4}, {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}});
  first.init(true);
  second.init(true);
  for (int direction : {0, 1}) {
    IgesRuledSurface ruled;
    ruled.direction = direction;
    std::unique_ptr<QRNNURBSSurface> surface(reader.createSurfaceFromRuled(ruled, &first, &second));
    ASSERT_TRUE(surface) << direction;
    const QRNTensor<QRNReal3D, 2>& net = surface->getControlPoints();
    EXPECT_EQ(net(0, 0), QRNReal3D(0, 0, 0));
    EXPECT_EQ(net(0, 1), direction == 0 ? QRNReal3D(0, 1, 0) : QRNReal3D(2, 1, 0)) << direction;
    EXPECT_EQ(surface->getWeights()(0, 1), direction == 0 ? 1.0 : 4.0) << direction;
    EXPECT_EQ(surface->getWeights()(1, 0), 2.0);
  }
  QRNNURBSCurve shorter(&skin, {0, 0, 1, 1}, {1, 1}, {{0, 1, 0}, {2, 1, 0}});
  EXPECT_EQ(reader.createSurfaceFromRuled({}, &first, &shorter), nullptr);
}
