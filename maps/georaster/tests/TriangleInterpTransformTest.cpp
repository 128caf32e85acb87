// The triangle interpolation transform: the global fit and the corners,
// mapping inside and outside the triangulation, refusals, copies and
// mapping from several threads.
#include <MapImage/LinearTransform.h>
#include <MapImage/PolyRationalTransf.h>
#include <MapImage/TriangleInterpTransform.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

// Tie points (2, 2) -> (4, 4), (8, 2) -> (16, 4), (2, 8) -> (4, 16) over (0, 0)-(10, 10).
std::unique_ptr<CTriangleInterpTransform> doubling()
{
    // All three ties double their coordinates, so the global fit is exact doubling. Expected
    // values anywhere are then twice the source.
    const double sx[] = {2, 8, 2}, sy[] = {2, 2, 8}, dx[] = {4, 16, 4}, dy[] = {4, 4, 16};
    auto t = std::make_unique<CTriangleInterpTransform>();
    EXPECT_TRUE(t->Init(TmplRect<int>(0, 0, 10, 10), sx, sy, dx, dy, 3, 1));
    return t;
}

}  // namespace

TEST(TriangleInterpTransform, CornersInsideAndOutside)
{
    const auto t = doubling();
    // The three ties come first and the four rectangle corners follow, from index 3 on.
    ASSERT_EQ(t->GetSourcePoints().size(), 7u);
    ASSERT_EQ(t->GetTargetPoints().size(), 7u);
    // Each row holds the source x, y and the target x, y of one corner, in the order the transform
    // appends them.
    const double corners[4][4] = {{0, 10, 0, 20}, {10, 10, 20, 20}, {10, 0, 20, 0}, {0, 0, 0, 0}};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(t->GetSourcePoints()[3 + c].x, corners[c][0]);
        EXPECT_EQ(t->GetSourcePoints()[3 + c].y, corners[c][1]);
        EXPECT_NEAR(t->GetTargetPoints()[3 + c].x, corners[c][2], 1e-9);
        EXPECT_NEAR(t->GetTargetPoints()[3 + c].y, corners[c][3], 1e-9);
    }
    EXPECT_FALSE(t->GetTriangles().empty());
    // (5, 5) lies on the line between the ties (8, 2) and (2, 8), and (-5, 3) lies outside the
    // rectangle. The others are ties, a corner and a point between the ties and the border.
    const struct {
        double x, y, u, v;
    } cases[] = {{5, 5, 10, 10}, {-5, 3, -10, 6}, {2, 2, 4, 4}, {8, 2, 16, 4}, {10, 10, 20, 20}, {3.5, 9, 7, 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " " << c.y);
        double p[2] = {c.x, c.y};
        ASSERT_TRUE(t->DirectTransform(1, p, 2));
        EXPECT_NEAR(p[0], c.u, 1e-9);
        EXPECT_NEAR(p[1], c.v, 1e-9);
        // p still holds the forward result, so this checks the round trip.
        ASSERT_TRUE(t->InverseTransform(1, p, 2));
        EXPECT_NEAR(p[0], c.x, 1e-9);
        EXPECT_NEAR(p[1], c.y, 1e-9);
    }
    // Several interleaved points in one call.
    double many[6] = {5, 5, 2, 2, 8, 2};
    // The inverse halves each pair, so the third one, (8, 2), becomes (4, 1).
    ASSERT_TRUE(t->InverseTransform(3, many, 2));
    EXPECT_NEAR(many[4], 4, 1e-9);
    EXPECT_NEAR(many[5], 1, 1e-9);
}

TEST(TriangleInterpTransform, SharedEdgesRefusalsAndCopies)
{
    // A warp that is not one affine map: each triangle has its own.
    const double sx[] = {2, 8, 2, 8, 5}, sy[] = {2, 2, 8, 8, 5};
    // An affine map would send the centre tie to the mean of the four outer targets, (9.75,
    // 10.75). It goes to (11, 9) instead, so neighbouring triangles need different maps.
    const double dx[] = {3, 17, 4, 15, 11}, dy[] = {5, 4, 18, 16, 9};
    CTriangleInterpTransform t;
    ASSERT_TRUE(t.Init(TmplRect<int>(0, 0, 10, 10), sx, sy, dx, dy, 5, 1));
    // Points on edges shared by two triangles: the same from either side.
    const std::vector<int>& tri = t.GetTriangles();
    const auto& src = t.GetSourcePoints();
    int shared = 0;
    for (std::size_t i = 0; i < tri.size(); i += 3)
        for (std::size_t j = i + 3; j < tri.size(); j += 3)
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) {
                    const int p = tri[i + a], q = tri[i + (a + 1) % 3];
                    // Triangles wound the same way run along a common edge in opposite directions,
                    // so p to q in one must be q to p in the other.
                    if (!(tri[j + b] == q && tri[j + (b + 1) % 3] == p))
                        continue;
                    ++shared;
                    // A point on the edge, 70 percent of the way from p to q. Being off the
                    // middle, it would expose swapped ends.
                    const double mx = 0.3 * src[p].x + 0.7 * src[q].x, my = 0.3 * src[p].y + 0.7 * src[q].y;
                    // Through each triangle's own affine map.
                    auto through = [&](std::size_t h, double& u, double& v) {
                        const auto& A = src[tri[h]];
                        const auto& B = src[tri[h + 1]];
                        const auto& C = src[tri[h + 2]];
                        // D is the cross product that scales the weights. wb is 1 at B and 0 at A
                        // and C, wc is 1 at C and 0 at A and B, and A takes the rest.
                        const double D = (C.x - A.x) * (B.y - A.y) - (C.y - A.y) * (B.x - A.x);
                        const double wb = ((mx - C.x) * (A.y - C.y) - (my - C.y) * (A.x - C.x)) / D;
                        const double wc = ((mx - A.x) * (B.y - A.y) - (my - A.y) * (B.x - A.x)) / D;
                        const auto& T = t.GetTargetPoints();
                        u = T[tri[h]].x + wb * (T[tri[h + 1]].x - T[tri[h]].x) + wc * (T[tri[h + 2]].x - T[tri[h]].x);
                        v = T[tri[h]].y + wb * (T[tri[h + 1]].y - T[tri[h]].y) + wc * (T[tri[h + 2]].y - T[tri[h]].y);
                    };
                    double u1, v1, u2, v2;
                    through(i, u1, v1);
                    through(j, u2, v2);
                    EXPECT_NEAR(u1, u2, 1e-9);
                    EXPECT_NEAR(v1, v2, 1e-9);
                    // The transform may pick either triangle for this point. Both give the same
                    // target, so the choice must not matter.
                    double m[2] = {mx, my};
                    ASSERT_TRUE(t.DirectTransform(1, m, 2));
                    EXPECT_NEAR(m[0], u1, 1e-9);
                    EXPECT_NEAR(m[1], v1, 1e-9);
                }
    // Without a shared edge the loops above would check nothing and pass.
    EXPECT_GT(shared, 0);

    // Repeated points in either plane are refused; nothing changes.
    const double rx[] = {2, 2, 5}, ry[] = {2, 2, 9}, ux[] = {1, 2, 3}, uy[] = {1, 2, 3};
    CTriangleInterpTransform refused;
    EXPECT_FALSE(refused.Init(TmplRect<int>(0, 0, 10, 10), rx, ry, ux, uy, 3, 1));
    // Swapping the arguments puts the repeated points in the target plane.
    EXPECT_FALSE(refused.Init(TmplRect<int>(0, 0, 10, 10), ux, uy, rx, ry, 3, 1));
    EXPECT_TRUE(refused.GetSourcePoints().empty());
    // Tie points sharing one x give no global fit: the build fails rather
    // than put the corners on themselves.
    const double lx[] = {5, 5, 5}, ly[] = {1, 4, 9};
    CTriangleInterpTransform line;
    EXPECT_FALSE(line.Init(TmplRect<int>(0, 0, 10, 10), lx, ly, ux, uy, 3, 1));

    // A copy maps alike and compares the same; a chain that cannot be
    // copied makes no copy.
    std::unique_ptr<CPixCoordTransform> copy(t.CreateCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(t.IsSameTransform(copy.get()));
    EXPECT_TRUE(copy->IsSameTransform(&t));
    // This point is outside the rectangle, so the copy is also checked beyond the triangulation.
    double a[2] = {-3, 12}, b[2] = {-3, 12};
    ASSERT_TRUE(t.DirectTransform(1, a, 2));
    ASSERT_TRUE(copy->DirectTransform(1, b, 2));
    EXPECT_NEAR(a[0], b[0], 1e-9);
    EXPECT_NEAR(a[1], b[1], 1e-9);
    EXPECT_FALSE(t.IsSameTransform(doubling().get()));
    // A chain holding a polynomial transform cannot be copied: null.
    auto chained = doubling();
    chained->m_pNext = new CPolyRationalTransf(1, 0);
    EXPECT_EQ(chained->CreateCopy(), nullptr);
    // Both were built from the same ties, so only the chained transform makes them differ.
    EXPECT_FALSE(chained->IsSameTransform(doubling().get()));
    CLinearTransform linear;
    EXPECT_FALSE(t.IsSameTransform(&linear));
}

TEST(TriangleInterpTransform, ThreadsGetTheSingleThreadResults)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> c(0, 100), wobble(-3, 3);
    std::vector<double> sx, sy, dx, dy;
    for (int i = 0; i < 40; ++i) {
        sx.push_back(c(random));
        sy.push_back(c(random));
        // The targets stay close to doubled x and mirrored y. The wobble gives the triangles
        // different maps, so picking a wrong triangle changes the result.
        dx.push_back(2 * sx.back() + wobble(random));
        dy.push_back(-sy.back() + wobble(random));
    }
    CTriangleInterpTransform t;
    ASSERT_TRUE(t.Init(TmplRect<int>(0, 0, 100, 100), sx.data(), sy.data(), dx.data(), dy.data(), 40, 1));
    std::vector<double> points;
    // Coordinates run from -5 to 105, so some points fall outside the rectangle.
    for (int i = 0; i < 2000; ++i)
        points.insert(points.end(), {c(random) * 1.1 - 5, c(random) * 1.1 - 5});
    std::vector<double> expected = points;
    ASSERT_TRUE(t.DirectTransform(2000, expected.data(), 2));
    // Each thread writes only to its own copy and all share t. The vector must not grow while
    // threads hold references into it.
    std::vector<std::vector<double>> results(8, points);
    std::vector<std::thread> threads;
    for (auto& r : results)
        threads.emplace_back([&t, &r] {
            // Point by point, as a remap walks its rows.
            for (std::size_t i = 0; i < r.size(); i += 2)
                t.DirectTransform(1, &r[i], 2);
        });
    for (auto& th : threads)
        th.join();
    // The comparison is exact. A result may depend neither on the points mapped before it nor on
    // other threads, even in the last bit.
    for (const auto& r : results)
        EXPECT_EQ(r, expected);
}
