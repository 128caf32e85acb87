// A trimming loop's containment with a tolerance, which counts the loop's
// winding about the point by the signed crossings of a ray, beside the test
// that summed the angles the loop's edges subtend, kept here as the
// reference: the same answers on the boundary loop benchmark's star loop and
// its query points, and on loops made to meet the cases where the two could
// part (points on edges and vertices and within rounding of them, loops
// that wind twice or turn back on themselves, repeated and collinear
// points, values that are not finite).
#include "AnalyticSurfaces.h"

#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

int referenceContains(const std::vector<QRNReal2D>& points, QRNSurface* surface, double u, double v, double tol)
{
  const std::size_t n = points.size();
  if (n == 0)
    return 0;
  const QRNReal2D q(u, v);
  QRNReal2D nearest;
  double best = 0.0;
  double angle = 0.0;
  for (std::size_t i = 1; i <= n; ++i) {
    const QRNReal2D& A = points[i - 1];
    const QRNReal2D& B = points[i == n ? 0 : i];
    const QRNReal2D e = B - A, w = q - A;
    const double l = w.x * e.x + w.y * e.y;
    double t = 0.0;
    if (l > 0.0) {
      const double m = e.x * e.x + e.y * e.y - l;
      t = m <= 0.0 ? 1.0 : (m + l < 1e-16 ? 0.5 : l / (m + l));
    }
    const QRNReal2D r = w - e * t;
    const double d2 = r.x * r.x + r.y * r.y;
    if (i == 1 || d2 < best) {
      best = d2;
      nearest = A * (1.0 - t) + B * t;
    }
    const QRNReal2D a = A - q, b = B - q;
    const QRNReal2D ua = a.normalized(), ub = b.normalized();
    const double s = ua.x * ub.y - ua.y * ub.x;
    const double theta = s >= 1.0 ? M_PI / 2 : (s <= -1.0 ? -M_PI / 2 : std::asin(s));
    if (a.x * b.x + a.y * b.y >= 0.0)
      angle += theta;
    else if (theta >= 0.0)
      angle += M_PI - theta;
    else
      angle += -(M_PI + theta);
  }
  const QRNReal3D d = surface->evaluateAt(nearest) - surface->evaluateAt(q);
  if (std::fabs(d.x) <= tol && std::fabs(d.y) <= tol && std::fabs(d.z) <= tol && d.squaredNorm() < tol * tol)
    return 2;
  return std::fabs(angle) > M_PI ? 1 : 0;
}

// The benchmark's loop: a star of 10^4 points.
std::vector<QRNReal2D> starLoop(int count)
{
  std::mt19937 random(7);
  std::uniform_real_distribution<double> radius(0.3, 0.45);
  std::vector<QRNReal2D> points;
  for (int i = 0; i < count; ++i) {
    const double a = 2 * M_PI * i / count, r = radius(random);
    points.emplace_back(0.5 + r * std::cos(a), 0.5 + r * std::sin(a));
  }
  return points;
}

} // namespace

TEST(LoopContainsReference, SameAnswersAsTheAngleSum)
{
  struct Case
  {
    std::string name;
    std::vector<QRNReal2D> loop;
  };
  std::vector<QRNReal2D> twice;
  for (int i = 0; i < 40; ++i) // round twice: the winding number is 2
    twice.emplace_back(0.5 + 0.3 * std::cos(4 * M_PI * i / 40), 0.5 + 0.3 * std::sin(4 * M_PI * i / 40));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<Case> cases = {
      {"benchmark star", starLoop(10000)},
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {"clockwise square with collinear and repeated points", {{0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 0.5}, {1, 0}, {0.5, 0}}},
      {"figure of eight", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}},
      {"round twice", twice},
      {"spike turning back", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {1, 1}, {0, 1}}},
      {"a point that is not finite", {{0, 0}, {1, 0}, {nan, 1}, {0, 1}}},
  };
  QRNSkinParameters record;
  Paraboloid plane(&record, 0, 0);
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(-0.2, 1.2);
  for (const Case& c : cases) {
    const QRNBoundaryLoop loop({static_cast<int>(c.loop.size())}, c.loop, &plane, true);
    std::vector<QRNReal2D> queries;
    for (int k = 0; k < 400; ++k)
      queries.emplace_back(unit(random), unit(random));
    // On, at and within rounding of each vertex and edge (of a large loop, some).
    const std::size_t step = std::max<std::size_t>(1, c.loop.size() / 50);
    for (std::size_t k = 0; k < c.loop.size(); k += step) {
      const QRNReal2D& a = c.loop[k];
      const QRNReal2D& b = c.loop[(k + 1) % c.loop.size()];
      for (double t : {0.0, 0.5, 1.0 / 3})
        for (double off : {0.0, 1e-15, -1e-15, 1e-12, -1e-12, 1e-9, 2e-3})
          queries.push_back(a + (b - a) * t + QRNReal2D(off, -0.5 * off));
    }
    queries.emplace_back(nan, 0.5);
    queries.emplace_back(0.5, std::numeric_limits<double>::infinity());
    for (const QRNReal2D& q : queries)
      for (double tol : {1e-3, 1e-10, 0.0}) {
        const int expected = referenceContains(c.loop, &plane, q.x, q.y, tol);
        ASSERT_EQ(loop.contains(q.x, q.y, tol), expected)
            << c.name << " at " << q.x << " " << q.y << " tolerance " << tol;
      }
  }
}
