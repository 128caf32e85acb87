#include <SurfKit/QRNSegment.h>

#include <SurfKit/SurfKitRuntime.h>
#include <SurfKit/HtmlTable.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/RecordGrammar.h>

#include <algorithm>
#include <cmath>

PainterHook QRNSegment::painter{&SurfKitRuntime::painterHooks, SurfKitRuntime::Segment};

QRNSegment::QRNSegment(QRNSkinParameters* record) : QRNLine(record, SEGMENT) {}

QRNSegment::QRNSegment(QRNSkinParameters* record, const QRNReal3D& a, const QRNReal3D& b)
    : QRNLine(record, SEGMENT), start(a), end(b)
{
}

QRNSegment::QRNSegment(const QRNSegment& other)
    : QRN::CompGeom::Utility::Object(other), QRNLine(other), start(other.start), end(other.end)
{
}

QRNSegment& QRNSegment::operator=(const QRNSegment& other)
{
  if (this != &other) {
    QRNLine::operator=(other);
    start = other.start;
    end = other.end;
  }
  return *this;
}

QRNSegment::~QRNSegment() = default;

std::ostream& QRNSegment::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  out << "<h3>SEGMENT</h3>";
  out << "<b>Start: </b>" << start << "<br />";
  out << "<b>End: </b>" << end << "<br />";
  return out;
}

void QRNSegment::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNSegment::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

QRNSegment* QRNSegment::copy() const
{
  return new QRNSegment(*this);
}

bool QRNSegment::saveGeometry(std::FILE* file) const
{
  RecordGrammar::writeKeyword(file, "SEGMENT");
  RecordGrammar::writePoint(file, start);
  RecordGrammar::writePoint(file, end);
  return true;
}

QRNLine* QRNSegment::readGeometry(std::FILE* file, QRNSkinParameters* record)
{
  QRNReal3D a, b;
  // A short line would leave a point at the origin and pass as a valid curve.
  if (!RecordGrammar::readPoint(file, a) || !RecordGrammar::readPoint(file, b))
    return nullptr;
  return new QRNSegment(record, a, b);
}

void QRNSegment::computeBoundingBox()
{
  boundingBox.min = QRNReal3D(std::min(start.x, end.x), std::min(start.y, end.y), std::min(start.z, end.z));
  boundingBox.max = QRNReal3D(std::max(start.x, end.x), std::max(start.y, end.y), std::max(start.z, end.z));
}

void QRNSegment::computeLength()
{
  length = (end - start).norm();
}

bool QRNSegment::init(bool check)
{
  length = -1.0;
  computeBoundingBox();
  if (!check)
    return true;
  const double tol = parameters->tolerance;
  const QRNReal3D e = boundingBox.max - boundingBox.min;
  if (e.x >= tol || e.y >= tol || e.z >= tol)
    return true;
  return !(tol * tol > e.squaredNorm());
}

QRNLine* QRNSegment::inverse() const
{
  return new QRNSegment(parameters, end, start);
}

int QRNSegment::equals(QRNSegment& other, double tol)
{
  if (start.isEqual(other.start, tol) && end.isEqual(other.end, tol))
    return 1;
  if (end.isEqual(other.start, tol) && start.isEqual(other.end, tol))
    return 2;
  return 0;
}

int QRNSegment::equals(QRNLine& other, double tol)
{
  const std::int32_t kind = other.getType();
  if (kind == SEGMENT)
    return equals(static_cast<QRNSegment&>(other), tol);
  if (kind == NUBS_CURVE || kind == NURBS_CURVE) {
    // The same straight curve only when every control point lies on the segment.
    const std::vector<QRNReal3D>& points = static_cast<QRNNUBSCurve&>(other).getControlPoints();
    if (points.empty())
      return 0;
    for (const QRNReal3D& p : points) {
      double t = 0.0;
      if (!contains(p, t, tol))
        return 0;
    }
    if (points.front().isEqual(start, tol) && points.back().isEqual(end, tol))
      return 1;
    if (points.back().isEqual(start, tol) && points.front().isEqual(end, tol))
      return 2;
    return 0;
  }
  return other.equals(*this, tol);
}

bool QRNSegment::operator==(QRNSegment& other)
{
  const auto same = [](const QRNReal3D& a, const QRNReal3D& b) {
    return std::fabs(a.x - b.x) <= 1e-8 && std::fabs(a.y - b.y) <= 1e-8 && std::fabs(a.z - b.z) <= 1e-8;
  };
  if (!same(start, other.start) && !same(start, other.end))
    return false;
  return same(end, other.start) || same(end, other.end);
}

std::vector<QRNReal3D> QRNSegment::sample(double step, double maxStep)
{
  const double l = getLength();
  double count = std::floor(l / step + 0.5);
  if (!(count >= 1))
    count = 1;
  // The smallest n with l <= maxStep n (a non-positive limit would never be met).
  if (maxStep > 0 && l > maxStep * count)
    count = std::max(count, std::ceil(l / maxStep));
  while (maxStep > 0 && l > maxStep * count)
    count += 1;
  // An infinite or undefined length has no finite chord count: the two ends.
  if (!std::isfinite(count))
    count = 1;
  const int n = count < 2147483647.0 ? static_cast<int>(count) : 2147483647;
  return sample(n);
}

std::vector<QRNReal3D> QRNSegment::sample(int n)
{
  if (n < 1)
    n = 1;
  std::vector<QRNReal3D> points;
  points.reserve(static_cast<std::size_t>(n) + 1);
  const QRNReal3D step = (end - start) / n;
  points.push_back(start);
  QRNReal3D p = start;
  for (int i = 1; i < n; ++i) {
    p += step;
    points.push_back(p);
  }
  points.push_back(end);
  return points;
}

std::vector<QRNReal3D> QRNSegment::minSample(double, double maxStep)
{
  return sample(maxStep, maxStep);
}

QRNReal3D QRNSegment::evaluateAt(double t)
{
  if (t < 1e-8)
    return start;
  if (1 - t < 1e-8)
    return end;
  return start + (end - start) * t;
}

QRNReal3D QRNSegment::derivativeAt(double)
{
  return end - start;
}

bool QRNSegment::derivativesAt(double t, QRNReal3D& point, QRNReal3D& first, QRNReal3D& second)
{
  point = start + (end - start) * t;
  first = end - start;
  second = QRNReal3D();
  return true;
}

double QRNSegment::curvatureAt(double)
{
  return 0.0;
}

double QRNSegment::parameterAt(const QRNReal3D& p)
{
  const QRNReal3D d = end - start;
  const double squared = d.squaredNorm();
  if (squared == 0.0)
    return 0.0;
  return std::clamp((p - start).dot(d) / squared, 0.0, 1.0);
}

double QRNSegment::nearestPoint(const QRNReal3D& p, QRNReal3D* q)
{
  const QRNReal3D nearest = evaluateAt(parameterAt(p));
  if (q)
    *q = nearest;
  return (p - nearest).norm();
}

bool QRNSegment::contains(const QRNReal3D& p, double& t, double tol)
{
  if (p.isEqual(start, tol)) {
    t = 0;
    return true;
  }
  if (p.isEqual(end, tol)) {
    t = 1;
    return true;
  }
  const double l = (end - start).norm();
  if (l < 1e-8)
    return false;
  const QRNReal3D u = (end - start) / l;
  if (u.cross(p - start).norm() > tol)
    return false;
  t = (p - start).dot(u) / l;
  const QRNReal3D q = start + (end - start) * t;
  if (!q.isEqual(p, tol))
    return false;
  if (q.isEqual(start, tol)) {
    t = 0;
    return true;
  }
  if (q.isEqual(end, tol)) {
    t = 1;
    return true;
  }
  return t >= 0 && t <= 1;
}

int QRNSegment::intersects(QRNSegment* other, double tol, QRNReal3D*& points, QRNComputation&)
{
  if (!other)
    return 0;
  const QRNReal3D d1 = end - start, d2 = other->end - other->start;
  double t1 = 0, t2 = 0;
  if (!intersectLines(start, d1, other->start, d2, t1, t2, tol))
    return 0;
  const auto inside = [](double t) { return t >= 1e-8 && t <= 0.99999999; };
  if (!inside(t1) || !inside(t2))
    return 0;
  points = new QRNReal3D[1];
  points[0] = ((start + d1 * t1) + (other->start + d2 * t2)) * 0.5;
  return 1;
}

int QRNSegment::intersects(QRNLine* other, double tol, QRNReal3D*& points, QRNComputation& computation)
{
  if (!other)
    return 0;
  if (other->getType() == SEGMENT)
    return intersects(static_cast<QRNSegment*>(other), tol, points, computation);
  if (other->getType() == ARC)
    return QRNLine::intersects(other, tol, points, computation);
  QRNReal3D from, to;
  if (isSuperposedTo(*other, tol, from, to))
    return 0;
  const int n = std::max(1, other->computeOptimalNumSteps());
  const double h = 1.0 / n;
  const QRNReal3D b0 = other->evaluateAt(0), b1 = other->evaluateAt(1);
  const double reach = getLength() + other->getLength();
  std::vector<QRNReal3D> found;
  for (int i = 0; i < n; ++i) {
    const QRNReal3D mid = other->evaluateAt((i + 0.5) * h);
    if (!(nearestPoint(mid, nullptr) < reach))
      continue;
    double s = (i + 0.5) * h;
    if (!refineSearchForCurveIntersection(other, s, h, tol, 20, 0.1 * reach, nullptr))
      continue;
    const QRNReal3D p = other->evaluateAt(s);
    if (p.isEqual(start, tol) || p.isEqual(end, tol) || p.isEqual(b0, tol) || p.isEqual(b1, tol))
      continue;
    bool known = false;
    for (const QRNReal3D& q : found)
      known = known || p.isEqual(q, tol);
    if (!known)
      found.push_back(p);
  }
  return handOut(found, points);
}

bool QRNSegment::refineSearchForCurveIntersection(QRNLine* other, double& s, double h, double tol, int n,
                                                  double maxDistance, double* distance)
{
  if (n < 0)
    return false;
  const double step = 0.1 * h;
  int best = 0;
  double bestDistance = 0;
  for (int i = 0; i < 10; ++i) {
    const double d = nearestPoint(other->evaluateAt(s + (i - 4.5) * step), nullptr);
    if (i == 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  s += (best - 4.5) * step;
  if (distance)
    *distance = bestDistance;
  if (bestDistance < 0.1 * tol)
    return true;
  if (bestDistance > maxDistance)
    return false;
  const double here = s;
  double deeper = 0;
  const bool found = refineSearchForCurveIntersection(other, s, step, tol, n - 1, 0.3 * maxDistance, &deeper);
  if (bestDistance < tol && (!found || deeper > bestDistance)) {
    s = here;
    if (distance)
      *distance = bestDistance;
    return true;
  }
  if (distance)
    *distance = deeper;
  return found;
}

int QRNSegment::intersectsStraightLine(const QRNReal3D& origin, const QRNReal3D& direction, double tol,
                                       std::vector<double>& parameters)
{
  parameters.clear();
  if (direction.norm() < 1e-16)
    return 0;
  const QRNReal3D u = direction / direction.norm();
  const QRNReal3D d = end - start;
  const QRNReal3D m = u.cross(d).cross(u);
  if (m.norm() < 1e-16)
    return 0;
  const double lambda = (origin - start).dot(m) / d.dot(m);
  const QRNReal3D q = start + d * lambda;
  if ((q - origin).cross(u).norm() > tol)
    return 0;
  const double l = d.norm();
  if (l * lambda <= -tol || l * lambda >= l + tol)
    return 0;
  parameters.push_back((q - origin).dot(u));
  return 1;
}

int QRNSegment::intersectsPlane(const QRNReal3D& point, const QRNReal3D& normal, double tol, QRNReal3D*& points)
{
  if (normal.isShorterThan(1e-16))
    return 0;
  const QRNReal3D unit = normal / normal.norm();
  const double rise = (end - start).dot(unit);
  if (std::fabs(rise) < tol)
    return 0;
  const double lambda = (point - start).dot(unit) / rise;
  if (!(lambda > -1e-8 && lambda < 1.00000001))
    return 0;
  points = new QRNReal3D[1];
  points[0] = start + (end - start) * lambda;
  return 1;
}

bool QRNSegment::intersectsTriangle(const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c)
{
  const QRNReal3D n = (b - a).cross(c - a);
  if (std::fabs(n.x) < 1e-16 && std::fabs(n.y) < 1e-16 && std::fabs(n.z) < 1e-16 && n.squaredNorm() < 1e-32)
    return false;
  const QRNReal3D unit = n / n.norm();
  const QRNReal3D d = end - start;
  const double h = d.dot(unit);
  if (std::fabs(h) < 1e-8)
    return false;
  const double lambda = (a - start).dot(unit) / h;
  if (lambda < -1e-8 || lambda > 1.00000001)
    return false;
  const QRNReal3D pa = a - start, pb = b - start, pc = c - start;
  const double vab = pa.cross(pb).dot(d), vbc = pb.cross(pc).dot(d), vca = pc.cross(pa).dot(d);
  return vbc * vab >= 0 && vca * vab >= 0;
}

int QRNSegment::isCrossedBy(QRNReal3D p, QRNReal3D direction, double tol)
{
  const double l = (end - start).norm();
  if (direction.squaredNorm() == 0 || l == 0)
    return 0;
  const QRNReal3D v = direction / direction.norm();
  const QRNReal3D u = (end - start) / l;
  const QRNReal3D q = p - start;
  if (u.cross(q).norm() < tol) {
    if (q.dot(u) < 0) {
      if (!(v.dot(u) > 0))
        return 0;
      return q.cross(v).norm() < tol ? 2 : 0;
    }
    // On the line past start: only a ray from before end back along the segment meets it, at end.
    if ((p - end).dot(u) < 0 && v.dot(u) < 0 && (p - end).cross(v).norm() < tol)
      return 2;
    return 0;
  }
  const QRNReal3D offLine = q - u * q.dot(u);
  const double dist = offLine.norm();
  const QRNReal3D towards = offLine / dist;
  const QRNReal3D normal = u.cross(q).versor();
  if (v.dot(towards) >= 0)
    return 0;
  const QRNReal3D w = (v - normal * v.dot(normal)).versor();
  const QRNReal3D x = w * std::fabs(dist / towards.dot(w));
  if (x.norm() * std::tan(angleBetween(x, v)) > tol)
    return 0;
  const QRNReal3D hit = p + x;
  if (hit.isEqual(start, tol) || hit.isEqual(end, tol))
    return 2;
  const double s = (hit - start).dot(u);
  return s >= -tol && s <= l + tol ? 1 : 0;
}

bool QRNSegment::isSuperposedTo(QRNLine& other, double tol, QRNReal3D& from, QRNReal3D& to)
{
  const QRNReal3D u = (end - start).versor();
  const QRNReal3D pb0 = other.evaluateAt(0), pb1 = other.evaluateAt(1);
  const auto onThis = [&](const QRNReal3D& e, const QRNReal3D& tangent) {
    double s;
    if (!contains(e, s, tol))
      return false;
    const QRNReal3D c = u.cross(tangent);
    return std::fabs(c.x) < 0.01 && std::fabs(c.y) < 0.01 && std::fabs(c.z) < 0.01 && c.squaredNorm() < 1e-4;
  };
  const bool b0 = onThis(pb0, other.derivativeAt(0).versor());
  const bool b1 = onThis(pb1, other.derivativeAt(1).versor());
  if (b0 && b1) {
    from = pb0;
    to = pb1;
    return true;
  }
  const bool a0 = endLiesAlong(other, start, u, tol);
  const bool a1 = endLiesAlong(other, end, u, tol);
  return superposition(a0, a1, b0, b1, start, end, pb0, pb1, from, to);
}

bool QRNSegment::liesOnPlaneOrthogonalTo(const QRNReal3D& direction, double tol)
{
  return std::fabs(direction.dot(end - start)) <= tol;
}

bool QRNSegment::isLinear()
{
  return true;
}

QRNLine* QRNSegment::stretchTo(const QRNReal3D& p, bool atStart)
{
  auto* stretched = atStart ? new QRNSegment(parameters, p, end) : new QRNSegment(parameters, start, p);
  if (!stretched->init(true)) {
    delete stretched;
    return nullptr;
  }
  return stretched;
}

bool QRNSegment::projectOnPlane(const QRNReal3D& point, const QRNReal3D& normal)
{
  start += normal * (point - start).dot(normal);
  end += normal * (point - end).dot(normal);
  return init(true);
}

bool QRNSegment::splitCurve(double t, QRNLine*& first, QRNLine*& second, bool check)
{
  if (t < 1e-8 || t > 1 - 1e-8)
    return false;
  const QRNReal3D m = evaluateAt(t);
  auto* a = new QRNSegment(parameters, start, m);
  if (!a->init(check)) {
    delete a;
    return false;
  }
  auto* b = new QRNSegment(parameters, m, end);
  if (!b->init(check)) {
    delete a;
    delete b;
    return false;
  }
  first = a;
  second = b;
  return true;
}

bool QRNSegment::splitCurve(const std::vector<double>& parameters, std::vector<QRNLine*>& pieces)
{
  std::vector<QRNReal3D> points{start};
  for (const double t : parameters)
    if (t >= 1e-8 && t <= 0.99999999)
      points.push_back(evaluateAt(t));
  points.push_back(end);
  if (points.size() < 3)
    return false;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    auto* piece = new QRNSegment(this->parameters, points[i], points[i + 1]);
    if (piece->init(true))
      pieces.push_back(piece);
    else
      delete piece;
  }
  return true;
}

int QRNSegment::computeOptimalNumSteps()
{
  return 5;
}

int QRNSegment::move(const QRNReal3D& translation)
{
  start += translation;
  end += translation;
  return 0;
}

int QRNSegment::rotate(const QRNMatrix3D& rotation)
{
  start = rotation * start;
  end = rotation * end;
  return 0;
}

int QRNSegment::scale(double factor)
{
  start *= factor;
  end *= factor;
  return 0;
}

int QRNSegment::computeXYShadow(double*& xy)
{
  xy = new double[4]{start.x, start.y, end.x, end.y};
  return 2;
}

QRNNUBSCurve* QRNSegment::toNURBS()
{
  // Not initialised: the caller runs init.
  return new QRNNUBSCurve(parameters, {0.0, 0.0, 1.0, 1.0}, {start, end}, NUBS_CURVE);
}

QRNOrientedBox QRNSegment::getOrientedBox()
{
  const QRNReal3D ends[2] = {start, end};
  return QRNOrientedBox(ends, 2);
}

int QRNSegment::intersects(QRNArc* arc, double tol, QRNReal3D*& points, QRNComputation& computation)
{
  if (!arc)
    return 0;
  return QRNLine::intersects(static_cast<QRNLine*>(arc), tol, points, computation);
}
