// The paver's front geometry: where the next element's new corners go, which
// existing vertex replaces a candidate, and whether an element would come
// too close to or cut through the rest of the front.

#include "PaverFrontIndex.h"
#include "PaverGeometry.h"

#include <SkinForge/OrientedAngle.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshLoop.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/SkinContext.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <cmath>

using namespace PaverGeometry;

namespace {

// The smallest multiple of `step` at or above x, one step further when it
// lies less than 1e-8 above x.
double nextAbove(double x, double step)
{
  // A zero, negative or NaN step means there is no grid in this direction, so x comes back
  // unchanged and the division below is never reached.
  if (!(step > 0.0))
    return x;
  double k = std::ceil(x / step) * step;
  // With step 0.25, x = 0.5 gives k = 0.5, which is too close, so the answer is 0.75; x = 0.6
  // gives 0.75 directly. Without this push a point already on a grid line would stay there and the
  // new element would have no height.
  if (k - x < 1e-8)
    k += step;
  return k;
}

// The mirror of nextAbove: the multiple of `step` below x, one further down when it lies less than
// 1e-8 under x. With step 0.25, 0.6 gives 0.5 and 0.5 gives 0.25.
double nextBelow(double x, double step)
{
  if (!(step > 0.0))
    return x;
  double k = std::floor(x / step) * step;
  if (x - k < 1e-8)
    k -= step;
  return k;
}

// Turns a candidate into an existing vertex. Position and parameters are copied together because
// the proximity tests read the one and the intersection tests the other; a non-null `vert` tells
// such a point from a newly computed one, whose `vert` is null.
void takeVertex(Mesh2DPoint& X, QRNMeshVert* v)
{
  X.vert = v;
  X.position = v->position;
  X.parameters = v->surfaceParameters;
}

// The counter-clockwise angle in [0, 2pi) from `from` to `to` in (u, v).
double ccwAngle(const QRNReal2D& from, const QRNReal2D& to)
{
  // atan2 answers in [-pi, pi], so the negative half is shifted up by a full turn: from (1, 0) to
  // (0, -1) gives -pi/2 and then 3pi/2.
  double angle = std::atan2(cross2(from, to), from.x * to.x + from.y * to.y);
  if (angle < 0.0)
    angle += 2.0 * M_PI;
  return angle;
}

// Not normalised: its length is twice the area, and it is zero for a degenerate triangle. Swapping
// a and b flips it, so callers must keep the same corner order when they compare two of these.
QRNReal3D triangleNormal(const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c)
{
  return (b - a).cross(c - a);
}

// The quality of (a, b, x) when it faces the way of `normal`, else -1.
double sameSideQuality(const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& x, const QRNReal3D& normal)
{
  // The test is strict, so a degenerate triangle gets -1 as well. That covers x equal to a or b,
  // where the cross product vanishes.
  if (triangleNormal(a, b, x).dot(normal) > 0.0)
    return QRNMeshElem::getTriangleQuality(a, b, x);
  return -1.0;
}

}  // namespace

namespace PaverGeometry {

// Equality of points to within 1e-8 in space. The axis tests settle most distant pairs before the
// squared distance is needed; a NaN coordinate makes the answer false.
bool coincide(const QRNReal3D& a, const QRNReal3D& b)
{
  const QRNReal3D d = a - b;
  return std::fabs(d.x) <= 1e-8 && std::fabs(d.y) <= 1e-8 && std::fabs(d.z) <= 1e-8 && d.squaredNorm() < 1e-16;
}

// Works for either winding and counts points up to 1e-8 outside a side as inside. A triangle of
// exactly zero area contains nothing, not even its own corners.
bool insideTriangle(const QRNReal2D& x, const QRNReal2D& a, const QRNReal2D& b, const QRNReal2D& c)
{
  const double area = cross2(b - a, c - a);
  if (area == 0.0)
    return false;
  const double s = area > 0.0 ? 1.0 : -1.0;
  const QRNReal2D corners[3] = {a, b, c};
  for (int k = 0; k < 3; ++k) {
    const QRNReal2D& p = corners[k];
    const QRNReal2D& q = corners[(k + 1) % 3];
    const QRNReal2D d = q - p;
    const double length = std::sqrt(d.x * d.x + d.y * d.y);
    // The cross product is the signed distance from the side times the side's length, so scaling
    // the tolerance by `length` keeps it a true distance of 1e-8 for short and long sides alike.
    if (s * cross2(d, x - p) < -1e-8 * length)
      return false;
  }
  return true;
}

bool insideQuad(const QRNReal2D& x, const QRNReal2D* corners)
{
  // On a side counts as inside: a front vertex there would leave the front
  // doubling back along that side.
  for (int i = 0; i < 4; ++i) {
    if (QRNMath::pointSegmentDistance2D(x, corners[i], corners[(i + 1) % 4], nullptr) <= 1e-8)
      return true;
  }
  // Even-odd rule: each side crossed by the ray from x towards larger x flips the answer, so
  // winding does not matter and the quadrilateral need not be convex.
  bool inside = false;
  for (int i = 0, j = 3; i < 4; j = i++) {
    const QRNReal2D& p = corners[i];
    const QRNReal2D& q = corners[j];
    // Comparing both ends with the same strict test counts a corner level with x for one of two
    // sides running through it, not both. It also skips horizontal sides, which keeps the divisor
    // q.y - p.y from being zero.
    if ((p.y > x.y) != (q.y > x.y) && x.x < (q.x - p.x) * (x.y - p.y) / (q.y - p.y) + p.x)
      inside = !inside;
  }
  return inside;
}

// Each segment must have its ends strictly on opposite sides of the other's line. Touching does
// not count: (0,0)-(2,0) and (1,0)-(1,1) give d1 = 0 and false. Callers catch contact through
// their inside and on-edge tests instead.
bool segmentsCross(const QRNReal2D& p1, const QRNReal2D& p2, const QRNReal2D& q1, const QRNReal2D& q2)
{
  const double d1 = cross2(p2 - p1, q1 - p1), d2 = cross2(p2 - p1, q2 - p1);
  const double d3 = cross2(q2 - q1, p1 - q1), d4 = cross2(q2 - q1, p2 - q1);
  return ((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) && ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0));
}

namespace {

// The bounding box of n corners, widened by `grow` on each side. It answers false when the box is
// not finite, and the caller must then not use low and high to narrow its search. n must be at
// least 1.
bool grownBox(const QRNReal2D* corners, int n, double grow, QRNReal2D& low, QRNReal2D& high)
{
  low = high = corners[0];
  double size = 0.0;
  for (int k = 0; k < n; ++k) {
    low.x = std::min(low.x, corners[k].x);
    low.y = std::min(low.y, corners[k].y);
    high.x = std::max(high.x, corners[k].x);
    high.y = std::max(high.y, corners[k].y);
    // The sum scales the rounding allowance to the coordinates' magnitude. It also carries a NaN
    // from any corner into `grow`, which min and max alone could drop, so the final finite test
    // sees it.
    size += std::fabs(corners[k].x) + std::fabs(corners[k].y);
  }
  grow += 1e-12 * size;
  low.x -= grow;
  low.y -= grow;
  high.x += grow;
  high.y += grow;
  return std::isfinite(low.x) && std::isfinite(low.y) && std::isfinite(high.x) && std::isfinite(high.y);
}

}  // namespace

// The box of the region insideTriangle accepts. Moving the sides out by 1e-8 moves a corner of
// angle t out by 1e-8 / sin(t/2), at most 2e-8 / sin t, so a sharp corner reaches much farther
// than the tolerance itself.
bool triangleReachBox(const QRNReal2D& a, const QRNReal2D& b, const QRNReal2D& c, QRNReal2D& low, QRNReal2D& high)
{
  const QRNReal2D corners[3] = {a, b, c};
  const double area2 = std::fabs(cross2(b - a, c - a));
  double most = 0.0;
  for (int k = 0; k < 3; ++k) {
    const QRNReal2D u = corners[(k + 1) % 3] - corners[k], v = corners[(k + 2) % 3] - corners[k];
    // |u x v| is the same at all three corners, so the largest |u| |v| belongs to the smallest
    // sine and bounds the reach of every corner.
    most = std::max(most, std::sqrt(u.x * u.x + u.y * u.y) * std::sqrt(v.x * v.x + v.y * v.y));
  }
  // 1 / sin t = |u| |v| / |u x v|, doubled for rounding.
  const double grow = 4e-8 * most / area2 + 2e-8;
  return area2 > 0.0 && std::isfinite(grow) && grownBox(corners, 3, grow, low, high);
}

bool quadReachBox(const QRNReal2D* corners, QRNReal2D& low, QRNReal2D& high)
{
  return grownBox(corners, 4, 2e-8, low, high);
}

// Counts the edges of a ring but gives up just past `limit`: with limit 4, a ring of 6 answers 5,
// so any result above the limit means only "more than that". `start` must not be null; a null
// `next` ends the count.
int ringSize(const QRNMeshEdge* start, int limit)
{
  int n = 0;
  const QRNMeshEdge* e = start;
  do {
    ++n;
    e = e->next;
  } while (e && e != start && n <= limit);
  return n;
}

}  // namespace PaverGeometry

namespace {

// Every edge of every loop, in loop order and ring order from each loop's
// current edge, until `visit` answers true; whether it did.
template <typename Visit>
bool forEachFrontEdge(QRNMeshLoop* front, Visit visit)
{
  // `next` is read after the visit, so a visitor that answers false must leave the ring intact. A
  // loop with no current edge is skipped, and a null `next` ends only that loop's walk.
  for (QRNMeshLoop* l = front; l; l = l->next) {
    QRNMeshEdge* f = l->current;
    if (!f)
      continue;
    do {
      if (visit(l, f))
        return true;
      f = f->next;
    } while (f && f != l->current);
  }
  return false;
}

// The edges forEachFrontEdge meets whose box meets [low, high], in its
// order, taken from the index; every edge when there is none, the box is
// unbounded or the index cannot answer. The callers' tests pass over every
// edge outside the box.
template <typename Box, typename Visit>
bool forEachFrontEdgeIn(QRNMeshLoop* front, PaverFrontIndex* index, bool bounded, const Box& low, const Box& high,
                        Visit visit)
{
  // The box type selects the space searched: callers pass 3D boxes for positions and 2D boxes for
  // surface parameters. When the index answers, its hits are final, so a walk without success
  // returns false rather than starting over on the whole front.
  if (index && bounded && index->near(front, low, high)) {
    for (const PaverFrontIndex::Hit& h : index->hits())
      if (visit(h.loop, h.edge))
        return true;
    return false;
  }
  return forEachFrontEdge(front, visit);
}

}  // namespace

// The factor on the target length within which an existing vertex may still be joined to the
// current edge; 1.08 applies when the skin has no context.
double QRNMesh2D::longEdgeFactor() const
{
  const SkinContext* s = SkinContext::of(skin());
  return s ? s->getLongEdgeFactor() : 1.08;
}

bool QRNMesh2D::computeThirdVertexForEquilateralTri(Mesh2DPoint& P)
{
  const QRNMeshEdge* e = frontLoop->current;
  const QRNMeshVert* a = e->start;
  const QRNMeshVert* b = e->end;
  const double L = settings.length;
  const double d = (a->position - b->position).norm();
  // Cleared before anything can fail, so P never keeps a vertex from an earlier use, even when
  // this returns false for want of a surface.
  P.vert = nullptr;
  QRNSurface* surface = frontLoop->patch ? frontLoop->patch->surface : nullptr;
  if (!surface)
    return false;
  return surface->thirdVertex(a->position, a->surfaceParameters, b->position, b->surfaceParameters, P.position,
                              P.parameters, equilateralHeight(d, L));
}

bool QRNMesh2D::computeVerticesForEquilateralQuad(Mesh2DPoint& C, Mesh2DPoint& D)
{
  const QRNMeshEdge* e = frontLoop->current;
  const QRNMeshVert* a = e->start;
  const QRNMeshVert* b = e->end;
  auto inPatchMesh = [](const QRNMeshVert* v) { return v->mesh && v->mesh->getDimension() == 2; };
  // True only when neither end belongs to a two-dimensional mesh; one end that does is enough to
  // make it false.
  const bool boundary = !inPatchMesh(a) && !inPatchMesh(b);
  C.vert = nullptr;
  D.vert = nullptr;
  QRNSurface* surface = frontLoop->patch ? frontLoop->patch->surface : nullptr;
  if (!surface)
    return false;
  // The edge is passed from b to a, matching the outline b, a, C, D used by
  // checkFrontIntersection: C stands next to a and D next to b.
  return surface->verticesForQuad(b->surfaceParameters, a->surfaceParameters, b->position, a->position, boundary,
                                  0.9 * settings.length, C.position, D.position, C.parameters, D.parameters);
}

void QRNMesh2D::computeThirdVertexForIsoparametricTri(Mesh2DPoint& P)
{
  const QRNMeshEdge* e = frontLoop->current;
  const QRNReal2D& a = e->start->surfaceParameters;
  const QRNReal2D& b = e->end->surfaceParameters;
  // The midpoint is moved to a grid line on the right of the direction a to b in (u, v). With both
  // steps 0.25, a = (1, 1) and b = (0.5, 1) give the midpoint (0.75, 1) and then (0.5, 1.25). Both
  // parameters move, even when the edge runs along one of them.
  QRNReal2D m((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
  m.x = b.y > a.y ? nextAbove(m.x, parameterSteps[0]) : nextBelow(m.x, parameterSteps[0]);
  m.y = a.x > b.x ? nextAbove(m.y, parameterSteps[1]) : nextBelow(m.y, parameterSteps[1]);
  P.vert = nullptr;
  P.parameters = m;
  QRNSurface* surface = frontLoop->patch ? frontLoop->patch->surface : nullptr;
  if (surface)
    P.position = surface->evaluateAt(m);
}

void QRNMesh2D::computeVerticesForIsoparametricQuad(Mesh2DPoint& C, Mesh2DPoint& D)
{
  const QRNMeshEdge* e = frontLoop->current;
  const QRNReal2D& a = e->start->surfaceParameters;
  const QRNReal2D& b = e->end->surfaceParameters;
  const bool up = b.y > a.y;
  const bool right = a.x > b.x;
  QRNSurface* surface = frontLoop->patch ? frontLoop->patch->surface : nullptr;
  // C starts from a and D from b, each snapped by itself but in the same directions. For a = (1,
  // 1), b = (0.5, 1) and steps of 0.25, C is (0.75, 1.25) and D is (0.25, 1.25).
  for (auto [X, from] : {std::pair<Mesh2DPoint*, QRNReal2D>{&C, a}, std::pair<Mesh2DPoint*, QRNReal2D>{&D, b}}) {
    X->vert = nullptr;
    X->parameters.x = up ? nextAbove(from.x, parameterSteps[0]) : nextBelow(from.x, parameterSteps[0]);
    X->parameters.y = right ? nextAbove(from.y, parameterSteps[1]) : nextBelow(from.y, parameterSteps[1]);
    if (surface)
      X->position = surface->evaluateAt(X->parameters);
  }
}

// Looks for an existing vertex to use in place of X: front vertices first, then constraints. On
// success X, loop and edge describe the winner; on failure all three are left as they were.
bool QRNMesh2D::vertexBestApproximating(Mesh2DPoint& X, QRNMeshLoop*& loop, QRNMeshEdge*& edge, bool quad)
{
  const QRNMeshEdge* e = frontLoop->current;
  const QRNMeshVert* a = e->start;
  const QRNMeshVert* b = e->end;
  const QRNMeshEdge* p = e->previous;
  const QRNMeshEdge* n = e->next;
  const QRNReal3D& A3 = a->position;
  const QRNReal3D& B3 = b->position;
  const double lf = settings.length * longEdgeFactor();
  double w = lf * lf;
  if (!quad) {
    // Squared range from either end of the edge. For a triangle it is widened to include X itself,
    // so a vertex right at X is not refused merely because X lies farther out than the usual
    // length.
    w = std::max(w, (X.position - A3).squaredNorm() + 1e-8);
    w = std::max(w, (X.position - B3).squaredNorm() + 1e-8);
  }
  const QRNReal3D ab = A3 - B3;
  const QRNReal3D t = ab.norm() > 1e-16 ? ab * (1.0 / ab.norm()) : QRNReal3D();
  const double delta2 = t.cross(X.position - B3).squaredNorm();
  // E is the squared distance from X a vertex may have. A triangle with X at height 8 over its
  // edge has delta2 = 64 and E = 32, so the vertex must be within about 5.66. An edge of no length
  // gives delta2 = 0, leaving front vertices little but the mesh tolerance.
  double E = quad ? std::min(w / 2.0, 4.0 * delta2) : delta2 / 2.0;
  const double mt = meshTolerance();
  auto near = [&](const QRNReal3D& F) {
    const double fa = (F - A3).squaredNorm(), fb = (F - B3).squaredNorm();
    if (!quad)
      return fa <= w && fb <= w;
    // A quadrilateral's corner is a side away from one end but a diagonal away from the other, so
    // one distance may reach sqrt(2) times the range while the other must stay within it.
    return fa <= 2.0 * w && fb <= 2.0 * w && !(fa > w && fb > w);
  };

  QRNMeshVert* best = nullptr;
  QRNMeshLoop* bestLoop = nullptr;
  QRNMeshEdge* bestEdge = nullptr;
  const QRNReal3D Q = X.position - B3;
  // A vertex passes only within 1.01 tolerances of X or within E (plus
  // 1e-16) of it, and E never grows past the larger of its start and the
  // tolerance's square: a vertex farther along one axis is passed over.
  const BallReach reach(X.position, std::sqrt(std::max(E, 1.0201 * mt * mt) + 1e-15));
  QRNReal3D low, high;
  const bool bounded = reach.box(low, high);
  forEachFrontEdgeIn(frontLoop, frontIndex, bounded, low, high, [&](QRNMeshLoop* l, QRNMeshEdge* f) {
    QRNMeshVert* F = f->start;
    if (F != a && F != b && !reach.misses(F->position, F->position)) {
      const QRNReal3D R = F->position - B3;
      // Keeps F only on X's side of the line a-b: this says that the parts of R and Q
      // perpendicular to ab have a positive dot product. With ab = (2,0,0), Q = (1,1,0) and R =
      // (1,-1,0) it reads 4 < 0 and F is refused.
      if (R.dot(ab) * Q.dot(ab) < R.dot(Q) * ab.squaredNorm()) {
        const double M = (F->position - X.position).squaredNorm();
        bool pass = true;
        if (M > 1.0201 * mt * mt)
          pass = near(F->position) && M <= E + 1e-16;
        if (pass) {
          if (!best || M < E - 1e-16) {
            best = F;
            bestLoop = l;
            bestEdge = f;
            E = M;
          } else {
            // Ties go to the vertex just before a or just after b on the ring. Otherwise the
            // smaller counter-clockwise angle from the direction towards a to the outgoing edge
            // decides, which also chooses between several edges leaving one vertex. E is not
            // changed by a tie.
            const bool beside = f == p || f->previous == n;
            const bool bestBeside = bestEdge && (bestEdge == p || bestEdge->previous == n);
            bool wins = beside;
            if (!wins && !bestBeside && bestEdge) {
              const QRNReal2D toA = a->surfaceParameters - F->surfaceParameters;
              const QRNReal2D dirF = f->end->surfaceParameters - f->start->surfaceParameters;
              const QRNReal2D toABest = a->surfaceParameters - best->surfaceParameters;
              const QRNReal2D dirBest = bestEdge->end->surfaceParameters - bestEdge->start->surfaceParameters;
              wins = ccwAngle(toA, dirF) < ccwAngle(toABest, dirBest);
            }
            if (wins) {
              best = F;
              bestLoop = l;
              bestEdge = f;
            }
          }
        }
      }
    }
    return false;
  });
  // Constraint vertices must be strictly closer than the best so far, so a front vertex wins at
  // equal distance. They have no front edge, hence the null loop and edge, which callers must
  // check before following either.
  for (QRNMeshVert* G : constraints) {
    if (G == a || G == b || !near(G->position))
      continue;
    const double M = (G->position - X.position).squaredNorm();
    if (M < E) {
      best = G;
      bestLoop = nullptr;
      bestEdge = nullptr;
      E = M;
    }
  }
  if (!best)
    return false;
  takeVertex(X, best);
  loop = bestLoop;
  edge = bestEdge;
  return true;
}

// Several front edges can start at the same vertex g; this picks the one to connect through.
// `edge` must not be null on entry. An edge that leads straight back to a wins at once; otherwise
// the smallest angle about -z from the direction a to g does.
void QRNMesh2D::findBestEdge(QRNMeshLoop*& loop, QRNMeshEdge*& edge)
{
  const QRNMeshVert* a = frontLoop->current->start;
  const QRNMeshVert* g = edge->start;
  const QRNReal2D ag = g->surfaceParameters - a->surfaceParameters;
  const QRNReal3D axis(0, 0, -1);
  const QRNReal3D from(ag.x, ag.y, 0);
  auto angle = [&](const QRNMeshEdge* f) {
    const QRNReal2D d = f->end->surfaceParameters - f->start->surfaceParameters;
    return orientedAngle(axis, from, QRNReal3D(d.x, d.y, 0));
  };
  if (edge->end == a)
    return;
  double bestAngle = angle(edge);
  // Only edges from g count: their box holds g.
  const QRNReal2D& at = g->surfaceParameters;
  const bool bounded = std::isfinite(at.x) && std::isfinite(at.y);
  if (forEachFrontEdgeIn(frontLoop, frontIndex, bounded, at, at, [&](QRNMeshLoop* l, QRNMeshEdge* f) {
    if (f->start == g && f != edge) {
      if (f->end == a) {
        loop = l;
        edge = f;
        return true;
      }
      const double x = angle(f);
      if (x < bestAngle) {
        bestAngle = x;
        loop = l;
        edge = f;
      }
    }
    return false;
  }))
    return;
}

bool QRNMesh2D::checkFrontProximity(Mesh2DPoint& P, QRNMeshLoop*& loop, QRNMeshEdge*& edge)
{
  const QRNMeshEdge* e = frontLoop->current;
  const QRNReal3D& A = e->start->position;
  const QRNReal3D& B = e->end->position;
  const double L = settings.length;
  const double V = pointSegmentDistance(P.position, A, B, nullptr);
  const double q0 = QRNMeshElem::getTriangleQuality(A, B, P.position);
  const QRNReal3D N0 = triangleNormal(A, B, P.position);
  // V is P's height over the current edge. With L = 10 and V = 8, w = 1.9 is close (under 5.6, and
  // 9.9 < 10) but w = 3 is not, as 11 exceeds L; anything under 0.4 is close regardless of L. The
  // current edge has w = V and so never counts.
  auto close = [&](double w) { return w < 0.05 * V || (w < 0.7 * V && L > w + V); };
  // A near edge lies within 0.7 V of P: an edge wholly farther along one
  // axis is passed over unmeasured.
  const BallReach reach(P.position, 0.7 * V);
  QRNReal3D low, high;
  const bool bounded = reach.box(low, high);
  if (forEachFrontEdgeIn(frontLoop, frontIndex, bounded, low, high, [&](QRNMeshLoop* l, QRNMeshEdge* f) {
    if (reach.misses(f->start->position, f->end->position))
      return false;
    const double w = pointSegmentDistance(P.position, f->start->position, f->end->position, nullptr);
    if (close(w)) {
      // An end may replace P only if its triangle faces the same way and keeps more than half of
      // P's quality. The ends a and b give degenerate triangles and score -1. The first edge with
      // an acceptable end is taken, not the nearest one.
      const double q2 = sameSideQuality(A, B, f->start->position, N0);
      const double q3 = sameSideQuality(A, B, f->end->position, N0);
      if (q2 > 0.5 * q0 && q2 >= q3) {
        takeVertex(P, f->start);
        loop = l;
        edge = f;
        return true;
      }
      if (q3 > 0.5 * q0) {
        takeVertex(P, f->end);
        loop = l;
        // The end of f is the start of f->next. Returned edges start at the vertex taken, which is
        // what findBestEdge expects of its argument.
        edge = f->next;
        return true;
      }
    }
    return false;
  }))
    return true;
  for (QRNMeshVert* G : constraints) {
    if (close((G->position - P.position).norm()) && sameSideQuality(A, B, G->position, N0) > 0.5 * q0) {
      takeVertex(P, G);
      loop = nullptr;
      edge = nullptr;
      return true;
    }
  }
  return false;
}

// Tests the triangle on the current edge with P and moves P to the first obstacle: 0 means none, 1
// a front vertex, 2 a constraint vertex with null loop and edge. One call tests only the P it was
// given; after a hit the triangle is a different one.
int QRNMesh2D::checkFrontIntersection(Mesh2DPoint& P, QRNMeshLoop*& loop, QRNMeshEdge*& edge)
{
  QRNMeshEdge* e = frontLoop->current;
  const QRNMeshVert* a = e->start;
  const QRNMeshVert* b = e->end;
  const QRNReal2D ua = a->surfaceParameters, ub = b->surfaceParameters, up = P.parameters;
  // This is twice the triangle's area in (u, v). A sliver below the limit is reported as no hit,
  // and passing it guarantees that a and b differ, so the division in `beyond` is defined.
  if (std::fabs(cross2(ub - ua, up - ua)) < 1e-8)
    return 0;
  auto inside = [&](const QRNReal2D& x) { return insideTriangle(x, ub, ua, up); };
  // Distance from the line a-b, positive on P's side.
  const double sideP = cross2(ub - ua, up - ua) > 0.0 ? 1.0 : -1.0;
  auto beyond = [&](const QRNReal2D& x) {
    const QRNReal2D d = ub - ua;
    return sideP * cross2(d, x - ua) / std::sqrt(d.x * d.x + d.y * d.y);
  };
  // Comparing positions as well as pointers recognises a second vertex at the same point, such as
  // the other copy along a seam.
  auto at = [](const QRNMeshVert* v, const QRNMeshVert* w) { return v == w || coincide(v->position, w->position); };
  // Every hit below needs the edge to meet the triangle grown by the 1e-8
  // of the inside test (a point inside, a crossing side, P within 1e-8 of
  // the edge): an edge wholly beyond one of its sides is passed over unread.
  const TriangleReach reach(ub, ua, up);
  QRNReal2D low, high;
  const bool bounded = triangleReachBox(ub, ua, up, low, high);
  if (forEachFrontEdgeIn(frontLoop, frontIndex, bounded, low, high, [&](QRNMeshLoop* l, QRNMeshEdge* f) {
    QRNMeshVert* s = f->start;
    QRNMeshVert* t = f->end;
    if (reach.misses(s->surfaceParameters, t->surfaceParameters))
      return false;
    QRNMeshVert* hit = nullptr;
    QRNMeshEdge* hitEdge = nullptr;
    const bool sa = at(s, a), ta = at(t, a), sb = at(s, b), tb = at(t, b);
    // P on the edge between its ends: the front would double back along it.
    const bool onEdge = !coincide(s->position, P.position) && !coincide(t->position, P.position) &&
                        QRNMath::pointSegmentDistance2D(up, s->surfaceParameters, t->surfaceParameters, nullptr) <= 1e-8;
    if (s == t || (sa && tb) || (sb && ta)) {
      // Degenerate, or the current edge either way.
    } else if (sa || ta) {
      QRNMeshVert* other = sa ? t : s;
      // P itself (already a front vertex) is a corner, not a hit.
      const bool ignored = (sa && f->next == e) || coincide(other->position, P.position);
      // This edge already meets the triangle at a, so it cannot properly cross side a-P; only the
      // opposite side b-P needs the crossing test. The branch for b tests a-P for the same reason.
      if (!ignored && (onEdge || inside(other->surfaceParameters) ||
                       segmentsCross(s->surfaceParameters, t->surfaceParameters, ub, up))) {
        hit = other;
        hitEdge = sa ? f->next : f;
      }
    } else if (sb || tb) {
      QRNMeshVert* other = sb ? t : s;
      if (coincide(other->position, P.position)) {
      } else if (onEdge || inside(other->surfaceParameters) ||
                 segmentsCross(s->surfaceParameters, t->surfaceParameters, ua, up)) {
        hit = other;
        hitEdge = sb ? f->next : f;
      }
    } else if (coincide(s->position, P.position) || coincide(t->position, P.position)) {
      // The same point met across a seam: another (u, v) inside the triangle.
      QRNMeshVert* end = coincide(s->position, P.position) ? s : t;
      const QRNReal2D d = end->surfaceParameters - up;
      if (end != a && end != b && (std::fabs(d.x) > 1e-8 || std::fabs(d.y) > 1e-8) &&
          inside(end->surfaceParameters)) {
        hit = end;
        hitEdge = end == s ? f : f->next;
      }
    } else if (onEdge) {
      const bool nearS = (s->position - P.position).squaredNorm() <= (t->position - P.position).squaredNorm();
      hit = nearS ? s : t;
      hitEdge = nearS ? f : f->next;
    } else if (inside(s->surfaceParameters)) {
      hit = s;
      hitEdge = f;
    } else if (inside(t->surfaceParameters) && f->next != e) {
      hit = t;
      hitEdge = f->next;
    } else if (segmentsCross(s->surfaceParameters, t->surfaceParameters, ua, up) ||
               segmentsCross(s->surfaceParameters, t->surfaceParameters, ub, up)) {
      // The edge cuts through although neither end is inside, so one end is chosen by its height
      // over the line a-b. Heights 3 and 1 take the lower, t; -1 and 2 take t, the only one on P's
      // side; 2 and -1 take s.
      const double ds = beyond(s->surfaceParameters), dt = beyond(t->surfaceParameters);
      const bool sIn = ds > 1e-16, tIn = dt > 1e-16;
      const bool takeT = (sIn && tIn) ? dt <= ds : tIn && !sIn;
      hit = takeT ? t : s;
      hitEdge = takeT ? f->next : f;
    }
    if (hit) {
      takeVertex(P, hit);
      loop = l;
      edge = hitEdge;
      return true;
    }
    return false;
  }))
    return 1;
  for (QRNMeshVert* G : constraints) {
    if (coincide(G->position, a->position) || coincide(G->position, b->position))
      continue;
    // Exact comparison is enough here, because takeVertex copies the parameters unchanged: a
    // constraint that P has already become is not reported again.
    if (G->surfaceParameters.x == up.x && G->surfaceParameters.y == up.y)
      continue;
    if (inside(G->surfaceParameters)) {
      takeVertex(P, G);
      loop = nullptr;
      edge = nullptr;
      return 2;
    }
  }
  return 0;
}

// The quadrilateral counterpart: at most one of C and D is moved per call, and the other keeps hit
// 0 and null loop and edge. Only edge ends inside the outline count as hits, and constraints are
// not consulted.
void QRNMesh2D::checkFrontIntersection(Mesh2DPoint& C, Mesh2DPoint& D, int& hitC, int& hitD, QRNMeshLoop*& loopC,
                                       QRNMeshEdge*& edgeC, QRNMeshLoop*& loopD, QRNMeshEdge*& edgeD)
{
  hitC = hitD = 0;
  loopC = loopD = nullptr;
  edgeC = edgeD = nullptr;
  const QRNMeshEdge* e = frontLoop->current;
  const QRNMeshVert* a = e->start;
  const QRNMeshVert* b = e->end;
  const QRNReal2D ua = a->surfaceParameters, ub = b->surfaceParameters;
  // Gives up only when both new corners lie nearly on the line a-b; a single flat corner still
  // leaves an area to test.
  if (std::fabs(cross2(ub - ua, C.parameters - ua)) < 1e-8 && std::fabs(cross2(ub - ua, D.parameters - ua)) < 1e-8)
    return;
  const QRNReal2D corners[4] = {ub, ua, C.parameters, D.parameters};
  auto at = [](const QRNMeshVert* v, const QRNMeshVert* w) { return v == w || coincide(v->position, w->position); };
  // A corner already taken by C or D is no hit (the even-odd test is
  // undecided on the outline and would find the corner again and again).
  auto candidate = [&](const QRNMeshVert* v) {
    return !coincide(v->position, C.position) && !coincide(v->position, D.position) &&
           insideQuad(v->surfaceParameters, corners);
  };
  // A hit has an end inside the quadrilateral or within 1e-8 of it.
  QRNReal2D low, high;
  const bool bounded = quadReachBox(corners, low, high);
  if (forEachFrontEdgeIn(frontLoop, frontIndex, bounded, low, high, [&](QRNMeshLoop* l, QRNMeshEdge* f) {
    QRNMeshVert* s = f->start;
    QRNMeshVert* t = f->end;
    // Edges touching a or b are passed over whole, including their far ends; such a far end is
    // still found through its other edge if that one touches neither.
    if (!at(s, a) && !at(s, b) && !at(t, a) && !at(t, b)) {
      QRNMeshVert* hit = nullptr;
      QRNMeshEdge* hitEdge = nullptr;
      if (candidate(s)) {
        hit = s;
        hitEdge = f;
      } else if (candidate(t)) {
        hit = t;
        hitEdge = f->next;
      }
      if (hit) {
        // The hit replaces the nearer new corner by distance in space, and D when both are equally
        // far.
        const bool nearC = (hit->position - C.position).squaredNorm() < (hit->position - D.position).squaredNorm();
        takeVertex(nearC ? C : D, hit);
        (nearC ? hitC : hitD) = 1;
        (nearC ? loopC : loopD) = l;
        (nearC ? edgeC : edgeD) = hitEdge;
        return true;
      }
    }
    return false;
  }))
    return;
}
