// The kernel's process-wide settings and its planar math helpers.

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/MathHelpers.h>
#include <ShapeKernel/Settings.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace QRN::ShapeKernel;
namespace engine = QRN::ShapeKernel::EllipsoidicEngine;

namespace {

// Puts every setting back as it was at load.
struct SettingsRestore
{
  // Runs on leaving the test, also after a failed ASSERT. Both calls are needed, since resetting
  // the ellipsoid leaves the planar tolerance alone.
  ~SettingsRestore()
  {
    resetEllipsoidParameters();
    setToleranceEuc(1e-6);
  }
};

}  // namespace

TEST(Settings, TolerancesOfBothRecords)
{
  SettingsRestore restore;
  EXPECT_EQ(tolerance, 1e-6);
  EXPECT_EQ(ellipsoid.a, 6378137.0);
  EXPECT_EQ(ellipsoid.r, 6367435.679716);
  EXPECT_EQ(engine::engineEllipsoid.tol2, 5e-14);

  // With two null pointers tol3 is a thousandth of tol: 1e-6 gives 1e-9.
  setToleranceEll(nullptr, nullptr);
  EXPECT_DOUBLE_EQ(ellipsoid.tol3, 1e-9);
  EXPECT_DOUBLE_EQ(engine::engineEllipsoid.tol3, 1e-9);
  double t = 1e-3;
  // A new tol alone takes tol3 along at the same ratio, 1e-3 to 1e-6, in both records.
  setToleranceEll(&t, nullptr);
  EXPECT_EQ(ellipsoid.tol, 1e-3);
  EXPECT_EQ(engine::engineEllipsoid.tol, 1e-3);
  EXPECT_DOUBLE_EQ(engine::engineEllipsoid.tol3, 1e-6);
  double u = 7e-8;
  // A given tol3 is taken as it is, and the null first argument leaves tol at the 1e-3 set before.
  setToleranceEll(nullptr, &u);
  EXPECT_EQ(ellipsoid.tol, 1e-3);
  EXPECT_EQ(ellipsoid.tol3, 7e-8);
  EXPECT_EQ(engine::engineEllipsoid.tol3, 7e-8);
  EXPECT_EQ(ellipsoid.tol2, 5e-14);

  // A client writing `ellipsoid` directly: the four-double setter carries its
  // tolerances into the engine record, the record setter does not.
  ellipsoid.tol = 0.25;
  setEllipsoidParameters(EllParam{1.0, 2.0, 3.0, 4.0});
  EXPECT_EQ(engine::engineEllipsoid.a, 1.0);
  // Still the value from setToleranceEll above, not the 0.25 written into the other record.
  EXPECT_EQ(engine::engineEllipsoid.tol, 1e-3);
  setEllipsoidParameters(5.0, 6.0, 7.0, 8.0);
  EXPECT_EQ(engine::engineEllipsoid.r, 8.0);
  EXPECT_EQ(engine::engineEllipsoid.tol, 0.25);

  setToleranceEuc(0.5);
  resetEllipsoidParameters();
  // The reset covers the ellipsoid and its tolerances; the planar tolerance keeps 0.5.
  EXPECT_EQ(tolerance, 0.5);
  EXPECT_EQ(ellipsoid.tol, 1e-6);
  EXPECT_EQ(engine::engineEllipsoid.a, 6378137.0);

  EXPECT_EQ(Config::getMultiBufferizeAlgorithm(), 0);
  Config::setMultiBufferizeAlgorithm(Config::MULTI_BUFFER_OFFSET);
  EXPECT_NE(Config::getMultiBufferizeAlgorithm(), 0);
  // The restoring destructor makes no call for this setting, so the test sets it again itself.
  Config::setMultiBufferizeAlgorithm(Config::MULTI_BUFFER_BANDS);
}

TEST(MathHelpers, Cases)
{
  // Angles run from 0 up through the full turn, so straight down is 3pi/2 and not -pi/2; the zero
  // vector gives 0.
  EXPECT_DOUBLE_EQ(polarAngle(0, -1), 3 * M_PI / 2);
  EXPECT_DOUBLE_EQ(polarAngle(-1, 0), M_PI);
  EXPECT_EQ(polarAngle(0, 0), 0.0);
  // A half turn comes out as +pi; clockwise turns are negative, as the next case shows.
  EXPECT_DOUBLE_EQ(signedAngleBetween(QRNReal2D(1, 0), QRNReal2D(-1, 0)), M_PI);
  EXPECT_DOUBLE_EQ(signedAngleBetween(QRNReal2D(0, 1), QRNReal2D(1, 0)), -M_PI / 2);
  EXPECT_EQ(sign(-0.0), 0);
  // NaN is neither zero nor positive in a comparison and shares the result of negative numbers.
  EXPECT_EQ(sign(NAN), -1);
  EXPECT_EQ(sign(3.0), 1);

  QRNReal2D nearest;
  // A segment of zero length is treated as its single point: the distance is that of (2, 3), the
  // square root of 13.
  EXPECT_EQ(distancePointToSegment(QRNReal2D(3, 4), QRNReal2D(1, 1), QRNReal2D(1, 1), &nearest), (QRNReal2D(3, 4) - QRNReal2D(1, 1)).norm());
  EXPECT_EQ(nearest.x, 1.0);
  // t = 0 takes the middle branch: perpendicular distance, nearest a.
  EXPECT_EQ(distancePointToSegment(QRNReal2D(0, 2), QRNReal2D(0, 0), QRNReal2D(1, 0), &nearest), 2.0);
  EXPECT_EQ(nearest.x, 0.0);
  QRNReal2D onP, onQ;
  // The diagonals cross at (1, 1), so the distance is exactly zero and both nearest points lie
  // there.
  EXPECT_EQ(distanceSegmentToSegment(QRNReal2D(0, 0), QRNReal2D(2, 2), QRNReal2D(0, 2), QRNReal2D(2, 0), &onP, &onQ), 0.0);
  EXPECT_EQ(onP.x, 1.0);
  EXPECT_EQ(onQ.y, 1.0);
  // These segments only touch, at the end (1, 0) they share.
  EXPECT_NEAR(distanceSegmentToSegment(QRNReal2D(0, 0), QRNReal2D(1, 0), QRNReal2D(1, 0), QRNReal2D(2, 1), &onP, &onQ), 0.0, 1e-15);
  EXPECT_EQ(onP.x, 1.0);
  EXPECT_EQ(onQ.x, 1.0);
  EXPECT_NEAR(cosDeg(60.0), 0.5, 1e-15);
  EXPECT_FALSE(isFinite(INFINITY));

  // Row n holds the coefficients of power n - 1: row 5 is 1 4 6 4 1, with zero after its last
  // entry. Row 1 is therefore a single 1, and entry (0, 0) is zero.
  const double row5[] = {1, 4, 6, 4, 1, 0};
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(QRNMath::m_binomial.at(5, k), row5[k]) << k;
  EXPECT_EQ(QRNMath::m_binomial.at(1, 0), 1.0);
  EXPECT_EQ(QRNMath::m_binomial.at(1, 1), 0.0);
  EXPECT_EQ(QRNMath::m_binomial.at(0, 0), 0.0);
}
