#include "AuxiliarySphere.h"

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>

#include <algorithm>
#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace details {

namespace {

namespace engine = EllipsoidicEngine;

constexpr double kDegree = M_PI / 180.0;

// Three times the lag across of 0.51 f per radian run (half f, and its next
// order), for the engine's flattening and any other a user sets below a tenth.
double lagPerRadian()
{
  return 1.53 * std::min(std::fabs(engine::engineEllipsoid.f), 0.1) + 1e-9;
}

double dot(const AuxiliaryVector& a, const AuxiliaryVector& b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The arc between two unit vectors, radians.
double arc(const AuxiliaryVector& a, const AuxiliaryVector& b)
{
  const AuxiliaryVector c{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  return std::atan2(std::sqrt(dot(c, c)), dot(a, b));
}

// Metres as an arc of the sphere of the smaller semi-axis (the larger arc).
double arcOf(double metres)
{
  return metres / engine::engineEllipsoid.b;
}

}  // namespace

AuxiliaryVector auxiliaryOf(const PointEllipsoidic2D& p)
{
  const double f = engine::engineEllipsoid.f;
  const double phi = p.latitude() * kDegree;
  const double beta = std::atan2((1.0 - f) * std::sin(phi), std::cos(phi));
  const double lambda = p.longitude() * kDegree;
  const double c = std::cos(beta);
  return {c * std::cos(lambda), c * std::sin(lambda), std::sin(beta)};
}

GeodesicCircle::GeodesicCircle(const PointEllipsoidic2D& origin, double azimuth)
{
  if (!(std::fabs(origin.latitude()) < 89.9999) || !std::isfinite(azimuth) || !std::isfinite(origin.longitude()))
    return;
  m_origin = auxiliaryOf(origin);
  const double lambda = origin.longitude() * kDegree;
  const double sb = m_origin.z, cb = std::sqrt(m_origin.x * m_origin.x + m_origin.y * m_origin.y);
  const AuxiliaryVector north{-sb * std::cos(lambda), -sb * std::sin(lambda), cb};
  const AuxiliaryVector east{-std::sin(lambda), std::cos(lambda), 0.0};
  const AuxiliaryVector d{std::cos(azimuth) * north.x + std::sin(azimuth) * east.x,
                          std::cos(azimuth) * north.y + std::sin(azimuth) * east.y,
                          std::cos(azimuth) * north.z + std::sin(azimuth) * east.z};
  const AuxiliaryVector& o = m_origin;
  m_normal = {o.y * d.z - o.z * d.y, o.z * d.x - o.x * d.z, o.x * d.y - o.y * d.x};
  const double n = std::sqrt(dot(m_normal, m_normal));
  if (!(n > 0.5))
    return;
  m_normal = {m_normal.x / n, m_normal.y / n, m_normal.z / n};
  m_usable = true;
}

bool GeodesicCircle::farFrom(const PointEllipsoidic2D& p, double distance) const
{
  if (!m_usable)
    return false;
  const AuxiliaryVector v = auxiliaryOf(p);
  // The nearest stretch of the geodesic lies within the point's arc from the
  // origin (plus the gap), where it lags at most that much times the lag rate.
  const double reach = arc(m_origin, v);
  const double margin = lagPerRadian() * std::min(2.0 * reach, M_PI) + arcOf(distance) + 1e-9;
  return std::fabs(std::asin(std::max(-1.0, std::min(1.0, dot(v, m_normal))))) > margin;
}

bool GeodesicCircle::apartFrom(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b, double distance) const
{
  if (!m_usable)
    return false;
  const AuxiliaryVector va = auxiliaryOf(a), vb = auxiliaryOf(b);
  const double span = arc(va, vb);
  // Beyond two radians the chord's circle may turn away from the geodesic's.
  if (!(span < 2.0))
    return false;
  // The shortest arc from a to b stays on the side both ends lie on; the
  // geodesic lies within twice the lag rate times its span of that arc (its own
  // lag, and the turn of the chord's circle by its end's lag), and the circle's
  // geodesic within the lag rate times the reach to it.
  const double reach = arc(m_origin, va) + span;
  const double margin = lagPerRadian() * (std::min(reach, M_PI) + 2.0 * span) + arcOf(distance) + 1e-9;
  const double sa = dot(va, m_normal), sb = dot(vb, m_normal);
  const double s = std::sin(std::min(margin, M_PI / 2.0));
  return (sa > s && sb > s) || (sa < -s && sb < -s);
}

bool segmentsApart(const SegmentEllipsoidic2D& a, const SegmentEllipsoidic2D& b, double distance)
{
  return GeodesicCircle(a.startPoint(), a.startAzimuth()).apartFrom(b.startPoint(), b.endPoint(), distance) ||
         GeodesicCircle(b.startPoint(), b.startAzimuth()).apartFrom(a.startPoint(), a.endPoint(), distance);
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
