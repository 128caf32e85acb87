/*
 * Geometric predicates and small numeric helpers for the skin's meshes, working only on their
 * arguments and returning a result or filling output references. The tests run from cheap to
 * costly: a box comparison where there is one, then signed values against a plane, then distances
 * within that plane. The tolerance t is a length, so normals are scaled to unit length before
 * distances along them are compared with it. Cell indices leave as flat i, j, k triples, which the
 * vertex lookup reads back three at a time.
 */
#include <SkinForge/QRNSkinDetails.h>

#include <SurfKit/QRNMath.h>

#include <algorithm>
#include <cmath>

namespace {

// The cells of one axis that the interval lo .. hi touches: from the
// truncated lower index to the floored upper one, clamped to the grid.
// False for an empty range, a grid axis without cells or a NaN bound
// (indices are clamped as doubles, so no cast overflows).
bool axisCells(const QRNUSSGrid& grid, int axis, double lo, double hi, int& first, int& last)
{
  const int n = grid.count[axis];
  const double s = grid.size[axis];
  if (n < 1 || !(s > 0.0))
    return false;
  const double ql = (lo - grid.origin[axis]) / s;
  const double qh = (hi - grid.origin[axis]) / s;
  if (std::isnan(ql) || std::isnan(qh))
    return false;
  // Truncation and floor differ below zero. An upper bound at -0.5 floors to -1, less than the
  // first index 0, so an interval wholly short of the grid comes out empty; truncating it would
  // have put it into cell 0. With origin 0, size 1 and ten cells, 2.85 .. 3.05 gives cells 2 and
  // 3.
  const double f = std::max(0.0, std::trunc(ql));
  const double l = std::min(static_cast<double>(n - 1), std::floor(qh));
  if (f > l)
    return false;
  first = static_cast<int>(f);
  last = static_cast<int>(l);
  return true;
}

}  // namespace

void QRNSkin::details::ussCellPoints(const QRNUSSGrid& grid, std::vector<int>& out, const QRNReal3D& p, double t)
{
  out.clear();
  // By the layout, not the cell records: the readers' vertex grid has none
  // and still holds its vertices by cell index.
  if (grid.cellTotal() == 0)
    return;
  int first[3], last[3];
  for (int axis = 0; axis < 3; ++axis)
    if (!axisCells(grid, axis, p[axis] - t, p[axis] + t, first[axis], last[axis]))
      return;
  for (int i = first[0]; i <= last[0]; ++i)
    for (int j = first[1]; j <= last[1]; ++j)
      for (int k = first[2]; k <= last[2]; ++k)
        out.insert(out.end(), {i, j, k});
}

void QRNSkin::details::fillHistogram(const std::vector<float>& values, double lo, double hi,
                                     std::vector<float>& ranges, std::vector<float>& counts, int bins)
{
  ranges.clear();
  counts.clear();
  if (values.empty() || bins < 0)
    return;
  int b = bins;
  if (b == 0) {
    // Without a requested bin count the number is a power of two that grows with the logarithm of
    // the sample: 100 values give k = 2 * 2 + 1 = 5, so 32 bins. The clamp keeps it between 2 and
    // 2048.
    const int k = std::clamp(static_cast<int>(2.0 * std::log10(static_cast<double>(values.size())) + 1.0), 1, 11);
    b = 1 << k;
  }
  const double w = (hi - lo) / b;
  ranges.reserve(2 * static_cast<std::size_t>(b));
  for (int i = 0; i < b; ++i) {
    // Both edges of a bin are stored, and its count is stored twice below, so ranges and counts
    // have equal length and pair up as the corners of a step curve.
    ranges.push_back(static_cast<float>(lo + i * w));
    ranges.push_back(static_cast<float>(lo + (i + 1) * w));
  }
  counts.assign(2 * static_cast<std::size_t>(b), 0.0f);
  for (float value : values) {
    int i = 0;
    // Equal values (w = 0) all fall into the first bin.
    if (w > 0.0) {
      const double q = (static_cast<double>(value) - lo) / w;
      // Out-of-range values go to the end bins instead of being dropped. With lo = 0, hi = 10 and
      // 5 bins, the value 10 gives q = 5 and lands in bin 4. The negated test also sends NaN to
      // bin 0 before the cast.
      i = !(q > 0.0) ? 0 : (q >= b ? b - 1 : static_cast<int>(q));
    }
    counts[2 * i] += 1.0f;
    counts[2 * i + 1] += 1.0f;
  }
}

namespace {

// Quick rejection by axis-aligned boxes. Both boxes grow, so a gap must exceed twice `grow` to
// count; callers passing 2t reject only gaps wider than 4t.
bool boxesApart(const QRNReal3D* a, int na, const QRNReal3D* b, int nb, double grow)
{
  for (int axis = 0; axis < 3; ++axis) {
    double aLo = a[0][axis], aHi = aLo, bLo = b[0][axis], bHi = bLo;
    for (int i = 1; i < na; ++i) {
      aLo = std::min(aLo, a[i][axis]);
      aHi = std::max(aHi, a[i][axis]);
    }
    for (int i = 1; i < nb; ++i) {
      bLo = std::min(bLo, b[i][axis]);
      bHi = std::max(bHi, b[i][axis]);
    }
    if (aLo - grow > bHi + grow || bLo - grow > aHi + grow)
      return true;
  }
  return false;
}

int sign(double v)
{
  return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0);
}

// Strictly one side: a vertex exactly on the plane gives sign 0 and makes this false, so touching
// triangles go on to the full test.
bool oneSide(const double d[3])
{
  const int s = sign(d[0]);
  return s != 0 && sign(d[1]) == s && sign(d[2]) == s;
}

// The interval, along `axis`, of the triangle's points on the other plane
// (d the signed values of its vertices); false when there is none.
bool pieceOnPlane(const QRNSkin::details::Triangle& t, const double d[3], int axis, QRNReal3D& lo, QRNReal3D& hi)
{
  bool any = false;
  auto take = [&](const QRNReal3D& x) {
    if (!any || x[axis] < lo[axis])
      lo = x;
    if (!any || x[axis] > hi[axis])
      hi = x;
    any = true;
  };
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    // A vertex on the plane is taken here only. Its two sides have a sign product of 0 and add
    // nothing below, and a triangle touching by one vertex yields lo equal to hi.
    if (d[i] == 0.0)
      take(t[i]);
    // The signed values vary linearly along the side: with d[i] = 1 and d[j] = -3 the crossing
    // lies 1 / 4 of the way from vertex i to vertex j.
    if (sign(d[i]) * sign(d[j]) < 0)
      take(t[i] + (t[j] - t[i]) * (d[i] / (d[i] - d[j])));
  }
  return any;
}

}  // namespace

bool QRNSkin::details::intersectTriangles(const Triangle& t1, const Triangle& t2, QRNReal3D& p, QRNReal3D& q)
{
  const QRNReal3D n1 = (t1[1] - t1[0]).cross(t1[2] - t1[0]);
  const QRNReal3D n2 = (t2[1] - t2[0]).cross(t2[2] - t2[0]);
  double d2[3], d1[3];
  for (int k = 0; k < 3; ++k) {
    // Distances to the other plane scaled by the length of its normal. Signs and ratios are all
    // that is used, so no normalising is needed.
    d2[k] = n1.dot(t2[k]) - n1.dot(t1[0]);
    d1[k] = n2.dot(t1[k]) - n2.dot(t2[0]);
  }
  if (oneSide(d2) || oneSide(d1))
    return false;
  const QRNReal3D dir = n1.cross(n2);
  const double eps = 2.220446049250313e-16;
  // The squared length of dir is |n1|² |n2|² sin² of the angle between the planes, so this rejects
  // near-parallel planes independently of triangle size. Their intersection line would be too
  // poorly defined to order points along.
  if (256.0 * eps * n1.dot(n1) * n2.dot(n2) > dir.dot(dir))
    return false;
  const double ax = std::fabs(dir.x), ay = std::fabs(dir.y), az = std::fabs(dir.z);
  // Points on the common line are ordered by one coordinate, the one in which the line advances
  // most, so that distinct points do not collapse onto one value.
  const int axis = (ax > ay && ax > az) ? 0 : (ay > az ? 1 : 2);
  QRNReal3D lo1, hi1, lo2, hi2;
  if (!pieceOnPlane(t1, d1, axis, lo1, hi1) || !pieceOnPlane(t2, d2, axis, lo2, hi2))
    return false;
  // Both pieces lie on the same line, so their overlap runs from the higher start to the lower
  // end: 0 .. 2 and 1 .. 3 give 1 .. 2. A single shared point counts, with p equal to q.
  p = lo1[axis] >= lo2[axis] ? lo1 : lo2;
  q = hi1[axis] <= hi2[axis] ? hi1 : hi2;
  return q[axis] >= p[axis];
}

bool QRNSkin::details::intersectTriangleSegment(const Triangle& tri, const Segment& s, QRNReal3D& x, double t)
{
  if (boxesApart(tri.data(), 3, s.data(), 2, 2.0 * t))
    return false;
  const QRNReal3D raw = (tri[1] - tri[0]).cross(tri[2] - tri[0]);
  if (std::fabs(raw.x) < 1e-8 && std::fabs(raw.y) < 1e-8 && std::fabs(raw.z) < 1e-8 && raw.dot(raw) < 1e-16)
    return false;
  const QRNReal3D n = raw / raw.norm();
  const QRNReal3D d = s[1] - s[0];
  // With n of unit length this is how far the segment climbs along the normal. A climb below t is
  // treated as parallel, which also keeps the division for u away from zero.
  const double nd = n.dot(d);
  if (std::fabs(nd) < t)
    return false;
  const double u = (tri[0] - s[0]).dot(n) / nd;
  if (u < -t / nd || u > 1.0 + t / nd)
    return false;
  const QRNReal3D hit = s[0] + d * u;
  for (int k = 0; k < 3; ++k) {
    const QRNReal3D side = tri[(k + 1) % 3] - tri[k];
    const QRNReal3D out = side.cross(n);
    const double length = out.norm();
    // `out` points away from the triangle, so a hit may lie up to t beyond a side. A side of zero
    // length has no direction and is passed over.
    if (length > 0.0 && (hit - tri[k]).dot(out) / length > t)
      return false;
  }
  x = hit;
  return true;
}

bool QRNSkin::details::intersectWires(const Segment& s1, const Segment& s2, QRNReal3D& x, double t)
{
  QRNReal3D a, b;
  if (!(QRNMath::segmentSegmentDistance(s1[0], s1[1], s2[0], s2[1], &a, &b) < t))
    return false;
  // The wires need not meet exactly; the reported point is halfway between their closest points. x
  // stays untouched when they are t or more apart.
  x = (a + b) * 0.5;
  return true;
}

namespace {

bool degenerate(const QRNReal3D& raw)
{
  return std::fabs(raw.x) < 1e-8 && std::fabs(raw.y) < 1e-8 && std::fabs(raw.z) < 1e-8 && raw.dot(raw) < 1e-16;
}

// How far p lies inside every side of the triangle (n its unit normal): the
// smallest signed distance to the side lines, positive inside.
double insideBy(const QRNSkin::details::Triangle& tri, const QRNReal3D& n, const QRNReal3D& p)
{
  // Stays at this huge value if every side has zero length. Callers discard degenerate triangles
  // first, so the result is a real distance for them.
  double least = 1e300;
  for (int k = 0; k < 3; ++k) {
    const QRNReal3D inward = n.cross(tri[(k + 1) % 3] - tri[k]);
    const double length = inward.norm();
    if (length > 0.0)
      least = std::min(least, (p - tri[k]).dot(inward) / length);
  }
  return least;
}

bool anyCoincides(const QRNReal3D& p, const QRNSkin::details::Triangle& tri, double t)
{
  return std::any_of(tri.begin(), tri.end(), [&](const QRNReal3D& v) { return QRNSkin::coincide(p, v, t); });
}

// Some side of `a` has every vertex of `b` on its outer side or on its line.
bool separates(const QRNSkin::details::Triangle& a, const QRNSkin::details::Triangle& b, const QRNReal3D& n,
               double t)
{
  for (int k = 0; k < 3; ++k) {
    const QRNReal3D outward = (a[(k + 1) % 3] - a[k]).cross(n);
    const double length = outward.norm();
    if (length == 0.0)
      continue;
    bool all = true;
    // The allowance of -t lets b reach slightly across the side, so neighbours that share a side
    // count as separated, not as overlapping. n must follow the winding of `a`, or outward would
    // point inward.
    for (const QRNReal3D& v : b)
      all = all && (v - a[k]).dot(outward) / length >= -t;
    if (all)
      return true;
  }
  return false;
}

}  // namespace

bool QRNSkin::details::trianglesOverlap(const Triangle& t1, const Triangle& t2, double t, bool coplanar)
{
  if (boxesApart(t1.data(), 3, t2.data(), 3, 2.0 * t))
    return false;
  const int perms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  // The same three corners in any order, hence in either winding, are a full overlap. The tests
  // below would miss this case, since they ignore contacts at shared corners.
  for (const auto& p : perms)
    if (coincide(t1[0], t2[p[0]], t) && coincide(t1[1], t2[p[1]], t) && coincide(t1[2], t2[p[2]], t))
      return true;
  const QRNReal3D n1 = (t1[1] - t1[0]).cross(t1[2] - t1[0]);
  const QRNReal3D n2 = (t2[1] - t2[0]).cross(t2[2] - t2[0]);
  if (coplanar) {
    // The plane through the six vertices' centroid, normal the two normals
    // turned alike and added.
    QRNReal3D normal = n1.dot(n2) >= 0.0 ? n1 + n2 : n1 - n2;
    if (normal.norm() <= 0.0)
      return false;
    normal = normal / normal.norm();
    QRNReal3D centre;
    for (const Triangle* tri : {&t1, &t2})
      for (const QRNReal3D& v : *tri)
        centre = centre + v / 6.0;
    for (const Triangle* tri : {&t1, &t2})
      for (const QRNReal3D& v : *tri)
        if (std::fabs((v - centre).dot(normal)) > t)
          return false;
    // The common normal is turned back to each triangle's own winding, because `separates` derives
    // the outer side from it.
    const QRNReal3D a = n1.dot(normal) >= 0.0 ? normal : -normal;
    const QRNReal3D b = n2.dot(normal) >= 0.0 ? normal : -normal;
    return !separates(t1, t2, a, t) && !separates(t2, t1, b, t);
  }
  for (int i = 0; i < 3; ++i) {
    const QRNReal3D& a0 = t1[i];
    const QRNReal3D& a1 = t1[(i + 1) % 3];
    for (int j = 0; j < 3; ++j) {
      const QRNReal3D& b0 = t2[j];
      const QRNReal3D& b1 = t2[(j + 1) % 3];
      // Side pairs with a common endpoint are at distance zero in any connected mesh, so they say
      // nothing about an overlap.
      if (coincide(a0, b0, t) || coincide(a0, b1, t) || coincide(a1, b0, t) || coincide(a1, b1, t))
        continue;
      QRNReal3D onA, onB;
      if (QRNMath::segmentSegmentDistance(a0, a1, b0, b1, &onA, &onB) < t)
        return true;
    }
  }
  for (int side = 0; side < 2; ++side) {
    const Triangle& a = side == 0 ? t1 : t2;
    const Triangle& b = side == 0 ? t2 : t1;
    const QRNReal3D raw = side == 0 ? n2 : n1;
    if (degenerate(raw))
      continue;
    const QRNReal3D n = raw / raw.norm();
    // Catches a corner resting on the other triangle's face, where no two sides need come close.
    // Corners that coincide with one of its corners are ordinary mesh connections.
    for (const QRNReal3D& v : a)
      if (!anyCoincides(v, b, t) && std::fabs((v - b[0]).dot(n)) <= t && insideBy(b, n, v) > -t)
        return true;
  }
  return false;
}

bool QRNSkin::details::wireOverlapsTriangle(const Triangle& tri, const Segment& s, double t)
{
  if (boxesApart(tri.data(), 3, s.data(), 2, 2.0 * t))
    return false;
  const QRNReal3D raw = (tri[1] - tri[0]).cross(tri[2] - tri[0]);
  if (degenerate(raw))
    return false;
  const QRNReal3D n = raw / raw.norm();
  for (const QRNReal3D& end : s)
    if (std::fabs((end - tri[0]).dot(n)) > t)
      return false;
  // Both ends at corners means the wire runs along a side, which counts as overlap although
  // neither end is inside.
  if (anyCoincides(s[0], tri, t) && anyCoincides(s[1], tri, t))
    return true;
  for (const QRNReal3D& end : s)
    if (insideBy(tri, n, end) > t)
      return true;
  for (int k = 0; k < 3; ++k) {
    // Where the two lines come closest, as parameters along each.
    const QRNReal3D a = s[1] - s[0], b = tri[(k + 1) % 3] - tri[k], w = s[0] - tri[k];
    const double aa = a.dot(a), ab = a.dot(b), bb = b.dot(b), aw = a.dot(w), bw = b.dot(w);
    const double den = aa * bb - ab * ab;
    if (den <= 0.0)
      continue;
    const double u = (ab * bw - bb * aw) / den, v = (aa * bw - ab * aw) / den;
    // The crossing must be in the interior of both wire and side, so a wire that merely ends on a
    // side is not reported. This is what finds a wire passing across with both ends outside.
    const bool inside = u > 1e-8 && u < 0.99999999 && v > 1e-8 && v < 0.99999999;
    if (inside && ((s[0] + a * u) - (tri[k] + b * v)).norm() < t)
      return true;
  }
  return false;
}
