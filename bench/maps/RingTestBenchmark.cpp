// UOgrUtils::PointIsInside on a ring of 10^4 vertices, beside OGR's
// Contains (GEOS) for the same ring and points: the plain call a user
// would write, and GEOS's prepared geometry built once for the ring.
#include <FeatureBase/OgrUtils.h>

#include <benchmark/benchmark.h>

#include <ogr_api.h>
#include <ogr_geometry.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// The stored ring has one point more than kVertices because its first point is repeated at the
// end: 10001 points, so 20002 doubles.
constexpr int kVertices = 10000;
constexpr int kPoints = 1000;

// A star-shaped ring (closed) and points around it, some inside.
struct RingCase {
    // Both arrays are flat x, y pairs: vertex or point i sits at 2 * i and 2 * i + 1.
    std::vector<double> ring;
    std::vector<double> points;
    OGRPolygon polygon;

    RingCase()
    {
        // The fixed seed gives every run the same ring and points, so timings and inside counts
        // can be compared between runs.
        std::mt19937 random(10000);
        // The angle grows with i and the radius stays positive, so the ring never crosses itself.
        // A point farther than 100 from the origin is outside for certain; between 50 and 100 it
        // depends on the vertices nearby.
        std::uniform_real_distribution<double> radius(50, 100), coordinate(-110, 110);
        auto* r = new OGRLinearRing;
        for (int i = 0; i < kVertices; ++i) {
            const double t = 2 * M_PI * i / kVertices, rho = radius(random);
            ring.push_back(rho * std::cos(t));
            ring.push_back(rho * std::sin(t));
            r->addPoint(ring[2 * i], ring[2 * i + 1]);
        }
        r->closeRings();
        ring.push_back(ring[0]);
        ring.push_back(ring[1]);
        // The polygon takes ownership of r here, which is why it is never deleted.
        polygon.addRingDirectly(r);
        for (int i = 0; i < 2 * kPoints; ++i)
            points.push_back(coordinate(random));
    }
};

const RingCase& ringCase()
{
    // Built at the first call, before that benchmark's timed loop, and then shared by the others.
    static const RingCase c;
    return c;
}

void BM_PointIsInside(benchmark::State& state)
{
    const RingCase& c = ringCase();
    const int n = static_cast<int>(c.ring.size() / 2);
    int inside = 0;
    for (auto _ : state) {
        // Reset in each iteration, so the counter shows the hits of one pass over the points and
        // should agree between the benchmarks.
        inside = 0;
        for (int i = 0; i < kPoints; ++i)
            inside += UOgrUtils::PointIsInside(c.ring.data(), n, 2, c.points[2 * i], c.points[2 * i + 1]);
        benchmark::DoNotOptimize(inside);
    }
    state.counters["inside"] = inside;
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_PointIsInside)->Unit(benchmark::kMillisecond);

void BM_OgrContains(benchmark::State& state)
{
    const RingCase& c = ringCase();
    int inside = 0;
    for (auto _ : state) {
        inside = 0;
        for (int i = 0; i < kPoints; ++i) {
            const OGRPoint p(c.points[2 * i], c.points[2 * i + 1]);
            inside += c.polygon.Contains(&p);
        }
        benchmark::DoNotOptimize(inside);
    }
    state.counters["inside"] = inside;
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_OgrContains)->Unit(benchmark::kMillisecond);

void BM_OgrPreparedContains(benchmark::State& state)
{
    const RingCase& c = ringCase();
    int inside = 0;
    for (auto _ : state) {
        inside = 0;
        // Built and destroyed inside the timed loop, so each iteration pays for the preparation
        // once and spreads it over kPoints tests. The cast is there because the handle functions
        // take non-const geometries.
        OGRPreparedGeometryH prepared =
            OGRCreatePreparedGeometry(OGRGeometry::ToHandle(const_cast<OGRPolygon*>(&c.polygon)));
        for (int i = 0; i < kPoints; ++i) {
            OGRPoint p(c.points[2 * i], c.points[2 * i + 1]);
            inside += OGRPreparedGeometryContains(prepared, OGRGeometry::ToHandle(&p));
        }
        OGRDestroyPreparedGeometry(prepared);
        benchmark::DoNotOptimize(inside);
    }
    state.counters["inside"] = inside;
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_OgrPreparedContains)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
