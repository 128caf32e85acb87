// The minimal track manager against an independent visibility-graph shortest
// path (Boost.Geometry and Boost.Graph), and its pieces, labels and failures.
#include <ShapeKernel/MinTrackManager.h>

#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PointEuclidean2D.h>

#include "ShortestPathReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

namespace QRN {
namespace ShapeKernel {

// Reaches the manager's private members for the tests.
struct MinTrackManagerProbe
{
  using Ring = MinTrackManager::Ring;
  static const std::list<Vertex>& boundary(const MinTrackManager& m) { return m.boundary; }
  // This overload hands out the live list instead of a read-only view, so what a test does to it
  // changes the manager itself. The const overload above is chosen when the manager is reached
  // through a const reference.
  static std::list<Vertex>& boundary(MinTrackManager& m) { return m.boundary; }
  static const std::list<Vertex>& extra(const MinTrackManager& m) { return m.extraVertices; }
  static const std::list<Triangolo>& triangles(const MinTrackManager& m) { return m.triangles; }
  static const std::list<Rettangolo>& rectangles(const MinTrackManager& m) { return m.rectangles; }
  static const std::list<MinTrackManager*>& subs(const MinTrackManager& m) { return m.subManagers; }
  static Vertex** legPoints(const MinTrackManager& m) { return m.legPoints; }
  static int legCount(const MinTrackManager& m) { return m.legCount; }
  static bool wasSplit(const MinTrackManager& m) { return m.wasSplit; }
  static bool check(const MinTrackManager& m) { return m.Check(); }
  static Vertex project(const Vertex& a, const Vertex& b, const Vertex& p)
  {
    return MinTrackManager::projectOnSegment(a, b, p);
  }
  static bool intersect(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d)
  {
    return MinTrackManager::Intersect(&a, &b, &c, &d);
  }
  static bool intersectPoint(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d, Vertex& out)
  {
    return MinTrackManager::IntersectPoint(&a, &b, &c, &d, &out);
  }
  static bool leaves(const MinTrackManager& m, const Vertex& a, const Vertex& b)
  {
    // The tolerance is fixed at 1e-6 here and in onBoundary below. The edge cases in the tests,
    // such as 5e-7 and 1e-6 off an edge, are chosen around this value and have to move with it.
    return m.IntersectBoundary(&a, &b, 1e-6);
  }
  static bool onBoundary(const MinTrackManager& m, const Vertex& v)
  {
    return MinTrackManager::CheckIfOnBoundary(&v, 1e-6, m.boundary);
  }
  static bool inside(const std::list<Vertex>& ring, const Vertex& v) { return MinTrackManager::CheckIfInside(&v, ring); }
  static bool autoIntersecting(std::list<Vertex>& ring) { return MinTrackManager::IsAutoIntersecting(ring); }
  // The two ints are positions in the ring counted from its first vertex. They are turned into
  // iterators with std::next, so both must be smaller than the ring's size.
  static bool locallyInside(Ring& ring, int a, int b)
  {
    return MinTrackManager::IsLocallyInside(std::next(ring.begin(), a), std::next(ring.begin(), b));
  }
  static bool throwLine(const MinTrackManager& m, const Vertex& from, const Vertex& dir, Vertex& hit)
  {
    return m.ThrowLine(from, dir, hit);
  }
  static bool extend(const MinTrackManager& m, const Vertex& from, const Vertex& to, Vertex& hit)
  {
    return m.IntersectLineWithBoundary(from, to, hit);
  }
  static QRNReal2D projectOnBoundary(const MinTrackManager& m, const QRNReal2D& p) { return m.ProjectOnBoundary(p); }
  static bool makeTriangles(MinTrackManager& m, Ring& ring) { return m.MakeTriangles(ring, -1); }
  static std::list<Vertex>& extra(MinTrackManager& m) { return m.extraVertices; }
  static void refresh(MinTrackManager& m, Vertex* v) { m.RefreshChildren(v); }
};

namespace {

using P = MinTrackManagerProbe;
using XY = std::vector<std::pair<double, double>>;
using EXCEPTION::MinTrackManagerFail;

// Adds no closing vertex: a ring passes through as open as it was written, and Init is left to
// close it.
std::vector<Point2D> points(const XY& xy)
{
  std::vector<Point2D> out;
  for (const auto& p : xy)
    out.emplace_back(PointEuclidean2D(p.first, p.second));
  return out;
}

// Takes ownership of the raw pointer Init returns. The last `legs` edges of the ring, counting the
// closing edge, act as the track; closingChain gives the same track to the reference, so the two
// must be called with the same ring and leg count.
std::unique_ptr<MinTrackManager> boundaryTrack(const XY& ring, int legs)
{
  return std::unique_ptr<MinTrackManager>(MinTrackManager::Init(points(ring), legs, true));
}

// The track of the boundary-track mode: the ring's closing chain walked backward.
XY closingChain(const XY& ring, int legs)
{
  // Starts at the first vertex and then takes vertices from the back. For kSquare with one leg
  // this gives (0,0), (10,0), which is the closing edge; two legs would add (10,-5). `legs` may
  // not exceed the ring's size, or the index would wrap below zero.
  XY t{ring.front()};
  for (int i = 0; i < legs; ++i)
    t.push_back(ring[ring.size() - 1 - i]);
  return t;
}

// Draws points evenly from the ring's bounding box and keeps those strictly inside, until `count`
// are found. The ring must enclose some area, since otherwise no draw is ever accepted and the
// loop does not end. The seed is a parameter, so a failing test sees the same points on the next
// run.
XY samples(const XY& ring, int count, unsigned seed)
{
  trackref::BPolygon poly;
  for (const auto& p : ring)
    poly.outer().emplace_back(p.first, p.second);
  poly.outer().push_back(poly.outer().front());
  // Brings the ring into the orientation the polygon type expects. The rings are written without
  // regard to it, and within() is only meaningful on a corrected polygon.
  trackref::bg::correct(poly);
  trackref::bg::model::box<trackref::BPoint> box;
  trackref::bg::envelope(poly, box);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> ux(box.min_corner().x(), box.max_corner().x());
  std::uniform_real_distribution<double> uy(box.min_corner().y(), box.max_corner().y());
  XY out;
  while (static_cast<int>(out.size()) < count)
  {
    const trackref::BPoint p(ux(rng), uy(rng));
    if (trackref::bg::within(p, poly))
      out.emplace_back(p.x(), p.y());
  }
  return out;
}

double length(const std::vector<QRNReal2D>& t)
{
  double s = 0.0;
  // Written as i + 1 < size because size() - 1 would wrap round for an empty track. An empty track
  // and a single point both have length 0.
  for (std::size_t i = 0; i + 1 < t.size(); ++i)
    s += std::hypot(t[i + 1].x - t[i].x, t[i + 1].y - t[i].y);
  return s;
}

// Distances equal the reference; each track has that length and every hop is covered.
void expectAgrees(const MinTrackManager& m, const XY& ring, const XY& track, int count, unsigned seed)
{
  const trackref::Reference ref(ring, track);
  for (const auto& q : samples(ring, count, seed))
  {
    const double want = ref.distance(q.first, q.second);
    // The fallback is off, so a sample that no piece covers comes back as -1 and fails against the
    // reference distance instead of being moved quietly to the boundary.
    const double got = m.ComputeMinDist(QRNReal2D(q.first, q.second), false);
    ASSERT_NEAR(got, want, 1e-6) << "at (" << q.first << ", " << q.second << ")";
    const std::vector<QRNReal2D> t = m.RetrieveTrack(QRNReal2D(q.first, q.second), false);
    // The ASSERT lines return from this helper at the first bad sample, but the calling test goes
    // on. The hop checks below are EXPECT, so one wrong track reports each of its uncovered hops.
    ASSERT_GE(t.size(), 2u);
    EXPECT_NEAR(length(t), got, 1e-6);
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
      EXPECT_TRUE(ref.covered(trackref::BPoint(t[i].x, t[i].y), trackref::BPoint(t[i + 1].x, t[i + 1].y)))
          << "hop " << i << " from (" << q.first << ", " << q.second << ")";
  }
}

// The rings are open and run counterclockwise, and with one leg the track is the edge from the
// last vertex back to the first: the top side of the square, and the end of the left arm in the
// others. They have no, one, two and four reflex corners in turn, so shortest paths need more and
// more bends.
const XY kSquare{{0, 0}, {0, -5}, {10, -5}, {10, 0}};
const XY kL{{0, 10}, {0, 0}, {10, 0}, {10, 2}, {2, 2}, {2, 10}};
const XY kU{{0, 10}, {0, 0}, {10, 0}, {10, 10}, {8, 10}, {8, 2}, {2, 2}, {2, 10}};
const XY kZigzag{{0, 12}, {0, 0}, {12, 0}, {12, 8}, {10, 8}, {10, 2}, {7, 2}, {7, 10}, {5, 10}, {5, 2}, {2, 2}, {2, 12}};

TEST(MinTrackVertex, LabelsTurnTestAndClampedProjection)
{
  const Vertex v(1.5, -2.0);
  EXPECT_TRUE(std::isinf(v.D()));
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.parent, nullptr);
  EXPECT_EQ(v.leg, -1);
  EXPECT_EQ(v.depth, 0);
  EXPECT_TRUE(Vertex(1, 0) % Vertex(0, 1));
  EXPECT_FALSE(Vertex(0, 1) % Vertex(1, 0));
  EXPECT_FALSE(Vertex(1, 1) % Vertex(2, 2));  // collinear: strict
  // The turn test has no tolerance: a cross product of 1e-9 already counts as a left turn, while
  // exactly zero does not, whether the directions are equal or opposite.
  EXPECT_TRUE(crossPositive(QRNReal2D(1, 0), QRNReal2D(1, 1e-9)));
  EXPECT_FALSE(crossPositive(QRNReal2D(1, 0), QRNReal2D(-1, 0)));

  Vertex a(0, 0), b(10, 0);
  // The ends get different labels so that the cases can tell which one was copied. Only a has a
  // finite distance and only b has a leg, so a foot with leg 4 can have come from b alone.
  a.D(3.0);
  a.status = 2;
  b.leg = 4;
  struct Case
  {
    Vertex p;
    double x, y;
    double d;  // the end's own D comes along; +inf for an inner foot
    int leg;
  };
  // The foot's parameter along a-b decides the labels. (-3,4) gives t = -0.3 and is clamped to a,
  // (13,1) gives t = 1.3 and is clamped to b, and (4,-2) gives t = 0.4, a new inner point with an
  // infinite distance and leg -1.
  const Case cases[] = {
      {Vertex(-3, 4), 0, 0, 3.0, -1},
      {Vertex(0, 4), 0, 0, 3.0, -1},  // t = 0 counts as the end
      {Vertex(13, 1), 10, 0, INFINITY, 4},
      {Vertex(4, -2), 4, 0, INFINITY, -1},
  };
  for (const Case& c : cases)
  {
    const Vertex f = P::project(a, b, c.p);
    EXPECT_DOUBLE_EQ(f.x, c.x);
    EXPECT_DOUBLE_EQ(f.y, c.y);
    EXPECT_EQ(f.D(), c.d);
    EXPECT_EQ(f.leg, c.leg);
  }
  // With both ends equal there is no direction to divide by, so the result is a itself,
  // recognisable by its status 2.
  EXPECT_EQ(P::project(a, a, Vertex(5, 5)).status, 2);  // zero length: a
}

TEST(MinTrackVertex, PieceMembershipWithinTheTolerance)
{
  Vertex apex(0, 0);
  // The triangle keeps its apex as a pointer and its other two corners by value, so the apex
  // vertex has to outlive the triangle.
  const Triangolo t{&apex, Vertex(4, 0), Vertex(0, 4)};
  Rettangolo r;
  r.footA = Vertex(0, 0);
  r.cornerA = Vertex(0, -2);
  r.cornerB = Vertex(5, -2);
  r.footB = Vertex(5, 0);
  struct Case
  {
    double x, y;
    bool inTriangle, inRectangle;
  };
  // The tolerance is 1e-6 measured square to the side. (2, 2 + 2e-6) lies about 1.41e-6 beyond the
  // slanted side and is out, while (-5e-7, 1) is still in. For the rectangle a distance of exactly
  // 1e-6 counts as in, and points near the shared side can belong to both pieces.
  const Case cases[] = {
      {1, 1, true, false},       {2, 2, true, false},         {2, 2 + 2e-6, false, false},
      {-5e-7, 1, true, false},   {2.5, -1, false, true},      {2.5, 1e-6, true, true},
      {2.5, 2e-6, true, false},  {5 + 2e-6, -1, false, false}, {6, -1, false, false},
  };
  for (const Case& c : cases)
  {
    EXPECT_EQ(Vertex(c.x, c.y).belongsToTriangle(t), c.inTriangle) << c.x << ", " << c.y;
    EXPECT_EQ(Vertex(c.x, c.y).belongsToRectangle(r), c.inRectangle) << c.x << ", " << c.y;
  }
  Rettangolo flat = r;  // feet coincide: no rectangle
  flat.footB = flat.footA;
  EXPECT_FALSE(Vertex(0, -1).belongsToRectangle(flat));
  // With cornerA on footA the piece is the triangle (0,0), (5,-2), (5,0). Its slanted side is at y
  // = -1.6 for x = 4, so (4,-1) is in, and at y = -0.4 for x = 1, so (1,-1.5) is out.
  Rettangolo wedge = r;  // a triangle: the short side is skipped
  wedge.cornerA = wedge.footA;
  EXPECT_TRUE(Vertex(4, -1).belongsToRectangle(wedge));
  EXPECT_FALSE(Vertex(1, -1.5).belongsToRectangle(wedge));
}

TEST(MinTrackPredicates, SegmentsAndRingTests)
{
  EXPECT_TRUE(P::intersect(Vertex(0, 0), Vertex(1, 1), Vertex(1, 1), Vertex(2, 0)));   // shared end
  EXPECT_FALSE(P::intersect(Vertex(0, 0), Vertex(2, 0), Vertex(1, 0), Vertex(3, 0)));  // collinear overlap
  EXPECT_FALSE(P::intersect(Vertex(0, 0), Vertex(1, 0), Vertex(0, 0), Vertex(1, 1e-9)));
  EXPECT_TRUE(P::intersect(Vertex(0, -1), Vertex(0, 1), Vertex(-1, 0), Vertex(1, 0)));

  // The odd start value (7,7) shows whether the call writes its output: parallel lines leave it
  // alone. Lines that meet beyond the segments do write it, so a caller has to look at the
  // returned flag and not at the point.
  Vertex out(7, 7);
  EXPECT_FALSE(P::intersectPoint(Vertex(0, 0), Vertex(1, 0), Vertex(0, 1), Vertex(1, 1), out));
  EXPECT_EQ(out.x, 7.0);
  EXPECT_TRUE(P::intersectPoint(Vertex(0, 0), Vertex(1, 0), Vertex(1 + 5e-7, -1), Vertex(1 + 5e-7, 1), out));
  EXPECT_FALSE(P::intersectPoint(Vertex(0, 0), Vertex(1, 0), Vertex(1.1, -1), Vertex(1.1, 1), out));
  EXPECT_NEAR(out.x, 1.1, 1e-12);  // written even when off the segments

  auto m = boundaryTrack(kL, 1);
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(P::leaves(*m, Vertex(0.5, 1), Vertex(9, 1)));      // inside
  EXPECT_FALSE(P::leaves(*m, Vertex(0, 0), Vertex(10, 0)));       // along an edge
  EXPECT_TRUE(P::leaves(*m, Vertex(1, 9), Vertex(9, 1)));         // across the notch
  EXPECT_FALSE(P::leaves(*m, Vertex(2, 2), Vertex(2, 2)));        // a vertex to itself
  EXPECT_TRUE(P::onBoundary(*m, Vertex(10 + 5e-7, 0)));           // within tol past an end
  EXPECT_FALSE(P::onBoundary(*m, Vertex(5, 1e-6)));               // exactly tol off: no

  const std::list<Vertex>& ring = P::boundary(*m);
  // Border points are not treated alike: the bottom edge counts as outside and the top of the arm
  // as inside. Code that cares about the border needs the boundary test as well. A list of two
  // vertices encloses nothing and holds no point.
  EXPECT_TRUE(P::inside(ring, Vertex(1, 5)));
  EXPECT_FALSE(P::inside(ring, Vertex(5, 5)));
  EXPECT_FALSE(P::inside(ring, Vertex(5, 0)));  // bottom edge: half open
  EXPECT_TRUE(P::inside(ring, Vertex(5, 2)));   // top of the arm counts from below
  std::list<Vertex> two{Vertex(0, 0), Vertex(1, 1)};
  EXPECT_FALSE(P::inside(two, Vertex(0.5, 0.5)));

  // These lists repeat the first vertex at the end, as the manager's own boundary does.
  // Neighbouring edges that merely share a vertex are not a crossing; the bow tie's diagonals
  // cross at (1,1).
  std::list<Vertex> triangle{Vertex(0, 0), Vertex(1, 0), Vertex(0, 1), Vertex(0, 0)};
  std::list<Vertex> bowTie{Vertex(0, 0), Vertex(2, 2), Vertex(2, 0), Vertex(0, 2), Vertex(0, 0)};
  EXPECT_FALSE(P::autoIntersecting(triangle));
  EXPECT_TRUE(P::autoIntersecting(bowTie));
  EXPECT_FALSE(P::autoIntersecting(P::boundary(*m)));

  // At the reflex corner (2, 2) of the L one side test suffices.
  std::list<Vertex> l(ring.begin(), ring.end());
  // A Ring holds pointers, so the vertices come from the local copy `l`, which must live as long
  // as `pr`. The positions used below follow kL, with (0,10) at 0 and (2,2) at 4.
  MinTrackManagerProbe::Ring pr;
  for (Vertex& v : l)
    pr.push_back(&v);
  EXPECT_TRUE(P::locallyInside(pr, 1, 2));  // neighbours
  EXPECT_TRUE(P::locallyInside(pr, 1, 4));  // (0,0) to (2,2)
  EXPECT_FALSE(P::locallyInside(pr, 3, 5)); // (10,2) to (2,10) leaves
}

TEST(MinTrackPredicates, CastsProjectionAndRingHelpers)
{
  auto m = boundaryTrack(kSquare, 1);
  ASSERT_NE(m, nullptr);
  Vertex hit;
  // A zero direction finds nothing, and the output is then the start point itself.
  EXPECT_FALSE(P::throwLine(*m, Vertex(5, -1), Vertex(0, 0), hit));  // zero direction
  EXPECT_EQ(hit.x, 5.0);
  // Only the direction matters, not its length: from y = -1 a step of -3 would end at -4, yet the
  // hit is on the edge at -5. The hit is marked with status -1.
  EXPECT_TRUE(P::throwLine(*m, Vertex(5, -1), Vertex(0, -3), hit));
  EXPECT_DOUBLE_EQ(hit.y, -5.0);
  EXPECT_EQ(hit.status, -1);
  Vertex to(5, -2);
  EXPECT_TRUE(P::extend(*m, Vertex(5, -1), to, hit));
  EXPECT_DOUBLE_EQ(hit.y, -5.0);
  EXPECT_FALSE(P::extend(*m, to, to, hit));
  // Status -1 is the mark a cast puts on its hit. A target that already has it is handed back as
  // it is, so the answer is y = -2 and not the far edge at -5.
  to.status = -1;
  Vertex back;
  EXPECT_TRUE(P::extend(*m, Vertex(5, -1), to, back));
  EXPECT_EQ(back.y, -2.0);

  const QRNReal2D onEdge = P::projectOnBoundary(*m, QRNReal2D(5, -4));
  EXPECT_DOUBLE_EQ(onEdge.y, -5.0);
  const QRNReal2D corner = P::projectOnBoundary(*m, QRNReal2D(-1, 1));
  EXPECT_DOUBLE_EQ(corner.x, 0.0);
  EXPECT_DOUBLE_EQ(corner.y, 0.0);

  std::list<Vertex> own{Vertex(0, 0), Vertex(4, 0), Vertex(4, 4), Vertex(0, 0)};
  MinTrackManager::Ring ring;
  for (Vertex& v : own)
    ring.push_back(&v);
  Vertex far(2, 3), onIt(2, 0);
  // A vertex that lies on no edge is refused: the call returns the end position and the ring keeps
  // its size. (2,0) lies on the first edge, so it goes in directly after that edge's start.
  EXPECT_EQ(m->insertVertexInBoundary(ring, &far), ring.end());
  EXPECT_EQ(ring.size(), 4u);
  auto pos = m->insertVertexInBoundary(ring, &onIt);
  ASSERT_NE(pos, ring.end());
  EXPECT_EQ(*std::prev(pos), &own.front());
  MinTrackManager::Ring pocket{&far};
  // The start vertex still has its default status 0, so no pocket is built, and the entry already
  // in the list is dropped.
  m->MakeTempBoundary(ring.begin(), pocket, ring, -1);  // status 0
  EXPECT_TRUE(pocket.empty());
}

TEST(MinTrackPartition, SmallFansAndRelabelledChains)
{
  auto m = boundaryTrack(kSquare, 1);
  const std::size_t before = P::triangles(*m).size();
  std::list<Vertex> own{Vertex(0, 0), Vertex(4, 0), Vertex(0, 3)};
  // Gives the fan's apex a finite distance to build on. The corner (0,3) is 3 away, so its label
  // becomes 1 + 3 = 4 and its depth is one more than the apex's.
  own.front().D(1.0);
  // Two vertices span no triangle. The call still reports success and adds nothing, so such a
  // remainder is not an error.
  MinTrackManager::Ring tiny{&own.front(), &*std::next(own.begin())};
  EXPECT_TRUE(P::makeTriangles(*m, tiny));
  EXPECT_EQ(P::triangles(*m).size(), before);
  MinTrackManager::Ring four{&own.front(), &*std::next(own.begin()), &own.back(), &own.front()};
  EXPECT_TRUE(P::makeTriangles(*m, four));
  ASSERT_EQ(P::triangles(*m).size(), before + 1);
  EXPECT_EQ(P::triangles(*m).back().apex, &own.front());
  EXPECT_DOUBLE_EQ(own.back().D(), 4.0);
  EXPECT_EQ(own.back().depth, 1);

  // A chain below v is relabelled to the last vertex, even when that is longer.
  std::list<Vertex>& extra = P::extra(*m);
  // New vertices go to the front, so each child stands before its parent in the list. The raw
  // parent pointers stay good because adding to a std::list moves no element.
  extra.emplace_front(0, 0);
  Vertex* v = &extra.front();
  v->D(10.0);
  v->depth = 2;
  Vertex* prev = v;
  for (int i = 1; i <= 3; ++i)
  {
    extra.emplace_front(0, i);
    extra.front().parent = prev;
    extra.front().D(0.5);
    prev = &extra.front();
  }
  P::refresh(*m, v);
  // The three vertices are 1 apart above v, so the last one gets 10 + 1 + 1 + 1 = 13 and depth 2 +
  // 3 = 5, replacing the shorter 0.5 it had before.
  EXPECT_DOUBLE_EQ(prev->D(), 13.0);
  EXPECT_EQ(prev->depth, 5);
}

TEST(MinTrackPartition, SquareWithTheLegOnItsTop)
{
  auto m = boundaryTrack(kSquare, 1);
  ASSERT_NE(m, nullptr);
  const std::list<Vertex>& ring = P::boundary(*m);
  ASSERT_EQ(ring.size(), 5u);
  const Vertex& a = *std::next(ring.begin());
  const Vertex& b = *std::next(ring.begin(), 2);
  for (const Vertex* v : {&a, &b})
  {
    EXPECT_DOUBLE_EQ(v->D(), 5.0);
    EXPECT_EQ(v->status, -1);
    ASSERT_NE(v->parent, nullptr);
    EXPECT_DOUBLE_EQ(v->parent->y, 0.0);
    EXPECT_DOUBLE_EQ(v->parent->x, v->x);
  }
  EXPECT_TRUE(P::triangles(*m).empty());
  // Flat pieces, with feet that coincide or a corner at the height of the track, may be in the
  // list and are passed over. Exactly one rectangle with area has to remain, and it must span the
  // whole width from x = 0 to x = 10.
  int real = 0;
  for (const Rettangolo& r : P::rectangles(*m))
    if (std::fabs(r.footB.x - r.footA.x) > 1e-9 && std::fabs(r.cornerA.y) > 1e-9)
    {
      ++real;
      EXPECT_DOUBLE_EQ(r.cornerA.x, 0.0);
      EXPECT_DOUBLE_EQ(r.cornerB.x, 10.0);
    }
  EXPECT_EQ(real, 1);
  EXPECT_TRUE(P::check(*m));
  EXPECT_DOUBLE_EQ(m->ComputeMinDist(QRNReal2D(3, -2), false), 2.0);
  EXPECT_EQ(m->RetrieveTrack(QRNReal2D(3, -2), false).size(), 2u);
}

TEST(MinTrackPartition, SingleLegCorridorsAgreeWithTheReference)
{
  for (const XY* ring : {&kL, &kU, &kZigzag})
  {
    auto m = boundaryTrack(*ring, 1);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(P::check(*m));
    expectAgrees(*m, *ring, closingChain(*ring, 1), 150, 7);
  }
  // In the L, a point of the arm goes straight to the reflex corner, then up.
  auto l = boundaryTrack(kL, 1);
  // By hand: from (8,1) to the corner (2,2) is the root of 37, about 6.083, and from there to
  // (2,10) is 8, about 14.083 in all.
  const double d = l->ComputeMinDist(QRNReal2D(8, 1), false);
  EXPECT_NEAR(d, std::hypot(6.0, 1.0) + 8.0, 1e-9);
}

TEST(MinTrackPartition, TwoLegsOnTheBoundaryAgreeWithTheReference)
{
  // The track runs (0,10) -> (4,10) -> (4,14) along the closing chain.
  const XY ring{{0, 10}, {0, 0}, {12, 0}, {12, 14}, {4, 14}, {4, 10}};
  auto m = boundaryTrack(ring, 2);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(P::check(*m));
  expectAgrees(*m, ring, closingChain(ring, 2), 150, 11);
}

TEST(MinTrackPartition, WaypointSegmentAndMultiLegAgreeWithTheReference)
{
  const XY ring{{0, 0}, {10, 0}, {10, 6}, {0, 6}};
  const XY two{{3, 3}, {7, 3}};
  // This track lies inside the corridor and not on its boundary, so the samples fall on both sides
  // of it and beyond both of its ends.
  std::unique_ptr<MinTrackManager> m(
      MinTrackManager::Init(points(ring), Point2D(PointEuclidean2D(3, 3)), Point2D(PointEuclidean2D(7, 3)), true));
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(P::check(*m));
  expectAgrees(*m, ring, two, 150, 3);

  const XY three{{2, 2}, {8, 2}, {8, 5}};
  std::unique_ptr<MinTrackManager> multi(MinTrackManager::Init(points(ring), points(three), true));
  ASSERT_NE(multi, nullptr);
  EXPECT_TRUE(P::check(*multi));
  // With several legs the manager has no ring of its own. There is one sub-manager per leg, while
  // the waypoints sit among the manager's extra vertices.
  EXPECT_TRUE(P::boundary(*multi).empty());
  ASSERT_EQ(P::subs(*multi).size(), 2u);
  // Two legs have three leg points, so this array is read one entry past the number of legs.
  Vertex** lp = P::legPoints(*multi);
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_EQ(lp[i]->x, three[i].first);
    EXPECT_EQ(lp[i]->y, three[i].second);
  }
  const std::list<Vertex>& extra = P::extra(*multi);
  ASSERT_EQ(extra.size(), 3u);
  EXPECT_EQ(extra.front().y, 5.0);  // newest first
  EXPECT_EQ(extra.back().x, 2.0);
  // The manager's rectangles are those of leg 0 followed by those of leg 1. The first
  // sub-manager's count therefore marks the place in the list where the leg number must change.
  std::size_t first = P::rectangles(*P::subs(*multi).front()).size();
  std::size_t k = 0;
  for (const Rettangolo& r : P::rectangles(*multi))
    EXPECT_EQ(r.leg, k++ < first ? 0 : 1);
  expectAgrees(*multi, ring, three, 150, 5);
}

TEST(MinTrackManagerInit, RingBuildingAndTheDriver)
{
  const XY open{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  // This input runs clockwise and is stored reversed, as (4,0), (4,4), (0,4), (0,0), (4,0). The
  // closed input further down is already counterclockwise and keeps its order and its first
  // vertex.
  std::unique_ptr<MinTrackManager> rev(MinTrackManager::Init(points(XY{{0, 0}, {0, 4}, {4, 4}, {4, 0}}), 1, false));
  ASSERT_NE(rev, nullptr);
  const std::list<Vertex>& r = P::boundary(*rev);
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r.front().x, 4.0);  // last, ..., first, last
  EXPECT_EQ(r.front().y, 0.0);
  EXPECT_EQ(std::next(r.begin())->y, 4.0);
  EXPECT_EQ(r.back().x, 4.0);
  XY closed = open;
  closed.push_back(open.front());
  std::unique_ptr<MinTrackManager> same(MinTrackManager::Init(points(closed), 1, false));
  EXPECT_EQ(P::boundary(*same).front().x, 0.0);
  EXPECT_EQ(std::next(P::boundary(*same).begin())->x, 4.0);

  const std::vector<QRNReal2D> box{{0, 0}, {10, 0}, {10, 4}, {0, 4}};
  std::unique_ptr<MinTrackManager> d(MinTrackManager::Init(box, {{1, 0.5}, {9, 0.5}}, 1.0, true));
  ASSERT_NE(d, nullptr);
  // The track takes the place of the box's lower side: (0,0) and (10,0) are gone and the ring
  // closes along (1,0.5)-(9,0.5), which is the single leg. The strip below the track is no longer
  // part of the corridor.
  const XY want{{9, 0.5}, {10, 4}, {0, 4}, {1, 0.5}, {9, 0.5}};
  const std::list<Vertex>& got = P::boundary(*d);
  ASSERT_EQ(got.size(), want.size());
  auto it = got.begin();
  for (const auto& w : want)
  {
    EXPECT_EQ(it->x, w.first);
    EXPECT_EQ(it->y, w.second);
    ++it;
  }
  EXPECT_EQ(P::legCount(*d), 1);
  EXPECT_TRUE(P::check(*d));

  // A middle point far from the boundary: the multi-leg mode on the same points.
  std::unique_ptr<MinTrackManager> far(MinTrackManager::Init(box, {{1, 0.5}, {5, 2}, {9, 0.5}}, 0.2, true));
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(P::subs(*far).size(), 2u);
}

TEST(MinTrackManagerInit, BadInputFailsWithTheManagersError)
{
  const std::vector<Point2D> sq = points(kSquare);
  // A ring of four vertices has no room for 5 or 6 legs, and 0 or fewer make no track. The counts
  // 3 and 4 are tried separately below, where either outcome is accepted.
  for (int legs : {0, -1, 5, 6})
    EXPECT_THROW(MinTrackManager::Init(sq, legs, true), MinTrackManagerFail) << legs;
  EXPECT_THROW(MinTrackManager::Init(sq, points(XY{{1, 1}}), true), MinTrackManagerFail);
  const std::vector<QRNReal2D> box{{0, 0}, {10, 0}, {10, 4}, {0, 4}};
  EXPECT_THROW(MinTrackManager::Init(box, {}, 1.0, true), MinTrackManagerFail);
  EXPECT_THROW(MinTrackManager::Init(box, {{1, 0.5}}, 1.0, true), MinTrackManagerFail);
  // The exception is caught by hand because its message is checked too. FAIL() returns from the
  // test and throws nothing, so the handler below does not swallow it.
  try
  {
    MinTrackManager::Init(points(XY{{0, 0}, {2, 2}, {2, 0}, {0, 2}}), 1, true);
    FAIL() << "a bow tie has no cut";
  }
  catch (const MinTrackManagerFail& e)
  {
    EXPECT_EQ(e.getMessageW(), L"Error in minimum track computation");
  }
}

// Input at the edges of what the partitions accept must end in a manager or in
// the manager's error, never in a read out of range (the ASan build runs these).
TEST(MinTrackManagerInit, EdgeInputEndsCleanly)
{
  // Three legs leave a single edge of the square that is not track, and four use up the whole
  // ring. An exception of another type is not caught here and fails the test.
  for (int legs : {3, 4})
  {
    try
    {
      std::unique_ptr<MinTrackManager> m(MinTrackManager::Init(points(kSquare), legs, true));
      EXPECT_TRUE(P::check(*m));
      m->ComputeMinDist(QRNReal2D(5, -2), true);
    }
    catch (const MinTrackManagerFail&)
    {
    }
  }
  // A waypoint outside the corridor: its lines find no boundary point.
  const XY ring{{0, 0}, {10, 0}, {10, 6}, {0, 6}};
  try
  {
    // The second waypoint is 4 to the right of the corridor's side at x = 10. The fallback is on
    // in the query below, so that path runs as well if a manager is built.
    std::unique_ptr<MinTrackManager> m(MinTrackManager::Init(points(ring), Point2D(PointEuclidean2D(3, 3)),
                                                             Point2D(PointEuclidean2D(14, 3)), true));
    EXPECT_TRUE(P::check(*m));
    m->RetrieveTrack(QRNReal2D(9, 5), true);
  }
  catch (const MinTrackManagerFail&)
  {
  }
}

TEST(MinTrackManagerInit, SelfCrossingCorridorIsSplit)
{
  // The edge down from (5, 8) and the edge up to (8, 10) both cross the edge
  // (10, 6)-(3, 6).
  const XY ring{{0, 10}, {0, 0}, {10, 0}, {10, 6}, {3, 6}, {3, 8}, {5, 8}, {5, 3}, {8, 3}, {8, 10}};
  std::unique_ptr<MinTrackManager> m(MinTrackManager::Init(points(ring), 1, true));
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(P::wasSplit(*m));
  EXPECT_TRUE(P::check(*m));
  // The crossings are at (5,6) and (8,6). Both queries lie to the left of x = 3, where the way up
  // to the track at y = 10 is clear, so the answers are the plain heights 10 - 1 and 10 - 9.
  EXPECT_NEAR(m->ComputeMinDist(QRNReal2D(1, 1), false), 9.0, 1e-9);
  EXPECT_NEAR(m->ComputeMinDist(QRNReal2D(2, 9), false), 1.0, 1e-9);
}

TEST(MinTrackQueries, UncoveredPointsAndTheBoundaryFallback)
{
  auto m = boundaryTrack(kL, 1);
  const QRNReal2D out(12, 1);
  EXPECT_EQ(m->ComputeMinDist(out, false), -1.0);
  EXPECT_TRUE(m->RetrieveTrack(out, false).empty());
  // The fallback answers the boundary point's distance, without |q - p|.
  EXPECT_NEAR(m->ComputeMinDist(out, true), m->ComputeMinDist(QRNReal2D(10, 1), false), 1e-9);
  const std::vector<QRNReal2D> t = m->RetrieveTrack(out, true);
  ASSERT_FALSE(t.empty());
  // The track starts at the boundary point and not at the query. The 2 units from (12,1) to (10,1)
  // are therefore missing from the track as well as from the distance.
  EXPECT_NEAR(t.front().x, 10.0, 1e-12);
  // The calls on several points answer one entry per query in the same order. An uncovered point
  // keeps its place, as -1 here and as an empty track below, so results can be matched by index.
  const std::vector<double> many = m->GetMinDistance({{1, 5}, out}, false);
  ASSERT_EQ(many.size(), 2u);
  EXPECT_NEAR(many[0], 5.0, 1e-9);
  EXPECT_EQ(many[1], -1.0);
  EXPECT_EQ(m->RetrieveTrack(std::vector<QRNReal2D>{{1, 5}, out}, false)[1].size(), 0u);
}

TEST(MinTrackQueries, ObstacleTracks)
{
  auto m = boundaryTrack(kL, 1);
  EXPECT_EQ(m->RetrieveExtendedObstacleTrack({}).size(), 0u);
  const std::vector<QRNReal2D> one = m->RetrieveExtendedObstacleTrack({{1, 5}});
  ASSERT_EQ(one.size(), 2u);
  EXPECT_TRUE(m->RetrieveExtendedObstacleTrack({{12, 5}}).empty());  // no fallback
  EXPECT_TRUE(m->RetrieveExtendedObstacleTrack({{20, 20}, {30, 20}}).empty());
  // A polyline crossing the arm and the leg's strip: its point nearest the track wins.
  const std::vector<QRNReal2D> t = m->RetrieveExtendedObstacleTrack({{8, 1}, {1, 8}, {1, 9}});
  // The vertices (8,1), (1,8) and (1,9) are about 14.08, 2 and 1 from the track at y = 10. The
  // answer starts at (1,9) and goes straight up.
  ASSERT_GE(t.size(), 2u);
  EXPECT_NEAR(t.front().x, 1.0, 1e-9);
  EXPECT_NEAR(t.front().y, 9.0, 1e-9);
  EXPECT_NEAR(length(t), 1.0, 1e-9);
}

TEST(MinTrackManagerCopy, CopiesAreIndependent)
{
  std::unique_ptr<MinTrackManager> original(MinTrackManager::Init(points(XY{{0, 0}, {10, 0}, {10, 6}, {0, 6}}),
                                                                  points(XY{{2, 2}, {8, 2}, {8, 5}}), true));
  const QRNReal2D q(9, 1);
  const double want = original->ComputeMinDist(q, false);
  const std::vector<QRNReal2D> track = original->RetrieveTrack(q, false);
  MinTrackManager copy(*original);
  auto other = boundaryTrack(kU, 1);
  // The target already holds a different corridor, so the assignment has to replace existing
  // content and not just fill an empty manager.
  MinTrackManager assigned(*other);
  assigned = *original;
  // Vertices refer to their parents by pointer. A copy whose pointers still led into the
  // original's lists would read freed memory in the queries that follow.
  original.reset();  // the copies must not reach into it
  EXPECT_DOUBLE_EQ(copy.ComputeMinDist(q, false), want);
  EXPECT_DOUBLE_EQ(assigned.ComputeMinDist(q, false), want);
  EXPECT_EQ(assigned.RetrieveTrack(q, false).size(), track.size());
  EXPECT_TRUE(P::check(copy));
  MinTrackManager& self = assigned;
  // Assigning a manager to itself must leave it whole. An assignment that cleared the target
  // before copying would lose the data it is about to read.
  assigned = self;
  EXPECT_DOUBLE_EQ(assigned.ComputeMinDist(q, false), want);

  auto u = boundaryTrack(kU, 1);
  MinTrackManager uc(*u);
  const double du = u->ComputeMinDist(QRNReal2D(9, 9), false);
  u.reset();
  EXPECT_DOUBLE_EQ(uc.ComputeMinDist(QRNReal2D(9, 9), false), du);
  // The four points are (9,9), the reflex corners (8,2) and (2,2), and the track's end (2,10).
  // Following them goes through the copied parent chain after the source is gone.
  EXPECT_EQ(uc.RetrieveTrack(QRNReal2D(9, 9), false).size(), 4u);
}

}  // namespace
}  // namespace ShapeKernel
}  // namespace QRN
