/*
 * Checks the linear transform in two tests, with mapPixel as the forward step of the first. The
 * mapping test sends pixels to map coordinates and back through tied, shifted and scaled
 * transforms. The second test drives the setters, then compares, copies, chains and assigns
 * transforms, reading the results through the getters or by mapping a point. Points are mapped in
 * place, so an array holds its result after each call.
 */
#include <MapImage/LinearTransform.h>
#include <MapImage/PolyRationalTransf.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// An ASSERT in a void helper leaves only the helper. After a failure x and y keep the caller's
// values and the caller goes on.
void mapPixel(const CLinearTransform& t, double i, double j, double& x, double& y)
{
    double xy[2] = {i, j};
    ASSERT_TRUE(t.DirectTransform(1, xy, 2));
    x = xy[0];
    y = xy[1];
}

// Exposes the protected identity reset for its test.
class ResettableLinear : public CLinearTransform {
public:
    using CLinearTransform::CLinearTransform;
    void Reset() { SetIdentityParams(); }
};

}  // namespace

TEST(LinearTransform, Mapping)
{
    const double mapTie[3] = {1000, 5000, 0}, pixelTie[3] = {10, 20, 0}, scale[3] = {0.5, 0.25, 1};
    struct Case {
        const char* name;
        double i, j, x, y;
    };
    CLinearTransform identity(nullptr, nullptr, nullptr);
    // Map x grows with i and map y falls with j, both from the tie. Pixel (12, 24) gives 1000 + 2
    // * 0.5 = 1001 and 5000 - 4 * 0.25 = 4999.
    CLinearTransform tied(mapTie, pixelTie, scale);
    CLinearTransform shifted(mapTie, pixelTie, scale);
    ASSERT_TRUE(shifted.ShiftTransform(5, -5));
    CLinearTransform scaled(mapTie, pixelTie, scale);
    ASSERT_TRUE(scaled.ShiftTransform(5, -5));
    // Scaling stretches the steps but leaves the shifted tie at (1005, 4995). Pixel (12, 24) then
    // gives 1005 + 2 * 0.5 * 2 = 1007 and 4995 - 4 * 0.25 * 2 = 4993.
    ASSERT_TRUE(scaled.ScaleTransform(2, 2));
    const struct {
        const CLinearTransform* t;
        Case c;
    } cases[] = {
        {&identity, {"defaults", 3, 4, 3, -4}},
        {&tied, {"tie pixel", 10, 20, 1000, 5000}},
        {&tied, {"two by four", 12, 24, 1001, 4999}},
        {&shifted, {"shifted", 10, 20, 1005, 4995}},
        {&scaled, {"shifted and scaled", 12, 24, 1007, 4993}},
    };
    for (const auto& entry : cases) {
        double x = 0, y = 0;
        mapPixel(*entry.t, entry.c.i, entry.c.j, x, y);
        EXPECT_DOUBLE_EQ(x, entry.c.x) << entry.c.name;
        EXPECT_DOUBLE_EQ(y, entry.c.y) << entry.c.name;
        double back[2] = {x, y};
        ASSERT_TRUE(entry.t->InverseTransform(1, back, 2));
        EXPECT_NEAR(back[0], entry.c.i, 1e-9) << entry.c.name;
        EXPECT_NEAR(back[1], entry.c.j, 1e-9) << entry.c.name;
    }
}

TEST(LinearTransform, SettersAndComparisons)
{
    CLinearTransform t;
    EXPECT_FALSE(t.SetScale(2, 0));
    EXPECT_TRUE(t.SetScale(2, 2));
    double scale[3];
    t.GetScale(scale);
    EXPECT_EQ(scale[0], 2);
    EXPECT_EQ(scale[1], 2);
    EXPECT_EQ(scale[2], 1);
    EXPECT_FALSE(t.ScaleTransform(0, 1));

    const double mapTie[3] = {7, 8, 9}, pixelTie[3] = {1, 2, 3};
    CLinearTransform ties(mapTie, pixelTie, nullptr);
    const double newPixel[3] = {4, 5, 6};
    // Null keeps the map tie, so 7, 8, 9 must survive while the pixel tie is replaced.
    ASSERT_TRUE(ties.SetTiePoints(nullptr, newPixel));
    double m[3], p[3], s[3];
    ties.GetParameters(m, p, s);
    EXPECT_EQ(m[0], 7);
    EXPECT_EQ(m[1], 8);
    EXPECT_EQ(m[2], 9);
    EXPECT_EQ(p[0], 4);
    EXPECT_EQ(p[2], 6);
    EXPECT_EQ(s[0], 1);

    // The last array differs from 0.5 by one step of a double, so a comparison with any tolerance
    // would fail here. The 7 shows that SameScale ignores z.
    const double half[3] = {0.5, 0.5, 1}, halfZ[3] = {0.5, 0.5, 7}, halfUlp[3] = {0.5, 0.5000000000000001, 1};
    CLinearTransform a(nullptr, nullptr, half), b(nullptr, nullptr, halfZ), c(nullptr, nullptr, halfUlp);
    EXPECT_TRUE(a.SameScale(&b));
    EXPECT_FALSE(a.SameScale(&c));
    const double rows[3][3] = {{0.5, 0, 0}, {0, -0.5, 0}, {0, 0, 1}};
    // These rows give the same mapping as a. SameScale still refuses the object because of its
    // type, while IsSameTransform looks at the mapping.
    CAffineTransform plain(static_cast<const double(*)[3]>(rows), static_cast<double**>(nullptr));
    EXPECT_FALSE(a.SameScale(&plain));
    EXPECT_TRUE(a.IsSameTransform(&plain));
    EXPECT_FALSE(a.IsSameTransform(&c));

    // A copy keeps values, matrices and chain.
    a.m_pNext = new CAffineTransform(10.0, 20.0);
    std::unique_ptr<CPixCoordTransform> copy(a.CreateCopy());
    // The copy maps (2, 2) to (1, -1) and its chained shift then adds (10, 20), which gives (11,
    // 19).
    double xy[2] = {2, 2};
    ASSERT_TRUE(copy->DirectTransform(1, xy, 2));
    EXPECT_DOUBLE_EQ(xy[0], 11);
    EXPECT_DOUBLE_EQ(xy[1], 19);
    EXPECT_NE(copy->m_pNext, a.m_pNext);

    // A chain holding a transform that cannot be copied makes no copy at
    // all, also two links further down: a copy without it maps elsewhere.
    CLinearTransform linearHead(nullptr, nullptr, half);
    linearHead.m_pNext = new CPolyRationalTransf(1, 0);
    CAffineTransform affineHead(1.0, 2.0);
    affineHead.m_pNext = new CAffineTransform(3.0, 4.0);
    affineHead.m_pNext->m_pNext = new CPolyRationalTransf(1, 0);
    // The casts give the braced list one element type, without which the loop would not compile.
    for (const CPixCoordTransform* head : {static_cast<const CPixCoordTransform*>(&linearHead),
                                           static_cast<const CPixCoordTransform*>(&affineHead)})
        EXPECT_EQ(std::unique_ptr<CPixCoordTransform>(head->CreateCopy()), nullptr);

    // After the identity reset the getters read the defaults while the
    // mapping keeps the old values until the next setter.
    const double tie[3] = {100, 200, 0};
    ResettableLinear r(tie, nullptr, half);
    r.Reset();
    r.GetParameters(m, p, s);
    EXPECT_EQ(m[0], 0);
    EXPECT_EQ(s[0], 1);
    double q[2] = {2, 2};
    r.DirectTransform(1, q, 2);
    // The old tie and scale still apply: 100 + 2 * 0.5 = 101. The setter below rebuilds the
    // mapping from the reset ties, so 2 maps to 2.
    EXPECT_DOUBLE_EQ(q[0], 101);
    EXPECT_TRUE(r.SetScale(1, 1));
    q[0] = q[1] = 2;
    r.DirectTransform(1, q, 2);
    EXPECT_DOUBLE_EQ(q[0], 2);
    EXPECT_DOUBLE_EQ(q[1], -2);

    // Assignment copies the values and matrices as they are.
    CLinearTransform assigned;
    assigned = ties;
    assigned.GetParameters(m, p, nullptr);
    EXPECT_EQ(p[0], 4);
    EXPECT_TRUE(assigned.IsSameTransform(&ties));
}
