// The polygon as a bilinear B-spline patch, and its render representation: a
// square degree-1 patch of its plane with the outline as trim curves.
#include <SurfKit/QRNPolygon.h>

#include <SurfKit/Fitting.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNTensor.h>

#include <cmath>
#include <memory>

namespace
{
std::unique_ptr<QRNNUBSSurface> bilinear(QRNSkinParameters* parameters, const QRNReal3D& p00, const QRNReal3D& p10,
                                         const QRNReal3D& p01, const QRNReal3D& p11)
{
  QRNTensor<QRNReal3D, 2> net(2, 2);
  net(0, 0) = p00;
  net(1, 0) = p10;
  net(0, 1) = p01;
  net(1, 1) = p11;
  const std::vector<double> knots = {0, 0, 1, 1};
  return std::make_unique<QRNNUBSSurface>(parameters, knots, knots, net, QRNGeometricalObject::NUBS_SURFACE);
}
}

QRNNUBSSurface* QRNPolygon::convertToBSpline()
{
  if (vertices.size() == 4)
  {
    std::unique_ptr<QRNNUBSSurface> patch = bilinear(parameters, vertices[0], vertices[1], vertices[3], vertices[2]);
    return patch->init(true) ? patch.release() : nullptr;
  }
  // The box diagonal projected onto the plane, so that the patch stays in the
  // plane also when the plane is tilted against the axes.
  const QRNReal3D& N = normalVersor;
  const QRNReal3D raw = boundingBox.max - boundingBox.min;
  const QRNReal3D delta = raw - N * N.dot(raw);
  if (!(delta.squaredNorm() > 1e-16) || !delta.isFinite())
    return nullptr;
  const QRNReal3D w = delta.cross(N);
  const QRNReal3D corner = boundingBox.min - N * N.dot(boundingBox.min - origin);
  const QRNReal3D p00 = corner - 0.5 * w, p10 = corner + delta - 0.5 * w;
  const QRNReal3D p01 = corner + 0.5 * w, p11 = corner + delta + 0.5 * w;
  std::unique_ptr<QRNNUBSSurface> patch = bilinear(parameters, p00, p10, p01, p11);
  if (!patch->init(true))
    return nullptr;
  std::vector<QRNReal2D> loop;
  loop.reserve(vertices.size() + 1);
  for (const QRNReal3D& v : vertices)
    loop.emplace_back((v - p00).dot(delta) / delta.squaredNorm(), (v - p00).dot(w) / w.squaredNorm());
  if (!loop.empty())
    loop.push_back(loop.front());
  patch->insBoundaryLoop(loop, true);
  return patch.release();
}

bool QRNPolygon::buildNURBSRep()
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
  std::unique_ptr<QRNNUBSSurface> auxiliary = bilinear(parameters, p00, centre + a - b, centre - a + b, centre + a + b);
  if (!auxiliary->init(true))
    return false;

  nurbsRep.numUControlPoints = 2;
  nurbsRep.numVControlPoints = 2;
  nurbsRep.pointStride = 3;
  nurbsRep.uKnots = {0.0f, 0.0f, 1.0f, 1.0f};
  nurbsRep.vKnots = {0.0f, 0.0f, 1.0f, 1.0f};
  nurbsRep.controlPoints.clear();
  for (const QRNReal3D& p : {p00, centre + a - b, centre - a + b, centre + a + b})
    for (int k = 0; k < 3; ++k)
      nurbsRep.controlPoints.push_back(static_cast<float>(p[k]));
  gridNormals(2, 2, nurbsRep.controlPoints, nurbsRep.controlNormals);
  nurbsRep.trimLoops.clear();

  if (!getExternalBoundaryLoop())
  {
    const double scale = 4.0 * r * r;
    const auto square = [&](const QRNReal3D& X)
    { return QRNReal2D((X - p00).dot(2.0 * a) / scale, (X - p00).dot(2.0 * b) / scale); };
    std::vector<QRNNURBSCurveRep> loop;
    const std::size_t n = vertices.size();
    for (std::size_t i = 0; i < n; ++i)
    {
      const QRNReal2D s = square(vertices[i]), t = square(vertices[(i + 1) % n]);
      QRNNURBSCurveRep edge;
      edge.stride = 3;
      edge.knots = {0.0f, 0.0f, 1.0f, 1.0f};
      edge.controlPoints = {static_cast<float>(s.x), static_cast<float>(s.y), 1.0f,
                            static_cast<float>(t.x), static_cast<float>(t.y), 1.0f};
      loop.push_back(std::move(edge));
    }
    nurbsRep.trimLoops.push_back(std::move(loop));
  }
  return buildTrimNURBSRep(auxiliary.get());
}
