// The curve operations that go through the B-spline curve class.
#include <SurfKit/QRNLine.h>

#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNSegment.h>

#include <memory>

namespace {

// The 21 points C(0.05 i), i = 0..20.
std::vector<QRNReal3D> twentyOnePoints(QRNLine& curve)
{
  std::vector<QRNReal3D> points;
  points.reserve(21);
  for (int i = 0; i <= 20; ++i)
    points.push_back(curve.evaluateAt(0.05 * i));
  return points;
}

// The curve as a B-spline curve for joining: a new one, or the curve itself
// when it is one already; null when it cannot be converted.
QRNNUBSCurve* asNUBS(QRNLine* curve, std::unique_ptr<QRNNUBSCurve>& temporary)
{
  switch (curve->getType()) {
  case QRNGeometricalObject::NUBS_CURVE:
    return static_cast<QRNNUBSCurve*>(curve);
  case QRNGeometricalObject::SEGMENT: {
    const std::vector<QRNReal3D> ends{curve->evaluateAt(0.0), curve->evaluateAt(1.0)};
    temporary.reset(QRNNUBSCurve::interpolate(ends, 1, curve->getParameters()));
    return temporary.get();
  }
  case QRNGeometricalObject::ARC:
  case QRNGeometricalObject::NURBS_CURVE:
    temporary.reset(QRNNUBSCurve::interpolate(twentyOnePoints(*curve), 1, curve->getParameters()));
    return temporary.get();
  default:
    return nullptr;
  }
}

}  // namespace

QRNLine* QRNLine::stretchTo(const QRNReal3D& p, bool atStart)
{
  std::vector<QRNReal3D> points = twentyOnePoints(*this);
  if (atStart)
    points.front() = p;
  else
    points.back() = p;
  return QRNNUBSCurve::interpolate(points, 1, parameters);
}

bool QRNLine::join(QRNLine* a, bool aKeepsDirection, QRNLine* b, bool bKeepsDirection, QRNLine*& result)
{
  if (!a || !b)
    return false;
  std::unique_ptr<QRNNUBSCurve> tempA, tempB;
  QRNNUBSCurve* first = asNUBS(a, tempA);
  QRNNUBSCurve* second = asNUBS(b, tempB);
  if (!first || !second)
    return false;
  QRNNUBSCurve* joined = nullptr;
  if (!QRNNUBSCurve::join(first, aKeepsDirection, second, bKeepsDirection, joined))
    return false;
  result = joined;
  return true;
}
