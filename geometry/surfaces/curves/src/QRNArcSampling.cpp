// The arc's samplings and its NURBS forms.
#include <SurfKit/QRNArc.h>

#include <SurfKit/QRNSkinParameters.h>

#include <algorithm>
#include <cmath>

namespace {

// Sample counts from user tolerances are kept to what memory holds.
constexpr double maxCount = 1 << 20;

// The negated test sends NaN to 1 as well, and the cap comes before the cast because converting a
// double too large for int is undefined.
int clampedCount(double n)
{
  if (!(n >= 1.0))
    return 1;
  return n > maxCount ? static_cast<int>(maxCount) : static_cast<int>(n);
}

}  // namespace

// Returns n + 1 points including both ends. Equal angles give equal chords on a circle; on an
// ellipse the interior angles are shifted in repeated rounds while the ends stay fixed.
std::vector<QRNReal3D> QRNArc::sample(int n)
{
  if (n < 1)
    n = 1;
  std::vector<QRNReal3D> out;
  out.reserve(n + 1);
  if (isCircular()) {
    for (int i = 0; i <= n; ++i)
      out.push_back(pointAtAngle(startAngle + i * sweepAngle / n));
    return out;
  }
  std::vector<double> angles(n + 1);
  for (int i = 0; i < n; ++i)
    angles[i] = startAngle + i * sweepAngle / n;
  angles[n] = startAngle + sweepAngle;
  const auto local = [this](double theta) {
    double x = 0, y = 0;
    ellipseXY(theta, &x, &y);
    return QRNReal3D(x, y, 0);
  };
  // The rounds compare chords in plane coordinates, and place is applied once per point at the
  // end.
  std::vector<QRNReal3D> xy(n + 1);
  for (int i = 0; i <= n; ++i)
    xy[i] = local(angles[i]);
  // Nearly equal chords: each interior angle steps towards the longer chord.
  const double delta = (sweepAngle / n) / 20.0;
  for (int round = 0; round < 200; ++round)
    for (int i = 1; i < n; ++i) {
      if ((xy[i] - xy[i - 1]).squaredNorm() > (xy[i + 1] - xy[i]).squaredNorm())
        angles[i] -= delta;
      else
        angles[i] += delta;
      xy[i] = local(angles[i]);
    }
  for (const QRNReal3D& p : xy)
    out.push_back(place(p.x, p.y));
  return out;
}

std::vector<QRNReal3D> QRNArc::sample(double chord, double)
{
  // No positive chord length: nothing between the ends.
  if (!(chord > 0))
    return {evaluateAt(0), evaluateAt(1)};
  const double a = majorAxis;
  if (isCircular()) {
    // alpha is half the angle one chord spans: radius 2 and chord 1 give 0.2527, so a full turn
    // takes ceil(12.43) = 13 chords. For a radius not above the chord the fixed value still gives
    // a full turn ceil(3.85) = 4.
    const double alpha = a > chord ? std::asin(chord * 0.5 / a) : 0.26 * M_PI;
    const int n = clampedCount(std::ceil(sweepAngle * 0.5 / alpha));
    std::vector<QRNReal3D> out;
    out.reserve(n + 1);
    for (int i = 0; i <= n; ++i)
      out.push_back(pointAtAngle(startAngle + i * sweepAngle / n));
    return out;
  }
  // One fine step per twentieth of a chord.
  const int n = clampedCount(std::max(20.0 * computeOptimalNumSteps(), 20.0 * std::ceil(getLength() / chord)));
  const double delta = 1.0 / n;
  const double chord2 = chord * chord;
  std::vector<QRNReal3D> points{evaluateAt(0)};
  std::vector<double> params{0.0};
  QRNReal3D candidate = points.front();
  double candidateT = 0.0;
  for (double t = 2 * delta; t < 1; t += delta) {
    const QRNReal3D p = evaluateAt(t);
    // The first step farther than chord from the last kept point keeps the candidate before it,
    // which was still within reach.
    if ((p - points.back()).squaredNorm() > chord2) {
      points.push_back(candidate);
      params.push_back(candidateT);
      t += delta;
    } else {
      candidate = p;
      candidateT = t;
    }
  }
  const QRNReal3D last = evaluateAt(1);
  // An end closer than about 0.32 chords replaces the last kept point instead of adding a short
  // tail. The size test protects the start point.
  if ((last - points.back()).squaredNorm() < 0.1 * chord2 && points.size() > 1) {
    points.back() = last;
    params.back() = 1.0;
  } else {
    points.push_back(last);
    params.push_back(1.0);
  }
  const int m = static_cast<int>(points.size());
  // Evens out the chords by moving the interior parameters one fine step at a time towards the
  // longer neighbour; both ends stay put.
  for (int round = 0; round < 500; ++round)
    for (int i = m - 2; i >= 1; --i) {
      if ((points[i] - points[i - 1]).squaredNorm() > (points[i + 1] - points[i]).squaredNorm())
        params[i] -= delta;
      else
        params[i] += delta;
      points[i] = evaluateAt(params[i]);
    }
  return points;
}

std::vector<QRNReal3D> QRNArc::minSample(double tolerance, double maxChord)
{
  std::vector<QRNReal3D> out;
  const double a = majorAxis;
  if (parameters->tolerance > majorAxis - minorAxis) {
    // A chord over angle w leaves the circle by a(1 - cos(w/2)), solved here for w. Radius 10 and
    // tolerance 0.1 give 0.283, so a full turn needs ceil(22.2) = 23 chords if maxChord allows it.
    // The limits inside acos and asin hold both angles to at most half a turn.
    const double byDeviation = 2.0 * std::acos(std::max(1.0 - tolerance / a, 0.0));
    const double byChord = 2.0 * std::asin(std::min(maxChord * 0.5 / a, 1.0));
    int n = clampedCount(std::ceil(sweepAngle / std::min(byDeviation, byChord)));
    // With a coarse tolerance, one chord would flatten a half turn to its diameter, and two would
    // flatten a closed circle; hence the minimum counts.
    if (n < 2 && sweepAngle >= M_PI)
      n = 2;
    if (n < 3 && sweepAngle >= 1.5 * M_PI)
      n = 3;
    out.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
      const double theta = startAngle + i * sweepAngle / n;
      out.push_back(place(a * std::cos(theta), a * std::sin(theta)));
    }
    return out;
  }
  // Greedy walk in fine steps: the chord from the last kept point is stretched until it gets too
  // long or strays from the curve, and then the step before is kept.
  const int m = 20 * computeOptimalNumSteps();
  const double delta = 1.0 / m;
  const double tol2 = tolerance * tolerance;
  const double maxChord2 = maxChord * maxChord;
  QRNReal3D last = evaluateAt(0);
  double lastT = 0.0;
  out.push_back(last);
  QRNReal3D candidate = evaluateAt(delta);
  double candidateT = delta;
  for (int k = 1; k < m; ++k) {
    const double t = candidateT + delta;
    const QRNReal3D q = evaluateAt(t);
    bool accept = (q - last).squaredNorm() > maxChord2;
    if (!accept) {
      const QRNReal3D u = (q - last).versor();
      const double probes[3] = {(4 * t + lastT) * 0.2, (t + lastT) * 0.5, (4 * lastT + t) * 0.2};
      for (double s : probes)
        if (u.cross(evaluateAt(s) - last).squaredNorm() > tol2) {
          accept = true;
          break;
        }
    }
    if (accept) {
      out.push_back(candidate);
      last = candidate;
      lastT = candidateT;
    }
    candidate = q;
    candidateT = t;
  }
  out.push_back(evaluateAt(1));
  return out;
}
