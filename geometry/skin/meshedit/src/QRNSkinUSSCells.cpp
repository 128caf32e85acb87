// Cell index lists of segments, triangles and quadrilaterals on a uniform
// grid: the cells around boundary crossings and around the grid columns a
// triangle meets along its dominant axis.

#include <SkinForge/QRNSkinDetails.h>

#include <algorithm>
#include <cmath>

namespace {

// Collects grid cells for a segment, a triangle or a quadrilateral and appends them to the
// caller's list as flat index triples. Segments are sampled at both ends and where they cross grid
// planes. Triangles are tested at the grid lines that run along the largest component of their
// normal, and the quadrilateral form combines both methods. Repeats are not removed, so one triple
// can occur several times.
void append(std::vector<int>& out, const std::vector<int>& more)
{
  out.insert(out.end(), more.begin(), more.end());
}

void appendAround(const QRNUSSGrid& grid, std::vector<int>& out, const QRNReal3D& p, double t)
{
  std::vector<int> cells;
  QRNSkin::details::ussCellPoints(grid, cells, p, t);
  append(out, cells);
}

// A zero-length segment takes u = 0, which gives the distance to a and avoids dividing by zero.
double pointSegmentDistance(const QRNReal3D& p, const QRNReal3D& a, const QRNReal3D& b)
{
  const QRNReal3D ab = b - a;
  const double l2 = ab.dot(ab);
  const double u = l2 > 0.0 ? std::clamp((p - a).dot(ab) / l2, 0.0, 1.0) : 0.0;
  return (p - (a + ab * u)).norm();
}

// Its projection on the plane when that lies inside, else the nearest side.
double pointTriangleDistance(const QRNReal3D& p, const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c,
                             const QRNReal3D& normal)
{
  // The normal is not unit length, so h is the distance times |normal|. With normal (0, 0, 2) and
  // p 3 above the plane, h = 6 and n2 = 4, so q moves down 2 * 1.5 = 3 and the distance is 6 / 2 =
  // 3. The caller must pass a nonzero normal.
  const double n2 = normal.dot(normal);
  const double h = (p - a).dot(normal);
  const QRNReal3D q = p - normal * (h / n2);
  const bool inside = (b - a).cross(q - a).dot(normal) >= 0.0 && (c - b).cross(q - b).dot(normal) >= 0.0 &&
                      (a - c).cross(q - c).dot(normal) >= 0.0;
  if (inside)
    return std::fabs(h) / std::sqrt(n2);
  return std::min({pointSegmentDistance(p, a, b), pointSegmentDistance(p, b, c), pointSegmentDistance(p, c, a)});
}

bool finite(const QRNReal3D& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

void QRNSkin::details::ussCellPointsBetween(const QRNUSSGrid& grid, std::vector<int>& out, const QRNReal3D& a,
                                            const QRNReal3D& b, double t)
{
  if (!finite(a) || !finite(b))
    return;
  for (int axis = 0; axis < 3; ++axis) {
    const double s = grid.size[axis];
    if (!(s > 0.0))
      continue;
    const double u = (a[axis] - grid.origin[axis]) / s;
    const double w = (b[axis] - grid.origin[axis]) / s;
    // Crossings farther off the grid than the tolerance reaches touch no cell.
    const double reach = std::ceil(std::fabs(t) / s) + 1.0;
    // With origin 0, size 2 and ends at 1 and 7, u = 0.5 and w = 3.5, so planes 1, 2 and 3 are
    // visited. Equal u and w give from > to, so the division by |w - u| is not reached.
    const double from = std::max(std::trunc(std::min(u, w)) + 1.0, -reach);
    const double to = std::min(std::trunc(std::max(u, w)), grid.count[axis] + reach);
    for (double m = from; m <= to; m += 1.0)
      appendAround(grid, out, a + (b - a) * (std::fabs(m - u) / std::fabs(w - u)), t);
  }
  // A segment inside one cell crosses no plane, so its ends alone supply the cells.
  appendAround(grid, out, a, t);
  appendAround(grid, out, b, t);
}

void QRNSkin::details::ussCellPointsInElement(const QRNUSSGrid& grid, std::vector<int>& out, const QRNReal3D& a,
                                              const QRNReal3D& b, const QRNReal3D& c, double t, bool withEdges)
{
  if (!finite(a) || !finite(b) || !finite(c))
    return;
  const QRNReal3D normal = (b - a).cross(c - a);
  // |normal[k]| is twice the area projected on the plane without axis k.
  int d = 0;
  for (int k = 1; k < 3; ++k)
    if (std::fabs(normal[k]) > std::fabs(normal[d]))
      d = k;
  // normal[d] is a divisor below. A triangle this thin returns before its edges are walked as
  // well.
  if (std::fabs(normal[d]) < 1e-8)
    return;
  const int axes[2] = {d == 0 ? 1 : 0, d == 2 ? 1 : 2};
  int first[2], last[2];
  for (int n = 0; n < 2; ++n) {
    const int x = axes[n];
    const double s = grid.size[x];
    if (grid.count[x] < 1 || !(s > 0.0))
      return;
    const double lo = std::min({a[x], b[x], c[x]});
    const double hi = std::max({a[x], b[x], c[x]});
    // The limits are clamped as doubles before the casts, so a distant triangle cannot overflow
    // int. An extent of 2.3 to 4.6 cells gives corners 2 to 5 on a large enough grid.
    const double f = std::max(0.0, std::floor((lo - grid.origin[x]) / s));
    const double l = std::min(static_cast<double>(grid.count[x] - 1), std::floor((hi - grid.origin[x]) / s) + 1.0);
    if (f > l)
      return;
    first[n] = static_cast<int>(f);
    last[n] = static_cast<int>(l);
  }
  const int countD = grid.count[d];
  const double sizeD = grid.size[d];
  if (countD >= 1 && sizeD > 0.0) {
    for (int i = first[0]; i <= last[0]; ++i) {
      for (int j = first[1]; j <= last[1]; ++j) {
        QRNReal3D corner;
        corner[axes[0]] = grid.origin[axes[0]] + i * grid.size[axes[0]];
        corner[axes[1]] = grid.origin[axes[1]] + j * grid.size[axes[1]];
        // The triangle's plane above the corner.
        corner[d] = a[d] - (normal[axes[0]] * (corner[axes[0]] - a[axes[0]]) +
                            normal[axes[1]] * (corner[axes[1]] - a[axes[1]])) /
                               normal[d];
        // The corner lies in the triangle's plane, so apart from rounding this is zero inside and
        // the distance to the nearest side outside. The strict test lets no column through when t
        // is 0.
        if (!(pointTriangleDistance(corner, a, b, c, normal) < t))
          continue;
        const double height = corner[d] - grid.origin[d];
        const double q = std::trunc(height / sizeD);
        // Leaves k between -1 and countD, which also keeps the cast in range. The two outer values
        // reach a layer only through the tolerance.
        if (!(q > -2.0 && q < countD + 1.0))
          continue;
        const int k = static_cast<int>(q);
        int layers[3];
        int nLayers = 0;
        if (k >= 0 && k < countD)
          layers[nLayers++] = k;
        // With sizeD 2, t 0.25 and height 4.1, k is 2. Layer 1 joins because 4.1 - 4 is below t,
        // and layer 3 stays out because 6 - 4.1 is not.
        if (k > 0 && k <= countD && height - k * sizeD < t)
          layers[nLayers++] = k - 1;
        if (k + 1 >= 0 && k + 1 < countD && (k + 1) * sizeD - height < t)
          layers[nLayers++] = k + 1;
        for (int n = 0; n < nLayers; ++n) {
          auto put = [&](int ci, int cj) {
            int triple[3];
            triple[axes[0]] = ci;
            triple[axes[1]] = cj;
            triple[d] = layers[n];
            out.insert(out.end(), {triple[0], triple[1], triple[2]});
          };
          put(i, j);
          if (i > 0)
            put(i - 1, j);
          if (j > 0)
            put(i, j - 1);
          if (i > 0 && j > 0)
            put(i - 1, j - 1);
        }
      }
    }
  }
  if (withEdges) {
    ussCellPointsBetween(grid, out, a, b, t);
    ussCellPointsBetween(grid, out, b, c, t);
    ussCellPointsBetween(grid, out, a, c, t);
  }
}

void QRNSkin::details::ussCellPointsInPatch(const QRNUSSGrid& grid, std::vector<int>& out, const QRNReal3D& a,
                                            const QRNReal3D& b, const QRNReal3D& c, const QRNReal3D& d, double t)
{
  // The quadrilateral is split along a-c. Edge walks are off because that diagonal is no border;
  // the four borders are walked once each below, even when a half is too thin to add cells.
  ussCellPointsInElement(grid, out, a, b, c, t, false);
  ussCellPointsInElement(grid, out, a, c, d, t, false);
  ussCellPointsBetween(grid, out, a, b, t);
  ussCellPointsBetween(grid, out, b, c, t);
  ussCellPointsBetween(grid, out, c, d, t);
  ussCellPointsBetween(grid, out, a, d, t);
}
