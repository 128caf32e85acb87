#include <SurfKit/QRNMath.h>

#include "SegmentDistance.h"

#include <algorithm>
#include <cmath>

namespace {

double dot2(const QRNReal2D& a, const QRNReal2D& b)
{
  return a.x * b.x + a.y * b.y;
}

double cross2(const QRNReal2D& a, const QRNReal2D& b)
{
  return a.x * b.y - a.y * b.x;
}

bool inOpenRange(double t)
{
  return t > 1e-8 && t < 0.99999999;
}

QRNReal2D midpoint(const QRNReal2D& a, const QRNReal2D& b)
{
  return QRNReal2D((a.x + b.x) * 0.5, (a.y + b.y) * 0.5);
}

// Equal within 2e-16: each coordinate and the distance.
bool veryClose(const QRNReal2D& a, const QRNReal2D& b)
{
  const double dx = a.x - b.x, dy = a.y - b.y;
  return std::fabs(dx) <= 2e-16 && std::fabs(dy) <= 2e-16 && dx * dx + dy * dy < 2e-16 * 2e-16;
}

// Every edge of the counter-clockwise polygon has the point on its left or on it.
bool insideConvex(const QRNReal2D& g, const QRNReal2D* p, int n)
{
  for (int l = 0; l < n; ++l) {
    const QRNReal2D& a = p[l];
    const QRNReal2D& b = p[(l + 1) % n];
    if (!(cross2(b - a, g - a) >= 0.0))
      return false;
  }
  return true;
}

QRNReal2D centroidOf(const QRNReal2D* p, int n)
{
  QRNReal2D g;
  for (int i = 0; i < n; ++i)
    g += p[i];
  return g * (1.0 / n);
}

}  // namespace

int QRNMath::untangleSegments(QRNReal2D& a, QRNReal2D& b, QRNReal2D& c, QRNReal2D& d)
{
  if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
      std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
    return 0;
  const QRNReal2D u = b - a;
  const QRNReal2D v = d - c;
  const double length2 = dot2(u, u);
  const double tau = length2 * 1e-8;
  const double r = cross2(u, v);
  const double t = cross2(c - a, u);
  if (std::fabs(r) > tau) {
    const double alpha = cross2(c - a, v) / r;
    if (!inOpenRange(alpha))
      return 0;
    const double beta = t / r;
    if (!inOpenRange(beta))
      return 0;
    const QRNReal2D onAB = a + u * alpha;
    const QRNReal2D onCD = c + v * beta;
    (alpha > 0.5 ? b : a) = onAB;
    (beta > 0.5 ? d : c) = onCD;
    return 1;
  }
  if (!(std::fabs(t) < tau))
    return 0;
  const bool opposite = dot2(u, v) <= 0.0;
  if (length2 >= 1e-16) {
    const double gamma = dot2(u, c - a) / length2;
    if (!inOpenRange(gamma)) {
      const double delta = dot2(u, d - a) / length2;
      if (!inOpenRange(delta))
        return 0;
      QRNReal2D& partner = opposite ? b : a;
      partner = d = midpoint(partner, d);
      return 2;
    }
  }
  QRNReal2D& partner = opposite ? a : b;
  partner = c = midpoint(partner, c);
  return 2;
}

int QRNMath::convexPolygonIntersection(const QRNReal2D* p, int n, const QRNReal2D* q, int m, QRNReal2D* out)
{
  if (n <= 0 || m <= 0)
    return 0;
  int ip = 0, iq = 0, written = 0;
  for (int k = 0; k <= 2 * (n + m) && written < n + m; ++k) {
    const int jp = ip % n;
    const int jq = iq % m;
    const QRNReal2D& pPrev = p[(jp + n - 1) % n];
    const QRNReal2D& pCur = p[jp];
    const QRNReal2D& qPrev = q[(jq + m - 1) % m];
    const QRNReal2D& qCur = q[jq];
    const QRNReal2D ep = pCur - pPrev;
    const QRNReal2D eq = qCur - qPrev;
    const double t = cross2(eq, pPrev - qPrev);
    const double v = cross2(eq, pCur - qPrev);
    bool advanceP = false;
    bool haveCandidate = false;
    QRNReal2D candidate;
    if (std::fabs(t) < 1e-16 && std::fabs(v) < 1e-16) {
      if (dot2(ep, eq) < 0.0)
        return 0;
      if (dot2(pCur - qPrev, eq) < 0.0) {
      } else if (dot2(pPrev - qCur, eq) > 0.0) {
        advanceP = true;
      } else if (dot2(pCur - qCur, eq) < 0.0) {
        candidate = pCur;
        haveCandidate = true;
        advanceP = true;
      } else {
        candidate = qCur;
        haveCandidate = true;
      }
    } else if (t < 0.0 && v < 0.0) {
      advanceP = true;
    } else {
      const double w = cross2(ep, qPrev - pPrev);
      const double z = cross2(ep, qCur - pPrev);
      if (w < 0.0 && z < 0.0) {
      } else {
        const QRNReal2D x = qPrev + eq * (w / (w - z));
        if (t > -1e-16 && v < 1e-16) {
          if (w < 1e-16 && z > -1e-16) {
            candidate = x;
            haveCandidate = true;
          }
          advanceP = true;
        } else if (w > -1e-16 && z < 1e-16) {
          if (t < 1e-16 && v > -1e-16) {
            candidate = x;
            haveCandidate = true;
          }
        } else if (t >= 1e-16 || v <= -1e-16) {
          if (w < 1e-16 && z > -1e-16 && written > 0) {
            candidate = pCur;
            haveCandidate = true;
          }
          advanceP = true;
        } else if (written > 0) {
          candidate = qCur;
          haveCandidate = true;
        }
      }
    }
    if (haveCandidate) {
      if (written >= 3 && veryClose(candidate, out[0]))
        break;
      if (written == 0 || !veryClose(candidate, out[written - 1]))
        out[written++] = candidate;
    }
    if (advanceP) {
      ip = jp + 1;
      iq = jq;
    } else {
      iq = jq + 1;
      ip = jp;
    }
  }
  if (written > 2)
    return written;
  if (insideConvex(centroidOf(q, m), p, n)) {
    std::copy(q, q + m, out);
    return m;
  }
  if (insideConvex(centroidOf(p, n), q, m)) {
    std::copy(p, p + n, out);
    return n;
  }
  return 0;
}

double QRNMath::pointSegmentDistance2D(const QRNReal2D& p, const QRNReal2D& a, const QRNReal2D& b,
                                       QRNReal2D* nearest)
{
  const QRNReal2D d = b - a;
  const double g = dot2(d, p - a);
  if (g < 0.0) {
    if (nearest)
      *nearest = a;
    return (p - a).norm();
  }
  const double length2 = dot2(d, d);
  if (g < length2) {
    if (nearest)
      *nearest = a + d * (g / length2);
    return std::fabs(cross2(p - a, d)) / std::sqrt(length2);
  }
  if (nearest)
    *nearest = b;
  return (p - b).norm();
}

double QRNMath::segmentSegmentDistance2D(const QRNReal2D& a0, const QRNReal2D& a1, const QRNReal2D& b0,
                                         const QRNReal2D& b1, QRNReal2D* nearestA, QRNReal2D* nearestB)
{
  const QRNReal2D dA = a1 - a0;
  const QRNReal2D dB = b1 - b0;
  if (cross2(dA, b0 - a0) * cross2(dA, b1 - a0) < 0.0 && cross2(dB, a0 - b0) * cross2(dB, a1 - b0) < 0.0) {
    if (nearestA || nearestB) {
      // The lines' crossing from the two cross products of the ends; the
      // kernel's distanceSegmentToSegment answers this point to the bit.
      const double cA = cross2(a0, a1);
      const double cB = cross2(b0, b1);
      const double D = dB.y * dA.x - dA.y * dB.x;
      const QRNReal2D x((cB * dA.x - cA * dB.x) / D, (cB * dA.y - cA * dB.y) / D);
      if (nearestA)
        *nearestA = x;
      if (nearestB)
        *nearestB = x;
    }
    return 0.0;
  }
  return SegmentDistance::nearestOverEnds(a0, a1, b0, b1, &QRNMath::pointSegmentDistance2D, nearestA, nearestB);
}
