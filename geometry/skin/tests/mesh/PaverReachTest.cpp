// The paver's front scans pass over edges that cannot matter: those wholly
// beyond a side of the candidate triangle (grown past the inside test's
// 1e-8) and those farther than the proximity radius. What they used to ask
// of every edge is kept here as the reference: for random triangles, slivers
// among them, and edges through, touching, grazing and missing them, an edge
// that the old tests would have taken (an end inside within 1e-8, a proper
// crossing of a side, a corner within 1e-8 of it, a distance below the
// radius) is never passed over. Snapping passes over front vertices farther
// from the candidate than it could accept: the whole walk it made before is
// kept here and both are asked the same on rings, holes, a thin strip and
// vertices at the tolerance.

#include "PaverFixture.h"
#include "PaverGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

double cross(const QRNReal2D& x, const QRNReal2D& y) { return x.x * y.y - x.y * y.x; }

bool referenceInside(const QRNReal2D& x, const QRNReal2D& a, const QRNReal2D& b, const QRNReal2D& c)
{
  const double area = cross(b - a, c - a);
  if (area == 0.0)
    return false;
  const double s = area > 0.0 ? 1.0 : -1.0;
  const QRNReal2D corners[3] = {a, b, c};
  for (int k = 0; k < 3; ++k) {
    const QRNReal2D d = corners[(k + 1) % 3] - corners[k];
    if (s * cross(d, x - corners[k]) < -1e-8 * std::sqrt(d.x * d.x + d.y * d.y))
      return false;
  }
  return true;
}

bool referenceCross(const QRNReal2D& p1, const QRNReal2D& p2, const QRNReal2D& q1, const QRNReal2D& q2)
{
  const double d1 = cross(p2 - p1, q1 - p1), d2 = cross(p2 - p1, q2 - p1);
  const double d3 = cross(q2 - q1, p1 - q1), d4 = cross(q2 - q1, p2 - q1);
  return ((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) && ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0));
}

template <typename P>
double distanceToSegment(const P& x, const P& a, const P& b, double (*dot)(const P&, const P&))
{
  const P d = b - a;
  const double g = dot(d, x - a), l = dot(d, d);
  if (g <= 0.0 || !(l > 0.0))
    return std::sqrt(dot(x - a, x - a));
  if (g >= l)
    return std::sqrt(dot(x - b, x - b));
  const P f = x - (a + d * (g / l));
  return std::sqrt(dot(f, f));
}

double dot2(const QRNReal2D& a, const QRNReal2D& b) { return a.x * b.x + a.y * b.y; }
double dot3(const QRNReal3D& a, const QRNReal3D& b) { return a.dot(b); }

double ccw(const QRNReal2D& from, const QRNReal2D& to)
{
  double angle = std::atan2(cross(from, to), dot2(from, to));
  return angle < 0.0 ? angle + 2.0 * M_PI : angle;
}

struct Snapped
{
  bool found = false;
  QRNMeshVert* vert = nullptr;
  QRNMeshLoop* loop = nullptr;
  QRNMeshEdge* edge = nullptr;
};

// Snapping as it walked every front vertex.
Snapped referenceSnap(const QRNMesh2D& mesh, const QRNReal3D& X, bool quad, double factor)
{
  const QRNMeshEdge* e = mesh.frontLoop->current;
  const QRNMeshVert* a = e->start;
  const QRNMeshVert* b = e->end;
  const QRNReal3D& A3 = a->position;
  const QRNReal3D& B3 = b->position;
  const double lf = mesh.settings.length * factor;
  double w = lf * lf;
  if (!quad)
    w = std::max({w, (X - A3).squaredNorm() + 1e-8, (X - B3).squaredNorm() + 1e-8});
  const QRNReal3D ab = A3 - B3;
  const QRNReal3D t = ab.norm() > 1e-16 ? ab * (1.0 / ab.norm()) : QRNReal3D();
  const double delta2 = t.cross(X - B3).squaredNorm();
  double E = quad ? std::min(w / 2.0, 4.0 * delta2) : delta2 / 2.0;
  const double mt = mesh.meshTolerance();
  auto near = [&](const QRNReal3D& F) {
    const double fa = (F - A3).squaredNorm(), fb = (F - B3).squaredNorm();
    return quad ? fa <= 2.0 * w && fb <= 2.0 * w && !(fa > w && fb > w) : fa <= w && fb <= w;
  };
  Snapped best;
  const QRNReal3D Q = X - B3;
  for (QRNMeshLoop* l = mesh.frontLoop; l; l = l->next) {
    QRNMeshEdge* f = l->current;
    do {
      QRNMeshVert* F = f->start;
      const QRNReal3D R = F->position - B3;
      if (F != a && F != b && R.dot(ab) * Q.dot(ab) < R.dot(Q) * ab.squaredNorm()) {
        const double M = (F->position - X).squaredNorm();
        if (M <= 1.0201 * mt * mt || (near(F->position) && M <= E + 1e-16)) {
          bool wins = !best.vert || M < E - 1e-16;
          if (wins) {
            E = M;
          } else {
            const bool bestBeside = best.edge && (best.edge == e->previous || best.edge->previous == e->next);
            wins = f == e->previous || f->previous == e->next;
            if (!wins && !bestBeside && best.edge)
              wins = ccw(a->surfaceParameters - F->surfaceParameters, f->end->surfaceParameters - F->surfaceParameters) <
                     ccw(a->surfaceParameters - best.vert->surfaceParameters,
                         best.edge->end->surfaceParameters - best.edge->start->surfaceParameters);
          }
          if (wins)
            best = {true, F, l, f};
        }
      }
      f = f->next;
    } while (f != l->current);
  }
  for (QRNMeshVert* G : mesh.constraints) {
    if (G == a || G == b || !near(G->position))
      continue;
    const double M = (G->position - X).squaredNorm();
    if (M < E) {
      best = {true, G, nullptr, nullptr};
      E = M;
    }
  }
  return best;
}

} // namespace

TEST(PaverReach, TrianglePassesOverNoEdgeThatTheOldTestsTook)
{
  std::mt19937 random(41);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  int taken = 0, passed = 0;
  for (int round = 0; round < 4000; ++round) {
    const double scale = round % 3 == 0 ? 1e-3 : 1.0;
    const QRNReal2D offset(round % 5 == 0 ? 1e4 : 0.0, 0.3);
    QRNReal2D a = offset + QRNReal2D(unit(random), unit(random)) * scale;
    QRNReal2D b = offset + QRNReal2D(unit(random), unit(random)) * scale;
    QRNReal2D c = offset + QRNReal2D(unit(random), unit(random)) * scale;
    if (round % 4 == 1) // a sliver: c nearly on a-b
      c = a + (b - a) * 0.4 + QRNReal2D(-(b - a).y, (b - a).x) * 1e-7;
    const PaverGeometry::TriangleReach reach(a, b, c);
    // The front index's box of the triangle holds every edge taken too.
    QRNReal2D low, high;
    const bool boxed = PaverGeometry::triangleReachBox(a, b, c, low, high);
    const QRNReal2D corners[3] = {a, b, c};
    for (int k = 0; k < 60; ++k) {
      // Ends near corners and sides, at and around 1e-8, and at random.
      auto nearTriangle = [&]() {
        const QRNReal2D& p = corners[random() % 3];
        const QRNReal2D& q = corners[random() % 3];
        const double t = std::uniform_real_distribution<double>(-0.2, 1.2)(random);
        const double off[] = {0.0, 5e-9, -5e-9, 1e-8, -1e-8, 2e-8, 1e-6, 0.1 * scale};
        return p + (q - p) * t + QRNReal2D(unit(random), unit(random)) * off[random() % 8];
      };
      const QRNReal2D s = k % 3 == 0 ? offset + QRNReal2D(unit(random), unit(random)) * 2.0 * scale : nearTriangle();
      const QRNReal2D t = k % 5 == 0 ? offset + QRNReal2D(unit(random), unit(random)) * 2.0 * scale : nearTriangle();
      bool hit = referenceInside(s, a, b, c) || referenceInside(t, a, b, c);
      for (int e = 0; e < 3 && !hit; ++e)
        hit = referenceCross(s, t, corners[e], corners[(e + 1) % 3]) ||
              distanceToSegment(corners[e], s, t, dot2) <= 1e-8;
      if (hit) {
        ++taken;
        ASSERT_FALSE(reach.misses(s, t)) << "round " << round << " edge " << k;
        if (boxed) {
          ASSERT_FALSE(std::max(s.x, t.x) < low.x || std::min(s.x, t.x) > high.x || std::max(s.y, t.y) < low.y ||
                       std::min(s.y, t.y) > high.y)
              << "round " << round << " edge " << k;
        }
      } else if (reach.misses(s, t)) {
        ++passed;
      }
    }
  }
  // Both kinds occur: the filter does pass over edges.
  EXPECT_GT(taken, 1000);
  EXPECT_GT(passed, 1000);
}

TEST(PaverReach, QuadrilateralBoxHoldsEveryPointInsideOrOnASide)
{
  std::mt19937 random(45);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  int inside = 0;
  for (int round = 0; round < 4000; ++round) {
    const double scale = round % 3 == 0 ? 1e-3 : 1.0;
    const QRNReal2D offset(round % 5 == 0 ? 1e4 : 0.0, 0.3);
    QRNReal2D q[4];
    for (QRNReal2D& corner : q)
      corner = offset + QRNReal2D(unit(random), unit(random)) * scale;
    QRNReal2D low, high;
    ASSERT_TRUE(PaverGeometry::quadReachBox(q, low, high));
    for (int k = 0; k < 30; ++k) {
      // Points on and just off the sides (bowties among the quadrilaterals), and at random.
      const QRNReal2D& p = q[random() % 4];
      const QRNReal2D& r = q[random() % 4];
      const double off[] = {0.0, 5e-9, 1e-8, 1.5e-8, 0.05 * scale};
      const QRNReal2D x = k % 4 == 0 ? offset + QRNReal2D(unit(random), unit(random)) * 1.5 * scale
                                     : p + (r - p) * std::uniform_real_distribution<double>(-0.1, 1.1)(random) +
                                           QRNReal2D(unit(random), unit(random)) * off[random() % 5];
      if (PaverGeometry::insideQuad(x, q)) {
        ++inside;
        ASSERT_TRUE(x.x >= low.x && x.x <= high.x && x.y >= low.y && x.y <= high.y) << round << " " << k;
      }
    }
  }
  EXPECT_GT(inside, 1000);
}

TEST(PaverReach, BallPassesOverNoEdgeNearerThanTheRadius)
{
  std::mt19937 random(43);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  int near = 0;
  for (int round = 0; round < 20000; ++round) {
    const double radius = std::exp(unit(random) * 5.0);
    const QRNReal3D centre = QRNReal3D(unit(random), unit(random), unit(random)) * (round % 7 == 0 ? 1e5 : 1.0);
    const PaverGeometry::BallReach reach(centre, radius);
    const QRNReal3D s = centre + QRNReal3D(unit(random), unit(random), unit(random)) * 2.0 * radius;
    const QRNReal3D t = centre + QRNReal3D(unit(random), unit(random), unit(random)) * 2.0 * radius;
    if (distanceToSegment(centre, s, t, dot3) < radius) {
      ++near;
      ASSERT_FALSE(reach.misses(s, t)) << round;
    }
  }
  EXPECT_GT(near, 1000);
}

namespace {

using namespace PaverTesting;

// Fronts as the paver meets them: jagged rings, a ring with a hole, a thin
// strip, vertices a little inside and outside the tolerance of others.
TEST_F(PaverFixture, SnappingFindsWhatTheWholeWalkFound)
{
  plane();
  std::mt19937 random(47);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  const double mt = skin.getMeshTolerance();
  std::vector<R2> jagged;
  for (int k = 0; k < 40; ++k) {
    const double angle = -2.0 * M_PI * k / 40, radius = 1.2 + 0.4 * unit(random);
    jagged.push_back(R2(2 + radius * std::cos(angle), 2 + radius * std::sin(angle)));
  }
  ring(jagged, 10);
  ring({R2(0.2, 0.2), R2(0.2, 3.8), R2(3.8, 3.8), R2(3.8, 0.2)}, 0.25);
  ring({R2(0.3, 3.6), R2(3.7, 3.6), R2(3.7, 3.55), R2(0.3, 3.55)}, 0.1);
  // Vertices at the tolerance of ring corners: a pair of spikes.
  ring({R2(1, 1), R2(1 + 1.005 * mt, 1), R2(1, 1.3)}, 10);
  ring({R2(3, 1), R2(3 + 1.02 * mt, 1), R2(3, 1.3)}, 10);
  mesh().addConstraint(patch, skin.getGlobalMesh(), QRNReal3D(2.0, 2.1, 0));
  mesh().addConstraint(patch, skin.getGlobalMesh(), QRNReal3D(0.45, 0.5, 0));
  std::vector<QRNMeshVert*> vertices;
  for (QRNMeshLoop* l = mesh().frontLoop; l; l = l->next) {
    QRNMeshEdge* f = l->current;
    do {
      vertices.push_back(f->start);
      f = f->next;
    } while (f != l->current);
  }
  int found = 0;
  for (const double length : {0.05, 0.3, 1.5}) {
    prepare(0, length, false);
    for (int round = 0; round < 400; ++round) {
      // A current edge from any loop, moved to the head of the front.
      QRNMeshLoop* first = mesh().frontLoop;
      for (int k = random() % 6; k > 0 && first->next; --k)
        first = first->next;
      if (first != mesh().frontLoop) {
        QRNMeshLoop* before = mesh().frontLoop;
        while (before->next != first)
          before = before->next;
        before->next = first->next;
        first->next = mesh().frontLoop;
        mesh().frontLoop = first;
      }
      for (int k = random() % 50; k > 0; --k)
        first->current = first->current->next;
      const QRNMeshEdge* e = first->current;
      QRNReal3D X;
      switch (round % 4) {
      case 0: // around the edge, at its scale
        X = (e->start->position + e->end->position) * 0.5 +
            QRNReal3D(unit(random), unit(random), 0) * (e->start->position - e->end->position).norm();
        break;
      case 1: // around the edge, at the target length
        X = e->start->position + QRNReal3D(unit(random), unit(random), 0) * length;
        break;
      default: // at or near a front vertex, within and beyond the tolerance
        X = vertices[random() % vertices.size()]->position +
            QRNReal3D(unit(random), unit(random), 0) * mt * (round % 4 == 2 ? 0.7 : 1.5);
        break;
      }
      for (const bool quad : {false, true}) {
        const Snapped expected = referenceSnap(mesh(), X, quad, skin.getLongEdgeFactor());
        Mesh2DPoint P;
        P.position = X;
        P.parameters = R2(X.x, X.y);
        QRNMeshLoop* loop = nullptr;
        QRNMeshEdge* edge = nullptr;
        ASSERT_EQ(QRNPaverAccess::snap(mesh(), P, loop, edge, quad), expected.found) << round;
        if (expected.found) {
          ++found;
          EXPECT_EQ(P.vert, expected.vert) << round;
          EXPECT_EQ(loop, expected.loop) << round;
          EXPECT_EQ(edge, expected.edge) << round;
        }
      }
    }
  }
  EXPECT_GT(found, 300);
}

}  // namespace
