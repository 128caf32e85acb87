// Boundary tracts of the B-spline surfaces and their conversion into planar
// surfaces.
#include <SurfKit/Fitting.h>
#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNComplexShape.h>
#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>

#include <cmath>
#include <cstdint>

namespace {

// The unsigned cast keeps the result in 0..count-1 for a negative index too: -1 with count 4
// becomes 4294967295 % 4 = 3. A count of zero would divide by zero, so callers rule it out first.
int sideIndex(int index, int count) { return static_cast<int>(static_cast<std::uint32_t>(index) % static_cast<std::uint32_t>(count)); }

// A straight curve becomes its segment; the curve is released.
QRNLine* straightened(QRNNUBSCurve* curve)
{
  // A null or curved input comes back as it is, so callers can pass on a failed construction
  // unchecked.
  if (!curve || !curve->isLinear())
    return curve;
  // The segment is built before the delete because it is derived from the curve; after this the
  // old pointer is dead and only the return value may be used.
  QRNSegment* segment = curve->convertToSegment();
  delete curve;
  return segment;
}

// Knots of the same curve run backwards: t becomes 1 - t, and reading from the back keeps the
// vector ascending. {0, 0, 0.25, 1, 1} gives {0, 0, 0.75, 1, 1}.
std::vector<double> reversedKnots(const std::vector<double>& knots)
{
  std::vector<double> out(knots.size());
  for (std::size_t i = 0; i < knots.size(); ++i)
    out[i] = 1.0 - knots[knots.size() - 1 - i];
  return out;
}

}  // namespace

int QRNNUBSSurface::getNumExternalBoundaryTracts()
{
  const QRNBoundaryLoop* loop = getExternalBoundaryLoop();
  // Without an explicit outer loop the boundary is the four sides of the parameter square.
  return loop ? static_cast<int>(loop->tractSizes.size()) : 4;
}

QRNReal3D QRNNUBSSurface::getExternalBoundaryNode(int index)
{
  if (QRNBoundaryLoop* loop = getExternalBoundaryLoop())
    return getBoundaryNode(loop, index);
  if (numUControlPoints < 1 || numVControlPoints < 1)
    return QRNReal3D();
  const int n = numUControlPoints - 1, m = numVControlPoints - 1;
  // Corners go counter-clockwise in (u, v), so node k is the start of canonical side k. They are
  // read straight from the net, which matches the surface corners when the knots are clamped.
  switch (sideIndex(index, 4))
  {
  case 0: return controlPoints(0, 0);
  case 1: return controlPoints(n, 0);
  case 2: return controlPoints(n, m);
  default: return controlPoints(0, m);
  }
}

// Returns a new line owned by the caller, or null. With a loop, the tract is cut from the flat
// point list; without one, the matching side of the net is used.
QRNLine* QRNNUBSSurface::getExternalBoundaryTract(int index)
{
  QRNBoundaryLoop* loop = getExternalBoundaryLoop();
  if (!loop)
    return getCanonicalBoundaryTract(index);
  const std::size_t n = loop->tractSizes.size();
  // Also keeps sideIndex from dividing by zero.
  if (n == 0)
    return nullptr;
  const int k = sideIndex(index, static_cast<int>(n));
  // Start offset of tract k is the sum of the sizes before it: with sizes 3, 2, 4 and k = 2, s = 5
  // and the tract covers points 5 to 8.
  std::size_t s = 0;
  for (int i = 0; i < k; ++i)
    s += static_cast<std::size_t>(loop->tractSizes[static_cast<std::size_t>(i)]);
  const std::size_t size = static_cast<std::size_t>(loop->tractSizes[static_cast<std::size_t>(k)]);
  // Sizes that do not agree with the point list give null instead of a read past its end.
  if (s + size > loop->points.size())
    return nullptr;
  const std::vector<QRNReal2D> tract(loop->points.begin() + static_cast<std::ptrdiff_t>(s),
                                     loop->points.begin() + static_cast<std::ptrdiff_t>(s + size));
  QRNNUBSCurve* curve = QRNNUBSCurve::interpolate(resampleParametricCurve(tract, parameters->tolerance), 1, parameters);
  if (!curve)
  {
    // The raw loop points, when the resampled chain cannot be interpolated.
    std::vector<QRNReal3D> raw;
    raw.reserve(tract.size());
    for (const QRNReal2D& w : tract)
      raw.push_back(evaluateAt(w.x, w.y));
    curve = QRNNUBSCurve::interpolate(raw, 1, parameters);
  }
  return straightened(curve);
}

// Collects one side of the net, its knots and, when both weight arguments are given, its weights
// in step with the points. Sides run counter-clockwise, each ending where the next begins, so
// sides 2 and 3 walk the net backwards and need mirrored knots. For an empty net points stays
// empty and knots is untouched, which callers detect through points.empty().
void QRNNUBSSurface::canonicalSide(int side, std::vector<QRNReal3D>& points, std::vector<double>& knots,
                                   const QRNMatrix* weights, std::vector<double>* sideWeights) const
{
  points.clear();
  if (sideWeights)
    sideWeights->clear();
  const int n = numUControlPoints, m = numVControlPoints;
  if (n < 1 || m < 1)
    return;
  auto take = [&](int i, int j)
  {
    points.push_back(controlPoints(i, j));
    if (sideWeights && weights)
      sideWeights->push_back((*weights)(i, j));
  };
  switch (sideIndex(side, 4))
  {
  case 0:
    for (int i = 0; i < n; ++i)
      take(i, 0);
    knots = uKnots;
    break;
  case 1:
    for (int j = 0; j < m; ++j)
      take(n - 1, j);
    knots = vKnots;
    break;
  case 2:
    for (int i = n - 1; i >= 0; --i)
      take(i, m - 1);
    knots = reversedKnots(uKnots);
    break;
  default:
    for (int j = m - 1; j >= 0; --j)
      take(0, j);
    knots = reversedKnots(vKnots);
    break;
  }
}

QRNLine* QRNNUBSSurface::getCanonicalBoundaryTract(int side)
{
  std::vector<QRNReal3D> points;
  std::vector<double> knots;
  canonicalSide(side, points, knots, nullptr, nullptr);
  if (points.empty())
    return nullptr;
  QRNNUBSCurve* curve = new QRNNUBSCurve(parameters, knots, points, QRNGeometricalObject::NUBS_CURVE);
  // A curve that fails to initialise is freed here, so the caller never receives a half-built one.
  if (!curve->init(true))
  {
    delete curve;
    return nullptr;
  }
  return straightened(curve);
}

// Same steps as the plain version but with the side's weights; the result stays a rational curve
// even when it is straight.
QRNLine* QRNNURBSSurface::getCanonicalBoundaryTract(int side)
{
  std::vector<QRNReal3D> points;
  std::vector<double> knots, sideWeights;
  canonicalSide(side, points, knots, &weights, &sideWeights);
  if (points.empty())
    return nullptr;
  QRNNURBSCurve* curve = new QRNNURBSCurve(parameters, knots, sideWeights, points);
  if (!curve->init(true))
  {
    delete curve;
    return nullptr;
  }
  return curve;
}

QRNPolygon* QRNNUBSSurface::convertToPolygon()
{
  // Only an untrimmed net of degree at most 1 in both directions has a border that is exactly the
  // polyline through its outer control points.
  if (getExternalBoundaryLoop() || uDegree > 1 || vDegree > 1 || numUControlPoints < 2 || numVControlPoints < 2)
    return nullptr;
  const int n = numUControlPoints, m = numVControlPoints;
  std::vector<QRNReal3D> vertices;
  // Each of the four walks stops one short of its last corner, so no corner is listed twice: a 3 x
  // 2 net gives 2 + 1 + 2 + 1 = 6 vertices.
  for (int i = 0; i < n - 1; ++i)
    vertices.push_back(controlPoints(i, 0));
  for (int j = 0; j < m - 1; ++j)
    vertices.push_back(controlPoints(n - 1, j));
  for (int i = n - 1; i > 0; --i)
    vertices.push_back(controlPoints(i, m - 1));
  for (int j = m - 1; j > 0; --j)
    vertices.push_back(controlPoints(0, j));
  QRNPolygon* polygon = new QRNPolygon(parameters, vertices);
  if (!polygon->init(true))
  {
    delete polygon;
    return nullptr;
  }
  return polygon;
}

QRNComplexShape* QRNNUBSSurface::convertToComplexShape()
{
  std::vector<QRNLine*> tracts;
  const int n = getNumExternalBoundaryTracts();
  // Tracts that could not be built come back null and are left out of the shape.
  for (int k = 0; k < n; ++k)
    if (QRNLine* tract = getExternalBoundaryTract(k))
      tracts.push_back(tract);
  // The shape keeps copies of its own.
  QRNComplexShape* shape = new QRNComplexShape(parameters, tracts);
  for (QRNLine* tract : tracts)
    delete tract;
  shape->init(true);
  return shape;
}

// Returns a new planar surface owned by the caller, or null when the net is not flat. The polygon
// is tried first, as it needs no curve building; otherwise the boundary tracts form a complex
// shape, reduced to a polygon where possible.
QRNSurface* QRNNUBSSurface::convertToPlanarShape()
{
  QRNReal3D centre, normal;
  if (!fitPlane(controlPoints.data(), static_cast<int>(controlPoints.count()), centre, normal))
    return nullptr;
  // An absolute bound: a flat patch replaced by a plane must not move.
  for (long long k = 0; k < controlPoints.count(); ++k)
    if (std::fabs((controlPoints.data()[k] - centre).dot(normal)) > 1e-8)
      return nullptr;
  QRNSurface* result = convertToPolygon();
  if (!result)
  {
    QRNComplexShape* shape = convertToComplexShape();
    if (shape->isPolygon())
    {
      // The polygon replaces the shape, so the intermediate shape is released here.
      result = shape->convertToPolygon();
      delete shape;
    }
    else
      result = shape;
  }
  if (!result)
    return nullptr;
  for (const QRNBoundaryLoop& loop : boundaryLoops)
  {
    // The outline of the result already carries the outer loop; only the holes are left to
    // transfer.
    if (loop.external)
      continue;
    std::vector<QRNReal2D> mapped;
    mapped.reserve(loop.points.size());
    // Loop points are parameters of this surface and mean nothing on the new one, so each goes
    // through its 3D position to the parameters of the result.
    for (const QRNReal2D& w : loop.points)
      mapped.push_back(result->parametricPointAt(evaluateAt(w.x, w.y)));
    result->insBoundaryLoop(mapped, false);
  }
  return result;
}
