// Positions on their own: the path laid out as the swath grows equals the
// path laid out whole, for a swath placed by its fixes and for one in a
// local frame; the cart's position and heading along it.
#include "Parts.h"
#include "PositionKeeper.h"

#include <random>

using namespace AppStewardTest;
using AppSteward::PositionKeeper;
using AppSteward::SwathState;

namespace {

class PositionKeeperTest : public LibraryTest {
protected:
    // The path of a keeper that never laid one out before.
    std::vector<DataManager::Position<double>> whole(double step)
    {
        PositionKeeper fresh(library);
        fresh.trajectory(step);
        return fresh.trajectoryObject()->points();
    }
    void expectSamePath(const std::vector<DataManager::Position<double>>& a,
                        const std::vector<DataManager::Position<double>>& b, int run)
    {
        ASSERT_EQ(a.size(), b.size()) << "run " << run;
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].x, b[i].x) << "point " << i << " of run " << run;
            EXPECT_EQ(a[i].y, b[i].y) << "point " << i << " of run " << run;
        }
    }
    PositionKeeper keeper{library};
};

}  // namespace

TEST_F(PositionKeeperTest, ThePathGrownEqualsThePathLaidOutWhole)
{
    const Scene scene(configuration, {});
    std::mt19937 random(7);
    // A local frame: a point every step along the swath and the newest one.
    ASSERT_TRUE(begin());
    for (int run = 0, fed = 0; run < 40; ++run) {
        const int more = static_cast<int>(random() % 30);
        feed(scene, fed, fed + more);
        fed += more;
        const double step = run < 30 ? 0.3 : 0.05;  // another spacing lays it out anew
        keeper.trajectory(step);
        expectSamePath(keeper.trajectoryObject()->points(), whole(step), run);
    }
    library.endSwath();

    // Fixes: those closer than the step to the last one kept are left out,
    // but for the newest.
    AppSteward::Placement byFixes;
    byFixes.kind = AppSteward::Placement::Fixes;
    ASSERT_TRUE(begin(byFixes));
    double east = 500000.0, north = 5000000.0;
    for (int run = 0, fed = 0; run < 60; ++run) {
        const int more = static_cast<int>(random() % 5);
        feed(scene, fed, fed + more);
        fed += more;
        library.update([&](SwathState& s) {
            for (int f = static_cast<int>(random() % 4); f > 0; --f) {
                AppSteward::Fix fix;
                fix.along = static_cast<float>(std::max(0.0, s.current->newestAlong()));
                east += std::uniform_real_distribution<double>(-0.05, 0.4)(random);
                north += std::uniform_real_distribution<double>(-0.05, 0.4)(random);
                fix.easting = east;
                fix.northing = north;
                fix.zone = 32;
                s.current->addFix(fix);
            }
            return true;
        });
        keeper.trajectory(0.3);
        expectSamePath(keeper.trajectoryObject()->points(), whole(0.3), run);
    }
    EXPECT_NEAR(keeper.trajectoryObject()->lastPosition().pos().x, east, 1e-9);
    EXPECT_EQ(keeper.trajectoryObject()->lastPosition().utmZone(), 32);
}

// A swath heading west in its local frame: the cart's distance, the marking
// position with its offset, the heading as a compass angle.
TEST_F(PositionKeeperTest, TheCartsPlaceAndHeadingAlongTheSwath)
{
    AppSteward::Placement west;
    west.heading = -M_PI / 2;
    west.startX = 10.0;
    ASSERT_TRUE(begin(west));
    feed(Scene(configuration, {}), 0, 51);
    keeper.setPositionOffset(0.25);
    EXPECT_NEAR(keeper.currentAlong(), 1.0, 1e-5);
    EXPECT_NEAR(keeper.markingPosition(), 1.25, 1e-5);
    EXPECT_NEAR(keeper.currentAngle(), 270.0, 1e-3);
    float x = 0, y = 0, d = 0;
    keeper.channelPosition(1, x, y, d);  // 0.2 m to the right: north of the track
    EXPECT_NEAR(d, 1.0, 1e-5);
    EXPECT_NEAR(x, 9.0, 1e-4);
    EXPECT_NEAR(y, 0.2, 1e-4);
    EXPECT_NEAR(keeper.arrayPosition(1), 1.0, 1e-5);
    EXPECT_EQ(keeper.arrayPosition(2), 0.f);
}
