#include "Framework/glm/Triangulation.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using glm::dvec3;
using glm::Triangulation;

namespace {

double signedArea(const std::vector<dvec3>& p, unsigned a, unsigned b, unsigned c)
{
    return 0.5 * ((p[b].x - p[a].x) * (p[c].y - p[a].y) - (p[c].x - p[a].x) * (p[b].y - p[a].y));
}

}  // namespace

TEST(Triangulation, CoversAGridWithCounterClockwiseTriangles)
{
    // A 3 x 3 grid of points at layer depth -1: 8 triangles of area 0.5.
    std::vector<dvec3> points;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            points.emplace_back(x, y, -1.0);
    const std::vector<unsigned> idx = Triangulation::triangulate3D(points);
    ASSERT_EQ(idx.size(), 8u * 3u);
    double area = 0.0;
    std::set<unsigned> used;
    for (size_t i = 0; i < idx.size(); i += 3) {
        const double a = signedArea(points, idx[i], idx[i + 1], idx[i + 2]);
        EXPECT_GT(a, 0.0);
        area += a;
        used.insert({idx[i], idx[i + 1], idx[i + 2]});
    }
    EXPECT_DOUBLE_EQ(area, 4.0);
    EXPECT_EQ(used.size(), 9u);
}

TEST(Triangulation, DegenerateInputsGiveNoTriangles)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(Triangulation::triangulate3D({}).empty());
    EXPECT_TRUE(Triangulation::triangulate3D({{0, 0, 0}, {1, 0, 0}}).empty());
    EXPECT_TRUE(Triangulation::triangulate3D({{0, 0, 0}, {1, 1, 0}, {2, 2, 5}, {3, 3, 0}}).empty());
    EXPECT_TRUE(Triangulation::triangulate3D({{0, 0, 0}, {1, 0, 0}, {nan, 1, 0}}).empty());
}

TEST(Triangulation, DuplicatesAndInvalidPointsAreLeftOut)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<dvec3> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 3}, {inf, 0, 0}};
    const std::vector<unsigned> idx = Triangulation::triangulate3D(points);
    ASSERT_EQ(idx.size(), 3u);
    for (unsigned i : idx) {
        EXPECT_LT(i, 4u);
        EXPECT_NE(i, 4u);
    }
}
