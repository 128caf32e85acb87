// The ear clipping through buckets of edges and vertices beside the walk
// over the linked outline that it replaced, kept here as the reference: the
// same triangles, point for point, on the triangulation benchmark's star
// outlines and on outlines made to meet the edge cases of the clipping and
// of the untangling (collinear runs, repeated vertices, the first vertex
// repeated at the end, vertices within and just beyond the 1e-8 of an ear,
// crossing and overlapping edges, outlines that are not finite).

#include <SurfKit/PolygonHelpers2D.h>
#include <SurfKit/QRNMath.h>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <list>
#include <random>
#include <string>

namespace {

using Points = std::vector<QRNReal2D>;

bool referenceSame(const QRNReal2D& a, const QRNReal2D& b)
{
  const double dx = a.x - b.x, dy = a.y - b.y;
  return std::fabs(dx) <= 1e-8 && std::fabs(dy) <= 1e-8 && dx * dx + dy * dy < 1e-16;
}

Points referenceTriangulation(const Points& outline)
{
  Points result;
  if (outline.empty())
    return result;
  const double area = QRNMath::signedArea2D(outline);
  if (std::fabs(area) < 1e-14)
    return result;
  std::list<QRNReal2D> ring;
  ring.push_back(outline[0]);
  const std::size_t n = outline.size();
  for (std::size_t k = 1; k < n; ++k) {
    const QRNReal2D& v = area > 0.0 ? outline[k] : outline[n - k];
    if (!referenceSame(v, ring.back()))
      ring.push_back(v);
  }
  if (ring.size() < 3)
    return result;
  for (auto p = ring.begin(); p != ring.end(); ++p) {
    const auto b = p == ring.begin() ? std::prev(ring.end()) : std::prev(p);
    for (auto c = std::next(p); c != ring.end();) {
      const auto c2 = std::next(c);
      if (c2 == ring.end() || c2 == b)
        break;
      QRNMath::untangleSegments(*b, *p, *c, *c2);
      c = c2;
    }
  }
  std::size_t attempts = 0;
  while (ring.size() > 2) {
    if (attempts > ring.size())
      break;
    ++attempts;
    const auto ia = ring.begin();
    const auto ib = std::next(ia);
    const auto ic = std::next(ib);
    const QRNReal2D a = *ia, b = *ib, c = *ic;
    if (referenceSame(a, b) || referenceSame(b, c)) {
      ring.erase(ib);
      attempts = 0;
      continue;
    }
    if (referenceSame(a, c)) {
      ring.erase(ib, std::next(ic));
      attempts = 0;
      continue;
    }
    const QRNReal2D u = (a - b).normalized();
    const QRNReal2D w = (c - b).normalized();
    const double s = u.y * w.x - w.y * u.x;
    if (s < -1e-8) {
      ring.splice(ring.end(), ring, ia);
      continue;
    }
    if (s < 1e-8) {
      ring.erase(ib);
      attempts = 0;
      continue;
    }
    bool blocked = false;
    for (auto p = std::next(ic); p != ring.end() && !blocked; ++p)
      blocked = QRNMath::isPointInTriangle(*p, b, c, a, 1e-8) && !referenceSame(*p, b) && !referenceSame(*p, a) &&
                !referenceSame(*p, c);
    if (blocked) {
      ring.splice(ring.end(), ring, ia);
      continue;
    }
    result.push_back(a);
    result.push_back(b);
    result.push_back(c);
    ring.erase(ib);
    ring.splice(ring.end(), ring, ia);
    attempts = 0;
  }
  return result;
}

// The triangulation benchmark's outline: alternate vertices on two jittered radii.
Points star(int n)
{
  std::mt19937 random(static_cast<unsigned>(n));
  std::uniform_real_distribution<double> jitter(0.0, 0.3);
  Points outline;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * 3.141592653589793 * i / n;
    const double r = (i % 2 == 0 ? 1.0 : 0.5) + jitter(random);
    outline.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return outline;
}

// Same points in the same order, bit for bit (NaN equal to NaN).
bool identical(const Points& a, const Points& b)
{
  if (a.size() != b.size())
    return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    const bool x = a[k].x == b[k].x || (std::isnan(a[k].x) && std::isnan(b[k].x));
    const bool y = a[k].y == b[k].y || (std::isnan(a[k].y) && std::isnan(b[k].y));
    if (!x || !y)
      return false;
  }
  return true;
}

} // namespace

TEST(TriangulationIndex, SameTrianglesAsTheWalkOverTheOutline)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case
  {
    std::string name;
    Points outline;
  };
  std::vector<Case> cases;
  for (int n : {100, 1000, 10000})
    cases.push_back({"benchmark star " + std::to_string(n), star(n)});
  Points reversed = star(500);
  std::reverse(reversed.begin(), reversed.end());
  cases.push_back({"clockwise star", reversed});
  cases.push_back({"square with collinear runs", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {1.5, 2}, {0, 2}, {0, 1}}});
  cases.push_back({"repeated vertices", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1 + 1e-9}, {0, 1}, {0, 0}}});
  // A notch whose tip lies on, within and just beyond 1e-8 of a candidate ear.
  for (const double gap : {0.0, 5e-9, 1e-8, 1.5e-8, 1e-7})
    cases.push_back({"notch at " + std::to_string(gap), {{0, 0}, {2, 0}, {2, 2}, {1, 1 + gap}, {0, 2}}});
  cases.push_back({"vertex on a later edge", {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}});
  // Edges that cross, overlap and run back on themselves.
  cases.push_back({"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}});
  cases.push_back({"overlapping spike", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 0}, {2, 0}, {2, -1}, {0, -1}}});
  std::mt19937 random(3);
  for (int k = 0; k < 20; ++k) {
    // Random walks: self-intersecting outlines with many crossings.
    std::uniform_real_distribution<double> step(-1.0, 1.0);
    Points walk{{0, 0}};
    for (int i = 0; i < 60; ++i)
      walk.emplace_back(walk.back().x + step(random), walk.back().y + step(random));
    cases.push_back({"random walk " + std::to_string(k), walk});
  }
  Points grid;
  for (int i = 0; i < 40; ++i)
    grid.emplace_back(i * 0.25, (i % 2) * 1e-9); // a nearly straight comb
  grid.emplace_back(10, 1);
  grid.emplace_back(0, 1);
  cases.push_back({"near-straight comb", grid});
  Points withNan = star(200);
  withNan[37] = QRNReal2D(nan, 0.3);
  cases.push_back({"a NaN vertex", withNan});
  Points withInf = star(200);
  withInf[50] = QRNReal2D(inf, 0.1);
  cases.push_back({"an infinite vertex", withInf});
  for (const Case& c : cases) {
    const Points expected = referenceTriangulation(c.outline);
    EXPECT_TRUE(identical(triangulatePolygon2D(c.outline), expected)) << c.name << ": " << expected.size() / 3
                                                                      << " triangles expected";
  }
}
