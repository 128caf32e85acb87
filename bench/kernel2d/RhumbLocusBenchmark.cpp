// Rhumb lines and planar segment loci, beside GeographicLib in the same run:
//   RhumbEvaluate / GeographicLibRhumbDirect - a point along a rhumb line by
//     RhumbLineEllipsoidic2D::evaluateAt and by Rhumb::Direct on the same data;
//   RhumbIntersectSegment / GeographicLibInverse - a rhumb line crossed with a
//     geodesic segment, with one geodesic inverse problem as the unit;
//   PlanarLocusIntersectSegment - a planar segment locus crossed with a segment
//     (GEOS has no locus; the inverse problem above is the unit here too);
//   GeodesicLocusIntersectSegment - an ellipsoidal segment locus crossed with a
//     geodesic segment, with the same inverse problem as the unit.
// items_per_second is operations per second.

#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/SegLocusEllipsoidic2D.h>
#include <ShapeKernel/SegLocusEuclidean2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Rhumb.hpp>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using namespace QRN::ShapeKernel;

namespace {

// Sets the size of the rhumb set and of both locus sets below. The timed loops wrap on
// cases.size(), so they follow a change here by themselves.
const int kRhumbCases = 256;

// One input shared by the rhumb benchmarks and GeographicLibInverse. t lies in [0, 1) and serves
// both sides: evaluateAt takes it as it is, while Rhumb::Direct gets it multiplied by the length
// of the line.
struct RhumbCase
{
  RhumbLineEllipsoidic2D line;
  SegmentEllipsoidic2D crossing;
  double t;
};

// Builds the set on the first call and hands out the same vector afterwards. The callers fetch it
// before their timed loops, so the set-up is not measured, and the reference stays valid until the
// program ends.
const std::vector<RhumbCase>& rhumbCases()
{
  static const std::vector<RhumbCase> cases = [] {
    // The fixed seed gives the same cases in each run of one build, which keeps successive timings
    // comparable.
    std::mt19937 random(6);
    std::uniform_real_distribution<double> lon(8.0, 12.0), lat(44.0, 47.0), t(0.0, 1.0);
    std::vector<RhumbCase> v;
    while (v.size() < static_cast<std::size_t>(kRhumbCases)) {
      const PointEllipsoidic2D a(lon(random), lat(random)), b(lon(random), lat(random));
      const RhumbLineEllipsoidic2D line(a, b);
      // A segment across the middle of the line.
      const PointEllipsoidic2D m = line.midPoint();
      // Both points are in degrees, longitude first, and mirror each other about m. For m = (10.0,
      // 45.5) the segment runs from (9.7, 45.7) in the north-west to (10.3, 45.3) in the
      // south-east.
      const PointEllipsoidic2D c(m.longitude() - 0.3, m.latitude() + 0.2), d(m.longitude() + 0.3, m.latitude() - 0.2);
      v.push_back({line, SegmentEllipsoidic2D(c, d), t(random)});
    }
    return v;
  }();
  return cases;
}

void RhumbEvaluate(benchmark::State& state)
{
  const std::vector<RhumbCase>& cases = rhumbCases();
  std::size_t i = 0;
  for (auto _ : state) {
    // The index wraps round: with 256 cases, iteration 256 uses case 0 again. The same counter and
    // modulo stand in the other timed loops here, so their small cost is common to both sides of a
    // comparison.
    const RhumbCase& c = cases[i++ % cases.size()];
    // DoNotOptimize makes the result count as used; otherwise the compiler could drop a
    // computation whose value nobody reads.
    benchmark::DoNotOptimize(c.line.evaluateAt(c.t));
  }
  // One iteration is one operation, so the iteration count, complete only after the loop, is the
  // number of items.
  state.SetItemsProcessed(state.iterations());
}

// Solves the direct problem from the start point, azimuth and distance of the line, to reach the
// point that RhumbEvaluate gets from t.
void GeographicLibRhumbDirect(benchmark::State& state)
{
  const GeographicLib::Rhumb& rhumb = GeographicLib::Rhumb::WGS84();
  const std::vector<RhumbCase>& cases = rhumbCases();
  std::size_t i = 0;
  for (auto _ : state) {
    const RhumbCase& c = cases[i++ % cases.size()];
    double lat2 = 0.0, lon2 = 0.0;
    // GeographicLib takes latitude before longitude, the reverse of the PointEllipsoidic2D
    // constructor, and wants degrees, hence the factor on the azimuth. The distance is a share of
    // the length: t = 0.25 on a line of 200 km asks for the point at 50 km. The getters run inside
    // the timed loop.
    rhumb.Direct(c.line.startPoint().latitude(), c.line.startPoint().longitude(), c.line.azimuth() * 180.0 / M_PI,
                 c.t * c.line.length(), lat2, lon2);
    benchmark::DoNotOptimize(lat2);
    benchmark::DoNotOptimize(lon2);
  }
  state.SetItemsProcessed(state.iterations());
}

void RhumbIntersectSegment(benchmark::State& state)
{
  const std::vector<RhumbCase>& cases = rhumbCases();
  std::size_t i = 0;
  for (auto _ : state) {
    const RhumbCase& c = cases[i++ % cases.size()];
    benchmark::DoNotOptimize(c.line.intersectSegment(c.crossing, false));
  }
  state.SetItemsProcessed(state.iterations());
}

// Measures the unit on the crossing segments of rhumbCases(), the ones RhumbIntersectSegment uses.
// GeodesicLocusIntersectSegment has segments of its own, with the same offsets in degrees.
void GeographicLibInverse(benchmark::State& state)
{
  const GeographicLib::Geodesic& g = GeographicLib::Geodesic::WGS84();
  const std::vector<RhumbCase>& cases = rhumbCases();
  std::size_t i = 0;
  for (auto _ : state) {
    const RhumbCase& c = cases[i++ % cases.size()];
    double s12 = 0.0;
    // This overload returns the distance alone and no azimuths. Latitude comes first here too.
    g.Inverse(c.crossing.startPoint().latitude(), c.crossing.startPoint().longitude(),
              c.crossing.endPoint().latitude(), c.crossing.endPoint().longitude(), s12);
    benchmark::DoNotOptimize(s12);
  }
  state.SetItemsProcessed(state.iterations());
}

// The segment is drawn independently of the locus, so the two need not meet and the timing mixes
// crossings with misses.
struct LocusCase
{
  SegLocusEuclidean2D locus;
  SegmentEuclidean2D segment;
};

void PlanarLocusIntersectSegment(benchmark::State& state)
{
  // The library may call a benchmark function several times while it looks for a suitable
  // iteration count. The static keeps the set from being built again on each call.
  static const std::vector<LocusCase> cases = [] {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> c(0.0, 100.0), d(-5.0, 5.0);
    std::vector<LocusCase> v;
    for (int i = 0; i < kRhumbCases; ++i)
      v.push_back({SegLocusEuclidean2D(PointEuclidean2D(c(random), c(random)), d(random),
                                       PointEuclidean2D(c(random), c(random)), d(random)),
                   SegmentEuclidean2D(PointEuclidean2D(c(random), c(random)), PointEuclidean2D(c(random), c(random)))});
    return v;
  }();
  std::size_t i = 0;
  for (auto _ : state) {
    const LocusCase& c = cases[i++ % cases.size()];
    benchmark::DoNotOptimize(c.locus.intersectSegment(c.segment, false));
  }
  state.SetItemsProcessed(state.iterations());
}

// Unlike LocusCase, the crossing segment is placed from the locus itself, about its middle point.
struct GeodesicLocusCase
{
  SegLocusEllipsoidic2D locus;
  SegmentEllipsoidic2D crossing;
};

void GeodesicLocusIntersectSegment(benchmark::State& state)
{
  static const std::vector<GeodesicLocusCase> cases = [] {
    std::mt19937 random(9);
    // The two d values of a locus are drawn separately and may differ in sign, so its ends can lie
    // at unlike offsets.
    std::uniform_real_distribution<double> lon(8.0, 12.0), lat(44.0, 47.0), d(-5000.0, 5000.0);
    std::vector<GeodesicLocusCase> v;
    while (v.size() < static_cast<std::size_t>(kRhumbCases)) {
      const SegLocusEllipsoidic2D locus(PointEllipsoidic2D(lon(random), lat(random)), d(random),
                                        PointEllipsoidic2D(lon(random), lat(random)), d(random));
      // A segment across the middle of the locus.
      const PointEllipsoidic2D m = locus.midPoint();
      // Uses the same offsets as rhumbCases(), so the crossing segments have a similar size in
      // both sets.
      const PointEllipsoidic2D a(m.longitude() - 0.3, m.latitude() + 0.2), b(m.longitude() + 0.3, m.latitude() - 0.2);
      v.push_back({locus, SegmentEllipsoidic2D(a, b)});
    }
    return v;
  }();
  std::size_t i = 0;
  for (auto _ : state) {
    const GeodesicLocusCase& c = cases[i++ % cases.size()];
    benchmark::DoNotOptimize(c.locus.intersectSegment(c.crossing, false));
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

// The macros register the functions before main starts, and the function name becomes the name in
// the report.
BENCHMARK(RhumbEvaluate);
BENCHMARK(GeographicLibRhumbDirect);
BENCHMARK(RhumbIntersectSegment);
BENCHMARK(GeographicLibInverse);
BENCHMARK(PlanarLocusIntersectSegment);
BENCHMARK(GeodesicLocusIntersectSegment);

BENCHMARK_MAIN();
