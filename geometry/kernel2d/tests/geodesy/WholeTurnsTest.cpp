// The reduction in front of the step-by-a-period angle loops: the loops keep their
// results, on huge angles they end at once, and infinities do not hang them.

#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/WholeTurns.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace QRN::ShapeKernel;

// The loop forms of the kernel, as they stood before the reduction.
struct LoopForm
{
  std::string name;
  double period;
  std::function<double(double)> loop;
};

std::vector<LoopForm> loopForms()
{
  const double twoPi = 2.0 * M_PI;
  return {
    {"[0, 360)", 360.0,
     [](double a) {
       while (a < 0.0)
         a += 360.0;
       while (a >= 360.0)
         a -= 360.0;
       return a;
     }},
    {"[0, 360) from above", 360.0,
     [](double a) {
       while (a >= 360.0)
         a -= 360.0;
       while (a < 0.0)
         a += 360.0;
       return a;
     }},
    {"(-180, 180]", 360.0,
     [](double d) {
       while (d > 180.0)
         d -= 360.0;
       while (d <= -180.0)
         d += 360.0;
       return d;
     }},
    {"[-180, 180]", 360.0,
     [](double d) {
       while (d > 180.0)
         d -= 360.0;
       while (d < -180.0)
         d += 360.0;
       return d;
     }},
    {"[-360, 360]", 360.0,
     [](double s) {
       while (s > 360.0)
         s -= 360.0;
       while (s < -360.0)
         s += 360.0;
       return s;
     }},
    {"[0, 2pi]", twoPi,
     [twoPi](double a) {
       while (a > twoPi)
         a -= twoPi;
       while (a < 0.0)
         a += twoPi;
       return a;
     }},
    {"(-pi, pi]", twoPi,
     [twoPi](double d) {
       while (d > M_PI)
         d -= twoPi;
       while (d <= -M_PI)
         d += twoPi;
       return d;
     }},
    {"[0, pi] by pi", M_PI,
     [](double b) {
       while (b > M_PI)
         b -= M_PI;
       while (b < 0.0)
         b += M_PI;
       return b;
     }},
  };
}

bool sameDouble(double a, double b)
{
  if (std::isnan(a) || std::isnan(b))
    return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

// Every form keeps its answer, zero's sign included, where the old loop ends
// quickly: the boundaries, the four-period switch and some thousands of turns.
// The degree forms step exactly, so their answers match bit for bit anywhere;
// the radian ones round at each step, so far out they are compared to the
// exact remainder, within their own accumulated rounding.
TEST(WholeTurns, LoopsKeepTheirAnswers)
{
  for (const LoopForm& form : loopForms()) {
    const double p = form.period;
    std::vector<double> inputs = {0.0, -0.0, p / 2.0, -p / 2.0, p, -p, 2.0 * p, -2.0 * p, 4.0 * p, -4.0 * p,
                                  std::nextafter(4.0 * p, 0.0), std::nextafter(4.0 * p, 10.0 * p),
                                  std::nextafter(-4.0 * p, -10.0 * p), 5.0 * p, -5.0 * p, 5.5 * p, -5.5 * p,
                                  1e-300, -1e-300, 1e-20, -1e-20, std::nextafter(p, 0.0), -std::nextafter(p, 0.0),
                                  std::numeric_limits<double>::quiet_NaN()};
    for (const double x : inputs) {
      SCOPED_TRACE(form.name + " at " + std::to_string(x));
      EXPECT_TRUE(sameDouble(form.loop(dropWholeTurns(x, p)), form.loop(x)))
          << form.loop(dropWholeTurns(x, p)) << " vs " << form.loop(x);
    }
    for (const double x : {1000.25 * p, -1000.25 * p, 12345.6 * p, -12345.6 * p, 1e5 + 0.125, -1e5}) {
      SCOPED_TRACE(form.name + " far at " + std::to_string(x));
      if (p == 360.0)
        EXPECT_TRUE(sameDouble(form.loop(dropWholeTurns(x, p)), form.loop(x)));
      else
        EXPECT_NEAR(form.loop(dropWholeTurns(x, p)), form.loop(x), 1e-6);
    }
  }
}

TEST(WholeTurns, HugeAndInfiniteAnglesEndAtOnce)
{
  for (const LoopForm& form : loopForms()) {
    SCOPED_TRACE(form.name);
    for (const double x : {1e21, -1e21, 1e300, -1e300, std::numeric_limits<double>::max()}) {
      const double r = form.loop(dropWholeTurns(x, form.period));
      EXPECT_TRUE(std::isfinite(r)) << x;
      EXPECT_LE(std::fabs(r), form.period) << x;
    }
    for (const double x : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
      EXPECT_TRUE(std::isnan(form.loop(dropWholeTurns(x, form.period))));
  }
}

// A loop that flips a flag per step (the geodesic intersection's direction) keeps
// the flag's parity.
TEST(WholeTurns, OddCountOfDroppedPeriods)
{
  const auto flips = [](double a) {
    bool odd = false;
    while (a > M_PI) {
      a -= M_PI;
      odd = !odd;
    }
    while (a < 0.0) {
      a += M_PI;
      odd = !odd;
    }
    return odd;
  };
  for (const double x : {0.5, 4.5 * M_PI, 5.5 * M_PI, -4.5 * M_PI, -5.5 * M_PI, 101.25 * M_PI, -102.25 * M_PI}) {
    bool odd = false;
    double a = dropWholeTurns(x, M_PI, &odd);
    while (a > M_PI) {
      a -= M_PI;
      odd = !odd;
    }
    while (a < 0.0) {
      a += M_PI;
      odd = !odd;
    }
    EXPECT_EQ(odd, flips(x)) << x;
  }
}

// Through the kernel's own callers: a turn by 1e21 degrees and an arc sweeping
// 1e21 degrees come back; an infinite sweep is refused as bad input.
TEST(WholeTurns, KernelCallersOnHugeAngles)
{
  const LineEllipsoidic2D line(PointEllipsoidic2D(0, 0), 45.0);
  const double az = line.rotate(1e21).azimuth();
  EXPECT_GE(az, 0.0);
  EXPECT_LT(az, 360.0);
  EXPECT_EQ(line.rotate(720.0 + 30.0).azimuth(), 75.0);
  EXPECT_TRUE(std::isnan(line.rotate(std::numeric_limits<double>::infinity()).azimuth()));

  const ArcEllipsoidic2D arc(line, 1000.0, 1e21);
  EXPECT_LE(std::fabs(arc.sweepRad()), 2.0 * M_PI);
  EXPECT_THROW(ArcEllipsoidic2D(line, 1000.0, std::numeric_limits<double>::infinity()), QRN::EXCEPTION::InvalidGeometry);
  EXPECT_THROW(ArcEllipsoidic2D(line, 1000.0, std::nan("")), QRN::EXCEPTION::InvalidGeometry);
}

}  // namespace
