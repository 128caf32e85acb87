/*
 * Checks the box's rules with hand-computed corners: what counts as empty, how extending, copying
 * and scaling treat empty or inverted boxes, and that bounds belong to the box. Results are
 * compared exactly, without a tolerance.
 */
#include <GlmBox/box3.h>

#include <gtest/gtest.h>

#include <limits>

using glm::box3;
using glm::dvec3;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Sets the corners by member, because the two-point constructor would order them and lose the
// inversion.
box3 raw(const dvec3& min, const dvec3& max)
{
    box3 b;
    b.min = min;
    b.max = max;
    return b;
}

}  // namespace

TEST(Box3, EmptinessRule)
{
    // One axis that is not inverted keeps a box non-empty: in the fourth case z has 0 < 0, which
    // is false.
    struct Case {
        dvec3 min, max;
        bool empty;
    } cases[] = {
        {{1, 1, 1}, {-1, -1, -1}, true},     // the default
        {{0, 0, 0}, {0, 0, 0}, false},       // a point
        {{0, 5, 0}, {10, 1, 0}, false},      // inverted on y only
        {{5, 5, 0}, {1, 1, 0}, false},       // inverted on x and y, not z
        {{5, 5, 5}, {1, 1, 1}, true},        // inverted on all three
        {{0, kNaN, 0}, {1, 1, 1}, true},
        {{0, 0, 0}, {1, kInf, 1}, true},
    };
    for (const Case& c : cases) {
        box3 b;
        b.min = c.min;
        b.max = c.max;
        EXPECT_EQ(b.isEmpty(1e-8), c.empty) << c.min.x << "," << c.min.y << " " << c.max.x << "," << c.max.y;
    }
    EXPECT_TRUE(box3().isEmpty());
}

TEST(Box3, ExtendByPointsAndBoxes)
{
    box3 b;
    // The first point replaces both corners. Merged with the default minimum (1, 1, 1), it would
    // give (1, 1, 0) instead of (2, 3, 0).
    b.extend(dvec3(2, 3, 0));
    EXPECT_FALSE(b.isEmpty());
    EXPECT_EQ(b.min, dvec3(2, 3, 0));
    EXPECT_EQ(b.max, dvec3(2, 3, 0));
    b.extend(dvec3(-1, 5, 1));
    EXPECT_EQ(b.min, dvec3(-1, 3, 0));
    EXPECT_EQ(b.max, dvec3(2, 5, 1));

    // An empty or non-finite other box changes nothing; a point with NaN neither.
    const box3 before = b;
    b.extend(box3());
    // One NaN makes the whole other box empty, so its finite 100s are not taken either.
    b.extend(raw({0, kNaN, 0}, {100, 100, 100}));
    b.extend(dvec3(kNaN, 0, 0));
    EXPECT_EQ(b, before);

    // An empty box takes the other's corners.
    box3 e;
    e.extend(before);
    EXPECT_EQ(e, before);
}

TEST(Box3, ConstructionOrdersCornersButKeepsEmptyBoxesEmpty)
{
    const box3 fromPoints(dvec3(10, 1, 0), dvec3(0, 5, 0));
    EXPECT_EQ(fromPoints.min, dvec3(0, 1, 0));
    EXPECT_EQ(fromPoints.max, dvec3(10, 5, 0));

    const box3 inverted = raw({0, 5, 0}, {10, 1, 0});
    const box3 copy(inverted);
    EXPECT_EQ(copy.min, dvec3(0, 1, 0));
    EXPECT_EQ(copy.max, dvec3(10, 5, 0));

    // Ordering the corners of the empty box would give a real 2 x 2 x 2 box.
    const box3 empty;
    const box3 emptyCopy(empty);
    // Starts as a real box, so the assignment has to overwrite valid corners with the empty ones.
    box3 assigned(dvec3(0), dvec3(1));
    assigned = empty;
    EXPECT_TRUE(emptyCopy.isEmpty());
    EXPECT_TRUE(assigned.isEmpty());
}

TEST(Box3, SizeCenterAndScaling)
{
    const box3 b(dvec3(0, 0, 0), dvec3(4, 2, 0));
    EXPECT_EQ(b.size(), dvec3(4, 2, 0));
    EXPECT_EQ(b.center(), dvec3(2, 1, 0));
    // On x the centre is 2, so 0 goes to 2 + (0 - 2) * 1.5 = -1 and 4 goes to 5.
    const box3 s = b.scaled(1.5);
    EXPECT_EQ(s.min, dvec3(-1, -0.5, 0));
    EXPECT_EQ(s.max, dvec3(5, 2.5, 0));
    box3 inPlace = b;
    inPlace.scale(0.5);
    EXPECT_EQ(inPlace.min, dvec3(1, 0.5, 0));
    EXPECT_EQ(inPlace.max, dvec3(3, 1.5, 0));

    const box3 empty;
    EXPECT_EQ(empty.size(), dvec3(0));
    EXPECT_EQ(empty.center(), dvec3(0));
    EXPECT_TRUE(empty.scaled(1.05).isEmpty());
    EXPECT_TRUE(empty.scaled(0.0).isEmpty());
    // Scaled by -2 about zero, the default corners would become (-2, -2, -2) and (2, 2, 2), a real
    // box.
    EXPECT_TRUE(empty.scaled(-2.0).isEmpty());
}

TEST(Box3, ContainsAndOverlapIncludeBounds)
{
    const box3 b(dvec3(0, 0, 0), dvec3(1, 1, 0));
    EXPECT_TRUE(b.contains(dvec3(1, 1, 0)));
    EXPECT_TRUE(b.contains(dvec3(0, 0.5, 0)));
    EXPECT_FALSE(b.contains(dvec3(1.0000001, 0.5, 0)));
    EXPECT_FALSE(box3().contains(dvec3(0, 0, 0)));

    const box3 apart(dvec3(1 + 1e-8, 0, 0), dvec3(2, 1, 0));
    EXPECT_FALSE(b.overlaps2D(apart));
    EXPECT_TRUE(b.overlaps2D(apart, 2e-8));
    // With tolerance 1 the default corners 1 and -1 would pass the comparisons on x and y, so only
    // the emptiness check rejects this box.
    EXPECT_FALSE(b.overlaps2D(box3(), 1.0));
}

TEST(Box3, SegmentIntersection)
{
    const box3 b(dvec3(0, 0, 0), dvec3(10, 10, 0));
    // The third segment enters the x range at t = 5 / 4, past its end at 1, so it misses. The
    // fourth does not move on x, where 10 lies on the bound, and enters y at t = 0.5.
    struct Case {
        dvec3 a, c;
        bool hit;
    } cases[] = {
        {{-5, 5, 0}, {15, 5, 0}, true},     // crosses
        {{2, 2, 0}, {3, 3, 0}, true},       // inside
        {{-5, -5, 0}, {-1, 20, 0}, false},  // passes by
        {{10, -5, 0}, {10, 5, 0}, true},    // touches the edge
        {{11, 5, 0}, {11, 5, 0}, false},    // a point outside
        {{5, 5, 1}, {6, 6, 1}, false},      // above the flat box
    };
    for (const Case& c : cases)
        EXPECT_EQ(glm::lineBoxIntersection(c.a, c.c, b), c.hit) << c.a.x << "," << c.a.y << " -> " << c.c.x << "," << c.c.y;
    // Without the emptiness check the inverted corners would be swapped per axis and this segment
    // would hit.
    EXPECT_FALSE(glm::lineBoxIntersection(dvec3(0), dvec3(1), box3()));
}
