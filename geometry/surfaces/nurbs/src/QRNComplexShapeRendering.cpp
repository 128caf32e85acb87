// The complex shape's render representation: a square degree-1 patch of its
// plane with the outline's curves as trim curves in the patch's square.
#include <SurfKit/QRNComplexShape.h>

#include <SurfKit/Fitting.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNTensor.h>

#include <algorithm>
#include <cmath>
#include <memory>

// Builds nurbsRep for a planar outline: the plane cuts the sphere around the bounding box in a
// circle, and the square around that circle becomes a bilinear patch. Since the circle holds every
// point of the box that lies in the plane, the square covers the outline. Outline curves are
// mapped into the square's unit coordinates and stored as one closed trim loop of homogeneous
// points. The box must be computed beforehand, and buildTrimNURBSRep finishes the work from the
// auxiliary surface, which lives only for this call.
bool QRNComplexShape::buildNURBSRep()
{
  const QRNReal3D& N = normalVersor;
  const QRNReal3D c = 0.5 * (boundingBox.min + boundingBox.max);
  const double e = N.dot(origin - c);
  const QRNReal3D centre = c + e * N;
  const double f = 0.5 * (boundingBox.max - boundingBox.min).norm();
  // A plane far on either side of the box centre has no circle in the box's
  // sphere; a box never computed has no finite sphere.
  if (!(std::fabs(e) < f) || !std::isfinite(f))
    return false;
  // Pythagoras in the sphere: with f = 5 and the plane e = 3 from its centre, the circle has r = 4
  // and the square a side of 8.
  const double r = std::sqrt(f * f - e * e);
  QRNReal3D a;
  if (N.squaredNorm() == 0.0)
    a = QRNReal3D(r, 0, 0);
  else if (std::sqrt(N.y * N.y + N.z * N.z) < 1e-8)
    a = r * N.cross(QRNReal3D(0, 1, 0)).versor();
  else
    a = r * N.cross(QRNReal3D(1, 0, 0)).versor();
  const QRNReal3D b = r * N.cross(a).versor();
  const QRNReal3D p00 = centre - a - b;
  // The first step goes along a (u), the second along b (v), so the flat float array below runs
  // through u fastest.
  const QRNReal3D corners[4] = {p00, centre + a - b, centre - a + b, centre + a + b};
  QRNTensor<QRNReal3D, 2> net(2, 2);
  net(0, 0) = corners[0];
  net(1, 0) = corners[1];
  net(0, 1) = corners[2];
  net(1, 1) = corners[3];
  const std::vector<double> linear = {0, 0, 1, 1};
  QRNNUBSSurface auxiliary(parameters, linear, linear, net, NUBS_SURFACE);
  if (!auxiliary.init(true))
    return false;

  nurbsRep.numUControlPoints = 2;
  nurbsRep.numVControlPoints = 2;
  nurbsRep.pointStride = 3;
  nurbsRep.uKnots = {0.0f, 0.0f, 1.0f, 1.0f};
  nurbsRep.vKnots = {0.0f, 0.0f, 1.0f, 1.0f};
  nurbsRep.controlPoints.clear();
  for (const QRNReal3D& p : corners)
    for (int k = 0; k < 3; ++k)
      nurbsRep.controlPoints.push_back(static_cast<float>(p[k]));
  gridNormals(2, 2, nurbsRep.controlPoints, nurbsRep.controlNormals);
  nurbsRep.trimLoops.clear();

  if (!getExternalBoundaryLoop() && !boundaryCurves.empty())
  {
    // Projection on 2a divided by |2a|² = 4r² maps the side to [0, 1]: with r = 4 the square's
    // centre gives 32 / 64 = 0.5.
    const double scale = 4.0 * r * r;
    const auto push = [&](QRNNURBSCurveRep& rep, const QRNReal3D& X, double w)
    {
      rep.controlPoints.push_back(static_cast<float>((X - p00).dot(2.0 * a) / scale * w));
      rep.controlPoints.push_back(static_cast<float>((X - p00).dot(2.0 * b) / scale * w));
      rep.controlPoints.push_back(static_cast<float>(w));
    };
    std::vector<QRNNURBSCurveRep> loop;
    for (QRNLine* curve : boundaryCurves)
    {
      QRNNURBSCurveRep rep;
      rep.stride = 3;
      const std::int32_t type = curve->getType();
      if (type == SEGMENT)
      {
        rep.knots = {0.0f, 0.0f, 1.0f, 1.0f};
        push(rep, curve->evaluateAt(0.0), 1.0);
        push(rep, curve->evaluateAt(1.0), 1.0);
      }
      else if (type == ARC)
      {
        // The arc is converted to a rational curve, whose weights push multiplies into both
        // coordinates.
        std::unique_ptr<QRNNURBSCurve> exact(QRNNURBSCurve::interpolateArc(static_cast<QRNArc*>(curve), parameters));
        if (!exact)
          return false;
        for (double k : exact->getKnots())
          rep.knots.push_back(static_cast<float>(k));
        const auto& points = exact->getControlPoints();
        const auto& weights = exact->getWeights();
        for (std::size_t i = 0; i < points.size(); ++i)
          push(rep, points[i], weights[i]);
      }
      else
      {
        // The remaining curves are cast unchecked, so they must be B-spline curves; their points
        // get weight 1.
        auto* spline = static_cast<QRNNUBSCurve*>(curve);
        for (double k : spline->getKnots())
          rep.knots.push_back(static_cast<float>(k));
        for (const QRNReal3D& p : spline->getControlPoints())
          push(rep, p, 1.0);
      }
      loop.push_back(std::move(rep));
    }
    // Consecutive trim curves share their joints exactly.
    for (std::size_t i = 1; i < loop.size(); ++i)
      std::copy(loop[i - 1].controlPoints.end() - 3, loop[i - 1].controlPoints.end(), loop[i].controlPoints.begin());
    // The last end point also overwrites the first start point, weight included, so float rounding
    // cannot leave the loop open.
    std::copy(loop.back().controlPoints.end() - 3, loop.back().controlPoints.end(), loop.front().controlPoints.begin());
    nurbsRep.trimLoops.push_back(std::move(loop));
  }
  return buildTrimNURBSRep(&auxiliary);
}
