// Neighbouring planar patches made to meet: a boundary curve lying along the
// line where two planes cross is replaced by a segment on that line.
#include <SurfKit/QRNComplexShape.h>

#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSegment.h>

#include <cmath>
#include <memory>

namespace
{
// The point of the line point + s direction nearest to `from` along the
// curve's end tangent, or one of the curve's own crossings with the line when
// nearer; false when none lies within tol.
bool landing(QRNLine& curve, bool atStart, const QRNReal3D& point, const QRNReal3D& direction, double tol,
             QRNReal3D& result)
{
  const QRNReal3D from = curve.evaluateAt(atStart ? 0.0 : 1.0);
  const QRNReal3D tangent = curve.derivativeAt(atStart ? 0.0 : 1.0).versor();
  double distance = 10 * tol;
  double s = 0.0, l = 0.0;
  if (intersectLines(from, tangent, point, direction, s, l, tol) == 1)
  {
    result = from + s * tangent;
    distance = std::fabs(s);
  }
  std::vector<double> crossings;
  curve.intersectsStraightLine(point, direction, tol, crossings);
  for (double e : crossings)
  {
    const QRNReal3D X = point + e * direction;
    const double d = (X - from).norm();
    if (d < distance)
    {
      result = X;
      distance = d;
    }
  }
  return distance <= tol;
}

bool boxesMeet(const QRNBox& b1, const QRNBox& b2, double tol)
{
  for (int k = 0; k < 3; ++k)
    if (!(b1.min[k] - 2 * tol <= b2.max[k]) || !(b2.min[k] <= b1.max[k] + 2 * tol))
      return false;
  return true;
}
}

bool QRNComplexShape::stretchOnto(const QRNReal3D& point, const QRNReal3D& direction, double tol)
{
  const std::size_t n = boundaryCurves.size();
  if (n < 2)
    return false;
  bool changed = false;
  for (std::size_t k = 0; k < n; ++k)
  {
    const std::size_t next = (k + 1) % n, prev = (k + n - 1) % n;
    QRNReal3D X1, X0;
    if (!landing(*boundaryCurves[next], true, point, direction, tol, X1))
      continue;
    if (!landing(*boundaryCurves[prev], false, point, direction, tol, X0))
      continue;
    std::unique_ptr<QRNSegment> segment(new QRNSegment(parameters, X0, X1));
    if (!segment->init(true) || boundaryCurves[k]->equals(*segment, tol) == 0)
      continue;
    delete boundaryCurves[k];
    boundaryCurves[k] = segment.release();
    // The neighbours keep their other end and follow the moved joints.
    if (QRNLine* moved = boundaryCurves[next]->stretchTo(X1, true))
    {
      delete boundaryCurves[next];
      boundaryCurves[next] = moved;
    }
    if (QRNLine* moved = boundaryCurves[prev]->stretchTo(X0, false))
    {
      delete boundaryCurves[prev];
      boundaryCurves[prev] = moved;
    }
    changed = true;
  }
  return changed ? init(true) : false;
}

bool QRNComplexShape::makeShapesAdjacent(QRNComplexShape& A, QRNComplexShape& B, double tol)
{
  if (!boxesMeet(A.getBoundingBox(), B.getBoundingBox(), tol))
    return false;
  QRNReal3D X, D;
  if (!intersectPlanes(A.origin, A.normalVersor, B.origin, B.normalVersor, X, D))
    return false;
  // Both are asked; true when either moved.
  const bool a = A.stretchOnto(X, D, tol);
  const bool b = B.stretchOnto(X, D, tol);
  return a || b;
}

bool QRNComplexShape::makeShapesAdjacent(QRNComplexShape& A, QRNPolygon& B, double tol)
{
  if (!boxesMeet(A.getBoundingBox(), B.getBoundingBox(), tol))
    return false;
  QRNReal3D X, D;
  if (!intersectPlanes(A.origin, A.normalVersor, B.getOrigin(), B.getNormalVersor(), X, D))
    return false;
  const bool a = A.stretchOnto(X, D, tol);
  const bool b = B.stretchOnto(X, D, tol);
  return a || b;
}
