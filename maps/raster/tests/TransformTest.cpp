// Pixel coordinate transforms: mappings, chains, copies and equality.
#include <PixStore/AffineTransform.h>
#include <PixStore/ResizeTransform.h>

#include "ShiftTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Maps one point through the overload that takes interleaved x, y values; the last argument, 2, is
// the step from one point to the next. EXPECT_TRUE does not stop the test, so after a failed call
// the returned point is whatever the array then holds. The call must succeed even for the
// degenerate transforms that send points to (0, 0).
TmplPoint<double> mapped(const CPixCoordTransform& t, double x, double y, bool inverse = false)
{
    double xy[2] = {x, y};
    const bool ok = inverse ? t.InverseTransform(1, xy, 2) : t.DirectTransform(1, xy, 2);
    EXPECT_TRUE(ok);
    return {xy[0], xy[1]};
}

// Counts live objects, to see a chain destroyed.
struct CountedTransform : CAffineTransform {
    // The counter is held by reference, so it must outlive every instance, copies inside chains
    // included.
    explicit CountedTransform(int& live) : CAffineTransform(0.0, 0.0), m_live(live) { ++m_live; }
    CountedTransform(const CountedTransform& o) : CAffineTransform(o), m_live(o.m_live) { ++m_live; }
    ~CountedTransform() override { --m_live; }
    // Without this override a copy made through a base pointer would be a plain CAffineTransform,
    // and the copies of chain links would go uncounted.
    CPixCoordTransform* CreateCopy() const override { return new CountedTransform(*this); }
    int& m_live;
};

TEST(Transforms, CasesOfTheMappings)
{
    const CAffineTransform shift(2.5, -1.0);
    // Row 0 gives x' = -2y + 1 and row 1 gives y' = 2x + 3, so (2, 7) goes to (-13, 7).
    const double rot[2][3] = {{0, -2, 1}, {2, 0, 3}};  // turn by 90 degrees, scale 2, move (1, 3)
    const CAffineTransform a(rot);
    const CAffineTransform b(4.0, 5.0);
    const CAffineTransform identity(0.0, 0.0);

    struct Case {
        const char* name;
        TmplPoint<double> got;
        TmplPoint<double> want;
    };
    // The order matters: b takes (1, 1) to (5, 6) and a takes that to (-11, 13), while a first and
    // then b would give (3, 10).
    const TmplPoint<double> ab = mapped(a * b, 1, 1);
    const TmplPoint<double> bThenA = mapped(a, mapped(b, 1, 1).x, mapped(b, 1, 1).y);
    // InvTByAByT adds its last two arguments, applies the transform, then subtracts its first two:
    // with the identity, (0, 0) becomes (10, 20) and then (7, 16). In the pixel cases the right
    // and bottom edges are exclusive, so columns 2 to 6 span four steps over 8 units, a scale of
    // 2. A rectangle one pixel wide has no step to divide by and maps to (0, 0), as the refused
    // one does.
    const Case cases[] = {
        {"translation", mapped(shift, 0, 0), {2.5, -1}},
        {"translation back", mapped(shift, 2.5, -1, true), {0, 0}},
        {"a * b is b, then a", ab, bThenA},
        {"a * b inverse", mapped(a * b, ab.x, ab.y, true), {1, 1}},
        {"InvTByAByT of the identity", mapped(CAffineTransform::InvTByAByT(3, 4, identity, 10, 20), 0, 0), {7, 16}},
        {"InvTByAByT moves, maps, moves back", mapped(CAffineTransform::InvTByAByT(3, 4, a, 10, 20), 1, 1),
         {mapped(a, 11, 21).x - 3, mapped(a, 11, 21).y - 4}},
        {"GetInverse maps back", mapped(a.GetInverse(), mapped(a, 2, 7).x, mapped(a, 2, 7).y), {2, 7}},
        // The last pixel of a row lands on the far edge: scale 1, not 10/11.
        {"pixels onto a target", mapped(CAffineTransform(TmplRect<int>(0, 0, 11, 11), TmplRect<double>(0, 0, 10, 10)), 10, 10), {10, 10}},
        {"pixels onto a target, first pixel", mapped(CAffineTransform(TmplRect<int>(2, 3, 7, 6), TmplRect<double>(100, 50, 108, 54)), 2, 3), {100, 50}},
        {"pixels onto a target, last pixel", mapped(CAffineTransform(TmplRect<int>(2, 3, 7, 6), TmplRect<double>(100, 50, 108, 54)), 6, 5), {108, 54}},
        {"refused pixel rectangle", mapped(CAffineTransform(TmplRect<int>(-1, 0, 10, 10), TmplRect<double>(0, 0, 5, 5)), 3, 4), {0, 0}},
        {"one-pixel-wide rectangle", mapped(CAffineTransform(TmplRect<int>(0, 0, 1, 10), TmplRect<double>(0, 0, 5, 5)), 3, 4), {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.want.x, c.got.x, 1e-12) << c.name;
        EXPECT_NEAR(c.want.y, c.got.y, 1e-12) << c.name;
    }
    // Inverting twice must give back both matrices byte for byte; a tolerance here would let
    // rounding from a recomputed inverse pass.
    const CAffineTransform twice = a.GetInverse().GetInverse();
    EXPECT_EQ(0, std::memcmp(a.GetParams(), twice.GetParams(), sizeof(double[3][3])));
    EXPECT_EQ(0, std::memcmp(a.GetInverseParams(), twice.GetInverseParams(), sizeof(double[3][3])));
    // The transform converts to a reference to its matrix, indexed row first. The third row is not
    // in the 2 by 3 input, so m[2][2] shows that the constructor fills it in.
    const double (&m)[3][3] = a;
    EXPECT_EQ(-2, m[0][1]);
    EXPECT_EQ(1, m[2][2]);
}

TEST(Transforms, SimilarityFromTwoPointPairs)
{
    // The expected map is this test's own: the turn from q's direction to
    // p's, the ratio of the lengths, and q carried onto p.
    struct Case {
        const char* name;
        TmplPoint<double> p[2];
        TmplPoint<double> q[2];
        double degrees;
        double scale;
    };
    // The map carries q onto p, the first constructor argument being the target. In the first case
    // q points along 90 degrees with length 2 and p along 0 degrees with length 4, hence a turn of
    // -90 and a scale of 2. The general case has p spanning (3, 4), so its length is 5.
    const Case cases[] = {
        {"vertical q onto horizontal p", {{1, 1}, {5, 1}}, {{0, 0}, {0, 2}}, -90, 2},
        {"horizontal q onto vertical p", {{3, -1}, {3, 2}}, {{0, 0}, {1, 0}}, 90, 3},
        {"both vertical", {{0, 0}, {0, 4}}, {{7, 1}, {7, 3}}, 0, 2},
        {"opposite directions", {{0, 0}, {-2, 0}}, {{1, 1}, {3, 1}}, 180, 1},
        {"opposite vertical", {{5, 5}, {5, 2}}, {{0, 0}, {0, 1}}, 180, 3},
        {"general", {{1, 2}, {4, 6}}, {{0, 0}, {1, 0}}, std::atan2(4.0, 3.0) * 180 / kPi, 5},
        {"identity", {{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CAffineTransform t(c.p, c.q);
        const double theta = c.degrees * kPi / 180;
        // The four matrix entries fix turn and scale but not the translation; the point checks
        // below cover that, and the inverse as well.
        const auto& m = t.GetParams();
        EXPECT_NEAR(c.scale * std::cos(theta), m[0][0], 1e-12);
        EXPECT_NEAR(-c.scale * std::sin(theta), m[0][1], 1e-12);
        EXPECT_NEAR(c.scale * std::sin(theta), m[1][0], 1e-12);
        EXPECT_NEAR(c.scale * std::cos(theta), m[1][1], 1e-12);
        for (int i = 0; i < 2; ++i) {
            const TmplPoint<double> r = mapped(t, c.q[i].x, c.q[i].y);
            EXPECT_NEAR(c.p[i].x, r.x, 1e-12) << "point " << i;
            EXPECT_NEAR(c.p[i].y, r.y, 1e-12) << "point " << i;
            const TmplPoint<double> back = mapped(t, c.p[i].x, c.p[i].y, true);
            EXPECT_NEAR(c.q[i].x, back.x, 1e-12) << "point " << i;
            EXPECT_NEAR(c.q[i].y, back.y, 1e-12) << "point " << i;
        }
    }
    // A q segment without length has no similarity: every point goes to (0, 0).
    const TmplPoint<double> p[2] = {{0, 0}, {1, 1}}, q[2] = {{2, 2}, {2, 2}};
    const TmplPoint<double> r = mapped(CAffineTransform(p, q), 5, 5);
    EXPECT_EQ(0, r.x);
    EXPECT_EQ(0, r.y);
}

TEST(Transforms, ResizeAndShift)
{
    const CResizeTransform r(TmplRect<double>(0, 0, 100, 50), TmplRect<int>(0, 0, 200, 100));
    EXPECT_EQ(2, r.GetScaleX());
    EXPECT_EQ(2, r.GetScaleY());
    EXPECT_EQ(0, r.GetOffsetX());
    EXPECT_EQ(0, r.GetOffsetY());
    // Heights by each rectangle's own orientation.
    TmplRect<double> up(10, 60, 110, 10);
    // With yUp set the height counts as y0 - y1 = 60 - 10 = 50, so the scale is 100 / 50 = 2, and
    // y0 must land on 0, which gives the offset 0 - 2 * 60 = -120. Taking y1 - y0 would turn the
    // scale negative.
    up.yUp = 1;
    const CResizeTransform flipped(up, TmplRect<int>(0, 0, 200, 100));
    EXPECT_EQ(2, flipped.GetScaleY());
    EXPECT_EQ(-120, flipped.GetOffsetY());

    double xy[2] = {3, 4};
    // A resize refuses interleaved points and leaves them untouched; the overload with separate x
    // and y pointers, used below, does the mapping.
    EXPECT_FALSE(r.DirectTransform(1, xy, 2));
    EXPECT_FALSE(r.InverseTransform(1, xy, 2));
    EXPECT_EQ(3, xy[0]);
    double x = 3, y = 4;
    // Offsets come first, then scales: x = 3 * 0.5 + 1 = 2.5 and y = 4 * 4 - 2 = 14. The values
    // are exact in binary, so plain equality holds, also on the way back.
    const CResizeTransform moved(1, -2, 0.5, 4);
    ASSERT_TRUE(moved.DirectTransform(1, &x, &y, 1));
    EXPECT_EQ(2.5, x);
    EXPECT_EQ(14, y);
    ASSERT_TRUE(moved.InverseTransform(1, &x, &y, 1));
    EXPECT_EQ(3, x);
    EXPECT_EQ(4, y);

    TmplRect<int> in(2, 3, 6, 9);
    in.yUp = 1;
    // Orientation and the extra value must travel with the rectangle, while its corners are
    // mapped: y1 = 9 * 4 - 2 = 34.
    in.extra = 42;
    TmplRect<double> out;
    ASSERT_TRUE(moved.DirectTransform(in, out));
    EXPECT_EQ(1, out.yUp);
    EXPECT_EQ(42, out.extra);
    EXPECT_EQ(2, out.x0);
    EXPECT_EQ(34, out.y1);
    ASSERT_TRUE(moved.InverseTransform(TmplRect<int>(2, 10, 4, 34), out));
    EXPECT_EQ(2, out.x0);
    EXPECT_EQ(9, out.y1);

    // A shift maps rectangles but refuses points in both layouts, which makes it useful as a
    // failing link in the chain test.
    const CShiftTransform s(5, -3);
    TmplRect<int> shifted;
    ASSERT_TRUE(s.DirectTransform(TmplRect<int>(0, 0, 10, 10), shifted));
    EXPECT_EQ(TmplRect<int>(5, -3, 15, 7), shifted);
    TmplRect<int> back;
    ASSERT_TRUE(s.InverseTransform(shifted, back));
    EXPECT_EQ(TmplRect<int>(0, 0, 10, 10), back);
    EXPECT_FALSE(s.DirectTransform(1, &x, &y, 1));
    EXPECT_FALSE(s.InverseTransform(1, xy, 2));
    EXPECT_EQ(3, x);
}

TEST(Transforms, ChainsAndHugeValMarkers)
{
    // affine, then resize: direct applies the affine first.
    CAffineTransform head(1.0, 2.0);
    // The head owns what m_pNext points to and deletes it, so a link must come from new and belong
    // to one chain.
    head.m_pNext = new CResizeTransform(0, 0, 10, 10);
    double x[3] = {1, HUGE_VAL, 2}, y[3] = {1, 3, 2};
    ASSERT_TRUE(head.DirectTransform(1, x, y, 1));
    EXPECT_EQ(20, x[0]);
    EXPECT_EQ(30, y[0]);
    // Inverse: the resize first, then the affine; HUGE_VAL stays as it is.
    x[0] = 20;
    y[0] = 30;
    x[2] = 30;
    y[2] = 40;
    // The marked middle point must not end the loop: the third one still goes from (30, 40) to (3,
    // 4) and then to (2, 2).
    ASSERT_TRUE(head.InverseTransform(3, x, y, 1));
    EXPECT_EQ(1, x[0]);
    EXPECT_EQ(1, y[0]);
    EXPECT_EQ(2, x[2]);
    EXPECT_EQ(2, y[2]);
    CAffineTransform alone(1.0, 1.0);
    // A marker in either coordinate exempts the whole point, so the 3 and the 7 beside the markers
    // stay, while (5, 5) is moved to (4, 4).
    double xy[6] = {5, 5, HUGE_VAL, 3, 7, HUGE_VAL};
    ASSERT_TRUE(alone.InverseTransform(3, xy, 2));
    EXPECT_EQ(4, xy[0]);
    EXPECT_EQ(HUGE_VAL, xy[2]);
    EXPECT_EQ(3, xy[3]);
    EXPECT_EQ(7, xy[4]);

    // A chained transform that fails: slot 11 stops before this transform,
    // slot 12 still maps and reports the failure.
    CAffineTransform failing(1.0, 1.0);
    failing.m_pNext = new CShiftTransform(1, 1);
    double p[2] = {5, 5};
    // The inverse runs the chain before its own step, so stopping at the failure leaves p as it
    // was.
    EXPECT_FALSE(failing.InverseTransform(1, p, 2));
    EXPECT_EQ(5, p[0]);
    // Same array seen as separate x and y pointers with step 2; here 5 - 1 = 4 is written although
    // the result is false.
    EXPECT_FALSE(failing.InverseTransform(1, p, p + 1, 2));
    EXPECT_EQ(4, p[0]);
    EXPECT_FALSE(failing.DirectTransform(1, p, 2));

    // Copies own their chains; CreateCopy of a resize drops it.
    int live = 0;
    {
        // The owner itself is not counted, just its two links; the enclosing block ends its life
        // before the final check on live.
        CAffineTransform owner(0.0, 0.0);
        owner.m_pNext = new CountedTransform(live);
        owner.m_pNext->m_pNext = new CountedTransform(live);
        EXPECT_EQ(2, live);
        {
            std::unique_ptr<CPixCoordTransform> copy(owner.CreateCopy());
            EXPECT_EQ(4, live);
            CAffineTransform assigned(3.0, 3.0);
            assigned.m_pNext = new CountedTransform(live);
            EXPECT_EQ(5, live);
            // One old link is deleted and two are copied: 5 - 1 + 2 = 6.
            assigned = owner;  // the old chain goes, a copy comes
            EXPECT_EQ(6, live);
            // Self-assignment must not delete the chain it is about to copy from.
            assigned = assigned;
            EXPECT_EQ(6, live);
        }
        EXPECT_EQ(2, live);
        CResizeTransform resize(0, 0, 1, 1);
        resize.m_pNext = new CountedTransform(live);
        std::unique_ptr<CPixCoordTransform> bare(resize.CreateCopy());
        EXPECT_EQ(nullptr, bare->m_pNext);
        const CResizeTransform copied(resize);
        EXPECT_NE(nullptr, copied.m_pNext);
        EXPECT_NE(resize.m_pNext, copied.m_pNext);
        // Two links of owner, one of resize and one of copied; bare adds none.
        EXPECT_EQ(4, live);
    }
    EXPECT_EQ(0, live) << "every transform of every chain is destroyed";
}

TEST(Transforms, SameTransformIsExactAndBoundToTheType)
{
    const CAffineTransform a(2.0, 3.0);
    const CResizeTransform r(2, 3, 1, 1);  // the same mapping
    int live = 0;
    // A derived object with equal parameters counts as the same when compared against a plain
    // affine, so the type check accepts subclasses.
    const CountedTransform derived(live);
    struct Case {
        const char* name;
        bool got;
        bool want;
    };
    const double zero[2][3] = {{1, 0, 0}, {0, 1, 0}};
    // -0.0 == 0.0 is true in C++, so this pair tells a comparison of bytes from one of values.
    const double minusZero[2][3] = {{1, -0.0, 0}, {0, 1, 0}};
    CAffineTransform chained(2.0, 3.0);
    chained.m_pNext = new CAffineTransform(9.0, 9.0);
    const CAffineTransform origin(0.0, 0.0);
    const CAffineTransform plain(zero);
    const CAffineTransform negative(minusZero);
    const CResizeTransform sameResize(2, 3, 1, 1);
    const CResizeTransform otherResize(2, 3, 1, 2);
    const CShiftTransform shift(1, 2);
    const CShiftTransform sameShift(1, 2);
    const Case cases[] = {
        {"affine and resize", a.IsSameTransform(&r), false},
        {"resize and affine", r.IsSameTransform(&a), false},
        {"equal affines, chain not compared", a.IsSameTransform(&chained), true},
        {"derived counts", derived.IsSameTransform(&origin), true},
        {"0 and -0 differ bit for bit", plain.IsSameTransform(&negative), false},
        {"equal resizes", r.IsSameTransform(&sameResize), true},
        {"other resize", r.IsSameTransform(&otherResize), false},
        {"equal shifts", shift.IsSameTransform(&sameShift), true},
        {"shift and resize", shift.IsSameTransform(&r), false},
        {"null", a.IsSameTransform(nullptr), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, c.got) << c.name;
}

}  // namespace
