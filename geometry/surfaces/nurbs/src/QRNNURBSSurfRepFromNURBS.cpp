// The drawing record filled from a B-spline surface, and the B-spline
// surface's own record: float net, net normals and trim loops.
#include <SurfKit/Fitting.h>
#include <SurfKit/QRNNURBSSurfRep.h>
#include <SurfKit/QRNNURBSSurface.h>

#include <cstddef>

// Fills the record in single precision. Points are laid out with the u index running fastest: with
// 4 points in u and stride 4, point (1, 2) starts at (1 + 2 * 4) * 4 = 36.
bool QRNNURBSSurfRep::buildFromNURBS(QRNNUBSSurface* surface)
{
  // The type test also justifies the cast to the rational class further down.
  const bool rational = surface->getType() != QRNGeometricalObject::NUBS_SURFACE;
  pointStride = rational ? 4 : 3;
  const std::vector<double>& u = surface->getUKnots();
  const std::vector<double>& v = surface->getVKnots();
  const QRNTensor<QRNReal3D, 2>& net = surface->getControlPoints();
  uKnots.resize(u.size());
  vKnots.resize(v.size());
  numUControlPoints = net.size(0);
  numVControlPoints = net.size(1);
  controlPoints.resize(static_cast<std::size_t>(numUControlPoints) * numVControlPoints * pointStride);
  for (std::size_t k = 0; k < u.size(); ++k)
    uKnots[k] = static_cast<float>(u[k]);
  // Knot count minus point count is the order, degree plus one: 8 knots over 4 points give 4.
  QRNNURBSCurveRep::adjustNodes(static_cast<int>(u.size()) - numUControlPoints, uKnots);
  for (std::size_t k = 0; k < v.size(); ++k)
    vKnots[k] = static_cast<float>(v[k]);
  QRNNURBSCurveRep::adjustNodes(static_cast<int>(v.size()) - numVControlPoints, vKnots);

  const QRNMatrix* weights = rational ? &static_cast<QRNNURBSSurface*>(surface)->getWeights() : nullptr;
  for (int l = 0; l < numVControlPoints; ++l)
    for (int k = 0; k < numUControlPoints; ++k) {
      const QRNReal3D& p = net(k, l);
      float* e = &controlPoints[(static_cast<std::size_t>(k) + static_cast<std::size_t>(l) * numUControlPoints) *
                                pointStride];
      if (!weights) {
        for (int c = 0; c < 3; ++c)
          e[c] = static_cast<float>(p[c]);
        continue;
      }
      const float wf = static_cast<float>((*weights)(k, l));
      // Coordinates are stored multiplied by their weight: 2 with weight 0.5 is kept as 1,
      // followed by 0.5.
      for (int c = 0; c < 3; ++c)
        e[c] = static_cast<float>(static_cast<double>(static_cast<float>(p[c])) * static_cast<double>(wf));
      e[3] = wf;
    }
  return true;
}

// The point grid has to be filled first, since the normals are computed from its counts and
// points.
bool QRNNUBSSurface::buildNURBSRep()
{
  if (!nurbsRep.buildFromNURBS(this))
    return false;
  gridNormals(nurbsRep.numUControlPoints, nurbsRep.numVControlPoints, nurbsRep.controlPoints,
              nurbsRep.controlNormals);
  nurbsRep.trimLoops.clear();
  if (!boundaryLoops.empty()) {
    // Old loops are cleared before this, so a boundary built here survives. It is added when loops
    // exist but none is marked external.
    bool external = false;
    for (const QRNBoundaryLoop& loop : boundaryLoops)
      external = external || loop.external;
    if (!external)
      nurbsRep.buildCanonicalBoundary();
  }
  return buildTrimNURBSRep(nullptr);
}
