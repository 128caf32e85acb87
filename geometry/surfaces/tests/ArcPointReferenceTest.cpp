// The ellipse point of an arc, from one cosine and one sine of its angle,
// beside the evaluation that took them twice (once for the polar radius,
// once for the point), kept here as the reference: the same coordinates,
// bit for bit, at angles all round, for circles, flat ellipses and the
// conic benchmark's arc, and so the same minimal sampling.
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

TEST(ArcPointReference, SameCoordinatesAsTwoEvaluations)
{
  QRNSkinParameters record;
  const double axes[][2] = {{3.0, 1.25}, {1.0, 1.0}, {5.0, 1e-6}, {2.0, 1.9999999}};
  std::mt19937 random(31);
  std::uniform_real_distribution<double> angle(-20.0, 20.0);
  for (const auto& ab : axes) {
    QRNArc arc(&record, ab[0], ab[1], 0.3, 4.7, QRNReal3D(1, -2, 0.5), QRNMatrix3D(1, 0, 0, 0, 1, 0, 0, 0, 1));
    arc.init(true);
    const double a = arc.getMajorAxis(), b = arc.getMinorAxis();
    for (int k = 0; k < 20000; ++k) {
      const double theta = k < 16 ? k * M_PI / 8 : angle(random);
      const double c = std::cos(theta), s = std::sin(theta);
      double r = a * b / std::sqrt(b * b * c * c + a * a * s * s);
      if (!std::isfinite(r))
        r = (a + b) / 2.0;
      const double x = r * std::cos(theta), y = r * std::sin(theta);
      double mx = 0, my = 0;
      arc.ellipseXY(theta, &mx, &my);
      ASSERT_EQ(mx, x) << theta;
      ASSERT_EQ(my, y) << theta;
    }
  }
}
