// The buffer zones, hall ways and multi-shape buffers against GEOS's buffer (its
// C API, the checker of these tests only) on seeded random polylines and polygons,
// compared on area: the kernel's outline with its arcs' exact areas, GEOS's
// polygon as it comes.
#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/ComplexShape2D.h>
#include <ShapeKernel/Corridors.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/MultiCurve2D.h>
#include <ShapeKernel/MultiShape2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>

#include "BufferTestSupport.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>

using namespace BufferTestSupport;

namespace {

// Twice the signed area the loop encloses: the shoelace over its vertices, and
// between each arc and its chord the circular segment r^2 (a - sin a) / 2 of its
// counter-clockwise sweep a.
double twiceExactArea(const std::vector<Curve2D>& loop)
{
  double twice = 0.0;
  for (const Curve2D& c : loop) {
    std::vector<Point2D> p = c.isPolyLine() ? c.toPolyLine().getPoints()
                                            : std::vector<Point2D>{c.startPoint(), c.endPoint()};
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
      const QRNReal2D a = p[i].coord(), b = p[i + 1].coord();
      twice += a.x * b.y - b.x * a.y;
    }
    if (c.isArc()) {
      const ArcEuclidean2D& arc = c.toArc().toEuclidean();
      const double sweep = arc.sweepRad();
      twice += arc.radius() * arc.radius() * (sweep - std::sin(sweep));
    }
  }
  return twice;
}

double perimeter(const std::vector<Curve2D>& loop)
{
  double length = 0.0;
  for (const Curve2D& c : loop)
    length += c.length();
  return length;
}

// The multi-shape's area, holes taken out, and its boundaries' total length.
double exactArea(const MultiShape2D& m, double& length)
{
  double area = 0.0;
  length = 0.0;
  for (const ComplexShape2D& c : m.getComponents()) {
    area += std::fabs(0.5 * twiceExactArea(c.getExternalBoundary().getBoundary()));
    length += perimeter(c.getExternalBoundary().getBoundary());
    for (const Shape2D& hole : c.getInternalBoundaries()) {
      area -= std::fabs(0.5 * twiceExactArea(hole.getBoundary()));
      length += perimeter(hole.getBoundary());
    }
  }
  return area;
}

// GEOS's context, freed at the end of the test.
struct Geos
{
  GEOSContextHandle_t h = GEOS_init_r();
  ~Geos() { GEOS_finish_r(h); }

  GEOSGeometry* line(const std::vector<XY>& v) const
  {
    GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, static_cast<unsigned>(v.size()), 2);
    for (unsigned i = 0; i < v.size(); ++i)
      GEOSCoordSeq_setXY_r(h, s, i, v[i].first, v[i].second);
    return GEOSGeom_createLineString_r(h, s);
  }

  GEOSGeometry* polygon(const std::vector<XY>& v) const
  {
    GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, static_cast<unsigned>(v.size() + 1), 2);
    for (unsigned i = 0; i <= v.size(); ++i)
      GEOSCoordSeq_setXY_r(h, s, i, v[i % v.size()].first, v[i % v.size()].second);
    return GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, s), nullptr, 0);
  }

  // Areas of the parts' outer rings, largest first; consumes the geometry.
  std::vector<double> outerAreas(GEOSGeometry* g) const
  {
    std::vector<double> areas;
    for (int i = 0; i < GEOSGetNumGeometries_r(h, g); ++i) {
      const GEOSGeometry* part = GEOSGetGeometryN_r(h, g, i);
      if (GEOSGeomTypeId_r(h, part) != GEOS_POLYGON || GEOSisEmpty_r(h, part))
        continue;
      GEOSGeometry* shell = GEOSGeom_createPolygon_r(h, GEOSGeom_clone_r(h, GEOSGetExteriorRing_r(h, part)), nullptr, 0);
      double a = 0.0;
      GEOSArea_r(h, shell, &a);
      GEOSGeom_destroy_r(h, shell);
      areas.push_back(a);
    }
    GEOSGeom_destroy_r(h, g);
    std::sort(areas.rbegin(), areas.rend());
    return areas;
  }

  // The number of parts and of holes wider than the band (area over length), and
  // the total area; consumes the geometry.
  void wideParts(GEOSGeometry* g, double band, int& parts, int& holes, double& area) const
  {
    parts = holes = 0;
    GEOSArea_r(h, g, &area);
    const auto wide = [&](const GEOSGeometry* ring) {
      GEOSGeometry* loop = GEOSGeom_createPolygon_r(h, GEOSGeom_clone_r(h, ring), nullptr, 0);
      double a = 0.0, l = 0.0;
      GEOSArea_r(h, loop, &a);
      GEOSLength_r(h, loop, &l);
      GEOSGeom_destroy_r(h, loop);
      return a > band * l;
    };
    for (int i = 0; i < GEOSGetNumGeometries_r(h, g); ++i) {
      const GEOSGeometry* part = GEOSGetGeometryN_r(h, g, i);
      if (GEOSGeomTypeId_r(h, part) != GEOS_POLYGON || GEOSisEmpty_r(h, part))
        continue;
      parts += wide(GEOSGetExteriorRing_r(h, part));
      for (int k = 0; k < GEOSGetNumInteriorRings_r(h, part); ++k)
        holes += wide(GEOSGetInteriorRingN_r(h, part, k));
    }
    GEOSGeom_destroy_r(h, g);
  }

  // The total area, holes taken out; consumes the geometry.
  double area(GEOSGeometry* g) const
  {
    double a = 0.0;
    GEOSArea_r(h, g, &a);
    GEOSGeom_destroy_r(h, g);
    return a;
  }
};

// GEOS turns a quarter circle into this many chords.
const int kQuadrantSegments = 256;

// The zone against GEOS's parts (outer areas, largest first): empty where GEOS's
// is, else one loop, the widest part, within the clean-up's tolerance (taken
// cleanUps times) and GEOS's chords' distance times its perimeter.
void expectWidestPart(const Shape2D& zone, const std::vector<double>& expected, double d, int cleanUps)
{
  if (expected.empty()) {
    EXPECT_FALSE(zone.isValid());
    return;
  }
  ASSERT_TRUE(zone.isValid());
  const std::vector<Curve2D> loop = zone.getBoundary();
  const double ours = std::fabs(0.5 * twiceExactArea(loop));
  const double bound = (cleanUps * std::max(10 * tolerance, 0.001 * std::fabs(d)) +
                        std::fabs(d) * (1 - std::cos(M_PI / (4 * kQuadrantSegments)))) *
                         perimeter(loop) + 1e-9 * ours;
  EXPECT_NEAR(ours, expected.front(), bound) << expected.size() << " parts";
}

enum class Radii { Alternating, Random, Waves };

// A seeded star ring (so simple) of 16 to 200 vertices whose radii alternate
// between two, or fall at random between them, or follow a wave; the distance is
// multiplied by a seeded factor from 0.05 to 1.55.
std::vector<XY> starRing(unsigned seed, Radii radii, double& distance)
{
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const int n = 16 + static_cast<int>(random() % 185);
  const double outer = 10 + 10 * u(random), inner = outer * (0.05 + 0.9 * u(random));
  std::vector<XY> v;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * (i + 0.8 * u(random)) / n;
    const double r = radii == Radii::Alternating ? (i % 2 ? inner : outer)
                     : radii == Radii::Random    ? inner + (outer - inner) * u(random)
                                                 : 0.5 * (outer + inner) + 0.5 * (outer - inner) *
                                                     std::sin((3 + seed % 9) * 2 * M_PI * i / n);
    v.push_back({r * std::cos(a), r * std::sin(a)});
  }
  distance *= 0.05 + 1.5 * u(random);
  return v;
}

std::string describe(const std::vector<XY>& v, double d)
{
  std::ostringstream out;
  out.precision(17);
  out << "d " << d << " points";
  for (const XY& p : v)
    out << " (" << p.first << ", " << p.second << ")";
  return out.str();
}

// A polyline that walks to the right, or a star-shaped (so simple) polygon, one
// in three flattened (shrunk, it falls apart or vanishes).
std::vector<XY> randomPoints(std::mt19937& random, bool polygon)
{
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const int n = 3 + static_cast<int>(random() % 40);
  const double flat = random() % 3 == 0 ? 0.2 : 1.0;
  std::vector<XY> v;
  double x = 0.0;
  for (int i = 0; i < n; ++i) {
    if (polygon) {
      const double a = 2 * M_PI * (i + 0.8 * u(random)) / n, r = 4 + 12 * u(random);
      v.push_back({r * std::cos(a), flat * r * std::sin(a)});
    } else {
      x += 0.5 + 4 * u(random);
      v.push_back({x, 10 * (u(random) - 0.5)});
    }
  }
  return v;
}

}  // namespace

TEST(BufferAgainstGeos, RandomPolylinesAndPolygons)
{
  // The kernel flattens arcs that bend less than, and joins nearly straight runs
  // within, max(10 tol, 0.001 |d|) of the exact outline (its own tolerance for the
  // zone); GEOS's chords lie within r (1 - cos(pi / 4Q)) of its arcs. A zone's
  // area may so differ from the exact one by those distances times its perimeter,
  // and never more. A region shrunk away is empty in both; where GEOS's shrunk
  // region falls apart, the kernel's zone is its widest part (one loop).
  Geos geos;
  for (unsigned seed = 0; seed < 300; ++seed) {
    std::mt19937 random(seed);
    const bool polygon = seed % 2 == 1;
    const std::vector<XY> v = randomPoints(random, polygon);
    const double d = (0.2 + 3 * std::uniform_real_distribution<double>(0.0, 1.0)(random)) *
                     (polygon && random() % 2 ? -1.0 : 1.0);
    SCOPED_TRACE("seed " + std::to_string(seed) + " " + describe(v, d));
    const Shape2D zone = polygon ? Shape2D(points(v), true, false).bufferize(d)
                                 : Curve2D(makePolyLine(points(v))).bufferize(d);
    const std::vector<double> expected = geos.outerAreas(
      GEOSBuffer_r(geos.h, polygon ? geos.polygon(v) : geos.line(v), d, kQuadrantSegments));
    expectWidestPart(zone, expected, d, 1);
  }
}

TEST(BufferAgainstGeos, StarRingsShrunkPastTheirArms)
{
  // Star rings of 16 to 200 vertices shrunk by d to 8 d, past their thinnest arms:
  // a ring thinner than twice the distance everywhere is the empty set, one whose
  // arms vanish keeps its widest core (one loop), never an exception. The clean-up
  // flattens the joins within its tolerance and then reduces straight runs within
  // it again, so the outline may move by twice that tolerance on these spiky rings.
  struct Row
  {
    Radii radii;
    double times;
  };
  const Row rows[] = {{Radii::Alternating, 1}, {Radii::Alternating, 4}, {Radii::Alternating, 8},
                      {Radii::Random, 4},      {Radii::Random, 8},      {Radii::Waves, 4},
                      {Radii::Waves, 8}};
  Geos geos;
  for (const Row& row : rows) {
    for (unsigned seed = 0; seed < 30; ++seed) {
      double d = row.times;
      const std::vector<XY> v = starRing(seed, row.radii, d);
      SCOPED_TRACE("seed " + std::to_string(seed) + " radii " + std::to_string(static_cast<int>(row.radii)) + " " +
                   describe(v, -d));
      Shape2D zone;
      ASSERT_NO_THROW(zone = Shape2D(points(v), true, false).bufferize(-d));
      const std::vector<double> expected =
        geos.outerAreas(GEOSBuffer_r(geos.h, geos.polygon(v), -d, kQuadrantSegments));
      expectWidestPart(zone, expected, -d, 2);
    }
  }
}

TEST(BufferAgainstGeos, HallWays)
{
  // The union of bands and corner sectors is GEOS's buffer with flat ends and
  // round joins; at the smallest half-width the kernel accepts, a band of width
  // 2 tol along the whole path. Where an end segment is shorter than twice the
  // half-width, GEOS's flat end leaves out some of the next band, which the
  // union keeps: there Boost.Geometry's buffer (a union of the same bands and
  // sectors) answers.
  Geos geos;
  for (unsigned seed = 0; seed < 40; ++seed) {
    std::mt19937 random(seed);
    std::vector<XY> v = randomPoints(random, false);
    v.resize(std::min<std::size_t>(v.size(), 8));
    if (v.size() < 2)
      continue;
    const double w = seed % 5 == 0 ? tolerance : 0.2 + 2 * std::uniform_real_distribution<double>(0.0, 1.0)(random);
    SCOPED_TRACE("seed " + std::to_string(seed) + " " + describe(v, w));
    GEOSBufferParams* params = GEOSBufferParams_create_r(geos.h);
    GEOSBufferParams_setEndCapStyle_r(geos.h, params, GEOSBUF_CAP_FLAT);
    GEOSBufferParams_setJoinStyle_r(geos.h, params, GEOSBUF_JOIN_ROUND);
    GEOSBufferParams_setQuadrantSegments_r(geos.h, params, kQuadrantSegments);
    GEOSGeometry* line = geos.line(v);
    const double geosArea = geos.area(GEOSBufferWithParams_r(geos.h, line, params, w));
    GEOSGeom_destroy_r(geos.h, line);
    GEOSBufferParams_destroy_r(geos.h, params);
    const auto longEnd = [&](const XY& a, const XY& b) { return std::hypot(a.first - b.first, a.second - b.second) >= 2 * w; };
    const int joinPoints = 16 * kQuadrantSegments;
    const double expected =
      longEnd(v[0], v[1]) && longEnd(v[v.size() - 2], v.back())
        ? geosArea
        : bg::area(bgBuffer(bgLine(v), w, true, joinPoints));
    CompatibleShape2D corridor;
    try {
      corridor = makeHallWay({Curve2D(makePolyLine(points(v)))}, w);
    } catch (const QRN::EXCEPTION::GeometricException& e) {
      // Only the union of bands this thin may be out of the Booleans' reach; then
      // the caller hears of it, and never gets an empty corridor.
      EXPECT_EQ(w, tolerance) << e.what();
      continue;
    }
    double length = 0.0;
    const double ours = exactArea(corridor, length);
    EXPECT_NEAR(ours, expected, (10 * tolerance + w * (1 - std::cos(M_PI / (4 * kQuadrantSegments)))) * length +
                                  1e-9 * expected);
  }
}

TEST(BufferAgainstGeos, NearlyStraightHallWays)
{
  // The benchmark's wavy line, at half-widths where a joint's turn times the
  // half-width is one to two tolerances: the sides of the two bands at a joint
  // cross at a hair's angle, each ending on the other just past the crossing,
  // and the corner's sector has an arc about a tolerance long. Both corners
  // must end at one point, or the union's loop holds a piece between two
  // sides that meet beyond their ends, and the hall way threw.
  struct Case
  {
    int vertices;
    double w;
  };
  const Case cases[] = {{6, 1e-3}, {6, 3e-3}, {10, 5e-4}, {20, 2e-4}, {20, 5e-3}, {100, 2e-3}};
  Geos geos;
  for (const Case& c : cases) {
    std::vector<XY> v;
    for (int i = 0; i < c.vertices; ++i)
      v.push_back({10.0 * i, 30.0 * std::sin(0.05 * i)});
    SCOPED_TRACE(std::to_string(c.vertices) + " vertices, half-width " + std::to_string(c.w));
    GEOSBufferParams* params = GEOSBufferParams_create_r(geos.h);
    GEOSBufferParams_setEndCapStyle_r(geos.h, params, GEOSBUF_CAP_FLAT);
    GEOSBufferParams_setJoinStyle_r(geos.h, params, GEOSBUF_JOIN_ROUND);
    GEOSBufferParams_setQuadrantSegments_r(geos.h, params, kQuadrantSegments);
    GEOSGeometry* line = geos.line(v);
    const double expected = geos.area(GEOSBufferWithParams_r(geos.h, line, params, c.w));
    GEOSGeom_destroy_r(geos.h, line);
    GEOSBufferParams_destroy_r(geos.h, params);
    CompatibleShape2D corridor;
    try {
      corridor = makeHallWay({Curve2D(makePolyLine(points(v)))}, c.w);
    } catch (const QRN::EXCEPTION::GeometricException& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    EXPECT_EQ(corridor.getComponents().size(), 1u);
    double length = 0.0;
    const double ours = exactArea(corridor, length);
    EXPECT_NEAR(ours, expected, (10 * tolerance + c.w * (1 - std::cos(M_PI / (4 * kQuadrantSegments)))) * length +
                                  1e-9 * expected);
  }
}


TEST(BufferAgainstGeos, MultiShapesWithHoles)
{
  // A star-shaped region with a star-shaped hole, grown (the hole shrinks, and may
  // vanish) or shrunk (the hole grows), by either algorithm of the multi-shape
  // buffer: GEOS's buffer of the polygon with its hole, holes taken out of both
  // areas. The bands' union and difference, and the offset loops, keep the arcs
  // exact; the offset loops' clean-up moves them by its tolerance at most.
  Geos geos;
  const Config::MultiBufferizeAlgorithm before = Config::getMultiBufferizeAlgorithm();
  const auto star = [](std::mt19937& random, double r0, double r1, int n) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<XY> v;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * M_PI * (i + 0.8 * u(random)) / n, r = r0 + (r1 - r0) * u(random);
      v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
  };
  for (unsigned seed = 0; seed < 20; ++seed) {
    std::mt19937 random(seed);
    const std::vector<XY> outer = star(random, 12, 20, 5 + static_cast<int>(random() % 20));
    const std::vector<XY> hole = star(random, 3, 7, 4 + static_cast<int>(random() % 10));
    const double d = (0.2 + 2.5 * std::uniform_real_distribution<double>(0.0, 1.0)(random)) * (random() % 2 ? 1 : -1);
    GEOSGeometry* outerPolygon = geos.polygon(outer);
    GEOSGeometry* holePolygon = geos.polygon(hole);
    GEOSGeometry* shell = GEOSGeom_clone_r(geos.h, GEOSGetExteriorRing_r(geos.h, outerPolygon));
    GEOSGeometry* holes[1] = {GEOSGeom_clone_r(geos.h, GEOSGetExteriorRing_r(geos.h, holePolygon))};
    GEOSGeom_destroy_r(geos.h, outerPolygon);
    GEOSGeom_destroy_r(geos.h, holePolygon);
    GEOSGeometry* holed = GEOSGeom_createPolygon_r(geos.h, shell, holes, 1);
    const double expected = geos.area(GEOSBuffer_r(geos.h, holed, d, kQuadrantSegments));
    GEOSGeom_destroy_r(geos.h, holed);
    const MultiShape2D region(ComplexShape2D(polygon(outer), {polygon(hole)}));
    for (const Config::MultiBufferizeAlgorithm algorithm : {Config::MULTI_BUFFER_BANDS, Config::MULTI_BUFFER_OFFSET}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " algorithm " + std::to_string(algorithm) + " d " +
                   std::to_string(d));
      Config::setMultiBufferizeAlgorithm(algorithm);
      const MultiShape2D zone = region.bufferize(d);
      double length = 0.0;
      const double ours = exactArea(zone, length);
      EXPECT_NEAR(ours, expected,
                  (2 * std::max(10 * tolerance, 0.001 * std::fabs(d)) +
                   std::fabs(d) * (1 - std::cos(M_PI / (4 * kQuadrantSegments)))) * length + 1e-9 * expected);
    }
  }
  Config::setMultiBufferizeAlgorithm(before);
}

namespace {

// The star ring shrunk by d, and as the hole of a 60 x 60 square grown by d, under
// both algorithms of the multi-shape buffer, against GEOS: its parts and holes
// wider than the band the clean-up may move an outline by (twice its tolerance),
// and the area within that band and GEOS's chords times the outline's length.
void expectRingBuffersAsGeos(const Geos& geos, const std::vector<XY>& ring, double d, const std::string& label)
{
  const std::vector<XY> square = {{-30, -30}, {30, -30}, {30, 30}, {-30, 30}};
  const double band = 2 * std::max(10 * tolerance, 0.001 * d);
  int shrunkParts = 0, shrunkHoles = 0, grownParts = 0, grownHoles = 0;
  double shrunkArea = 0.0, grownArea = 0.0;
  geos.wideParts(GEOSBuffer_r(geos.h, geos.polygon(ring), -d, kQuadrantSegments), band, shrunkParts, shrunkHoles,
                 shrunkArea);
  GEOSGeometry* outer = geos.polygon(square);
  GEOSGeometry* inner = geos.polygon(ring);
  GEOSGeometry* holes[1] = {GEOSGeom_clone_r(geos.h, GEOSGetExteriorRing_r(geos.h, inner))};
  GEOSGeometry* holed =
    GEOSGeom_createPolygon_r(geos.h, GEOSGeom_clone_r(geos.h, GEOSGetExteriorRing_r(geos.h, outer)), holes, 1);
  GEOSGeom_destroy_r(geos.h, outer);
  GEOSGeom_destroy_r(geos.h, inner);
  geos.wideParts(GEOSBuffer_r(geos.h, holed, d, kQuadrantSegments), band, grownParts, grownHoles, grownArea);
  GEOSGeom_destroy_r(geos.h, holed);
  const struct
  {
    MultiShape2D region;
    double d;
    std::size_t parts, holes;
    double area;
  } cases[] = {{MultiShape2D(polygon(ring)), -d, std::size_t(shrunkParts), 0, shrunkArea},
               {MultiShape2D(ComplexShape2D(polygon(square), {polygon(ring)})), d, 1, std::size_t(grownHoles), grownArea}};
  const Config::MultiBufferizeAlgorithm before = Config::getMultiBufferizeAlgorithm();
  for (const auto& c : cases) {
    for (const Config::MultiBufferizeAlgorithm algorithm : {Config::MULTI_BUFFER_BANDS, Config::MULTI_BUFFER_OFFSET}) {
      SCOPED_TRACE(label + " algorithm " + std::to_string(algorithm) + " " + describe(ring, c.d));
      Config::setMultiBufferizeAlgorithm(algorithm);
      const MultiShape2D zone = c.region.bufferize(c.d);
      std::size_t holes = 0;
      for (const ComplexShape2D& component : zone.getComponents())
        holes += component.getInternalBoundaries().size();
      EXPECT_EQ(zone.getComponents().size(), c.parts);
      EXPECT_EQ(holes, c.holes);
      double length = 0.0;
      const double ours = exactArea(zone, length);
      EXPECT_NEAR(ours, c.area, (band + d * (1 - std::cos(M_PI / (4 * kQuadrantSegments)))) * length + 1e-9 * c.area);
    }
  }
  Config::setMultiBufferizeAlgorithm(before);
}

}  // namespace

TEST(BufferAgainstGeos, MultiShapeRingsFallingApart)
{
  // Star rings shrunk past their narrow parts fall apart into several cores, and
  // as a square's hole grown past them into several holes: the multi-shape's
  // buffer keeps every one, by either algorithm, as GEOS does. A sliver GEOS
  // keeps at a pinch may be none of ours; ours all count, a sliver of ours is a
  // fault. Where the offsets wind round one core several times (alternating at
  // 8 d) or leave slivers beside it (waves at 4 and 8 d), one core.
  struct Row
  {
    Radii radii;
    double times;
    unsigned seed;
  };
  const Row rows[] = {{Radii::Random, 1, 140}, {Radii::Random, 1, 147}, {Radii::Random, 1, 221},
                      {Radii::Random, 4, 147}, {Radii::Random, 4, 308}, {Radii::Waves, 1, 43},
                      {Radii::Waves, 1, 224},  {Radii::Waves, 4, 221},  {Radii::Waves, 8, 212},
                      {Radii::Alternating, 1, 5}, {Radii::Alternating, 8, 0}, {Radii::Waves, 4, 396},
                      {Radii::Waves, 8, 279}};
  Geos geos;
  for (const Row& row : rows) {
    double d = row.times;
    const std::vector<XY> ring = starRing(row.seed, row.radii, d);
    expectRingBuffersAsGeos(geos, ring, d,
                            "seed " + std::to_string(row.seed) + " radii " + std::to_string(static_cast<int>(row.radii)));
  }
}

TEST(BufferAgainstGeos, MultiShapeRingsFromEveryVertex)
{
  // The same ring started at each of its vertices is the same region, and so is
  // its buffer. Each of these rings once lost part of a band where it started at
  // a convex tip (shrunk: a part too many, or the area too large; grown as a
  // square's hole: holes too many or none), the fault of the outline of the loop
  // there and back.
  struct Row
  {
    Radii radii;
    double times;
    unsigned seed;
  };
  const Row rows[] = {{Radii::Alternating, 1, 17},  {Radii::Alternating, 1, 148}, {Radii::Alternating, 4, 15},
                      {Radii::Alternating, 4, 118}, {Radii::Alternating, 8, 166}, {Radii::Waves, 4, 235},
                      {Radii::Waves, 4, 342},       {Radii::Waves, 8, 15},        {Radii::Waves, 8, 399}};
  Geos geos;
  for (const Row& row : rows) {
    double d = row.times;
    std::vector<XY> ring = starRing(row.seed, row.radii, d);
    for (std::size_t start = 0; start < ring.size(); ++start) {
      expectRingBuffersAsGeos(geos, ring, d,
                              "seed " + std::to_string(row.seed) + " radii " + std::to_string(static_cast<int>(row.radii)) +
                                " from vertex " + std::to_string(start));
      std::rotate(ring.begin(), ring.begin() + 1, ring.end());
    }
  }
}

namespace {

// The region (GEOS's geometry, consumed, and the kernel's shape) buffered by d, by
// either algorithm of the multi-shape buffer, against GEOS: its parts and holes
// wider than the band the clean-up may move an outline by, and the area within
// that band and GEOS's chords times the outline's length.
void expectBuffersAsGeos(const Geos& geos, GEOSGeometry* region, const MultiShape2D& shape, double d,
                         const std::string& label)
{
  const double band = 2 * std::max(10 * tolerance, 0.001 * std::fabs(d));
  int parts = 0, geosHoles = 0;
  double area = 0.0;
  geos.wideParts(GEOSBuffer_r(geos.h, region, d, kQuadrantSegments), band, parts, geosHoles, area);
  GEOSGeom_destroy_r(geos.h, region);
  const Config::MultiBufferizeAlgorithm before = Config::getMultiBufferizeAlgorithm();
  for (const Config::MultiBufferizeAlgorithm algorithm : {Config::MULTI_BUFFER_BANDS, Config::MULTI_BUFFER_OFFSET}) {
    SCOPED_TRACE(label + ", algorithm " + std::to_string(algorithm));
    Config::setMultiBufferizeAlgorithm(algorithm);
    MultiShape2D zone;
    try {
      zone = shape.bufferize(d);
    } catch (const QRN::EXCEPTION::GeometricException& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    std::size_t ours = 0;
    for (const ComplexShape2D& component : zone.getComponents())
      ours += component.getInternalBoundaries().size();
    EXPECT_EQ(zone.getComponents().size(), std::size_t(parts));
    EXPECT_EQ(ours, std::size_t(geosHoles));
    double length = 0.0;
    const double ourArea = exactArea(zone, length);
    EXPECT_NEAR(ourArea, area,
                (band + std::fabs(d) * (1 - std::cos(M_PI / (4 * kQuadrantSegments)))) * length + 1e-9 * area);
  }
  Config::setMultiBufferizeAlgorithm(before);
}

// expectBuffersAsGeos of the outer loop less the hole (none where empty).
void expectRegionBuffersAsGeos(const Geos& geos, const std::vector<XY>& outerLoop, const std::vector<XY>& holeLoop,
                               double d, const std::string& label)
{
  GEOSGeometry* outer = geos.polygon(outerLoop);
  GEOSGeometry* shell = GEOSGeom_clone_r(geos.h, GEOSGetExteriorRing_r(geos.h, outer));
  GEOSGeom_destroy_r(geos.h, outer);
  GEOSGeometry* holes[1] = {nullptr};
  if (!holeLoop.empty()) {
    GEOSGeometry* inner = geos.polygon(holeLoop);
    holes[0] = GEOSGeom_clone_r(geos.h, GEOSGetExteriorRing_r(geos.h, inner));
    GEOSGeom_destroy_r(geos.h, inner);
  }
  GEOSGeometry* region = GEOSGeom_createPolygon_r(geos.h, shell, holes, holeLoop.empty() ? 0 : 1);
  expectBuffersAsGeos(geos, region,
                      holeLoop.empty() ? MultiShape2D(polygon(outerLoop))
                                       : MultiShape2D(ComplexShape2D(polygon(outerLoop), {polygon(holeLoop)})),
                      d, label);
}

}  // namespace

TEST(BufferAgainstGeos, ClosedPolylinesFromEveryVertex)
{
  // A closed polyline has no ends: its zone is the region it bounds grown, its
  // pockets filled (one loop), the widest outer ring of GEOS's buffer of the
  // closed line, from whichever vertex it starts and whichever way it runs; so
  // is a closed multi-curve's. Each of these rings once gave a smaller zone from
  // one of its first twelve vertices, at a convex tip, where the curve there and
  // back had its two round caps.
  struct Row
  {
    Radii radii;
    double times;
    unsigned seed;
  };
  const Row rows[] = {{Radii::Alternating, 1, 17},  {Radii::Alternating, 1, 108}, {Radii::Alternating, 1, 141},
                      {Radii::Alternating, 4, 15},  {Radii::Alternating, 4, 19}};
  Geos geos;
  for (const Row& row : rows) {
    double d = row.times;
    const std::vector<XY> ring = starRing(row.seed, row.radii, d);
    for (const bool clockwise : {false, true})
      for (std::size_t start = 0; start < std::min<std::size_t>(ring.size(), 12); ++start) {
        std::vector<XY> v = ring;
        if (clockwise)
          std::reverse(v.begin(), v.end());
        std::rotate(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(start), v.end());
        v.push_back(v.front());
        SCOPED_TRACE("seed " + std::to_string(row.seed) + " from vertex " + std::to_string(start) +
                     (clockwise ? " clockwise" : "") + " " + describe(v, d));
        const std::vector<double> expected = geos.outerAreas(GEOSBuffer_r(geos.h, geos.line(v), d, kQuadrantSegments));
        expectWidestPart(Curve2D(makePolyLine(points(v))).bufferize(d), expected, d, 2);
        if (start % 8 == 0) {
          std::vector<Curve2D> sides;
          for (std::size_t i = 0; i + 1 < v.size(); ++i)
            sides.push_back(Curve2D(makeSegment(pt(v[i].first, v[i].second), pt(v[i + 1].first, v[i + 1].second))));
          expectWidestPart(MultiCurve2D(sides).bufferize(d), expected, d, 2);
        }
      }
  }
}

TEST(BufferAgainstGeos, MultiShapesGrownPastAPocketsMouth)
{
  // Where the offsets of a narrow mouth cross, they close round the pocket behind
  // it: a grown region keeps as a hole what of the pocket lies farther than the
  // distance from its boundary, and a region shrunk keeps as an island the part
  // of a hole's pocket that does, by either algorithm, as GEOS does. A mouth
  // wider than twice the distance leaves the pocket open.
  const std::vector<XY> c = {{0, 0}, {10, 0}, {10, 4}, {8, 4}, {8, 2}, {2, 2},
                             {2, 8}, {8, 8}, {8, 6}, {10, 6}, {10, 10}, {0, 10}};
  // A ring 4 wide round a hole of radius 6, slit 1.5 wide along the x axis: the
  // outer circle counter-clockwise, the inner one back.
  std::vector<XY> slitRing;
  for (const double r : {10.0, 6.0}) {
    const double from = std::asin(0.75 / r), sweep = 2 * M_PI - 2 * from;
    for (int i = 0; i <= 48; ++i) {
      const double a = r == 10.0 ? from + sweep * i / 48 : from + sweep * (48 - i) / 48;
      slitRing.push_back({r * std::cos(a), r * std::sin(a)});
    }
  }
  std::vector<XY> cInSquare;
  for (const XY& p : c)
    cInSquare.push_back({p.first + 10, p.second + 10});
  const std::vector<XY> square = {{0, 0}, {30, 0}, {30, 30}, {0, 30}};
  struct Row
  {
    const char* what;
    std::vector<XY> outer, hole;
    double d;
  };
  const Row rows[] = {{"a C whose mouth closes", c, {}, 1.5},
                      {"a C grown farther", c, {}, 2.5},
                      {"a C whose mouth stays open", c, {}, 0.9},
                      {"a slit ring closing round its hole", slitRing, {}, 1.0},
                      {"a C-shaped hole of a square, shrunk", square, cInSquare, -1.5}};
  Geos geos;
  for (const Row& row : rows)
    expectRegionBuffersAsGeos(geos, row.outer, row.hole, row.d, row.what);
}

TEST(BufferAgainstGeos, MultiShapesWhoseGrownHolePassesTheShrunkOuterLoop)
{
  // Shrunk, a region's outer loop moves in and its hole's loop out; where they
  // pass each other the region is what lies inside the one and outside the
  // other, cut apart where the hole reaches through (GEOS's parts), and nothing
  // where the hole covers the whole shrunk loop. The two loops' curves alone,
  // cut where they cross, close round every face between them.
  const std::vector<XY> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<XY> nearTheSide = {{3, 1}, {7, 1}, {7, 4}, {3, 4}};
  const std::vector<XY> nearTwoSides = {{1, 1}, {9, 1}, {9, 4}, {1, 4}};
  const std::vector<XY> middle = {{2, 2}, {8, 2}, {8, 8}, {2, 8}};
  Geos geos;
  struct Row
  {
    const char* what;
    std::vector<XY> hole;
    double d;
  };
  const Row rows[] = {{"a hole reaching through one side", nearTheSide, -0.75},
                      {"a hole cutting the square in two", nearTwoSides, -0.75},
                      {"a hole covering the shrunk square", middle, -2.5},
                      {"a hole that stays inside", middle, -0.5}};
  for (const Row& row : rows)
    expectRegionBuffersAsGeos(geos, square, row.hole, row.d, row.what);
  // Two squares grown into each other: one part, as their loops' curves alone,
  // cut where they cross, do not make it either.
  const std::vector<XY> left = {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, right = {{3, 0}, {5, 0}, {5, 2}, {3, 2}};
  GEOSGeometry* pair[2] = {geos.polygon(left), geos.polygon(right)};
  expectBuffersAsGeos(geos, GEOSGeom_createCollection_r(geos.h, GEOS_MULTIPOLYGON, pair, 2),
                      MultiShape2D(std::vector<ComplexShape2D>{ComplexShape2D(polygon(left)), ComplexShape2D(polygon(right))}),
                      1.0, "two squares grown into each other");
  // Star holes a little inside a square (the probe's family: margin and distance
  // drawn from the seed), whose arms reach through its sides.
  struct Star
  {
    Radii radii;
    unsigned seed;
  };
  const Star stars[] = {{Radii::Alternating, 4}, {Radii::Alternating, 10}, {Radii::Random, 7}, {Radii::Waves, 3}};
  for (const Star& star : stars) {
    double unused = 1.0;
    const std::vector<XY> ring = starRing(star.seed, star.radii, unused);
    std::mt19937 random(1000 + star.seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    double reach = 0.0;
    for (const XY& p : ring)
      reach = std::max({reach, std::fabs(p.first), std::fabs(p.second)});
    const double margin = 0.2 + 2 * u(random), s = reach + margin;
    const double d = -margin * (0.3 + 1.5 * u(random));
    expectRegionBuffersAsGeos(geos, {{-s, -s}, {s, -s}, {s, s}, {-s, s}}, ring, d,
                              "star seed " + std::to_string(star.seed) + " radii " +
                                std::to_string(static_cast<int>(star.radii)));
  }
}
