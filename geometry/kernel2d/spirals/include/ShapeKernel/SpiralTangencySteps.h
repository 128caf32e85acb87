#pragma once
// The tangency searches of every spiral kind share these candidate generators and
// one-step routines; they use only the handles' public operations, so one routine
// serves both metrics. Angle errors are Line2D::angleBetween's (degrees); the span
// of a handle is theta1() - theta0() (public degrees).

#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/MovingSpiral2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/WindSpiral2D.h>

#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/WholeTurns.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

// A step: the point at the current parameter, the next parameter, the error.
struct TangencyStep
{
  Point2D point;
  double next = 0.0;
  double error = 0.0;
};

// A starting parameter (the point and the spare carry nothing).
struct TangencyCandidate
{
  Point2D point;
  double parameter = 0.0;
  double spare = 0.0;
};

struct BitangentCandidate
{
  Point2D pointA;
  double parameterA = 0.0;
  double spareA = 0.0;
  Point2D pointB;
  double parameterB = 0.0;
  double spareB = 0.0;
};

// First curve Y, second curve X.
struct BitangentStep
{
  Point2D pointY;
  double nextY = 0.0;
  double errorY = 0.0;
  Point2D pointX;
  double nextX = 0.0;
  double errorX = 0.0;
};

template <class H>
double spiralSpan(const H& h)
{
  return h.theta1() - h.theta0();
}

// The smaller of the deviations from a line and from its reverse.
inline double smallerDeviation(const Line2D& tangent, const Line2D& line)
{
  const double a = tangent.angleBetween(line);
  const double b = tangent.angleBetween(line.rotate(180.0));
  return std::fabs(a) > std::fabs(b) ? b : a;
}

// The error of the tangent at x against the line towards q; a parameter past an
// end is taken again a turn back, at most three times per counter.
template <class H>
TangencyStep tangentTowardsPointStep(const H& h, double x, const Point2D& q, int& counter)
{
  const Point2D pt = h.evaluateAt(x);
  const Line2D t = h.tangent(pt);
  const double a = smallerDeviation(t, makeLine(pt, q));
  const double e = x + a / spiralSpan(h);
  if (e > 1.0 && counter < 3) {
    ++counter;
    return tangentTowardsPointStep(h, e - 1.0, q, counter);
  }
  if (e < 0.0 && counter < 3) {
    ++counter;
    return tangentTowardsPointStep(h, e + 1.0, q, counter);
  }
  return TangencyStep{pt, e, a};
}

// Around the projection of p, then where the normal through the centre meets the
// spiral, ordered along that normal.
template <class H>
std::vector<TangencyCandidate> tangentTowardsPointCandidates(const H& h, const Point2D& p)
{
  std::vector<TangencyCandidate> out;
  const auto add = [&out](double t) { out.push_back(TangencyCandidate{Point2D(), t, 0.0}); };
  double e0 = 0.0;
  h.projectPoint(p, e0);
  double u = e0 + 0.1;
  if (u > 1.0) {
    add(e0 + (1.0 - e0) * 0.5);
    u -= 1.0;
  }
  add(u);
  double w = e0 - 0.1;
  if (w < 0.0) {
    add(e0 - e0 * 0.5);
    w += 1.0;
  }
  add(w);
  Line2D centreLine;
  try {
    centreLine = makeLine(h.centerPoint(), p);
  } catch (const QRN::EXCEPTION::DegenerateGeometry&) {
    return out;
  }
  const Line2D n = centreLine.rotate(h.centerPoint(), 90.0);
  std::vector<Point2D> x = h.intersect(n);
  const Point2D s = h.startPoint();
  const Point2D e = h.endPoint();
  try {
    const Line2D chord = makeLine(s, e);
    const double length = s.distance(e);
    for (const Point2D& c : chord.intersect(n)) {
      const double along = makeLine(s, c).angleBetween(chord);
      const double d = s.distance(c) * (std::fabs(along) < 90.0 ? 1.0 : -1.0);
      x.push_back(d / length >= 0.5 ? e : s);
    }
  } catch (const QRN::EXCEPTION::DegenerateGeometry&) {
    // A closed spiral has no chord.
  }
  const auto position = [&n](const Point2D& q) {
    try {
      const Line2D l = makeLine(n.origin(), q);
      return n.origin().distance(q) * (std::fabs(n.angleBetween(l)) < 90.0 ? 1.0 : -1.0);
    } catch (const QRN::EXCEPTION::DegenerateGeometry&) {
      return 0.0;
    }
  };
  std::stable_sort(x.begin(), x.end(), [&](const Point2D& a, const Point2D& b) { return position(a) < position(b); });
  for (const Point2D& q : x)
    add(h.parameterAt(q));
  return out;
}

// Where the drift runs square to the line, as parameters.
inline std::pair<double, double> parallelTangencyParameters(const WindSpiral2D& h, const Line2D& line)
{
  const bool cw = h.theta0() < h.theta1();
  const Line2D p = line.moveTo(h.centerPoint());
  const double c = h.centerDir().azimuth();
  double out[2];
  int i = 0;
  for (const double r : {90.0, -90.0}) {
    const Line2D d = p.rotate(r).rotate(-h.delayAngle());
    double a = d.azimuth() - c;
    if (a > 0.0 && !cw) {
      a = dropWholeTurns(a, 360.0);
      while (a > 0.0)
        a -= 360.0;
    }
    if (a < 0.0 && cw) {
      a = dropWholeTurns(a, 360.0);
      while (a < 0.0)
        a += 360.0;
    }
    out[i++] = a / spiralSpan(h);
  }
  return {out[0], out[1]};
}

template <class A, class B>
std::vector<BitangentCandidate> bitangentCandidates(const A& a, const B& b)
{
  std::vector<BitangentCandidate> out;
  Line2D l;
  Line2D lb;
  try {
    l = makeLine(a.centerPoint(), b.centerPoint());
    lb = makeLine(b.centerPoint(), a.centerPoint());
  } catch (const QRN::EXCEPTION::DegenerateGeometry&) {
    return out;
  }
  const auto ordered = [](const auto& h, const Line2D& n) {
    std::vector<Point2D> x = h.intersect(n);
    const auto position = [&n](const Point2D& q) {
      if (n.origin().distance(q) == 0.0)
        return 0.0;
      return n.origin().distance(q) * (std::fabs(n.angleBetween(makeLine(n.origin(), q))) < 90.0 ? 1.0 : -1.0);
    };
    std::stable_sort(x.begin(), x.end(), [&](const Point2D& p, const Point2D& q) { return position(p) < position(q); });
    return x;
  };
  const std::vector<Point2D> xa = ordered(a, l.rotate(90.0));
  const std::vector<Point2D> xb = ordered(b, lb.rotate(-90.0));
  for (const Point2D& pa : xa)
    for (const Point2D& pb : xb)
      out.push_back(BitangentCandidate{pa, a.parameterAt(pa), 0.0, pb, b.parameterAt(pb), 0.0});
  return out;
}

template <class H>
TangencyStep parallelTangencyStep(const H& h, const Line2D& line, double t)
{
  const Point2D p = h.evaluateAt(t);
  const Line2D tangent = h.tangent(p);
  const double err = smallerDeviation(tangent, line);
  return TangencyStep{p, t + err / spiralSpan(h), err};
}

template <class X, class Y>
BitangentStep bitangentStep(const X& x, const Y& y, double a, double b)
{
  const Point2D py = y.evaluateAt(a);
  const Line2D ty = y.tangent(py);
  const Point2D px = x.evaluateAt(b);
  const Line2D tx = x.tangent(px);
  const Line2D l1 = makeLine(py, px);
  const Line2D l2 = makeLine(px, py);
  double ey = ty.angleBetween(l1);
  const double ey2 = ty.angleBetween(l2);
  if (std::fabs(ey2) < std::fabs(ey))
    ey = ey2;
  double ex = tx.angleBetween(l2);
  const double ex2 = tx.angleBetween(l1);
  if (std::fabs(ex2) < std::fabs(ex))
    ex = ex2;
  return BitangentStep{py, a + ey / spiralSpan(y), ey, px, b + ex / spiralSpan(x), ex};
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
