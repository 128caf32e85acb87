// The n-ary set operations on 100 shapes as multi-shapes: the union of 100
// squares along a spiral (each overlapping the one before it), the union of 100
// wavy rings of 200 vertices (20,000 vertices in all) and the intersection of
// 100 squares turned about a common centre, beside GEOS's GEOSUnaryUnion_r (a
// chain of GEOSIntersection_r for the intersection) and Boost.Geometry (one
// shape after the other) on the same data in the same run.

#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/SetOperations.h>
#include <ShapeKernel/Shape2D.h>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <geos_c.h>

#include <cmath>
#include <vector>

using namespace QRN::ShapeKernel;
namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;
using BgPolygon = bg::model::polygon<BgPoint>;
using BgMulti = bg::model::multi_polygon<BgPolygon>;

namespace {

const int kShapes = 100;
using Corners = std::vector<QRNReal2D>;

// 0: squares of side 2 along a slow spiral; 1: rings of 200 vertices, radius
// about 100, 60 apart; 2: squares of side 10 turned by 0.9 degrees each about
// the origin.
std::vector<Corners> shapesOf(int set)
{
  std::vector<Corners> out;
  for (int i = 0; i < kShapes; ++i) {
    Corners c;
    if (set == 0) {
      const double a = 0.15 * i, r = 0.08 * i;
      const double x = r * std::cos(a) + 0.7 * i, y = r * std::sin(a);
      c = {{x, y}, {x + 2, y}, {x + 2, y + 2}, {x, y + 2}};
    } else if (set == 1) {
      for (int k = 0; k < 200; ++k) {
        const double t = 2.0 * M_PI * k / 200, r = 100.0 + 3.0 * std::sin(7.0 * t + i);
        c.push_back({60.0 * i + r * std::cos(t), 10.0 * std::sin(0.3 * i) + r * std::sin(t)});
      }
    } else {
      const double turn = i * 0.9 * M_PI / 180.0;
      for (const QRNReal2D& p : Corners{{-5, -5}, {5, -5}, {5, 5}, {-5, 5}})
        c.push_back({p.x * std::cos(turn) - p.y * std::sin(turn), p.x * std::sin(turn) + p.y * std::cos(turn)});
    }
    out.push_back(c);
  }
  return out;
}

Shape2D shape(const Corners& corners)
{
  std::vector<Point2D> points;
  for (const QRNReal2D& p : corners)
    points.push_back(Point2D(PointEuclidean2D(p.x, p.y)));
  return Shape2D(points, true, false);
}

BgPolygon bgShape(const Corners& corners)
{
  BgPolygon polygon;
  for (const QRNReal2D& p : corners)
    bg::append(polygon.outer(), BgPoint(p.x, p.y));
  bg::correct(polygon);
  return polygon;
}

GEOSGeometry* geosShape(GEOSContextHandle_t h, const Corners& corners)
{
  const unsigned n = static_cast<unsigned>(corners.size());
  GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, n + 1, 2);
  for (unsigned i = 0; i <= n; ++i)
    GEOSCoordSeq_setXY_r(h, s, i, corners[i % n].x, corners[i % n].y);
  return GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, s), nullptr, 0);
}

// Arguments: the set (0 squares, 1 rings: unions; 2 turned squares: the intersection).
void sets(benchmark::internal::Benchmark* b)
{
  b->Arg(0)->Arg(1)->Arg(2)->ArgName("set")->Unit(benchmark::kMillisecond);
}

void BM_KernelSetOperation(benchmark::State& state)
{
  const int set = static_cast<int>(state.range(0));
  std::vector<Shape2D> shapes;
  for (const Corners& c : shapesOf(set))
    shapes.push_back(shape(c));
  const IShape2DList list(shapes);
  for (auto _ : state) {
    const MultiShape2D r = set == 2 ? makeIntersection(list) : makeUnion(list);
    benchmark::DoNotOptimize(r.isValid());
  }
}
BENCHMARK(BM_KernelSetOperation)->Apply(sets);

void BM_GeosSetOperation(benchmark::State& state)
{
  const int set = static_cast<int>(state.range(0));
  GEOSContextHandle_t h = GEOS_init_r();
  std::vector<GEOSGeometry*> parts;
  for (const Corners& c : shapesOf(set))
    parts.push_back(geosShape(h, c));
  GEOSGeometry* all = GEOSGeom_createCollection_r(h, GEOS_MULTIPOLYGON, parts.data(), kShapes);
  for (auto _ : state) {
    GEOSGeometry* r = nullptr;
    if (set == 2) {
      r = GEOSGeom_clone_r(h, GEOSGetGeometryN_r(h, all, 0));
      for (int i = 1; i < kShapes; ++i) {
        GEOSGeometry* next = GEOSIntersection_r(h, r, GEOSGetGeometryN_r(h, all, i));
        GEOSGeom_destroy_r(h, r);
        r = next;
      }
    } else {
      r = GEOSUnaryUnion_r(h, all);
    }
    benchmark::DoNotOptimize(r);
    GEOSGeom_destroy_r(h, r);
  }
  GEOSGeom_destroy_r(h, all);
  GEOS_finish_r(h);
}
BENCHMARK(BM_GeosSetOperation)->Apply(sets);

// Boost.Geometry has no n-ary operation: the shapes are added one by one.
void BM_BoostSetOperation(benchmark::State& state)
{
  const int set = static_cast<int>(state.range(0));
  std::vector<BgPolygon> shapes;
  for (const Corners& c : shapesOf(set))
    shapes.push_back(bgShape(c));
  for (auto _ : state) {
    BgMulti r;
    if (set == 2) {
      r.push_back(shapes.front());
      for (std::size_t i = 1; i < shapes.size(); ++i) {
        BgMulti next;
        bg::intersection(r, shapes[i], next);
        r.swap(next);
      }
    } else {
      for (const BgPolygon& p : shapes) {
        BgMulti next;
        bg::union_(r, p, next);
        r.swap(next);
      }
    }
    benchmark::DoNotOptimize(r.size());
  }
}
BENCHMARK(BM_BoostSetOperation)->Apply(sets);

}  // namespace

BENCHMARK_MAIN();
