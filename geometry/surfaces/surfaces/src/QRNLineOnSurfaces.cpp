// The curve's half that knows surfaces: the sampling along two surfaces takes
// their normals through their inversion.
#include <SurfKit/QRNLine.h>

#include <SurfKit/QRNSurface.h>

std::vector<QRNReal3D> QRNLine::suppressedMinSample(double tolerance, double maxStep, QRNSurface* first,
                                                    QRNSurface* second)
{
  if (!first || !second || first == second)
    return {evaluateAt(0), evaluateAt(1)};
  const auto normalOf = [](QRNSurface* surface) {
    return [surface](const QRNReal3D& p) {
      double u = 0.0, v = 0.0;
      surface->parametersAt(p, u, v);
      return surface->normalAt(u, v);
    };
  };
  return sampleAlongSurfaces(tolerance, maxStep, normalOf(first), normalOf(second));
}
