// Geodesic shapes round both poles, across the 180th meridian and in middle
// latitudes, at 100 m, 10 km and 2,000 km, against GeographicLib: seeded star
// polygons (vertices by its direct problem about a centre, either way round),
// points inside and outside them placed by a gnomonic projection centred on the
// shape (where geodesics are straight to within f (r/2a)^3 r), and the union,
// intersection and difference areas measured with PolygonArea over the kernel's
// boundary points against |A u B| + |A n B| = |A| + |B| and against the Booleans
// of the projected polygons (Boost.Geometry) taken back to the ellipsoid. Beside
// them the shapes with a side over a pole, a vertex at a pole or a side along
// the 180th meridian, a circle round a pole, and the inputs that once failed
// (geodesic_fixed_cases.txt). The quick answers on the auxiliary sphere (sides
// apart, points placed by the loop's turns, pieces placed without side rays, a
// polyline's nearest side among fewer candidates) against the exact
// computations they stand in for.

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/ComplexShape2D.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/MultiShape2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/SetOperations.h>
#include <ShapeKernel/ShapeFunctions.h>

#include "ArrangementPieces.h"
#include "AuxiliarySphere.h"
#include "SideTests.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Gnomonic.hpp>
#include <GeographicLib/PolygonArea.hpp>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace SK = QRN::ShapeKernel;
namespace bg = boost::geometry;
namespace GL = GeographicLib;

namespace {

using LonLat = std::pair<double, double>;  // degrees
using PlanePoint = bg::model::d2::point_xy<double>;
using PlanePolygon = bg::model::polygon<PlanePoint>;
using PlaneRegion = bg::model::multi_polygon<PlanePolygon>;

const GL::Geodesic& wgs84()
{
  return GL::Geodesic::WGS84();
}

LonLat geodesicStep(const LonLat& from, double azimuth, double distance)
{
  double lat = 0.0, lon = 0.0;
  wgs84().Direct(from.second, from.first, azimuth, distance, lat, lon);
  return {lon, lat};
}

// n vertices about the centre at azimuths stepping round (jittered), at
// distances between half the radius and the radius; counter-clockwise when the
// azimuths fall.
std::vector<LonLat> starPolygon(std::mt19937& random, const LonLat& centre, double radius, int n, bool counterClockwise)
{
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<LonLat> v;
  for (int i = 0; i < n; ++i) {
    const double azimuth = 360.0 * (i + 0.3 * unit(random)) / n;
    v.push_back(geodesicStep(centre, counterClockwise ? -azimuth : azimuth, radius * (0.5 + 0.5 * unit(random))));
  }
  return v;
}

SK::Shape2D geodesicShape(const std::vector<LonLat>& vertices)
{
  std::vector<SK::Point2D> points;
  for (const LonLat& p : vertices)
    points.push_back(SK::makePoint(QRNReal2D(p.first, p.second), SK::MetricType(1)));
  return SK::Shape2D(points, true, true);
}

// PolygonArea over a loop's points in order: its vertices, a round curve by
// points within a billionth of its length of it (its area short by about 2/3 of
// that times its length).
double loopArea(const std::vector<SK::Curve2D>& loop)
{
  GL::PolygonArea polygon(wgs84());
  const auto add = [&](const SK::Point2D& p) { polygon.AddPoint(p.coord().y, p.coord().x); };
  for (const SK::Curve2D& c : loop) {
    if (c.isSegment()) {
      add(c.startPoint());
    } else if (c.isPolyLine()) {
      const std::vector<SK::Point2D> v = c.toPolyLine().getPoints();
      for (std::size_t i = 0; i + 1 < v.size(); ++i)
        add(v[i]);
    } else {
      const std::vector<SK::Point2D> v = c.approxByPoints(1e-9 * c.length() + 1e-6);
      for (std::size_t i = 0; i + 1 < v.size(); ++i)
        add(v[i]);
    }
  }
  double perimeter = 0.0, area = 0.0;
  polygon.Compute(false, true, perimeter, area);
  return area;
}

struct Measure
{
  double area = 0.0;
  int components = 0;
  int holes = 0;
};

Measure measure(const SK::MultiShape2D& m)
{
  Measure out;
  for (const SK::ComplexShape2D& c : m.getComponents()) {
    ++out.components;
    out.area += loopArea(c.getExternalBoundary().getBoundary());
    for (const SK::Shape2D& h : c.getInternalBoundaries()) {
      ++out.holes;
      out.area -= std::fabs(loopArea(h.getBoundary()));
    }
  }
  return out;
}

Measure measure(const std::vector<SK::Shape2D>& shapes)
{
  Measure out;
  for (const SK::Shape2D& s : shapes) {
    ++out.components;
    out.area += loopArea(s.getBoundary());
  }
  return out;
}

// The gnomonic projection about one centre: polygons into its plane, regions
// back onto the ellipsoid.
class GnomonicFrame
{
public:
  explicit GnomonicFrame(const LonLat& centre) : m_centre(centre) {}

  PlanePoint forward(const LonLat& p) const
  {
    double x = 0.0, y = 0.0;
    m_projection.Forward(m_centre.second, m_centre.first, p.second, p.first, x, y);
    return PlanePoint(x, y);
  }
  LonLat reverse(const PlanePoint& q) const
  {
    double lat = 0.0, lon = 0.0;
    m_projection.Reverse(m_centre.second, m_centre.first, q.x(), q.y(), lat, lon);
    return {lon, lat};
  }
  PlanePolygon polygon(const std::vector<LonLat>& vertices) const
  {
    PlanePolygon p;
    for (const LonLat& v : vertices)
      bg::append(p.outer(), forward(v));
    bg::correct(p);
    return p;
  }
  // The region's vertices back on the ellipsoid joined by geodesics.
  Measure measure(const PlaneRegion& region) const
  {
    const auto ring = [&](const auto& r) {
      GL::PolygonArea polygon(wgs84());
      for (std::size_t i = 0; i + 1 < r.size(); ++i) {
        const LonLat p = reverse(r[i]);
        polygon.AddPoint(p.second, p.first);
      }
      double perimeter = 0.0, area = 0.0;
      polygon.Compute(false, true, perimeter, area);
      return std::fabs(area);
    };
    Measure out;
    for (const PlanePolygon& p : region) {
      ++out.components;
      out.area += ring(p.outer());
      for (const auto& h : p.inners()) {
        ++out.holes;
        out.area -= ring(h);
      }
    }
    return out;
  }

private:
  LonLat m_centre;
  GL::Gnomonic m_projection{wgs84()};
};

// Seeded points of the disc of 1.3 radius about the centre (the centre first)
// against the projected polygon, those within a thousandth of the radius (and
// a metre) of its sides left out.
void expectContainment(const std::string& name, const SK::Shape2D& shape, const std::vector<LonLat>& vertices,
                       const LonLat& centre, double radius, std::mt19937& random)
{
  const GnomonicFrame frame(centre);
  const PlanePolygon plane = frame.polygon(vertices);
  // The sides as a line: the distance to the ring itself is 0 inside it.
  const bg::model::linestring<PlanePoint> sides(plane.outer().begin(), plane.outer().end());
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int asked = 0;
  for (int k = 0; k < 24; ++k) {
    const LonLat p = k == 0 ? centre : geodesicStep(centre, 360.0 * unit(random), 1.3 * radius * unit(random));
    const PlanePoint q = frame.forward(p);
    const double gap = bg::distance(q, sides);
    if (gap < 1e-3 * radius + 1.0)
      continue;
    ++asked;
    const bool inside = bg::within(q, plane);
    EXPECT_EQ(shape.contains(SK::makePoint(QRNReal2D(p.first, p.second), SK::MetricType(1))), inside)
      << name << ": (" << p.first << ", " << p.second << "), " << gap << " m from the boundary";
  }
  EXPECT_GT(asked, 10) << name;
}

// The three Booleans and the two-shape forms against the projected Booleans
// and the area identity. The tolerance holds PolygonArea's error (round a pole
// its sum is taken modulo the earth's area, 5.1e14 m^2, to 0.03 m^2) and the
// projection's straightening of the sides near its centre's distance.
void expectBooleans(const std::string& name, const SK::Shape2D& a, const SK::Shape2D& b, const std::vector<LonLat>& va,
                    const std::vector<LonLat>& vb, const LonLat& centre, double radius)
{
  const GnomonicFrame frame(centre);
  const PlanePolygon pa = frame.polygon(va), pb = frame.polygon(vb);
  PlaneRegion u, i, d;
  bg::union_(pa, pb, u);
  bg::intersection(pa, pb, i);
  bg::difference(pa, pb, d);
  const Measure ru = frame.measure(u), ri = frame.measure(i), rd = frame.measure(d);
  const double areaA = loopArea(a.getBoundary()), areaB = loopArea(b.getBoundary());
  ASSERT_GT(areaA, 0.0) << name << ": A runs counter-clockwise";
  ASSERT_GT(areaB, 0.0) << name << ": B runs counter-clockwise";
  EXPECT_NEAR(areaA, frame.measure(PlaneRegion{pa}).area, 1e-6 * areaA + 0.1) << name;
  // The projected sides stray f (r/2a)^3 r from the geodesics: over the
  // perimeter about f (r/a)^3 / 2 of the area, taken twice over.
  const double reach = radius / 6.4e6;
  const double tol = (1e-7 + 0.004 * reach * reach * reach) * (areaA + areaB) + 0.1;

  struct Operation
  {
    const char* what;
    Measure reference;
    std::function<Measure()> kernel;
    bool asked;  // a two-shape form returns simple shapes: no holes
  };
  const bool oneUnion = ru.components == 1 && ru.holes == 0;
  const Operation operations[] = {
    {"makeUnion", ru, [&] { return measure(SK::makeUnion(a, b)); }, true},
    {"makeIntersection", ri, [&] { return measure(SK::makeIntersection(a, b)); }, true},
    {"makeDifference", rd, [&] { return measure(SK::makeDifference(a, b)); }, true},
    {"unionShapeNoEx", ru, [&] { return measure(SK::unionShapeNoEx(a, b)); }, oneUnion},
    {"intersectNoEx", ri, [&] { return measure(SK::intersectNoEx(a, b)); }, ri.holes == 0},
    {"differenceNoEx", rd, [&] { return measure(SK::differenceNoEx(a, b)); }, rd.holes == 0},
  };
  Measure got[3];
  for (std::size_t k = 0; k < std::size(operations); ++k) {
    const Operation& op = operations[k];
    if (!op.asked)
      continue;
    Measure m;
    try {
      m = op.kernel();
    } catch (const std::exception& e) {
      ADD_FAILURE() << name << ": " << op.what << " throws " << e.what();
      continue;
    }
    EXPECT_NEAR(m.area, op.reference.area, tol) << name << ": " << op.what;
    EXPECT_EQ(m.components, op.reference.components) << name << ": " << op.what;
    EXPECT_EQ(m.holes, op.reference.holes) << name << ": " << op.what;
    if (k < 3)
      got[k] = m;
  }
  EXPECT_NEAR(got[0].area + got[1].area, areaA + areaB, 1e-7 * (areaA + areaB) + 0.1) << name << ": the identity";
  EXPECT_NEAR(got[2].area + got[1].area, areaA, 1e-7 * (areaA + areaB) + 0.1) << name << ": A less B and A and B";
}

struct Place
{
  const char* name;
  LonLat centre;
};

const Place kPlaces[] = {
  {"south pole", {0.0, -90.0}},
  {"north pole", {0.0, 90.0}},
  {"across the 180th meridian", {180.0, 20.0}},
  {"across the 180th meridian, far north", {-179.9, 70.0}},
  {"middle latitudes", {10.0, 45.0}},
};
const double kScales[] = {100.0, 1e4, 2e6};

std::string caseName(const Place& place, double radius, int seed)
{
  std::ostringstream s;
  s << place.name << ", " << radius << " m, seed " << seed;
  return s.str();
}

}  // namespace

TEST(GeodesicShapes, ContainmentAgainstTheGnomonicProjection)
{
  for (int seed = 1; seed <= 2; ++seed) {
    std::mt19937 random(seed);
    for (const Place& place : kPlaces)
      for (const double radius : kScales)
        for (const bool counterClockwise : {false, true}) {
          const std::vector<LonLat> v = starPolygon(random, place.centre, radius, 5 + random() % 50, counterClockwise);
          expectContainment(caseName(place, radius, seed) + (counterClockwise ? ", given anticlockwise" : ""),
                            geodesicShape(v), v, place.centre, radius, random);
        }
  }
}

TEST(GeodesicShapes, BooleansAgainstTheGnomonicProjectionAndTheAreaIdentity)
{
  for (int seed = 1; seed <= 2; ++seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const Place& place : kPlaces)
      for (const double radius : kScales) {
        const LonLat other = geodesicStep(place.centre, 360.0 * unit(random), 0.5 * radius * unit(random));
        const std::vector<LonLat> va = starPolygon(random, place.centre, radius, 5 + random() % 40, random() % 2);
        const std::vector<LonLat> vb = starPolygon(random, other, radius, 5 + random() % 40, random() % 2);
        expectBooleans(caseName(place, radius, seed), geodesicShape(va), geodesicShape(vb), va, vb, place.centre,
                       radius);
      }
  }
}

// Shapes through the singular points, each against the projection about the
// pole or the meridian: a side over a pole (its ends 180 degrees of longitude
// apart) leaves the pole on the boundary, a vertex at a pole carries its own
// longitude (GeographicLib's limit along that meridian), sides along and
// vertices on the 180th meridian given with either sign.
TEST(GeodesicShapes, SidesOverAPoleAndAlongThe180thMeridian)
{
  struct Row
  {
    const char* name;
    LonLat centre;
    double radius;  // of the neighbourhood the points are drawn from
    std::vector<LonLat> a, b;
  };
  const Row rows[] = {
    {"a side over the north pole",
     {0, 90},
     450e3,
     {{-30, 88}, {150, 88}, {120, 86}, {60, 85}, {0, 86}},
     {{40, 87}, {100, 87}, {100, 84}, {40, 84}}},
    {"the same given clockwise",
     {0, 90},
     450e3,
     {{0, 86}, {60, 85}, {120, 86}, {150, 88}, {-30, 88}},
     {{40, 84}, {100, 84}, {100, 87}, {40, 87}}},
    {"two shapes sharing a side over the pole",
     {0, 90},
     450e3,
     {{-30, 88}, {150, 88}, {120, 86}, {60, 85}, {0, 86}},
     {{-30, 88}, {150, 88}, {-120, 86}, {-60, 85}}},
    {"a vertex at the south pole",
     {0, -90},
     1.1e6,
     {{0, -90}, {0, -80}, {60, -80}},
     {{-20, -89}, {30, -89.5}, {30, -84}, {-20, -84}}},
    {"a cap with a side over the south pole",
     {0, -90},
     150e3,
     {{0, -89}, {90, -89}, {180, -89}, {-90, -89}},
     {{0, -89.5}, {180, -89.5}, {90, -88}}},
    {"sides along the 180th meridian, touching",
     {180, 5},
     800e3,
     {{170, 0}, {180, 0}, {180, 10}, {170, 10}},
     {{-180, 0}, {-170, 0}, {-170, 10}, {180, 10}}},
    {"sides along the 180th meridian, overlapping",
     {180, 5},
     800e3,
     {{170, 0}, {180, 0}, {180, 10}, {170, 10}},
     {{175, 2}, {-170, 2}, {-170, 8}, {175, 8}}},
  };
  std::mt19937 random(7);
  for (const Row& row : rows) {
    const SK::Shape2D a = geodesicShape(row.a), b = geodesicShape(row.b);
    expectContainment(std::string(row.name) + ", A", a, row.a, row.centre, row.radius, random);
    expectBooleans(row.name, a, b, row.a, row.b, row.centre, row.radius);
  }
}

// A geodesic circle round a pole (its box took only the longitudes of its ends,
// middle and extremes, all on one side of the pole) against a polygon round it.
TEST(GeodesicShapes, CircleRoundAPole)
{
  const LonLat centre{30.0, -89.0};
  const double radius = 200e3;
  const SK::Shape2D circle(
    std::vector<SK::Curve2D>{SK::Curve2D(SK::makeCircle(
      SK::makePoint(QRNReal2D(centre.first, centre.second), SK::MetricType(1)), radius, false))},
    true, true);
  std::vector<LonLat> dense;
  for (int i = 0; i < 1440; ++i)
    dense.push_back(geodesicStep(centre, -360.0 * i / 1440, radius));
  std::mt19937 random(11);
  expectContainment("the circle", circle, dense, {0.0, -90.0}, 300e3, random);
  const std::vector<LonLat> square = {{-45, -88}, {45, -88}, {135, -88}, {-135, -88}};
  const SK::Shape2D polygon = geodesicShape(square);
  // The circle by its dense polygon: a 1440-gon falls short of its circle by
  // (2 pi / 1440)^2 / 6, 3.2e-6 of its area.
  const double a = loopArea(circle.getBoundary());
  GnomonicFrame frame({0.0, -90.0});
  EXPECT_NEAR(a, frame.measure(PlaneRegion{frame.polygon(dense)}).area, 4e-6 * a);
  const Measure u = measure(SK::makeUnion(circle, polygon)), i = measure(SK::makeIntersection(circle, polygon));
  const Measure d = measure(SK::makeDifference(circle, polygon));
  EXPECT_EQ(u.components, 1);
  EXPECT_EQ(i.components, 1);
  EXPECT_GT(i.area, 0.0);
  EXPECT_NEAR(u.area + i.area, a + loopArea(polygon.getBoundary()), 1e-7 * u.area);
  EXPECT_NEAR(d.area + i.area, a, 1e-7 * u.area);
}

TEST(GeodesicShapes, InputsThatOnceFailed)
{
  std::ifstream in(GPR_TEST_SOURCE_DIR "/shapes/geodesic_fixed_cases.txt");
  ASSERT_TRUE(in) << "geodesic_fixed_cases.txt";
  const auto readPolygon = [](const std::string& line, std::vector<LonLat>& out) {
    std::istringstream s(line.substr(2));
    std::string pair;
    while (s >> pair) {
      const std::size_t comma = pair.find(',');
      out.emplace_back(std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1)));
    }
  };
  std::string line, name;
  LonLat centre;
  std::vector<LonLat> va, vb;
  int cases = 0;
  std::mt19937 random(13);
  while (std::getline(in, line)) {
    if (line.rfind("case ", 0) == 0) {
      std::istringstream s(line.substr(5));
      std::string at;
      s >> name >> at;
      centre = {std::stod(at.substr(0, at.find(','))), std::stod(at.substr(at.find(',') + 1))};
      va.clear();
      vb.clear();
    } else if (line.rfind("A ", 0) == 0) {
      readPolygon(line, va);
    } else if (line.rfind("B ", 0) == 0) {
      readPolygon(line, vb);
      // The radius of the neighbourhood: A's farthest vertex from the centre.
      double radius = 0.0;
      for (const LonLat& p : va) {
        double s12 = 0.0;
        wgs84().Inverse(centre.second, centre.first, p.second, p.first, s12);
        radius = std::max(radius, s12);
      }
      SCOPED_TRACE(name);
      const SK::Shape2D a = geodesicShape(va), b = geodesicShape(vb);
      expectContainment(name + ", A", a, va, centre, radius, random);
      expectContainment(name + ", B", b, vb, centre, radius, random);
      expectBooleans(name, a, b, va, vb, centre, radius);
      ++cases;
    }
  }
  EXPECT_GT(cases, 0) << "no case read";
}

// Segment pairs about seeded points (near the poles and the 180th meridian as
// well), the second offset from the first by distances from 10 um to its own
// length: the pairs found apart meet nowhere by the engine's own intersection,
// and lie apart by more than the distance asked; points found far from a
// geodesic lie off it by its projection.
TEST(GeodesicShapes, QuickSideTestsAgreeWithTheGeodesics)
{
  namespace engine = SK::EllipsoidicEngine;
  std::mt19937 random(17);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int apart = 0, far = 0;
  for (int k = 0; k < 1500; ++k) {
    const double lat = k % 7 == 0 ? (unit(random) < 0.5 ? -1.0 : 1.0) * (89.0 + unit(random)) : -89.0 + 178.0 * unit(random);
    const double lon = k % 5 == 0 ? 179.5 + unit(random) : -180.0 + 360.0 * unit(random);
    const double length = std::pow(10.0, 7.2 * unit(random)), azimuth = 360.0 * unit(random);
    const LonLat a0{lon, lat}, a1 = geodesicStep(a0, azimuth, length);
    const double along = -0.2 + 1.4 * unit(random);
    const double offset = (k % 2 ? std::pow(10.0, -5.0 + 11.0 * unit(random)) : length * std::pow(10.0, -3.0 + 2.0 * unit(random))) *
                          (unit(random) < 0.5 ? -1.0 : 1.0);
    double latM = 0.0, lonM = 0.0, azM = 0.0;
    wgs84().Direct(lat, lon, azimuth, along * length, latM, lonM, azM);
    const LonLat b0 = geodesicStep({lonM, latM}, azM + 90.0, offset);
    const LonLat b1 = geodesicStep(b0, 360.0 * unit(random), std::pow(10.0, 7.2 * unit(random)));
    const auto point = [](const LonLat& p) { return SK::PointEllipsoidic2D(p.first, p.second); };
    std::string name = "pair " + std::to_string(k);
    try {
      const SK::SegmentEllipsoidic2D A(point(a0), point(a1)), B(point(b0), point(b1));
      if (SK::details::segmentsApart(A, B, 1e-5)) {
        ++apart;
        engine::LLPoint x;
        double toA = 0.0, fromA = 0.0, toB = 0.0, fromB = 0.0;
        const bool crossing = engine::GeodesicIntersectionPoint(engine::LLPoint(A.startPoint().coord()), A.startAzimuth(),
                                                                engine::LLPoint(B.startPoint().coord()), B.startAzimuth(), x,
                                                                toA, fromA, toB, fromB) &&
                              fromA > -1e-3 && fromA < A.length() + 1e-3 && fromB > -1e-3 && fromB < B.length() + 1e-3;
        EXPECT_FALSE(crossing) << name;
        double nearest = 1e300;
        for (int i = 0; i <= 200; ++i) {
          double t = 0.0;
          const SK::PointEllipsoidic2D p = B.evaluateAt(i / 200.0);
          nearest = std::min(nearest, p.distance(A.nearestPoint(p, t)));
        }
        EXPECT_GT(nearest, 1e-5) << name;
      }
      const SK::details::GeodesicCircle circle(point(a0), azimuth * M_PI / 180.0);
      if (circle.farFrom(point(b0), 1e-5)) {
        ++far;
        const SK::LineEllipsoidic2D line(point(a0), azimuth);
        double foot = 0.0;
        try {
          foot = line.parameterAt(point(b0));
        } catch (const QRN::EXCEPTION::GreaterThanDistMax&) {
          continue;
        }
        EXPECT_GT(point(b0).distance(line.pointFromOrigin(foot)), 1e-5) << name;
      }
    } catch (const QRN::EXCEPTION::DegenerateGeometry&) {
    }
  }
  // The quick tests answer for a good share of the pairs.
  EXPECT_GT(apart, 300);
  EXPECT_GT(far, 300);
}

// Seeded shapes and points: where the prepared loop places a point, the
// nearest-point test (projectPoint, which asks it alone) agrees; where the
// region locator places a piece, the side ray tests agree; a polyline's nearest
// point among the index's candidates is the nearest over all its sides.
TEST(GeodesicShapes, PreparedAnswersAgreeWithTheExactTests)
{
  std::mt19937 random(19);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (const Place& place : kPlaces)
    for (const double radius : kScales) {
      const std::string name = caseName(place, radius, 19);
      const LonLat other = geodesicStep(place.centre, 360.0 * unit(random), 0.5 * radius * unit(random));
      const std::vector<LonLat> va = starPolygon(random, place.centre, radius, 5 + random() % 40, random() % 2);
      const std::vector<LonLat> vb = starPolygon(random, other, radius, 5 + random() % 40, random() % 2);
      const SK::Shape2D a = geodesicShape(va), b = geodesicShape(vb);
      const SK::PolyLineEllipsoidic2D* boundary = nullptr;
      if (a.getBoundary().size() == 1 && a.getBoundary().front().isPolyLine())
        boundary = a.getBoundary().front().toPolyLine().implementation()->isEllipsoidic();
      for (int k = 0; k < 30; ++k) {
        const LonLat q = geodesicStep(place.centre, 360.0 * unit(random), 1.3 * radius * unit(random));
        const SK::Point2D p = SK::makePoint(QRNReal2D(q.first, q.second), SK::MetricType(1));
        double d = 0.0;
        const bool nearestPointTest = a.projectPoint(p, d).equals(p) && d == 0.0;
        EXPECT_EQ(a.contains(p), nearestPointTest) << name << ": (" << q.first << ", " << q.second << ")";
        if (!boundary)
          continue;
        double t = 0.0, best = 1e300;
        const SK::PointEllipsoidic2D e(q.first, q.second);
        const double found = e.distance(boundary->nearestPoint(e, t));
        for (const SK::SegmentEllipsoidic2D& s : boundary->getSegments())
          best = std::min(best, e.distance(s.nearestPoint(e, t)));
        EXPECT_NEAR(found, best, 1e-6) << name << ": nearest side of (" << q.first << ", " << q.second << ")";
      }
      std::vector<SK::Curve2D> pieces;
      SK::details::PieceLabels labels;
      SK::details::classifyBoundaryPieces(a, b, pieces, labels);
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        const bool ofB = SK::projectPointOnBoundary(a, pieces[i].midPoint()).distance > 1e-6;
        EXPECT_EQ(labels[static_cast<int>(i)], SK::details::pieceSideLabels(ofB ? a : b, pieces[i], ofB))
          << name << ": piece " << i;
      }
    }
}
