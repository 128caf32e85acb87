// The rational polynomial fit: its monomials, exact small fits both ways,
// the sizes of its systems, least squares against the normal equations,
// and the fits it refuses.
#include <MapImage/PolyRationalTransf.h>

#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <sstream>
#include <vector>

namespace {

// numpy.linalg.lstsq of u and v on (1, x, y), and of x and y on (1, u, v):
// four lines of three coefficients.
const char* const kLstsq = R"(import sys, numpy as np
d = np.loadtxt(sys.stdin)
for a, b in ((0, 1), (2, 3)):
    design = np.column_stack([np.ones(len(d)), d[:, a], d[:, b]])
    for target in ((2, 3) if a == 0 else (0, 1)):
        c = np.linalg.lstsq(design, d[:, target], rcond=None)[0]
        print(' '.join(repr(float(v)) for v in c))
)";

}  // namespace

TEST(PolyRationalTransf, MonomialsAndSizes)
{
    std::vector<double> m(10);
    CRationalFit::Monomials(3, 2, 3, m.data());
    EXPECT_EQ(m, (std::vector<double>{1, 2, 3, 4, 6, 9, 8, 12, 18, 27}));

    const double x[] = {0, 1, 0, 3, 2, 5, 1, 4, 2, 7}, y[] = {0, 0, 1, 2, 5, 1, 3, 4, 2, 6};
    const double u[] = {1, 2, 5, 3, 4, 1, 2, 6, 3, 9}, v[] = {0, 2, 1, 4, 3, 2, 5, 1, 6, 8};
    const struct {
        int p, q, numerator, denominator, unknowns;
    } cases[] = {{1, 0, 3, 1, 3}, {2, 1, 6, 3, 8}, {0, 0, 1, 1, 1}};
    for (const auto& c : cases) {
        CRationalFit fit;
        fit.Prepare(x, y, u, v, 10);
        ASSERT_TRUE(fit.Solve(c.p, c.q));
        EXPECT_EQ(fit.NumeratorTerms(), c.numerator);
        EXPECT_EQ(fit.DenominatorTerms(), c.denominator);
        EXPECT_EQ(fit.Unknowns(), c.unknowns);
        EXPECT_EQ(fit.CoefficientsU().size(), static_cast<std::size_t>(c.unknowns) + 1);
        EXPECT_EQ(fit.CoefficientsU()[0], 1);
    }
}

TEST(PolyRationalTransf, ThreePairsBothWays)
{
    const double x[] = {0, 1, 0}, y[] = {0, 0, 1}, u[] = {10, 12, 10}, v[] = {20, 20, 23};
    CPolyRationalTransf transform(1, 0);
    transform.Fit(x, y, u, v, 3);
    ASSERT_TRUE(transform.IsFitted());
    double p[2] = {1, 1};
    ASSERT_TRUE(transform.DirectTransform(1, p, 2));
    EXPECT_NEAR(p[0], 12, 1e-12);
    EXPECT_NEAR(p[1], 23, 1e-12);
    ASSERT_TRUE(transform.InverseTransform(1, p, 2));
    EXPECT_NEAR(p[0], 1, 1e-12);
    EXPECT_NEAR(p[1], 1, 1e-12);
    // Not comparable, not copyable: plain answers, nothing thrown.
    EXPECT_FALSE(transform.IsSameTransform(&transform));
    EXPECT_EQ(transform.CreateCopy(), nullptr);
}

TEST(PolyRationalTransf, LeastSquaresOnNoisyPairs)
{
    // Degree 1 over 0 is an affine least-squares fit: its coefficients
    // solve the normal equations of the same normalised system.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(-500, 800), noise(-0.5, 0.5);
    std::vector<double> x(200), y(200), u(200), v(200);
    for (int i = 0; i < 200; ++i) {
        x[i] = coordinate(random);
        y[i] = coordinate(random);
        u[i] = 3 + 0.5 * x[i] - 0.25 * y[i] + noise(random);
        v[i] = -7 + 0.1 * x[i] + 2 * y[i] + noise(random);
    }
    CPolyRationalTransf transform(1, 0);
    transform.Fit(x.data(), y.data(), u.data(), v.data(), 200);
    ASSERT_TRUE(transform.IsFitted());
    // The residuals of the fit are orthogonal to every regressor (1, x, y).
    double sums[3][2] = {};
    for (int i = 0; i < 200; ++i) {
        double p[2] = {x[i], y[i]};
        transform.DirectTransform(1, p, 2);
        const double r[2] = {u[i] - p[0], v[i] - p[1]};
        for (int k = 0; k < 2; ++k) {
            sums[0][k] += r[k];
            sums[1][k] += r[k] * x[i];
            sums[2][k] += r[k] * y[i];
        }
    }
    for (auto& row : sums)
        for (double s : row)
            EXPECT_NEAR(s, 0, 1e-6);
    double p[2] = {100, 200};
    transform.DirectTransform(1, p, 2);
    EXPECT_NEAR(p[0], 3 + 50 - 50, 0.3);
    EXPECT_NEAR(p[1], -7 + 10 + 400, 0.3);

    // Both ways against numpy's least squares, at the pairs and beyond.
    std::ostringstream pairs;
    pairs.precision(17);
    for (int i = 0; i < 200; ++i)
        pairs << x[i] << ' ' << y[i] << ' ' << u[i] << ' ' << v[i] << '\n';
    const auto run = TestSupport::RunTool({"/usr/bin/python3", "-c", kLstsq}, pairs.str());
    ASSERT_EQ(run.status, 0) << "python3 with numpy (scripts/setup installs it)";
    std::istringstream lines(run.out);
    double c[4][3];
    for (auto& row : c)
        for (double& value : row)
            ASSERT_TRUE(lines >> value);
    std::vector<std::array<double, 2>> at;
    for (int i = 0; i < 200; ++i)
        at.push_back({x[i], y[i]});
    at.push_back({-3000, 4000});
    at.push_back({1e4, 1e4});
    for (const auto& q : at) {
        double forward[2] = {q[0], q[1]};
        ASSERT_TRUE(transform.DirectTransform(1, forward, 2));
        EXPECT_NEAR(forward[0], c[0][0] + c[0][1] * q[0] + c[0][2] * q[1], 1e-9);
        EXPECT_NEAR(forward[1], c[1][0] + c[1][1] * q[0] + c[1][2] * q[1], 1e-9);
        double back[2] = {q[0], q[1]};
        ASSERT_TRUE(transform.InverseTransform(1, back, 2));
        EXPECT_NEAR(back[0], c[2][0] + c[2][1] * q[0] + c[2][2] * q[1], 1e-9);
        EXPECT_NEAR(back[1], c[3][0] + c[3][1] * q[0] + c[3][2] * q[1], 1e-9);
    }
}

TEST(PolyRationalTransf, RefusedFitsLeavePoints)
{
    // No pairs, and pairs that all share one x (no range to normalise by).
    const double x[] = {5, 5, 5}, y[] = {0, 1, 2}, u[] = {1, 2, 3}, v[] = {4, 5, 7};
    const unsigned counts[] = {0, 3};
    for (unsigned n : counts) {
        CPolyRationalTransf transform(1, 0);
        transform.Fit(x, y, u, v, n);
        EXPECT_FALSE(transform.IsFitted());
        double p[2] = {3, 4};
        EXPECT_TRUE(transform.DirectTransform(1, p, 2));
        EXPECT_EQ(p[0], 3);
        EXPECT_EQ(p[1], 4);
        EXPECT_TRUE(std::isfinite(p[0]));
    }
}
