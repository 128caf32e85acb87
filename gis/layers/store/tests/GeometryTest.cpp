// The geometry model: kinds and heights of each class, the OGR geometry each
// writes (against OGR's own parse of the expected WKT), reading OGR vertices.
#include <LayerStore/GeoParameters.h>
#include <LayerStore/LayerStoreException.h>
#include <LayerStore/OgrConversion.h>
#include <LayerStore/VecCurve.h>
#include <LayerStore/VecGeometryCollection.h>
#include <LayerStore/VecPoint.h>
#include <LayerStore/VecShape.h>

#include "OgrCompare.h"
#include "OutlineSurface.h"
#include "StoreHelpers.h"

#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSkinParameters.h>

#include <ogr_geometry.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <typeinfo>

namespace {

using namespace QRN::LayerStore;
using QRN::EXCEPTION::LayerStoreException;
using StoreTest::codeOf;
using StoreTest::pointers;
using QRN::ShapeKernel::PointEuclidean2D;

// As a height, NaN means that the point has none, and its geometry is then 2D. NaN is unequal to
// itself, so the tests below compare heights through std::isnan first.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Goes through the constructor that takes position and height apart, so a NaN z yields a point
// without a height.
std::vector<VecPoint> points(const std::vector<QRNReal3D>& xyz)
{
  std::vector<VecPoint> result;
  for (const QRNReal3D& p : xyz) {
    result.emplace_back(PointEuclidean2D(p.x, p.y), p.z);
  }
  return result;
}

// The temporary vector lives until the end of the full expression, so the pointers into it are
// valid while the constructor runs, but not after.
std::shared_ptr<VecCurve3D> curve3D(const std::vector<QRNReal3D>& xyz)
{
  return std::make_shared<VecCurve3D>(pointers(points(xyz)));
}

// Later tests choose their offsets around this tolerance of 1e-6, for example 1e-7 for points that
// must merge; changing the value shifts what they expect.
TEST(GeoParameters, ToleranceIsTheLibrarysNotTheKits)
{
  EXPECT_EQ(g_geoParameters.parameters->tolerance, 1e-6);
  EXPECT_EQ(g_geoParameters.parameters->meshTolerance, 1e-5);
  EXPECT_EQ(g_geoParameters.parameters->maxNumTriPerPatch, 100000);
  EXPECT_FALSE(g_geoParameters.parameters->autosmoothing);
}

// The geometry is made by a function so that it is built inside the loop, under the trace naming
// its case, and not while the table is filled.
struct KindCase
{
  const char* name;
  std::function<std::shared_ptr<VecGeometry>()> make;
  VecGeometryType kind;
  bool is3D;
  const char* wkt;
};

// The kind and is3D are checked apart from the written text because they can differ: a VecFlat
// curve answers false to is3D and may still be written with Z. In this table is3D is true exactly
// where the kind is Vec3D.
TEST(VecGeometry, KindsAndWrittenGeometry)
{
  const std::vector<KindCase> cases = {
      {"point from (1, 2, 3)", [] { return std::make_shared<VecPoint>(QRNReal3D(1, 2, 3)); }, Vec3D, true,
       "POINT Z (1 2 3)"},
      {"point with a NaN height", [] { return std::make_shared<VecPoint>(PointEuclidean2D(1, 2), kNaN); }, Vec2D,
       false, "POINT (1 2)"},
      // Flat: a height and a line, yet not 3D; written through the line at 5.
      {"3D curve at heights 5, 5, 5", [] { return curve3D({{0, 0, 5}, {1, 0, 5}, {1, 1, 5}}); }, VecFlat, false,
       "LINESTRING Z (0 0 5,1 0 5,1 1 5)"},
      {"3D curve at heights 1, 2, 3", [] { return curve3D({{0, 0, 1}, {1, 0, 2}, {1, 1, 3}}); }, Vec3D, true,
       "LINESTRING Z (0 0 1,1 0 2,1 1 3)"},
      {"3D curve without heights",
       [] {
         // Without any height the curve counts as Vec2D and is written without Z, although its
         // class is the 3D one.
         const std::vector<VecPoint> p{VecPoint(PointEuclidean2D(0, 0)), VecPoint(PointEuclidean2D(2, 0))};
         return std::make_shared<VecCurve3D>(pointers(p));
       },
       Vec2D, false, "LINESTRING (0 0,2 0)"},
      // A plain curve's height is not written.
      {"plain curve at height 7", [] { return std::make_shared<VecCurve>(pointers(points({{0, 0, 7}, {3, 4, 7}}))); },
       VecFlat, false, "LINESTRING (0 0,3 4)"},
      {"shape from points",
       [] { return std::make_shared<VecShape>(pointers(points({{0, 0, kNaN}, {2, 0, kNaN}, {2, 2, kNaN}}))); },
       Vec2D, false, "POLYGON ((0 0,2 0,2 2,0 0))"},
      {"surface from a flat ring",
       [] {
         // The surface is given a raw pointer, so the ring has to stay alive until the constructor
         // returns. All its heights are 4, which makes the surface flat, yet Z is written.
         const auto ring = curve3D({{0, 0, 4}, {2, 0, 4}, {2, 2, 4}, {0, 0, 4}});
         return std::make_shared<VecSurface>(std::vector<const VecCurve3D*>{ring.get()});
       },
       VecFlat, false, "POLYGON Z ((0 0 4,2 0 4,2 2 4,0 0 4))"},
      // As LayerPort's writer fills it: the outline of the surface, in 3D.
      {"surface with a surface",
       [] {
         auto s = std::make_shared<VecSurface>();
         // The outline is given open, with three points; the expected polygon repeats the first
         // one, (0 0 1), to close the ring.
         s->surface = std::make_shared<StoreTest::OutlineSurface>(
             g_geoParameters.parameters.get(), std::vector<QRNReal3D>{{0, 0, 1}, {2, 0, 2}, {2, 2, 3}});
         return s;
       },
       Vec3D, true, "POLYGON Z ((0 0 1,2 0 2,2 2 3,0 0 1))"},
      {"multi-point",
       [] {
         auto multi = std::make_shared<VecMultiPoint>();
         // The members are both 3D and so is the collection; the empty collection in the next case
         // has no member to take a kind from and reports VecNone.
         multi->push_back(std::make_shared<VecPoint>(QRNReal3D(1, 2, 3)));
         multi->push_back(std::make_shared<VecPoint>(QRNReal3D(4, 5, 6)));
         return multi;
       },
       Vec3D, true, "MULTIPOINT Z ((1 2 3),(4 5 6))"},
      {"empty collection", [] { return std::make_shared<VecGeometryCollection>(); }, VecNone, false,
       "GEOMETRYCOLLECTION EMPTY"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::shared_ptr<VecGeometry> g = c.make();
    EXPECT_EQ(g->getGeometryType(), c.kind);
    EXPECT_EQ(g->is3D(), c.is3D);
    EXPECT_TRUE(StoreTest::matchesWkt(g->getOGRGeometry(0.01).get(), c.wkt));
  }
}

// A line exists for a flat curve too, as long as its points have heights. In the last check each
// step is 0.8e-6, below the tolerance of 1e-6, while the total rise of 1.6e-6 is above it:
// neighbours are compared, not the extremes.
TEST(VecGeometry, LinesAndHeightsOfThreeDCurves)
{
  EXPECT_NE(curve3D({{0, 0, 5}, {1, 0, 5}, {1, 1, 5}})->line, nullptr);
  // The kernel's polyline already refuses two points 1e-7 apart; inside a
  // longer line such a point merges into the one before it.
  EXPECT_THROW(curve3D({{0, 0, 5}, {1e-7, 0, 5}}), QRN::EXCEPTION::GeometricException);
  // The second point lies 1e-7 from the first, so three points give a line of two vertices.
  const auto merged = curve3D({{0, 0, 5}, {1e-7, 0, 5}, {1, 0, 5}});
  EXPECT_TRUE(StoreTest::matchesWkt(merged->getOGRGeometry(0.01).get(), "LINESTRING Z (0 0 5,1 0 5)"));
  // Heights drifting within the tolerance from point to point stay flat.
  EXPECT_EQ(curve3D({{0, 0, 0}, {1, 0, 0.8e-6}, {2, 0, 1.6e-6}})->getGeometryType(), VecFlat);
}

// A 3D curve made from coordinates is the one made from the VecPoint of each:
// the same polyline, height, line and written geometry, or the same refusal.
TEST(VecGeometry, CurvesFromCoordinatesMatchCurvesFromPoints)
{
  // The rows cover rising, flat and drifting heights, no heights at all, heights on some points
  // only together with a near repeat 1e-12 away, a point that merges, and two lines whose points
  // coincide or nearly do.
  const std::vector<std::vector<QRNReal3D>> cases = {
    {{0, 0, 1}, {3, 4, 1.5}, {6, 1, 2}},
    {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}},
    {{0, 0, 0}, {1, 0, 0.8e-6}, {2, 0, 1.6e-6}},
    {{0, 0, kNaN}, {1, 0, kNaN}, {1, 2, kNaN}},
    {{0, 0, kNaN}, {1, 0, 4}, {2, 0, 9}, {2 + 1e-12, 0, 9}, {3, 1, kNaN}},
    {{0, 0, 5}, {1e-7, 0, 5}, {1, 0, 5}},
    {{0, 0, 5}, {1e-7, 0, 5}},
    {{2, 2, 1}, {2, 2, 1}},
  };
  // Both curves receive the same holder, so the check further down can compare pointers.
  const auto holder = std::make_shared<SRSAttribute>();
  for (std::size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(c);
    const std::vector<VecPoint> made = points(cases[c]);
    std::shared_ptr<VecCurve3D> fromPoints, fromCoordinates;
    std::string pointsFailure, coordinatesFailure;
    // Each construction has its own try block, so a throw from the first does not keep the second
    // from running. What gets compared is the exception's type, not its message.
    try {
      fromPoints = std::make_shared<VecCurve3D>(pointers(made), holder);
    } catch (const std::exception& e) {
      pointsFailure = typeid(e).name();
    }
    try {
      fromCoordinates = std::make_shared<VecCurve3D>(cases[c], holder);
    } catch (const std::exception& e) {
      coordinatesFailure = typeid(e).name();
    }
    EXPECT_EQ(pointsFailure, coordinatesFailure);
    // A refused curve has nothing more to compare, and the check above has already reported a
    // refusal on one side alone.
    if (!fromPoints || !fromCoordinates)
      continue;
    EXPECT_EQ(fromCoordinates->srsAttribute, holder);
    EXPECT_EQ(fromPoints->getGeometryType(), fromCoordinates->getGeometryType());
    EXPECT_EQ(std::isnan(fromPoints->height), std::isnan(fromCoordinates->height));
    if (!std::isnan(fromPoints->height)) {
      EXPECT_EQ(fromPoints->height, fromCoordinates->height);
    }
    EXPECT_EQ(fromPoints->line != nullptr, fromCoordinates->line != nullptr);
    const std::unique_ptr<OGRGeometry> a = fromPoints->getOGRGeometry(0.01);
    const std::unique_ptr<OGRGeometry> b = fromCoordinates->getOGRGeometry(0.01);
    // The casts give null for anything other than a simple curve, so they are asserted before use.
    // The vertex counts are asserted as well, because the loop indexes both lines by the first
    // one's count.
    const auto* la = dynamic_cast<const OGRSimpleCurve*>(a.get());
    const auto* lb = dynamic_cast<const OGRSimpleCurve*>(b.get());
    ASSERT_TRUE(la && lb);
    ASSERT_EQ(la->getNumPoints(), lb->getNumPoints());
    EXPECT_EQ(la->Is3D(), lb->Is3D());
    // Coordinates are compared exactly, without a tolerance, so both constructors have to arrive
    // at the same bits. For a 2D line OGR returns 0 as Z, which keeps the last check valid there.
    for (int i = 0; i < la->getNumPoints(); ++i) {
      EXPECT_EQ(la->getX(i), lb->getX(i));
      EXPECT_EQ(la->getY(i), lb->getY(i));
      EXPECT_EQ(la->getZ(i), lb->getZ(i));
    }
  }
}

TEST(VecGeometry, RefusedComparisonsAndHeights)
{
  // Comparing a point without a height to one with a height is refused with code 1 and not
  // answered with false.
  const VecPoint flat(PointEuclidean2D(0, 0)), raised(QRNReal3D(0, 0, 1));
  EXPECT_EQ(codeOf([&] { flat.equals(raised); }), 1);
  // A height difference of 1e-7 is within the tolerance of 1e-6 and counts as equal; 1e-5 is
  // outside it.
  EXPECT_TRUE(raised.equals(VecPoint(QRNReal3D(0, 0, 1 + 1e-7))));
  EXPECT_FALSE(raised.equals(VecPoint(QRNReal3D(0, 0, 1 + 1e-5))));
  // A plain curve or an edge must lie at one height.
  EXPECT_EQ(codeOf([] { VecCurve c(pointers(points({{0, 0, 1}, {1, 0, 2}}))); }), 5);
  EXPECT_EQ(codeOf([] { VecShape s(pointers(points({{0, 0, 1}, {1, 0, 1}, {1, 1, 2}}))); }), 5);
  // A loop of varying heights whose other curve has no 3D line gives no surface.
  EXPECT_EQ(codeOf([] {
              // This plain curve lies at the single height 1, so building it succeeds, and so does
              // the rising curve. The code 2 therefore comes from the surface.
              const VecCurve flat(pointers(points({{0, 0, 1}, {2, 0, 1}})));
              const auto rising = curve3D({{2, 0, 1}, {2, 2, 3}, {0, 0, 1}});
              VecSurface s(std::vector<const VecCurve*>{&flat, rising.get()});
            }),
            2);
  // An empty list of curves is refused with the kernel's exception type, not with a
  // LayerStoreException code.
  EXPECT_THROW(VecShape(std::vector<const VecCurve*>{}), QRN::EXCEPTION::GeometricException);
}

// The first member accepted settles the kind of the collection. A later member of another kind is
// turned away by a false result, without an exception, and the collection keeps its size.
TEST(VecGeometry, CollectionsHoldOneKind)
{
  VecMultiCurve multi;
  EXPECT_FALSE(multi.is3D());
  EXPECT_TRUE(multi.empty());
  // These points have no heights, so the first curve is Vec2D; the rising curve offered next is
  // Vec3D and does not fit.
  const std::vector<VecPoint> flat{VecPoint(PointEuclidean2D(0, 0)), VecPoint(PointEuclidean2D(1, 0))};
  EXPECT_TRUE(multi.push_back(std::make_shared<VecCurve3D>(pointers(flat))));
  EXPECT_FALSE(multi.push_back(curve3D({{0, 0, 1}, {1, 0, 2}})));
  EXPECT_EQ(multi.members.size(), 1u);
  EXPECT_TRUE(multi.isCollection());
  EXPECT_TRUE(multi.isMultiCurve());
  EXPECT_FALSE(multi.isMultiPoint());
}

TEST(VecGeometry, CopiesShareTheirSystemHolder)
{
  auto original = std::make_shared<VecPoint>(QRNReal3D(1, 2, 3));
  VecPoint copy = *original;
  EXPECT_EQ(copy.srsAttribute, original->srsAttribute);
  // setAttribute exchanges the pointer inside the original and leaves the old holder as it was,
  // which is why the copy is not affected.
  original->setAttribute(std::make_shared<SRSAttribute>());
  // The copy keeps the holder it shared.
  EXPECT_NE(copy.srsAttribute, original->srsAttribute);
  EXPECT_EQ(copy.srsAttribute->srs, nullptr);
  // Null does not clear the holder: the geometry still has one afterwards, so srsAttribute can be
  // dereferenced.
  original->setAttribute(nullptr);
  EXPECT_NE(original->srsAttribute, nullptr);

  // A 3D curve given its holder when made takes that one; given none, an
  // empty one of its own, as setAttribute leaves them.
  const std::vector<VecPoint> line = points({{0, 0, 1}, {3, 4, 1.5}, {6, 1, 2}});
  const auto given = std::make_shared<SRSAttribute>();
  EXPECT_EQ(VecCurve3D(pointers(line), given).srsAttribute, given);
  const VecCurve3D without(pointers(line), nullptr);
  ASSERT_NE(without.srsAttribute, nullptr);
  EXPECT_EQ(without.srsAttribute->srs, nullptr);
  EXPECT_NE(without.srsAttribute, given);
  EXPECT_EQ(VecCurve3D(pointers(line), given).getGeometryType(), curve3D({{0, 0, 1}, {3, 4, 1.5}, {6, 1, 2}})->getGeometryType());
}

// The vertices are written as a LINESTRING even for rings, since a linear ring has no WKT type of
// its own; the flag decides which conversion is called.
struct VertexCase
{
  const char* name;
  const char* wkt;  // 999 stands for NaN, which WKT cannot write
  bool ring;
  const char* expected;  // null: no curve
};

// A vertex with a coordinate that is not finite is left out, including one where just the height
// of a 3D line is NaN. If fewer than two vertices remain, the result is a null curve and not an
// exception.
TEST(OgrConversion, VerticesKeptFromLinesAndRings)
{
  const std::vector<VertexCase> cases = {
      // A closed line keeps its return to the start, as a ring does.
      {"closed line A B C A", "LINESTRING (0 0,1 0,1 1,0 0)", false, "LINESTRING (0 0,1 0,1 1,0 0)"},
      {"ring A B C A", "LINESTRING (0 0,1 0,1 1,0 0)", true, "LINESTRING (0 0,1 0,1 1,0 0)"},
      // Self-touching: B comes back; only repeats in a row are dropped.
      {"self-touching A B C B D", "LINESTRING (0 0,1 0,1 1,1 0,2 0)", false, "LINESTRING (0 0,1 0,1 1,1 0,2 0)"},
      {"repeat in a row", "LINESTRING (0 0,0 0,1 0)", false, "LINESTRING (0 0,1 0)"},
      {"3D repeat in a row", "LINESTRING Z (0 0 1,0 0 1,1 0 2)", false, "LINESTRING Z (0 0 1,1 0 2)"},
      {"NaN vertex", "LINESTRING (0 0,999 1,2 0)", false, "LINESTRING (0 0,2 0)"},
      {"one finite vertex", "LINESTRING (0 0,999 999)", false, nullptr},
      {"NaN height", "LINESTRING Z (0 0 1,1 0 999,2 0 3)", false, "LINESTRING Z (0 0 1,2 0 3)"},
  };
  for (const VertexCase& c : cases) {
    SCOPED_TRACE(c.name);
    OGRGeometry* parsed = nullptr;
    ASSERT_EQ(OGRGeometryFactory::createFromWkt(c.wkt, nullptr, &parsed), OGRERR_NONE);
    // The factory hands ownership to the caller, so the raw pointer is wrapped at once.
    const std::unique_ptr<OGRGeometry> line(parsed);
    OGRLineString* vertices = line->toLineString();
    for (int i = 0; i < vertices->getNumPoints(); ++i) {
      const auto nan = [](double v) { return v == 999 ? kNaN : v; };
      // The overload with Z would turn a 2D line into a 3D one, so each line keeps to the overload
      // of its own dimension.
      if (vertices->Is3D())
        vertices->setPoint(i, nan(vertices->getX(i)), nan(vertices->getY(i)), nan(vertices->getZ(i)));
      else
        vertices->setPoint(i, nan(vertices->getX(i)), nan(vertices->getY(i)));
    }
    std::shared_ptr<VecCurve3D> curve;
    if (c.ring) {
      OGRLinearRing ring;
      // Copies the parsed vertices into the ring, because convertLinearRing needs an OGRLinearRing
      // and the WKT gave a plain line.
      ring.addSubLineString(line->toLineString());
      curve = convertLinearRing(&ring, QRN::ShapeKernel::METRIC_EUCLIDEAN);
    } else {
      curve = convertLineString(line->toLineString(), QRN::ShapeKernel::METRIC_EUCLIDEAN);
    }
    if (!c.expected) {
      EXPECT_EQ(curve, nullptr);
      continue;
    }
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(StoreTest::matchesWkt(curve->getOGRGeometry(1e-3).get(), c.expected));
  }
}

// The former conversion of a line's vertices: each as convertPoint makes it,
// a repeat of the vertex kept before it dropped, the curve through the points.
std::shared_ptr<VecCurve3D> referenceVertices(const OGRLineString& line, QRN::ShapeKernel::MetricType metric)
{
  // Points are held by value, and pointers into the vector are taken only after the loop, when it
  // can no longer reallocate.
  std::vector<VecPoint> kept;
  for (int i = 0; i < line.getNumPoints(); ++i) {
    OGRPoint vertex;
    line.getPoint(i, &vertex);
    // Z is tested just for 3D vertices. A skipped vertex does not break a run of repeats: A, NaN,
    // A keeps a single A.
    if (!std::isfinite(vertex.getX()) || !std::isfinite(vertex.getY()) ||
        (vertex.Is3D() && !std::isfinite(vertex.getZ())))
      continue;
    const std::shared_ptr<VecPoint> p = convertPoint(&vertex, metric);
    // The comparison is with the last vertex kept, not the last one seen, so a chain of tiny steps
    // is dropped until it has moved far enough from the kept one. All vertices share the line's
    // dimension, so equals is not asked to compare 2D with 3D.
    if (!kept.empty() && p->equals(kept.back()))
      continue;
    kept.push_back(*p);
  }
  if (kept.size() < 2)
    return nullptr;
  return std::make_shared<VecCurve3D>(pointers(kept));
}

// Seeded planar lines with repeats, near repeats in position or height,
// vertical steps and vertices that are not finite, converted as before.
TEST(OgrConversion, PlanarLinesConvertAsTheirPointsDid)
{
  // The fixed seed repeats the same lines on every run with a given standard library, so the round
  // number in the trace is enough to find a failing one again.
  std::mt19937 random(162);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Equal to the tolerance in g_geoParameters. The small steps below reach 1.5 times this value in
  // either direction and so fall on both sides of it.
  const double tolerance = 1e-6;
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    // Rounds 0, 3, 6 and so on are 2D: 134 of the 400, leaving 266 in 3D.
    const bool is3D = round % 3 != 0;
    OGRLineString line;
    if (is3D)
      line.setCoordinateDimension(3);
    // At five million, neighbouring doubles are about 1e-9 apart, still some thousand times finer
    // than the tolerance, so the near repeats are not lost to rounding.
    double x = 500000.0 + unit(random) * 1000.0, y = 5000000.0 + unit(random) * 1000.0, z = unit(random) * 10.0;
    // Gives 1 to 6 vertices; a line of one vertex exercises the null result.
    const int count = 1 + static_cast<int>(unit(random) * 6);
    for (int i = 0; i < count; ++i) {
      const double pick = unit(random);
      // The empty branch leaves the position alone, so 20 percent of the picks are exact repeats.
      // The rest are 15 percent near repeats in x, 15 percent in height, 5 percent vertical steps
      // and 45 percent real moves. In a 2D round the two height branches also amount to exact
      // repeats, since z is not written.
      if (pick < 0.2) {
      } else if (pick < 0.35) {
        x += (unit(random) - 0.5) * 3.0 * tolerance;
      } else if (pick < 0.5) {
        z += (unit(random) - 0.5) * 3.0 * tolerance;
      } else if (pick < 0.55) {
        z += 1.0;
      } else {
        x += (unit(random) - 0.5) * 10.0;
        y += (unit(random) - 0.5) * 10.0;
        z += unit(random) - 0.5;
      }
      const bool bad = unit(random) < 0.05;
      const double px = bad && unit(random) < 0.5 ? kNaN : x;
      // A bad vertex gets an infinite height and, half of the time, a NaN x. In a 2D round the
      // height is unused, so a bad vertex with a finite x is an ordinary one. The running x, y and
      // z stay finite, and the next vertex continues from them.
      const double pz = bad ? std::numeric_limits<double>::infinity() : z;
      if (is3D)
        line.addPoint(px, y, pz);
      else
        line.addPoint(px, y);
    }
    std::shared_ptr<VecCurve3D> wanted, got;
    std::string wantedFailure, gotFailure;
    try {
      wanted = referenceVertices(line, QRN::ShapeKernel::METRIC_EUCLIDEAN);
    } catch (const std::exception& e) {
      wantedFailure = typeid(e).name();
    }
    try {
      got = convertLineString(&line, QRN::ShapeKernel::METRIC_EUCLIDEAN);
    } catch (const std::exception& e) {
      gotFailure = typeid(e).name();
    }
    // Fatal, like the null check after it: once the outcomes differ there is no pair of curves
    // left to compare.
    ASSERT_EQ(wantedFailure, gotFailure);
    ASSERT_EQ(wanted == nullptr, got == nullptr);
    if (!wanted)
      continue;
    EXPECT_EQ(wanted->getGeometryType(), got->getGeometryType());
    EXPECT_EQ(std::isnan(wanted->height), std::isnan(got->height));
    EXPECT_EQ(wanted->line != nullptr, got->line != nullptr);
    // The plane curve and the 3D line are separate members, so both are sampled; the line is
    // absent when the points have no heights.
    const std::vector<QRN::ShapeKernel::Point2D> a = wanted->curve.approxByPoints(0.01);
    const std::vector<QRN::ShapeKernel::Point2D> b = got->curve.approxByPoints(0.01);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
      EXPECT_EQ(a[k][0], b[k][0]);
      EXPECT_EQ(a[k][1], b[k][1]);
    }
    if (wanted->line) {
      const std::vector<QRNReal3D> la = wanted->line->minSample(0.01), lb = got->line->minSample(0.01);
      ASSERT_EQ(la.size(), lb.size());
      for (std::size_t k = 0; k < la.size(); ++k) {
        EXPECT_EQ(la[k].x, lb[k].x);
        EXPECT_EQ(la[k].y, lb[k].y);
        EXPECT_EQ(la[k].z, lb[k].z);
      }
    }
  }
}

TEST(OgrConversion, PointsInEachMetric)
{
  // Longitude 190 lies outside the range and folds to 190 - 360 = -170, while the height of 7
  // passes through unchanged.
  OGRPoint p(190, 45, 7);
  const auto ellipsoidic = convertPoint(&p, QRN::ShapeKernel::METRIC_ELLIPSOIDIC);
  EXPECT_TRUE(ellipsoidic->point.isEllipsoidic());
  EXPECT_DOUBLE_EQ(ellipsoidic->point[0], -170);  // folded into -180..180
  EXPECT_EQ(ellipsoidic->height, 7);
  // A metric value of 5 yields a VecPoint whose position is invalid, neither null nor an
  // exception. An empty OGR point, tested last, does give null.
  EXPECT_FALSE(convertPoint(&p, static_cast<QRN::ShapeKernel::MetricType>(5))->point.isValid());
  OGRPoint flat(3, 4);
  const auto planar = convertPoint(&flat, QRN::ShapeKernel::METRIC_EUCLIDEAN);
  EXPECT_TRUE(planar->point.isEuclidean());
  EXPECT_EQ(planar->getCoordinateDimension(), 2);
  OGRPoint empty;
  EXPECT_EQ(convertPoint(&empty, QRN::ShapeKernel::METRIC_EUCLIDEAN), nullptr);
}

}  // namespace
