// The polygon's crossings with segments, curves, straight lines and rays, the
// entry and exit of a line through its outline, and the double dispatch that
// sends its plane to the other surface.
#include <SurfKit/QRNPolygon.h>

#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/Rotations.h>

#include <algorithm>
#include <cmath>
#include <memory>

// Finds the crossing with the polygon's plane first, then keeps it only if the code from contains
// shares a bit with mask. On 1 the caller receives an array to release with delete[]; on 0 point
// isn't touched.
int QRNPolygon::intersects(QRNSegment* segment, double tol, QRNReal3D*& point, int mask)
{
  if (!segment)
    return 0;
  QRNReal3D* found = nullptr;
  const int count = segment->intersectsPlane(origin, normalVersor, tol, found);
  // Owns the array on the paths that reject the crossing; release hands it over only on success.
  std::unique_ptr<QRNReal3D[]> owned(count > 0 ? found : nullptr);
  if (count > 0 && (contains(found[0], tol) & mask) != 0)
  {
    point = owned.release();
    return 1;
  }
  return 0;
}

int QRNPolygon::intersects(QRNLine* curve, double tol, QRNReal3D*& points, int mask)
{
  if (!curve)
    return 0;
  // Segments go to the overload above, which looks at the first crossing only. Other curves have
  // each of their crossings filtered.
  if (curve->getType() == SEGMENT)
    return intersects(static_cast<QRNSegment*>(curve), tol, points, mask);
  QRNReal3D* all = nullptr;
  const int count = curve->intersectsPlane(origin, normalVersor, tol, all);
  const std::unique_ptr<QRNReal3D[]> owned(count > 0 ? all : nullptr);
  std::vector<QRNReal3D> kept;
  for (int i = 0; i < count; ++i)
    if ((contains(all[i], tol) & mask) != 0)
      kept.push_back(all[i]);
  if (kept.empty())
    return 0;
  // The kept points go into a fresh array that the caller must free with delete[], while the
  // unfiltered one is freed on return. With nothing kept, points is unchanged.
  points = new QRNReal3D[kept.size()];
  std::copy(kept.begin(), kept.end(), points);
  return static_cast<int>(kept.size());
}

int QRNPolygon::intersectsStraightLine(const QRNReal3D& point, const QRNReal3D& direction, double& u, double& v,
                                       double& t, double tol)
{
  if (std::fabs(direction.x) < 1e-16 && std::fabs(direction.y) < 1e-16 && std::fabs(direction.z) < 1e-16 &&
      direction.squaredNorm() < 1e-32)
    return 0;
  // direction isn't normalised, so this value scales with its length, and so does the parallel
  // test against tol.
  const double a = normalVersor.dot(direction);
  if (tol > std::fabs(a))
    return 0;
  // t counts multiples of direction and may be negative, since this is a full line. From z = 0
  // with direction (0,0,2) to the plane z = 4, a is 2 and t is 2. t, u and v are set even if the
  // point then falls outside the outline.
  t = normalVersor.dot(origin - point) / a;
  const QRNReal3D X = point + t * direction;
  parametersAt(X, u, v);
  return contains(u, v, tol) != 0 ? 1 : 0;
}

// Tests against the bounding box rather than the outline, so true can also mean a point beside the
// polygon.
bool QRNPolygon::coarseSegmentIntersection(QRNSegment& segment, double& u, double& v)
{
  const QRNReal3D A = segment.getStart(), B = segment.getEnd();
  const double sA = normalVersor.dot(origin - A), sB = normalVersor.dot(origin - B);
  // The ends must lie strictly on opposite sides; an end exactly on the plane gives a zero product
  // and no hit.
  if (!(sA * sB < 0.0))
    return false;
  // The opposite signs guarantee a nonzero divisor. With A at z = 1, B at z = -3 and the plane z =
  // 0, the ratio is -1 / -4 = 0.25.
  const QRNReal3D X = A + (sA / normalVersor.dot(B - A)) * (B - A);
  // The 1e-8 margin absorbs rounding where the box is flat, as for a polygon parallel to a
  // coordinate plane.
  for (int k = 0; k < 3; ++k)
    if (X[k] < boundingBox.min[k] - 1e-8 || X[k] > boundingBox.max[k] + 1e-8)
      return false;
  parametersAt(X, u, v);
  return true;
}

int QRNPolygon::computeReflectedRay(const QRNReal3D& start, const QRNReal3D& direction, QRNReal3D& hit,
                                    QRNReal3D& reflected, double tol)
{
  if (std::fabs(direction.x) < 1e-8 && std::fabs(direction.y) < 1e-8 && std::fabs(direction.z) < 1e-8 &&
      direction.squaredNorm() < 1e-16)
    return 0;
  const QRNReal3D d = direction.versor();
  const double l = normalVersor.dot(d);
  if (std::fabs(l) < 1e-8)
    return 0;
  // d has unit length, so g is the distance from start. Negative values lie behind the ray and are
  // refused; zero is accepted.
  const double g = normalVersor.dot(origin - start) / l;
  if (g < 0.0)
    return 0;
  const QRNReal3D point = start + g * d;
  const int r = contains(point, tol);
  if (r == 0)
    return 0;
  // Outputs are written only once the hit is confirmed, and the return value is the code from
  // contains.
  hit = point;
  reflected = reflectAcrossPlane(d, QRNReal3D(), normalVersor);
  return r;
}

// Each round samples ten cell centres across an interval of length step around t, then narrows to
// the cell nearest the plane. With t = 5 and step = 1 the samples run from 4.55 to 5.45 and the
// next step is 0.1. At most depth + 1 rounds run, and t keeps its last value even on failure.
bool QRNPolygon::refineSearchForCurveIntersection(QRNLine* curve, double& u, double& v, double& t, double step,
                                                  double tol, int depth)
{
  if (!curve)
    return false;
  for (; depth >= 0; --depth)
  {
    const double h = step * 0.1;
    int m = 0;
    double best = 0.0;
    for (int i = 0; i < 10; ++i)
    {
      const double d = std::fabs(normalVersor.dot(origin - curve->evaluateAt(t + (i - 4.5) * h)));
      if (i == 0 || d < best)
      {
        best = d;
        m = i;
      }
    }
    t += (m - 4.5) * h;
    if (best < tol)
    {
      const QRNReal3D X = curve->evaluateAt(t);
      // A sample close enough to the plane settles the search: if it lies outside the outline, no
      // further cells are tried.
      if (contains(X, tol) == 0)
        return false;
      parametersAt(X, u, v);
      return true;
    }
    step = h;
  }
  return false;
}

std::vector<double> QRNPolygon::rayBoundaryIntersections(const QRNReal3D& start, const QRNReal3D& direction,
                                                         double)
{
  std::vector<double> values;
  const QRNReal3D d = direction.versor();
  if (std::fabs(d.x) < 1e-8 && std::fabs(d.y) < 1e-8 && std::fabs(d.z) < 1e-8 && d.squaredNorm() < 1e-16)
    return values;
  // w lies in the plane, square to the line, so a dot product with it tells how far and on which
  // side of the line a point is.
  const QRNReal3D w = normalVersor.cross(d);
  const std::size_t n = vertices.size();
  for (std::size_t i = 0; i < n; ++i)
  {
    const QRNReal3D& A = vertices[i];
    const QRNReal3D& B = vertices[(i + 1) % n];
    const double Dp = (B - A).dot(w);
    if (std::fabs(Dp) < 1e-8)
      continue;
    // Fraction of the edge at which the line crosses it. Edges parallel to the line were skipped
    // above, which keeps this division defined.
    const double E = (start - A).dot(w) / Dp;
    if (std::fabs(1.0 - E) < 1e-8)
    {
      const QRNReal3D& C = vertices[(i + 2) % n];
      // The line only touches the outline at B: neither this edge nor the next records it.
      if ((B - C).dot(w) * Dp > 0.0)
      {
        ++i;
        continue;
      }
    }
    // The range leaves out the edge's start and includes its end, so a crossing at a corner is
    // recorded by the edge that arrives there.
    if (E >= 1e-8 && E <= 1.0 + 1e-8)
    {
      const QRNReal3D m = normalVersor.cross(B - A);
      // Signed distance along d from start, so crossings behind start count too. For the square
      // from 0 to 2, start (-1,1) and d = (1,0), the sides x = 0 and x = 2 give 1 and 3.
      const double J = (A - start).dot(m) / d.dot(m);
      const bool known =
          std::any_of(values.begin(), values.end(), [J](double value) { return std::fabs(value - J) < 1e-8; });
      if (!known)
        values.push_back(J);
    }
  }
  std::sort(values.begin(), values.end());
  // A concave outline can be crossed more than twice; only the first entry and last exit are kept,
  // and gaps between them are lost.
  if (values.size() > 2)
    values = {values.front(), values.back()};
  return values;
}

int QRNPolygon::intersects(QRNSurface* other, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                           QRNComputation& computation)
{
  if (!other)
    return 0;
  return genericIntersection(other, tol, curves, seeds, computation);
}

// Hands this polygon's plane, with the polygon itself, to the other surface, so the choice of
// algorithm can depend on that surface's type.
int QRNPolygon::genericIntersection(QRNSurface* other, double tol, QRNLine**& curves,
                                    const std::vector<QRNReal3D>& seeds, QRNComputation& computation)
{
  return dispatchPlaneIntersection(other, origin, normalVersor, this, tol, curves, seeds, computation);
}

// The receiving side of the dispatch: point and normal describe the other surface's plane, and
// this polygon adds its own. Two planes need neither seeds nor the computation object, so both
// stay unnamed.
int QRNPolygon::planeIntersection(const QRNReal3D& point, const QRNReal3D& normal, QRNSurface* other, double tol,
                                  QRNLine**& curves, const std::vector<QRNReal3D>&, QRNComputation&)
{
  return planarSurfaceIntersection(point, normal, other, origin, normalVersor, this, tol, curves);
}
