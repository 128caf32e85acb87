// The Delaunay triangles of 10^5 random sites: the sweep generator of the
// triangle interpolation transform, beside CGAL's Delaunay_triangulation_2
// built from the same sites (both include reading the sites and handing
// back the triangles).
#include <MapImage/SweepTriangulator.h>

#include <benchmark/benchmark.h>

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <random>
#include <vector>

namespace {

constexpr int kSites = 100000;

const std::vector<double>& sweepSites()
{
    static const std::vector<double> sites = [] {
        std::vector<double> s;
        std::mt19937 random(100000);
        std::uniform_real_distribution<double> coordinate(0, 10000);
        // Three doubles per site, x, y and a zero z, so site i starts at 3 * i. A braced list is
        // evaluated from left to right, which fixes x as the first number drawn.
        for (int i = 0; i < kSites; ++i)
            s.insert(s.end(), {coordinate(random), coordinate(random), 0.0});
        return s;
    }();
    return sites;
}

void BM_SweepTriangulator(benchmark::State& state)
{
    const std::vector<double>& sites = sweepSites();
    // Declared outside the loop, so the last result is still there for the counter. Three entries
    // make one triangle, hence the division by 3.
    std::vector<int> triangles;
    for (auto _ : state) {
        // A new object per iteration: its construction and destruction are part of the measured
        // time.
        CSweepTriangulator sweep;
        sweep.Triangulate(false, kSites, sites.data(), triangles);
        benchmark::DoNotOptimize(triangles.data());
    }
    state.counters["triangles"] = static_cast<double>(triangles.size() / 3);
}
BENCHMARK(BM_SweepTriangulator)->Unit(benchmark::kMillisecond);

void BM_CgalDelaunay(benchmark::State& state)
{
    using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
    const std::vector<double>& sites = sweepSites();
    std::vector<Kernel::Point_2> points;
    // Copies x and y only and leaves out the zero z at 3 * i + 2.
    for (int i = 0; i < kSites; ++i)
        points.emplace_back(sites[3 * i], sites[3 * i + 1]);
    std::size_t faces = 0;
    for (auto _ : state) {
        // The range constructor sorts the points spatially before it inserts them, and that
        // sorting is timed too.
        CGAL::Delaunay_triangulation_2<Kernel> delaunay(points.begin(), points.end());
        // Counts the finite faces only, without those at CGAL's infinite vertex, so it compares
        // with the sweep's triangles.
        faces = delaunay.number_of_faces();
        benchmark::DoNotOptimize(faces);
    }
    state.counters["triangles"] = static_cast<double>(faces);
}
BENCHMARK(BM_CgalDelaunay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
