// The mesh-reference rotation from three angles and the pointing angles of
// its rotated axes, beside SciPy's Rotation and NumPy's arccos and arctan2.

#include <SkinForge/QRNMeshRefAngles.h>
#include <SurfKit/Rotations.h>
#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Azimuths 180 and -180 name one direction (a rounding sign apart).
double azimuthGap(double a, double b)
{
  return std::remainder(a - b, 360.0);
}

TEST(MeshRefAngles, RotationMatchesSciPyAndAnglesMatchNumPy)
{
  std::mt19937 random(20261219);
  std::uniform_real_distribution<double> angle(-360.0, 360.0);
  std::vector<std::array<double, 3>> triples = {{0, 0, 0}, {90, 0, 0}, {0, 90, 0}, {0, 0, 90}, {30, 180, -45}};
  for (int i = 0; i < 40; ++i)
    triples.push_back({angle(random), angle(random), angle(random)});
  std::ostringstream input;
  input.precision(17);
  for (const auto& t : triples)
    input << t[0] << " " << t[1] << " " << t[2] << "\n";
  const TestSupport::ToolResult run =
      TestSupport::RunTool({GPR_PYTHON3, SKIN_ANTENNA_TEST_DIR "/python/rotations.py"}, input.str());
  ASSERT_EQ(run.status, 0);
  std::istringstream out(run.out);
  for (const auto& t : triples) {
    SCOPED_TRACE(::testing::Message() << t[0] << " " << t[1] << " " << t[2]);
    double want[13];
    for (double& w : want)
      ASSERT_TRUE(out >> w);
    const QRNMatrix3D m = QRN::CompGeom::Mesher::rotationMatrix(t[0], t[1], t[2]);
    for (int k = 0; k < 9; ++k)
      EXPECT_NEAR(m(k / 3, k % 3), want[k], 1e-12) << k;
    double got[4];
    QRNMath::anglesFromRotation(m, got[0], got[1], got[2], got[3]);
    // An axis along z has no azimuth to compare (NumPy gives atan2 of rounding noise).
    const bool zVertical = std::fabs(m(2, 2)) > 1 - 1e-12, xVertical = std::fabs(m(2, 0)) > 1 - 1e-12;
    EXPECT_NEAR(got[0], want[9], 1e-6);
    if (!zVertical) {
      EXPECT_NEAR(azimuthGap(got[1], want[10]), 0, 1e-9);
    }
    EXPECT_NEAR(got[2], want[11], 1e-6);
    if (!xVertical) {
      EXPECT_NEAR(azimuthGap(got[3], want[12]), 0, 1e-9);
    }
  }
}

TEST(MeshRefAngles, FixedCases)
{
  const QRNMatrix3D identity = QRN::CompGeom::Mesher::rotationMatrix(0, 0, 0);
  for (int k = 0; k < 9; ++k)
    EXPECT_EQ(identity(k / 3, k % 3), k % 4 == 0 ? 1.0 : 0.0);
  // The first angle turns clockwise: x goes to -y.
  const QRNMatrix3D quarter = QRN::CompGeom::Mesher::rotationMatrix(90, 0, 0);
  EXPECT_NEAR(quarter(0, 0), 0, 1e-15);
  EXPECT_NEAR(quarter(1, 0), -1, 1e-15);
  EXPECT_NEAR(quarter(2, 0), 0, 1e-15);

  double tz, pz, tx, px;
  QRNMath::anglesFromRotation(identity, tz, pz, tx, px);
  EXPECT_EQ(tz, 0);
  EXPECT_EQ(pz, 0);
  EXPECT_EQ(tx, 90);
  EXPECT_EQ(px, 0);
  const QRNMatrix3D flipped(1, 0, 0, 0, -1, 0, 0, 0, -1);
  QRNMath::anglesFromRotation(flipped, tz, pz, tx, px);
  EXPECT_EQ(tz, 180);
  EXPECT_EQ(pz, 0);

  // SurfKit's own rotationMatrix keeps its radians and signs.
  const QRNMatrix3D surfKit = rotationMatrix(M_PI / 2, 0, 0);
  EXPECT_NEAR(surfKit(1, 0), 1, 1e-15);
}

}  // namespace
