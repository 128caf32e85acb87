// Repairs of neighbouring planar polygons that should share an edge: nearest
// edges, snapping edges onto shared lines, flattening onto a shared segment,
// and merging two polygons along a common edge.
#include <SurfKit/QRNPolygon.h>

#include <SurfKit/QRNMath.h>

#include <cfloat>
#include <cmath>
#include <memory>

namespace
{
// Index i wraps in both directions, so callers can ask for k - 1 or k + 2 without range checks.
// The second modulo handles negative values: with 4 vertices, i = -1 gives -1, then 3, then 3. The
// polygon must have at least one vertex, or the modulo divides by zero. The result is a copy, so
// it keeps its value while vertices are being moved.
QRNReal3D vertex(const QRNPolygon& p, long i)
{
  const long n = static_cast<long>(p.vertices.size());
  return p.vertices[static_cast<std::size_t>(((i % n) + n) % n)];
}

// Same wrapping as vertex, but refers into the polygon's own storage. A write leaves the polygon's
// other data as it was until init runs.
QRNReal3D& vertexRef(QRNPolygon& p, long i)
{
  const long n = static_cast<long>(p.vertices.size());
  return p.vertices[static_cast<std::size_t>(((i % n) + n) % n)];
}

double squaredDistance(const QRNReal3D& p, const QRNReal3D& a, const QRNReal3D& b)
{
  const double d = pointSegmentDistance(p, a, b, nullptr);
  return d * d;
}

// The ends of edge k slide along their neighbouring edges onto the line
// (X, m); strict is the mode-0 comparison |s| < tol.
bool snapEdge(QRNPolygon& P, long k, const QRNReal3D& X, const QRNReal3D& m, double tol, bool strict)
{
  // All four vertices are read before either end is written, so the second end's slide doesn't
  // depend on the first one's move.
  const QRNReal3D A = vertex(P, k), B = vertex(P, k + 1);
  const QRNReal3D dA = (vertex(P, k - 1) - A).versor(), dB = (vertex(P, k + 2) - B).versor();
  double sA = 0.0, sB = 0.0, tA = 0.0, tB = 0.0;
  // Sliding along the neighbouring edges keeps those edges on their own lines. For an edge from
  // (0,0) to (4,0) with both neighbours going up and the target line at y = -0.01, sA and sB are
  // -0.01 and the ends drop to y = -0.01.
  if (intersectLines(A, dA, X, m, sA, tA, tol) != 1 || intersectLines(B, dB, X, m, sB, tB, tol) != 1)
    return false;
  const auto within = [tol, strict](double s) { return strict ? std::fabs(s) < tol : std::fabs(s) <= tol; };
  // Both ends must qualify before anything is written; a half-moved edge would be left off the
  // line.
  if (!within(sA) || !within(sB))
    return false;
  vertexRef(P, k) = A + sA * dA;
  vertexRef(P, k + 1) = B + sB * dB;
  return true;
}

// Holds copies of the segment's ends, so it stays fixed while the polygons it was taken from move.
struct Target
{
  QRNReal3D S, T;
};

// Q snapped onto the target: an end when the projection lies within maxDist of it.
bool snapPoint(const QRNReal3D& Q, const Target& target, double maxDist, QRNReal3D& snapped, double& distance)
{
  const QRNReal3D d = target.T - target.S;
  const double L = d.norm();
  const QRNReal3D u = d.versor();
  // Signed position of the projection along the segment, measured from S. It isn't clamped: a
  // point well past an end lands on the extended line.
  const double p = (Q - target.S).dot(u);
  // S is tested first and wins when both ends are in reach. The snap to an end adds movement along
  // the segment: with maxDist 0.1, a point 0.08 along and 0.08 aside moves about 0.113 and is
  // refused.
  if (std::fabs(p) < maxDist)
    snapped = target.S;
  else if (std::fabs(p - L) < maxDist)
    snapped = target.T;
  else
    snapped = target.S + p * u;
  distance = (snapped - Q).norm();
  return !(distance > maxDist);
}

// Removes from N its part along u, which requires u to have unit length.
QRNReal3D perpendicular(const QRNReal3D& N, const QRNReal3D& u) { return N - u * u.dot(N); }

double tilt(const QRNReal3D& N, const QRNReal3D& u)
{
  // The cross product vanishes when N is already square to u, the case in which the plane can hold
  // the segment's direction without turning. That case returns -1e-8, which passes a maxAngle of
  // zero.
  const double c = N.cross(perpendicular(N, u)).norm();
  return c < 1e-8 ? -1e-8 : QRNMath::asinHelper(c);
}

void flatten(QRNPolygon& P, const Target& target)
{
  const QRNReal3D u = (target.T - target.S).versor();
  // This normal is square to the segment, so the plane through S with normal n contains the whole
  // target line. Points already on that line have no offset along n and stay put, which preserves
  // the ends snapped beforehand.
  const QRNReal3D n = perpendicular(P.getNormalVersor(), u).versor();
  for (QRNReal3D& V : P.vertices)
    V = V - n * (V - target.S).dot(n);
}

// The snaps of an edge's two ends and the polygon's tilt, without moving anything.
bool checkHalf(const QRNPolygon& P, long i, const Target& target, double& maxDist, double& maxAngle, QRNReal3D& a,
               QRNReal3D& b)
{
  double distance = 0.0;
  const double limit = maxDist;
  // Evaluation stops at the first end that fails, so distance belongs to that end.
  if (!snapPoint(vertex(P, i), target, limit, a, distance) || !snapPoint(vertex(P, i + 1), target, limit, b, distance))
  {
    maxDist = distance;
    return false;
  }
  const double angle = tilt(P.getNormalVersor(), (target.T - target.S).versor());
  if (angle > maxAngle)
  {
    maxAngle = angle;
    return false;
  }
  return true;
}

// Applies snaps already accepted by checkHalf. The ends are placed before flattening, and init
// comes last so that it works from the final vertices.
void moveHalf(QRNPolygon& P, long i, const Target& target, const QRNReal3D& a, const QRNReal3D& b)
{
  vertexRef(P, i) = a;
  vertexRef(P, i + 1) = b;
  flatten(P, target);
  P.init(true);
}
}

// Returns the smallest sum of two squared end-to-edge distances, not a plain distance. With an
// empty polygon, or no edge long enough to measure against, it returns DBL_MAX and leaves edge1
// and edge2 unset.
double QRNPolygon::nearestEdges(const QRNPolygon& P1, const QRNPolygon& P2, int& edge1, int& edge2)
{
  double best = DBL_MAX;
  const long c1 = static_cast<long>(P1.vertices.size()), c2 = static_cast<long>(P2.vertices.size());
  if (c1 == 0 || c2 == 0)
    return best;
  // The measure depends on which edge supplies the ends, so both roles are tried. For an edge from
  // x = 0 to 10 and another from 4 to 6 at a gap of 0.1, the short one's ends give 0.02, the long
  // one's 32.02.
  for (int pass = 0; pass < 2; ++pass)
  {
    const QRNPolygon& S = pass == 0 ? P1 : P2;
    const QRNPolygon& E = pass == 0 ? P2 : P1;
    const long cs = pass == 0 ? c1 : c2, ce = pass == 0 ? c2 : c1;
    for (long k = 0; k < cs; ++k)
    {
      const QRNReal3D a = vertex(S, k), b = vertex(S, k + 1);
      if ((b - a).norm() < 1e-8)
        continue;
      for (long i = 0; i < ce; ++i)
      {
        const double measure = squaredDistance(vertex(E, i), a, b) + squaredDistance(vertex(E, i + 1), a, b);
        // The strict comparison keeps the first pair found on a tie.
        if (measure < best)
        {
          best = measure;
          // k counts edges of S and i edges of E, so the indices swap back in the second pass.
          edge1 = static_cast<int>(pass == 0 ? k : i);
          edge2 = static_cast<int>(pass == 0 ? i : k);
        }
      }
    }
  }
  return best;
}

bool QRNPolygon::makePolygonsAdjacent(QRNPolygon& P1, QRNPolygon& P2, double tol)
{
  if (P1.vertices.empty() || P2.vertices.empty())
    return false;
  const QRNBox& b1 = P1.getBoundingBox();
  const QRNBox& b2 = P2.getBoundingBox();
  // Boxes more than 2 * tol apart on one axis end the attempt early. With tol 0.06, a minimum of
  // 1.0 against a maximum of 0.9 still passes, as 0.88 <= 0.9.
  for (int k = 0; k < 3; ++k)
    if (!(b1.min[k] - 2 * tol <= b2.max[k]) || !(b2.min[k] <= b1.max[k] + 2 * tol))
      return false;
  QRNReal3D X, D;
  if (intersectPlanes(P1.vertices[0], P1.normalVersor, P2.vertices[0], P2.normalVersor, X, D))
  {
    // Both polygons are stretched towards the planes' common line before the results are combined,
    // so one failing doesn't stop the other.
    const bool r1 = P1.stretchOnto(X, D, tol);
    const bool r2 = P2.stretchOnto(X, D, tol);
    if (r1 || r2)
      return true;
  }
  // Parallel planes have no single common line, so the edges are matched pairwise instead.
  if (P1.normalVersor.cross(P2.normalVersor).norm() < 1e-8)
    return makeCoplanarPolygonsAdjacent(P1, P2, tol, 0);
  return false;
}

// Mode 0 moves edges of both polygons onto a line midway between them; mode 1 holds P1 and moves
// P2; mode 2 does the reverse. Every edge pair is tried against the current vertices, so earlier
// snaps affect later pairs.
bool QRNPolygon::makeCoplanarPolygonsAdjacent(QRNPolygon& P1, QRNPolygon& P2, double tol, int mode)
{
  if (mode < 0 || mode > 2 || P1.vertices.empty() || P2.vertices.empty())
    return false;
  const long c1 = static_cast<long>(P1.vertices.size()), c2 = static_cast<long>(P2.vertices.size());
  bool snapped = false;
  if (mode == 0)
  {
    for (long k = 0; k < c1; ++k)
      for (long j = 0; j < c2; ++j)
      {
        const QRNReal3D A1 = vertex(P1, k), d1 = (vertex(P1, k + 1) - A1).versor();
        const QRNReal3D A2 = vertex(P2, j), d2 = (vertex(P2, j + 1) - A2).versor();
        QRNReal3D X, m;
        double s = 0.0, s2 = 0.0;
        if (intersectLines(A1, d1, A2, d2, s, s2, 1e-8) == 1)
        {
          X = A1 + s * d1;
          // Subtracting when the directions oppose keeps the bisector from nearly cancelling:
          // (1,0) and (-1,0.02) give (2,-0.02) before normalising.
          m = d1.dot(d2) > 0 ? (d1 + d2).versor() : (d1 - d2).versor();
        }
        else
        {
          m = d2;
          const QRNReal3D w = A2 - A1;
          // Only the offset across the edges is halved. With A1 = (0,0), A2 = (5,0.02) and d2 =
          // (-1,0), the part along d2 drops out and X is (0,0.01).
          X = A1 + (w - d2 * w.dot(d2)) * 0.5;
        }
        // Both calls run: each edge moves on its own.
        const bool first = snapEdge(P1, k, X, m, tol, true);
        const bool second = snapEdge(P2, j, X, m, tol, true);
        snapped = snapped || first || second;
      }
  }
  else
  {
    QRNPolygon& fixed = mode == 1 ? P1 : P2;
    QRNPolygon& moving = mode == 1 ? P2 : P1;
    const long cf = static_cast<long>(fixed.vertices.size()), cm = static_cast<long>(moving.vertices.size());
    for (long k = 0; k < cf; ++k)
    {
      const QRNReal3D A = vertex(fixed, k), m = (vertex(fixed, k + 1) - A).versor();
      // snapEdge stands first so that it still runs once snapped is true. The inclusive comparison
      // lets an edge already on the line count even with tol 0.
      for (long j = 0; j < cm; ++j)
        snapped = snapEdge(moving, j, A, m, tol, false) || snapped;
    }
  }
  if (!snapped)
    return false;
  P1.init(true);
  P2.init(true);
  return true;
}

bool QRNPolygon::makePolygonsAdjacent(QRNPolygon& P1, QRNPolygon& P2, double& maxDist, double& maxAngle, int mode)
{
  if (mode < 0 || mode > 2)
    return true;
  int i1 = 0, i2 = 0;
  const double s = nearestEdges(P1, P2, i1, i2);
  if (s > maxDist)
  {
    maxDist = s;
    return false;
  }
  QRNReal3D a, b, c, d;
  if (mode == 1)
  {
    const Target target{vertex(P1, i1), vertex(P1, i1 + 1)};
    if (!checkHalf(P2, i2, target, maxDist, maxAngle, a, b))
      return false;
    moveHalf(P2, i2, target, a, b);
    return true;
  }
  if (mode == 2)
  {
    const Target target{vertex(P2, i2), vertex(P2, i2 + 1)};
    if (!checkHalf(P1, i1, target, maxDist, maxAngle, a, b))
      return false;
    moveHalf(P1, i1, target, a, b);
    return true;
  }
  const QRNReal3D A1 = vertex(P1, i1), B1 = vertex(P1, i1 + 1), C = vertex(P2, i2), D = vertex(P2, i2 + 1);
  // Pairs A1 with the nearer end of the other edge, so the averaged segment doesn't cross over.
  // For (0,0)-(4,0) and (4,0.2)-(0,0.2), A1 pairs with D and the target is (0,0.1)-(4,0.1).
  const Target target = (A1 - D).squaredNorm() > (A1 - C).squaredNorm()
                            ? Target{0.5 * (A1 + C), 0.5 * (B1 + D)}
                            : Target{0.5 * (A1 + D), 0.5 * (B1 + C)};
  // Both halves are checked before either polygon moves, so a failure leaves both as they were.
  if (!checkHalf(P1, i1, target, maxDist, maxAngle, a, b) || !checkHalf(P2, i2, target, maxDist, maxAngle, c, d))
    return false;
  moveHalf(P1, i1, target, a, b);
  moveHalf(P2, i2, target, c, d);
  return true;
}

// Returns a new polygon that the caller owns and leaves both inputs unchanged. The first pair of
// overlapping collinear edges decides the outcome. On nullptr, tol is 0 if the merged outline
// failed init, otherwise the nearestEdges measure.
QRNPolygon* QRNPolygon::stitchPolygons(QRNPolygon& P1, QRNPolygon& P2, double& tol)
{
  const long c1 = static_cast<long>(P1.vertices.size()), c2 = static_cast<long>(P2.vertices.size());
  for (long g = 0; g < c1 && c2 > 0; ++g)
  {
    const QRNReal3D A = vertex(P1, g), B = vertex(P1, g + 1);
    const double L = (B - A).norm();
    if (L < tol)
      continue;
    const QRNReal3D e = (B - A) * (1.0 / L);
    for (long K = 0; K < c2; ++K)
    {
      const QRNReal3D C = vertex(P2, K), D = vertex(P2, K + 1);
      if ((C - A).cross(e).squaredNorm() > tol * tol || (D - A).cross(e).squaredNorm() > tol * tol)
        continue;
      // Positions of C and D as fractions of AB, 0 at A and 1 at B. The test below drops edges
      // lying wholly beyond one end, which share at most a corner.
      const double q = (C - A).dot(e) / L, x = (D - A).dot(e) / L;
      if ((q > 1 - 1e-8 && x > 1 - 1e-8) || (q < 1e-8 && x < 1e-8))
        continue;
      std::vector<QRNReal3D> merged;
      // Takes P1's vertices except A and B, starting after B and stopping before A, so the joint
      // can be filled in next.
      for (long i = g + 2; i <= g - 1 + c1; ++i)
        merged.push_back(vertex(P1, i));
      const auto pair = [&merged](const QRNReal3D& p, const QRNReal3D& r, bool join)
      {
        if (join)
          merged.push_back(0.5 * (p + r));
        else
        {
          merged.push_back(p);
          merged.push_back(r);
        }
      };
      // x > q means both edges run the same way, so P2 is walked backwards to keep one continuous
      // outline. Otherwise it is walked forwards: unit squares sharing x = 1 give (0,1), (0,0),
      // (1,0), (2,0), (2,1), (1,1).
      if (x > q)
      {
        pair(A, C, std::fabs(q) < tol);
        for (long i = K - 1; i >= K + 2 - c2; --i)
          merged.push_back(vertex(P2, i));
        pair(D, B, std::fabs(1 - x) < tol);
      }
      else
      {
        pair(A, D, std::fabs(x) < tol);
        for (long i = K + 2; i <= K - 1 + c2; ++i)
          merged.push_back(vertex(P2, i));
        pair(C, B, std::fabs(1 - q) < tol);
      }
      std::unique_ptr<QRNPolygon> result(new QRNPolygon(P1.parameters, merged));
      if (!result->init(true))
      {
        tol = 0.0;
        return nullptr;
      }
      return result.release();
    }
  }
  int e1 = 0, e2 = 0;
  tol = nearestEdges(P1, P2, e1, e2);
  return nullptr;
}
