// The sweep's triangles: the order it emits them in on small cases, and
// the set against CGAL's Delaunay triangulation on random sites.
#include <MapImage/SweepTriangulator.h>

#include <gtest/gtest.h>

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <vector>

namespace {

// Packs the sites as x, y, z triples with z at 0. Returns a flat list with three site indices for
// each triangle.
std::vector<int> triangulate(const std::vector<std::array<double, 2>>& sites)
{
    std::vector<double> points;
    for (const auto& s : sites)
        points.insert(points.end(), {s[0], s[1], 0.0});
    CSweepTriangulator sweep;
    std::vector<int> triangles = {99};  // the previous contents go
    EXPECT_EQ(sweep.Triangulate(false, static_cast<int>(sites.size()), points.data(), triangles), 1);
    return triangles;
}

// Twice the area, positive when a, b, c run counter-clockwise with y up. For (0, 0), (10, 0), (0,
// 10) it gives 10 * 10 - 0 = 100.
double signedArea(const std::vector<std::array<double, 2>>& s, int a, int b, int c)
{
    return (s[b][0] - s[a][0]) * (s[c][1] - s[a][1]) - (s[c][0] - s[a][0]) * (s[b][1] - s[a][1]);
}

// A triangle as a set key independent of where it starts.
std::array<int, 3> sortedTriangle(int a, int b, int c)
{
    // Sorting drops the orientation, so tests that care about it must check signedArea on the
    // unsorted indices.
    std::array<int, 3> t{a, b, c};
    std::sort(t.begin(), t.end());
    return t;
}

// Fails the first allocation after `allowed` blocks.
class FailingSweep : public CSweepTriangulator {
public:
    explicit FailingSweep(int allowed) : m_allowed(allowed) {}

protected:
    void* AllocateBlock(std::size_t bytes) override
    {
        // With 1 allowed, the first call sees 1 and succeeds, the second sees 0 and gets null. The
        // counter then stays negative, so later calls fail too.
        return m_allowed-- > 0 ? CSweepTriangulator::AllocateBlock(bytes) : nullptr;
    }

private:
    int m_allowed;
};

}  // namespace

TEST(SweepTriangulator, EmissionOrder)
{
    // The square gives triangles (0, 1, 3) and (2, 0, 3). Its corners lie on one circle, so either
    // diagonal would be valid and this case fixes the choice of 0-3. Sites on one line give no
    // triangles, yet the call still reports success.
    const struct {
        std::vector<std::array<double, 2>> sites;
        std::vector<int> triangles;
    } cases[] = {
        {{{0, 0}, {10, 0}, {0, 10}, {10, 10}}, {0, 1, 3, 2, 0, 3}},
        {{{0, 0}, {10, 0}, {3, 7}}, {2, 0, 1}},
        {{{0, 0}, {10, 0}, {0, 10}, {10, 10}, {5, 4}}, {4, 0, 1, 2, 0, 4, 4, 1, 3, 2, 4, 3}},
        {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(triangulate(c.sites), c.triangles);
    // The input order, not the sorted one, names the sites: the triangle
    // of (3, 7), (10, 0), (0, 0) is 1, 2, 3.
    const std::vector<int> shuffled = triangulate({{{5, 50}, {3, 7}, {10, 0}, {0, 0}}});
    ASSERT_EQ(shuffled.size() % 3, 0u);
    std::set<std::array<int, 3>> set;
    for (std::size_t i = 0; i < shuffled.size(); i += 3)
        set.insert(sortedTriangle(shuffled[i], shuffled[i + 1], shuffled[i + 2]));
    // The circle through these three sites has its centre at (5, 2) and a squared radius of 29.
    // Site 0 at (5, 50) is far outside, so the triangle must be present.
    EXPECT_TRUE(set.count(sortedTriangle(1, 2, 3)));
}

TEST(SweepTriangulator, AgreesWithCgal)
{
    using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
    using Vb = CGAL::Triangulation_vertex_base_with_info_2<int, Kernel>;
    using Tds = CGAL::Triangulation_data_structure_2<Vb>;
    using Delaunay = CGAL::Delaunay_triangulation_2<Kernel, Tds>;
    for (int n : {1000, 10000}) {
        SCOPED_TRACE(n);
        // The seed depends only on n, so a failing run can be repeated.
        std::mt19937 random(static_cast<unsigned>(n));
        // Random sites practically never put four on one circle. The Delaunay triangulation is
        // then unique and the two sets can be compared.
        std::uniform_real_distribution<double> coordinate(0, 1000);
        std::vector<std::array<double, 2>> sites(static_cast<std::size_t>(n));
        for (auto& s : sites)
            s = {coordinate(random), coordinate(random)};
        const std::vector<int> triangles = triangulate(sites);
        ASSERT_EQ(triangles.size() % 3, 0u);
        std::set<std::array<int, 3>> ours;
        for (std::size_t i = 0; i < triangles.size(); i += 3) {
            EXPECT_GT(signedArea(sites, triangles[i], triangles[i + 1], triangles[i + 2]), 0) << i / 3;
            ours.insert(sortedTriangle(triangles[i], triangles[i + 1], triangles[i + 2]));
        }
        // CGAL inserts points in an order of its own, so each vertex carries its input index to
        // make the triangles comparable.
        std::vector<std::pair<Kernel::Point_2, int>> points;
        for (int i = 0; i < n; ++i)
            points.emplace_back(Kernel::Point_2(sites[static_cast<std::size_t>(i)][0], sites[static_cast<std::size_t>(i)][1]), i);
        Delaunay delaunay(points.begin(), points.end());
        std::set<std::array<int, 3>> theirs;
        // Finite faces leave out those that join the hull to CGAL's infinite vertex.
        for (auto f = delaunay.finite_faces_begin(); f != delaunay.finite_faces_end(); ++f)
            theirs.insert(sortedTriangle(f->vertex(0)->info(), f->vertex(1)->info(), f->vertex(2)->info()));
        // A set hides repeats, so equal sizes prove that no triangle was emitted twice.
        EXPECT_EQ(ours.size(), triangles.size() / 3);
        EXPECT_EQ(ours, theirs);
    }
}

TEST(SweepTriangulator, RunningOutOfMemoryFailsCleanly)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0, 100);
    std::vector<double> points;
    for (int i = 0; i < 500; ++i)
        points.insert(points.end(), {coordinate(random), coordinate(random), 0.0});
    for (int allowed : {0, 1, 3, 10}) {
        SCOPED_TRACE(allowed);
        FailingSweep sweep(allowed);
        // Filled beforehand, so the empty check below shows that a failed run clears the output.
        std::vector<int> triangles = {1, 2, 3};
        // Reading the captured text also ends the capture, so each round has to start a new one.
        testing::internal::CaptureStderr();
        EXPECT_EQ(sweep.Triangulate(false, 500, points.data(), triangles), 0);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Insufficient memory processing site"),
                  std::string::npos);
        EXPECT_TRUE(triangles.empty());
    }
}
