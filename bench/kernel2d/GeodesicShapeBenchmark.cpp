// Geodesic shapes of 30, 120 and 340 vertices (stars of 10 km in middle latitudes
// and of 2,000 km round the South Pole and across the 180th meridian): building
// the Shape2D and reading its boundary beside GeographicLib's PolygonArea over
// the same vertices; 1,000 inside tests beside the gnomonic projection of each
// point tested against the projected polygon by Boost.Geometry; the union of
// two overlapping stars beside Boost.Geometry's union of the projected pair.

#include <ShapeKernel/Factories.h>
#include <ShapeKernel/MultiShape2D.h>
#include <ShapeKernel/SetOperations.h>
#include <ShapeKernel/Shape2D.h>

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Gnomonic.hpp>
#include <GeographicLib/PolygonArea.hpp>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <random>
#include <vector>

namespace SK = QRN::ShapeKernel;
namespace bg = boost::geometry;
namespace GL = GeographicLib;

namespace {

using LonLat = std::pair<double, double>;
using PlanePoint = bg::model::d2::point_xy<double>;
using PlanePolygon = bg::model::polygon<PlanePoint>;

// The centre is in degrees, longitude first, and the radius in metres; the radius is the farthest
// a star's vertex may lie from the centre, not a mean.
struct Place
{
  LonLat centre;
  double radius;
};

// 0: middle latitudes, 10 km; 1: round the South Pole, 2,000 km; 2: across the
// 180th meridian, 2,000 km.
const Place kPlaces[] = {{{10.0, 45.0}, 1e4}, {{0.0, -90.0}, 2e6}, {{180.0, 20.0}, 2e6}};

// Solves the direct geodesic problem on WGS84: the point reached from a start after a distance in
// metres along an azimuth in degrees. The pair is swapped on the way in and out, since Direct
// takes and returns latitude before longitude.
LonLat step(const LonLat& from, double azimuth, double distance)
{
  double lat = 0.0, lon = 0.0;
  GL::Geodesic::WGS84().Direct(from.second, from.first, azimuth, distance, lat, lon);
  return {lon, lat};
}

// Vertex i lies at azimuth -360 * (i + 0.3u) / n, with u from 0 to 1, at 0.5 to 1 times the
// radius. The falling azimuth makes the ring run counterclockwise. The jitter stays below one
// step, so the vertices keep their order and the ring does not cross itself: with n = 30 a step is
// 12 degrees, the jitter at most 3.6, and neighbours stay at least 8.4 degrees apart.
std::vector<LonLat> star(const LonLat& centre, double radius, int n, unsigned seed)
{
  // The fixed seed gives the same star for the same arguments, which is what lets the paired
  // benchmarks work on equal vertices without sharing any data.
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<LonLat> v;
  for (int i = 0; i < n; ++i)
    v.push_back(step(centre, -360.0 * (i + 0.3 * unit(random)) / n, radius * (0.5 + 0.5 * unit(random))));
  return v;
}

std::vector<SK::Point2D> points(const std::vector<LonLat>& v)
{
  std::vector<SK::Point2D> out;
  for (const LonLat& p : v)
    out.push_back(SK::makePoint(QRNReal2D(p.first, p.second), SK::MetricType(1)));
  return out;
}

// The second star of a pair: about a centre 0.4 radius away.
LonLat otherCentre(const Place& place)
{
  // For the 10 km star the second centre lies 4 km away. No vertex of the first star is nearer to
  // its centre than half the radius, so the second centre falls inside the first star and the pair
  // must overlap.
  return step(place.centre, 30.0, 0.4 * place.radius);
}

std::vector<LonLat> testPoints(const Place& place)
{
  std::mt19937 random(3);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<LonLat> out;
  // The distance reaches 1.2 times the radius, past the farthest possible vertex, so the queries
  // hold points on both sides of the boundary: for the 10 km star, one drawn beyond 10 km is
  // surely outside. The distance is drawn evenly, not by area, so the points are denser towards
  // the centre.
  for (int k = 0; k < 1000; ++k)
    out.push_back(step(place.centre, 360.0 * unit(random), 1.2 * place.radius * unit(random)));
  return out;
}

// The gnomonic projection draws geodesics near its centre as nearly straight lines, so joining the
// projected vertices by straight edges gives nearly the geodesic polygon. Whatever is compared
// with the result must be projected about the same centre.
PlanePolygon projected(const GL::Gnomonic& gnomonic, const LonLat& centre, const std::vector<LonLat>& v)
{
  PlanePolygon polygon;
  for (const LonLat& p : v) {
    double x = 0.0, y = 0.0;
    gnomonic.Forward(centre.second, centre.first, p.second, p.first, x, y);
    bg::append(polygon.outer(), PlanePoint(x, y));
  }
  // Boost.Geometry's default polygon is clockwise and closed, while the star comes
  // counterclockwise and without a repeated first vertex; correct reverses and closes the ring,
  // which within and union_ rely on.
  bg::correct(polygon);
  return polygon;
}

void BM_GeodesicShape2D(benchmark::State& state)
{
  // The first argument picks the place and the second is the vertex count, in the order that sizes
  // registers them.
  const Place& place = kPlaces[state.range(0)];
  const std::vector<SK::Point2D> v = points(star(place.centre, place.radius, static_cast<int>(state.range(1)), 1));
  for (auto _ : state) {
    const SK::Shape2D shape(v, true, true);
    benchmark::DoNotOptimize(shape.getBoundary().size());
  }
}

void BM_PolygonArea(benchmark::State& state)
{
  const Place& place = kPlaces[state.range(0)];
  const std::vector<LonLat> v = star(place.centre, place.radius, static_cast<int>(state.range(1)), 1);
  for (auto _ : state) {
    // A fresh accumulator for each pass, since AddPoint adds to the vertices already held and a
    // reused one would grow with the iterations.
    GL::PolygonArea polygon(GL::Geodesic::WGS84());
    for (const LonLat& p : v)
      polygon.AddPoint(p.second, p.first);
    double perimeter = 0.0, area = 0.0;
    // The first flag keeps counterclockwise as the positive direction and the second asks for a
    // signed area, so these counterclockwise stars give a positive one.
    polygon.Compute(false, true, perimeter, area);
    benchmark::DoNotOptimize(area);
  }
}

void BM_GeodesicContains(benchmark::State& state)
{
  const Place& place = kPlaces[state.range(0)];
  const SK::Shape2D shape(points(star(place.centre, place.radius, static_cast<int>(state.range(1)), 1)), true, true);
  const std::vector<SK::Point2D> queries = points(testPoints(place));
  shape.contains(queries.front());  // the prepared loop, made on the first question
  for (auto _ : state) {
    int inside = 0;
    for (const SK::Point2D& p : queries)
      inside += shape.contains(p) ? 1 : 0;
    benchmark::DoNotOptimize(inside);
  }
  // Each iteration answers all 1,000 queries, so counting them as items makes the reported rate
  // one per point, comparable with the projected test below.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(queries.size()));
}

void BM_GnomonicWithin(benchmark::State& state)
{
  const Place& place = kPlaces[state.range(0)];
  const GL::Gnomonic gnomonic(GL::Geodesic::WGS84());
  const PlanePolygon polygon =
    projected(gnomonic, place.centre, star(place.centre, place.radius, static_cast<int>(state.range(1)), 1));
  const std::vector<LonLat> queries = testPoints(place);
  for (auto _ : state) {
    int inside = 0;
    for (const LonLat& p : queries) {
      double x = 0.0, y = 0.0;
      // The projection of the query is timed on purpose, being part of the cost of each test done
      // this way; the polygon is projected once before the loop.
      gnomonic.Forward(place.centre.second, place.centre.first, p.second, p.first, x, y);
      inside += bg::within(PlanePoint(x, y), polygon) ? 1 : 0;
    }
    benchmark::DoNotOptimize(inside);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(queries.size()));
}

void BM_GeodesicUnion(benchmark::State& state)
{
  const Place& place = kPlaces[state.range(0)];
  const int n = static_cast<int>(state.range(1));
  const SK::Shape2D a(points(star(place.centre, place.radius, n, 1)), true, true);
  // Centre and seed match those of the second star in the projected benchmark below, so both
  // unions get the same pair.
  const SK::Shape2D b(points(star(otherCentre(place), place.radius, n, 2)), true, true);
  for (auto _ : state)
    benchmark::DoNotOptimize(SK::makeUnion(a, b).isValid());
}

void BM_GnomonicBoostUnion(benchmark::State& state)
{
  const Place& place = kPlaces[state.range(0)];
  const int n = static_cast<int>(state.range(1));
  const GL::Gnomonic gnomonic(GL::Geodesic::WGS84());
  const std::vector<LonLat> va = star(place.centre, place.radius, n, 1);
  const std::vector<LonLat> vb = star(otherCentre(place), place.radius, n, 2);
  for (auto _ : state) {
    bg::model::multi_polygon<PlanePolygon> u;
    // Both stars are projected about the first one's centre, because coordinates from two
    // different centres would not share a plane. The projections are inside the loop and so belong
    // to the measured time.
    bg::union_(projected(gnomonic, place.centre, va), projected(gnomonic, place.centre, vb), u);
    benchmark::DoNotOptimize(u.size());
  }
}

void sizes(benchmark::internal::Benchmark* b)
{
  // The product gives nine runs, one for each place and vertex count.
  b->ArgsProduct({{0, 1, 2}, {30, 120, 340}})->ArgNames({"place", "n"});
}

}  // namespace

BENCHMARK(BM_GeodesicShape2D)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PolygonArea)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GeodesicContains)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GnomonicWithin)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GeodesicUnion)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GnomonicBoostUnion)->Apply(sizes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
