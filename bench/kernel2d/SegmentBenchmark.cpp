// Segments, beside their references in the same run:
//   PlanarIntersect / GeosIntersection   - crossing of two random planar segments
//     by SegmentEuclidean2D::intersectSegment and by GEOSIntersection_r;
//   PlanarNearest / GeosDistance         - nearest points of two segments by
//     SegmentEuclidean2D::nearestPointSegment and the distance by GEOSDistance_r;
//   GeodesicConstruct / GeodesicIntersect / GeographicLibInverse - building a
//     SegmentEllipsoidic2D (one inverse problem and the box) and crossing two,
//     with GeographicLib's Inverse on the same end points as the unit.
// items_per_second is operations per second.

#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

#include <GeographicLib/Geodesic.hpp>
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <random>
#include <vector>

using namespace QRN::ShapeKernel;

namespace {

// Number of pairs in the planar set and in the geodesic set.
const int kPairs = 1024;

// The first segment runs from a0 to a1, the second from b0 to b1. Bare points are kept, not
// segments, so that the kernel and GEOS each build their own objects from the same coordinates.
struct PlanarPair
{
  PointEuclidean2D a0, a1, b0, b1;
};

// PlanarIntersect, PlanarNearest and GeosOperation all read this one set, built on the first call,
// so their times refer to identical segments.
const std::vector<PlanarPair>& planarPairs()
{
  static const std::vector<PlanarPair> pairs = [] {
    std::mt19937 random(2);
    std::uniform_real_distribution<double> c(0.0, 100.0);
    std::vector<PlanarPair> v;
    for (int i = 0; i < kPairs; ++i)
      v.push_back({PointEuclidean2D(c(random), c(random)), PointEuclidean2D(c(random), c(random)),
                   PointEuclidean2D(c(random), c(random)), PointEuclidean2D(c(random), c(random))});
    return v;
  }();
  return pairs;
}

// GeodesicIntersect uses all four points; GeodesicConstruct and GeographicLibInverse use a0 and a1
// alone.
struct GeodesicPair
{
  PointEllipsoidic2D a0, a1, b0, b1;
};

const std::vector<GeodesicPair>& geodesicPairs()
{
  static const std::vector<GeodesicPair> pairs = [] {
    std::mt19937 random(3);
    // The window of 2 by 2 degrees keeps the segments short: at 44 degrees north it spans about
    // 160 km by 222 km, so a segment stays below some 280 km.
    std::uniform_real_distribution<double> lon(0.0, 2.0), lat(44.0, 46.0);
    std::vector<GeodesicPair> v;
    for (int i = 0; i < kPairs; ++i)
      v.push_back({PointEllipsoidic2D(lon(random), lat(random)), PointEllipsoidic2D(lon(random), lat(random)),
                   PointEllipsoidic2D(lon(random), lat(random)), PointEllipsoidic2D(lon(random), lat(random))});
    return v;
  }();
  return pairs;
}

// Builds a two-point line string in the context h. The caller owns the result and must destroy it
// before GEOS_finish_r is called on h.
GEOSGeometry* geosSegment(GEOSContextHandle_t h, const PointEuclidean2D& a, const PointEuclidean2D& b)
{
  GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, 2, 2);
  GEOSCoordSeq_setXY_r(h, s, 0, a.x(), a.y());
  GEOSCoordSeq_setXY_r(h, s, 1, b.x(), b.y());
  // The line string takes over the coordinate sequence, so s must not be destroyed separately.
  return GEOSGeom_createLineString_r(h, s);
}

void PlanarIntersect(benchmark::State& state)
{
  // The segments are built ahead of the loop, which leaves the crossing itself as the timed work.
  std::vector<std::pair<SegmentEuclidean2D, SegmentEuclidean2D>> segments;
  for (const PlanarPair& p : planarPairs())
    segments.emplace_back(SegmentEuclidean2D(p.a0, p.a1), SegmentEuclidean2D(p.b0, p.b1));
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& s = segments[i++ % segments.size()];
    benchmark::DoNotOptimize(s.first.intersectSegment(s.second, false));
  }
  state.SetItemsProcessed(state.iterations());
}

void PlanarNearest(benchmark::State& state)
{
  std::vector<std::pair<SegmentEuclidean2D, SegmentEuclidean2D>> segments;
  for (const PlanarPair& p : planarPairs())
    segments.emplace_back(SegmentEuclidean2D(p.a0, p.a1), SegmentEuclidean2D(p.b0, p.b1));
  std::size_t i = 0;
  // One out object is passed to every call, so the loop itself constructs no point for the result.
  PointEuclidean2D out;
  for (auto _ : state) {
    const auto& s = segments[i++ % segments.size()];
    benchmark::DoNotOptimize(s.first.nearestPointSegment(s.second, out));
  }
  state.SetItemsProcessed(state.iterations());
}

// Holds the set-up, loop and clean-up common to GeosIntersection and GeosDistance. Distance is a
// compile-time constant, so the choice inside the loop can be settled when the template is
// instantiated.
template <bool Distance>
void GeosOperation(benchmark::State& state)
{
  GEOSContextHandle_t h = GEOS_init_r();
  std::vector<std::pair<GEOSGeometry*, GEOSGeometry*>> segments;
  for (const PlanarPair& p : planarPairs())
    segments.emplace_back(geosSegment(h, p.a0, p.a1), geosSegment(h, p.b0, p.b1));
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& s = segments[i++ % segments.size()];
    if (Distance) {
      double d = 0.0;
      // The distance comes back through the pointer; the return value of the function is a status,
      // not the distance.
      GEOSDistance_r(h, s.first, s.second, &d);
      benchmark::DoNotOptimize(d);
    } else {
      // Each call allocates a new geometry that belongs to the caller, an empty one when the
      // segments do not meet. It has to be destroyed within the iteration or memory would grow
      // with the iteration count, so the time includes freeing it.
      GEOSGeometry* x = GEOSIntersection_r(h, s.first, s.second);
      benchmark::DoNotOptimize(x);
      GEOSGeom_destroy_r(h, x);
    }
  }
  // The geometries must go before the context that made them, so this loop precedes GEOS_finish_r.
  for (auto& s : segments) {
    GEOSGeom_destroy_r(h, s.first);
    GEOSGeom_destroy_r(h, s.second);
  }
  GEOS_finish_r(h);
  state.SetItemsProcessed(state.iterations());
}

// The plain wrapper gives the instantiation a readable name in the report; GeosDistance does the
// same for the other one.
void GeosIntersection(benchmark::State& state)
{
  GeosOperation<false>(state);
}

void GeosDistance(benchmark::State& state)
{
  GeosOperation<true>(state);
}

void GeodesicConstruct(benchmark::State& state)
{
  const std::vector<GeodesicPair>& pairs = geodesicPairs();
  std::size_t i = 0;
  for (auto _ : state) {
    const GeodesicPair& p = pairs[i++ % pairs.size()];
    // The temporary segment is created and destroyed within the iteration, so both are timed.
    benchmark::DoNotOptimize(SegmentEllipsoidic2D(p.a0, p.a1));
  }
  state.SetItemsProcessed(state.iterations());
}

// Construction, with its inverse problem, happens before the loop. The time is therefore that of a
// crossing between finished segments and does not contain the work measured by GeodesicConstruct.
void GeodesicIntersect(benchmark::State& state)
{
  std::vector<std::pair<SegmentEllipsoidic2D, SegmentEllipsoidic2D>> segments;
  for (const GeodesicPair& p : geodesicPairs())
    segments.emplace_back(SegmentEllipsoidic2D(p.a0, p.a1), SegmentEllipsoidic2D(p.b0, p.b1));
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& s = segments[i++ % segments.size()];
    benchmark::DoNotOptimize(s.first.intersectSegment(s.second, false));
  }
  state.SetItemsProcessed(state.iterations());
}

void GeographicLibInverse(benchmark::State& state)
{
  const GeographicLib::Geodesic& g = GeographicLib::Geodesic::WGS84();
  const std::vector<GeodesicPair>& pairs = geodesicPairs();
  std::size_t i = 0;
  for (auto _ : state) {
    const GeodesicPair& p = pairs[i++ % pairs.size()];
    double s12 = 0.0, azi1 = 0.0, azi2 = 0.0;
    // Takes the end points that GeodesicConstruct uses, latitude first. This overload computes
    // both azimuths besides the distance, so it does more work than the distance-only form in
    // RhumbLocusBenchmark.
    g.Inverse(p.a0.latitude(), p.a0.longitude(), p.a1.latitude(), p.a1.longitude(), s12, azi1, azi2);
    benchmark::DoNotOptimize(s12);
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

// The order here puts each kernel benchmark directly before its reference in the report.
BENCHMARK(PlanarIntersect);
BENCHMARK(GeosIntersection);
BENCHMARK(PlanarNearest);
BENCHMARK(GeosDistance);
BENCHMARK(GeodesicConstruct);
BENCHMARK(GeodesicIntersect);
BENCHMARK(GeographicLibInverse);

BENCHMARK_MAIN();
