/*
 * Handles what a curve can do without knowing its representation: comparison, overlap, distance
 * and sampling go through evaluateAt, the derivatives, parameterAt and contains, with t running
 * from 0 to 1. Projecting a point takes two of them, parameterAt for the nearest parameter and
 * evaluateAt for the point there. The length is cached, and a negative value means it has still to
 * be measured.
 */
#include <SurfKit/QRNLine.h>

#include <SurfKit/SurfKitRuntime.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSkinParameters.h>

#include <cmath>
#include <limits>

PainterHook QRNLine::painter{&SurfKitRuntime::painterHooks, SurfKitRuntime::Line};

QRNLine::QRNLine(QRNSkinParameters* record) : QRNGeometricalObject(record), length(-1.0) {}

QRNLine::QRNLine(QRNSkinParameters* record, QRNGeometricalObject::Type kind)
    : QRNGeometricalObject(record, kind), length(-1.0)
{
}

QRNLine::QRNLine(const QRNLine& other)
    : QRN::CompGeom::Utility::Object(other), QRNGeometricalObject(other), nurbsRep(other.nurbsRep),
      length(other.length)
{
}

QRNLine& QRNLine::operator=(const QRNLine& other)
{
  if (this != &other) {
    QRNGeometricalObject::operator=(other);
    nurbsRep = other.nurbsRep;
    length = other.length;
  }
  return *this;
}

QRNLine::~QRNLine() = default;

void QRNLine::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNLine::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

double QRNLine::getLength()
{
  // The test is for a negative value, so a measured length of 0 is kept and not measured again.
  if (length < 0)
    computeLength();
  return length;
}

std::vector<QRNReal3D> QRNLine::minSample(double tolerance)
{
  return minSample(tolerance, std::numeric_limits<double>::max());
}

bool QRNLine::operator==(QRNLine& other)
{
  // equals gives 2 for a curve run backwards, so opposite directions still compare equal here.
  return equals(other, parameters->tolerance) != 0;
}

double QRNLine::curvatureAt(double t)
{
  QRNReal3D p, d1, d2;
  derivativesAt(t, p, d1, d2);
  const double speed = d1.norm();
  // The formula |C' x C''| / |C'|^3 would divide by zero where the curve stands still. A circle of
  // radius 2 with speed 4 and |C''| 8 gives 32 / 64 = 0.5.
  if (speed < 1e-8)
    return 0.0;
  return d1.cross(d2).norm() / (speed * speed * speed);
}

double QRNLine::distanceFrom(const QRNReal3D& p)
{
  return (p - evaluateAt(parameterAt(p))).norm();
}

double QRNLine::squaredDistanceFrom(const QRNReal3D& p)
{
  return (p - evaluateAt(parameterAt(p))).squaredNorm();
}

// Returns 0 for different curves, 1 for the same course in the same direction and 2 for the
// reverse. Each midpoint must lie on the other curve; they aren't compared with each other, as two
// parametrisations may put them at different places.
int QRNLine::equals(QRNLine& other, double tol)
{
  const QRNReal3D a0 = evaluateAt(0), a1 = evaluateAt(1);
  const QRNReal3D b0 = other.evaluateAt(0), b1 = other.evaluateAt(1);
  double t;
  if (a0.isEqual(b0, tol) && a1.isEqual(b1, tol)) {
    const QRNReal3D am = evaluateAt(0.5), bm = other.evaluateAt(0.5);
    if (!contains(bm, t, tol) || !other.contains(am, t, tol))
      return 0;
    if (!a0.isEqual(b1, tol) || !a1.isEqual(b0, tol))
      return 1;
    // Closed curves with one start: the order of two later points tells the direction.
    const double t1 = parameterAt(other.evaluateAt(0.3333333333333333));
    const double t2 = parameterAt(other.evaluateAt(0.6666666666666666));
    // The same direction gives about 0.33 and 0.67, hence 1; the reverse gives 0.67 and 0.33,
    // hence 2.
    return t2 > t1 ? 1 : 2;
  }
  if (a0.isEqual(b1, tol) && a1.isEqual(b0, tol)) {
    const QRNReal3D am = evaluateAt(0.5), bm = other.evaluateAt(0.5);
    return contains(bm, t, tol) && other.contains(am, t, tol) ? 2 : 0;
  }
  return 0;
}

bool QRNLine::endLiesAlong(QRNLine& curve, const QRNReal3D& end, const QRNReal3D& tangent, double tol)
{
  double s;
  if (!curve.contains(end, s, tol))
    return false;
  // With a unit tangent passed in, |c| is the sine of the angle between the directions: below 0.01
  // means within about 0.57 degrees, and opposite directions pass too.
  const QRNReal3D c = curve.derivativeAt(s).versor().cross(tangent);
  return std::fabs(c.x) < 0.01 && std::fabs(c.y) < 0.01 && std::fabs(c.z) < 0.01 && c.squaredNorm() < 1e-4;
}

bool QRNLine::superposition(bool a0, bool a1, bool b0, bool b1, const QRNReal3D& pa0, const QRNReal3D& pa1,
                            const QRNReal3D& pb0, const QRNReal3D& pb1, QRNReal3D& from, QRNReal3D& to)
{
  if (b0 && b1) {
    from = pb0;
    to = pb1;
    return true;
  }
  if (a0 && a1) {
    from = pa0;
    to = pa1;
    return true;
  }
  // Partial overlap pairs one end of each curve. With a over 0 to 10 and b over 6 to 14 on one
  // line, b0 and a1 hold, giving from 6 and to 10.
  for (const auto& [holds, end] : {std::pair<bool, QRNReal3D>(b0, pb0), std::pair<bool, QRNReal3D>(b1, pb1)}) {
    if (!holds)
      continue;
    if (a0) {
      from = end;
      to = pa0;
      return true;
    }
    if (a1) {
      from = end;
      to = pa1;
      return true;
    }
  }
  return false;
}

bool QRNLine::isSuperposedTo(QRNLine& other, double tol, QRNReal3D& from, QRNReal3D& to)
{
  const QRNReal3D pb0 = other.evaluateAt(0), pb1 = other.evaluateAt(1);
  const QRNReal3D pa0 = evaluateAt(0), pa1 = evaluateAt(1);
  const bool b0 = endLiesAlong(*this, pb0, other.derivativeAt(0).versor(), tol);
  const bool b1 = endLiesAlong(*this, pb1, other.derivativeAt(1).versor(), tol);
  if (b0 && b1) {
    from = pb0;
    to = pb1;
    return true;
  }
  const bool a0 = endLiesAlong(other, pa0, derivativeAt(0).versor(), tol);
  const bool a1 = endLiesAlong(other, pa1, derivativeAt(1).versor(), tol);
  return superposition(a0, a1, b0, b1, pa0, pa1, pb0, pb1, from, to);
}

QRNLine* QRNLine::copy(const QRNReal3D& translation, const QRNMatrix3D& rotation, const QRNReal3D& center,
                       double factor) const
{
  QRNLine* c = copy();
  c->scale(factor);
  c->rotate(rotation);
  // With scaling and rotation taken about the origin, this shift brings center to center +
  // translation. For factor 2, no rotation or translation and center 1, a point at 3 goes to 6,
  // then to 6 + 1 - 2 = 5.
  c->move(translation + center - (rotation * center) * factor);
  // Refreshes what the three changes leave stale, such as a cached length. The caller owns the
  // result.
  c->init(false);
  return c;
}

double QRNLine::computeGap(QRNLine& a, QRNLine& b)
{
  const int na = std::max(1, a.computeOptimalNumSteps());
  const int nb = std::max(1, b.computeOptimalNumSteps());
  // Both directions are needed: a short curve lying on a long one is at no distance from it, while
  // the far end of the long one is.
  double worst = 0.0;
  for (int i = 0; i <= na; ++i)
    worst = std::max(worst, b.squaredDistanceFrom(a.evaluateAt(static_cast<double>(i) / na)));
  for (int i = 0; i <= nb; ++i)
    worst = std::max(worst, a.squaredDistanceFrom(b.evaluateAt(static_cast<double>(i) / nb)));
  return std::sqrt(worst);
}

std::vector<QRNReal3D> QRNLine::sampleAlongSurfaces(double tol, double maxStep, const NormalAt& first,
                                                    const NormalAt& second)
{
  // A chord over parameter width w strays about |n.C''| w^2 / 8 from the curve along n, so a break
  // is due when the sum of sqrt(|n.C''|) dt passes sqrt(8 tol). With tol 0.02 the limit is 0.4,
  // which a steady n.C'' of 16 fills over a width of 0.1.
  const double limit = std::sqrt(8 * tol);
  const double l = getLength();
  const double coarse = 1.0 / (20 * std::max(1, computeOptimalNumSteps()));
  double dt = std::min(coarse, maxStep / (2 * l));
  // A non-positive or undefined limit would never advance the scans.
  if (!(dt > 0))
    dt = coarse;
  const double h = dt / 2;
  const NormalAt* normals[2] = {&first, &second};
  const auto scan = [&](double from, double direction, std::vector<double>& breaks) {
    double g[2] = {0, 0};
    bool firstStep = true;
    for (double v = from; direction > 0 ? v < 1 : v > 0; v += direction * dt) {
      QRNReal3D p, d1, d2;
      derivativesAt(v, p, d1, d2);
      for (int k = 0; k < 2; ++k)
        g[k] += std::sqrt(std::fabs((*normals[k])(p).dot(d2))) * dt;
      if (firstStep || g[0] > limit || g[1] > limit) {
        // On the first pass v is half a step inside, so this records the end itself, 0 or 1.
        breaks.push_back(v - direction * h);
        g[0] -= limit;
        g[1] -= limit;
      }
      firstStep = false;
    }
    breaks.push_back(direction > 0 ? 1.0 : 0.0);
  };
  std::vector<double> forward, backward;
  scan(h, 1, forward);
  scan(1 - h, -1, backward);
  std::vector<double> breaks;
  // The two scans place their breaks differently; averaging them avoids favouring one direction of
  // the curve.
  if (forward.size() == backward.size()) {
    const std::size_t n = forward.size();
    for (std::size_t i = 0; i < n; ++i)
      breaks.push_back((forward[i] + backward[n - 1 - i]) / 2);
  } else if (forward.size() > backward.size()) {
    breaks.assign(backward.rbegin(), backward.rend());
  } else {
    breaks = forward;
  }
  std::vector<QRNReal3D> out{evaluateAt(breaks.front())};
  for (std::size_t j = 1; j < breaks.size(); ++j) {
    const QRNReal3D q = evaluateAt(breaks[j]);
    double d = (q - out.back()).norm();
    // Two breaks are just the ends, whose chord is 0 on a closed curve, so the length stands in.
    if (breaks.size() == 2 && d < l)
      d = l;
    if (d > maxStep) {
      const double step = (breaks[j] - breaks[j - 1]) / std::ceil(d / maxStep);
      // For d 2.5 and maxStep 1 the interval splits in three and two points go in. Stopping half a
      // step early keeps rounding from adding the end twice.
      for (int k = 1; breaks[j - 1] + k * step < breaks[j] - step / 2; ++k)
        out.push_back(evaluateAt(breaks[j - 1] + k * step));
    }
    out.push_back(q);
  }
  return out;
}

bool QRNLine::equidistantPoint(const std::vector<QRNReal3D>& points, QRNReal3D& result, double& t, double, bool project)
{
  if (points.empty())
    return false;
  QRNReal3D sum;
  for (const QRNReal3D& p : points)
    sum += p;
  result = sum / static_cast<double>(points.size());
  if (project) {
    t = parameterAt(result);
    result = evaluateAt(t);
  }
  return true;
}

bool QRNLine::ponderatePoint(const std::vector<QRNReal3D>& points, const std::vector<double>& weights,
                             QRNReal3D& result, double& t, double, bool project)
{
  if (points.empty() || weights.size() < points.size())
    return false;
  QRNReal3D sum;
  double total = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    sum += points[i] * weights[i];
    total += weights[i];
  }
  // Weights that cancel, such as 1 and -1, leave nothing to divide by.
  if (total == 0.0 || !std::isfinite(total))
    return false;
  result = sum / total;
  if (project) {
    t = parameterAt(result);
    result = evaluateAt(t);
  }
  return true;
}

bool QRNLine::hopePoint(const std::vector<QRNReal3D>& points, const QRNReal3D& target, double distance,
                        std::vector<QRNReal3D>& out, bool project)
{
  for (const QRNReal3D& p : points) {
    // The move isn't capped at the target: a distance larger than the gap goes past it.
    QRNReal3D q = p + (target - p).versor() * distance;
    if (project)
      q = evaluateAt(parameterAt(q));
    out.push_back(q);
  }
  return true;
}

int QRNLine::handOut(const std::vector<QRNReal3D>& found, QRNReal3D*& out)
{
  if (found.empty())
    return 0;
  // The caller must release the array with delete[]. For an empty list out keeps its old value, so
  // the count has to be read first.
  out = new QRNReal3D[found.size()];
  for (std::size_t i = 0; i < found.size(); ++i)
    out[i] = found[i];
  return static_cast<int>(found.size());
}
