// The hyperbola's points for trial velocities, and requests without a step.
#include <CoreRT/Hyperbola.h>

#include <gtest/gtest.h>

#include <cmath>

using CoreRT::Hyperbola;
using CoreRT::PropagationVelocity;

TEST(Hyperbola, PointsFollowTheTrialVelocity)
{
    const PropagationVelocity own(1e8);
    const Hyperbola h(10, 1, own);
    EXPECT_EQ(h.getTop(), glm::dvec3(10, 1, 0));

    const auto same = h.getPoints(9, 11, own, 2);
    ASSERT_EQ(same.size(), 3u);
    const double depths[] = {std::sqrt(2.0), 1.0, std::sqrt(2.0)};
    for (int n = 0; n < 3; ++n) {
        EXPECT_DOUBLE_EQ(same[n].x, 9.0 + n);
        EXPECT_NEAR(same[n].y, depths[n], 1e-12);
        EXPECT_EQ(same[n].z, 0.0);
    }

    // A faster trial velocity opens the curve: shallower beside the apex.
    const auto faster = h.getPoints(9, 11, PropagationVelocity(2e8), 2);
    ASSERT_EQ(faster.size(), 3u);
    EXPECT_NEAR(faster[1].y, 1.0, 1e-12);
    EXPECT_NEAR(faster[0].y, std::sqrt(1.0 / 4.0 + 1.0), 1e-12);

    // Apex at the surface: depth = |x - apex x| * own / trial.
    Hyperbola surface;
    surface.setTop(5, 0, own);
    for (const auto& p : surface.getPoints(0, 10, PropagationVelocity(0.5e8), 10))
        EXPECT_NEAR(p.y, std::fabs(p.x - 5) * 2.0, 1e-9) << p.x;
    EXPECT_EQ(surface.getPoints(0, 10, own, 10).size(), 11u);
}

TEST(Hyperbola, RequestsWithoutAStepEndAtOnce)
{
    const Hyperbola h(10, 1, PropagationVelocity(1e8));
    const PropagationVelocity trial(1e8);
    EXPECT_TRUE(h.getPoints(11, 9, trial, 2).empty());       // reversed bounds
    EXPECT_TRUE(h.getPoints(5, 5, trial, 4).empty());        // equal bounds: no step
    EXPECT_TRUE(h.getPoints(0, 1, trial, -3).empty());       // a step backwards
    EXPECT_TRUE(h.getPoints(1e6, 1e6 + 1e-9, trial, 100000).empty());  // too small to move
    EXPECT_TRUE(h.getPoints(0, INFINITY, trial, 2).empty());
    EXPECT_TRUE(h.getPoints(NAN, 1, trial, 2).empty());
    const auto single = h.getPoints(9, 11, trial, 0);  // an infinite step: the start alone
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].x, 9.0);

    const Hyperbola byDefault;
    EXPECT_EQ(byDefault.getTop(), glm::dvec3(0, 0, 0));
    EXPECT_EQ(byDefault.velocity().asM_S(), 1e8);
}
