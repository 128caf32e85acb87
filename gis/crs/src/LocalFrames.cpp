/*
 * Converts points between earth-centred Cartesian coordinates and an east-north-up frame whose
 * origin is given by longitude, latitude and height. The batch functions rewrite a flat vector of
 * triples in place, with the origin and its sines and cosines computed once per call. The
 * single-point overloads wrap their arguments in a one-triple vector and go through the same path.
 */
#include <GeoFrame/Conversions.h>
#include <GeoFrame/Datum.h>

#include <cmath>

namespace QRN {
namespace GeoFrame {

namespace {

struct EnuOrigin
{
  double x0, y0, z0;
  double sinPhi, cosPhi, sinLambda, cosLambda;
};

// Throws (code 1) for a latitude out of range before any point is touched.
EnuOrigin makeEnuOrigin(double lon0, double lat0, double h0)
{
  EnuOrigin origin{};
  fromWGS84ToECEF(lon0, lat0, h0, origin.x0, origin.y0, origin.z0);
  const double phi = lat0 * 0.017453292519943295;
  const double lambda = normalizeLongitude(lon0) * 0.017453292519943295;
  origin.sinPhi = std::sin(phi);
  origin.cosPhi = std::cos(phi);
  origin.sinLambda = std::sin(lambda);
  origin.cosLambda = std::cos(lambda);
  return origin;
}

}  // namespace

int fromECEFToENU(double lon0, double lat0, double h0, std::vector<double>& points)
{
  const EnuOrigin o = makeEnuOrigin(lon0, lat0, h0);
  // The bound i + 3 <= size leaves a trailing incomplete triple as it is: of 7 values, the first 6
  // are converted. The differences are taken before any write because the results go into the same
  // slots.
  for (std::size_t i = 0; i + 3 <= points.size(); i += 3) {
    const double dx = points[i] - o.x0;
    const double dy = points[i + 1] - o.y0;
    const double dz = points[i + 2] - o.z0;
    points[i] = -o.sinLambda * dx + o.cosLambda * dy;
    points[i + 1] = -o.sinPhi * o.cosLambda * dx - o.sinPhi * o.sinLambda * dy + o.cosPhi * dz;
    points[i + 2] = o.cosPhi * o.cosLambda * dx + o.cosPhi * o.sinLambda * dy + o.sinPhi * dz;
  }
  return 0;
}

int fromENUToECEF(double lon0, double lat0, double h0, std::vector<double>& points)
{
  const EnuOrigin o = makeEnuOrigin(lon0, lat0, h0);
  for (std::size_t i = 0; i + 3 <= points.size(); i += 3) {
    const double e = points[i];
    const double n = points[i + 1];
    const double u = points[i + 2];
    // Applies the transpose of the rotation in fromECEFToENU, which is its inverse. At longitude 0
    // and latitude 0, u adds to x, e to y and n to z.
    points[i] = o.x0 - o.sinLambda * e - o.sinPhi * o.cosLambda * n + o.cosPhi * o.cosLambda * u;
    points[i + 1] = o.y0 + o.cosLambda * e - o.sinPhi * o.sinLambda * n + o.cosPhi * o.sinLambda * u;
    points[i + 2] = o.z0 + o.cosPhi * n + o.sinPhi * u;
  }
  return 0;
}

int fromECEFToENU(double x, double y, double z, double lon0, double lat0, double h0, double& e, double& n, double& u)
{
  std::vector<double> point{x, y, z};
  fromECEFToENU(lon0, lat0, h0, point);
  e = point[0];
  n = point[1];
  u = point[2];
  return 0;
}

int fromENUToECEF(double e, double n, double u, double lon0, double lat0, double h0, double& x, double& y, double& z)
{
  std::vector<double> point{e, n, u};
  fromENUToECEF(lon0, lat0, h0, point);
  x = point[0];
  y = point[1];
  z = point[2];
  return 0;
}

}  // namespace GeoFrame
}  // namespace QRN
