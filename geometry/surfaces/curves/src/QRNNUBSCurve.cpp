// Representation, evaluation, inversion, length and the small geometric
// operations of the B-spline curve, with its record, HTML and render forms.
#include <SurfKit/QRNNUBSCurve.h>

#include <SurfKit/SurfKitRuntime.h>
#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/RecordGrammar.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

PainterHook QRNNUBSCurve::painter{&SurfKitRuntime::painterHooks, SurfKitRuntime::NUBSCurve};

namespace {

// A knot difference not above this is a zero-width span: its term is 0.
constexpr double kZeroSpan = 1e-8;

double ratio(double numerator, double difference)
{
  return difference > kZeroSpan ? numerator / difference : 0.0;
}

double clampParameter(double t)
{
  if (t < 1e-8)
    return 0.0;
  if (t > 1.0 - 1e-8)
    return 1.0;
  return t;
}

bool isRepeatedPoint(const QRNReal3D& v)
{
  return std::fabs(v.x) < 1e-8 && std::fabs(v.y) < 1e-8 && std::fabs(v.z) < 1e-8 && v.squaredNorm() < 1e-16;
}

// The basis table at (knots - 1) x (degree + 1), reallocated only when that
// changed. Local to this file so that every evaluation's check is inlined.
void sizeBasisTable(QRNMatrix& table, int numKnots, int degree)
{
  const int rows = std::max(numKnots - 1, 0);
  if (table.getRowCount() != rows || table.getColumnCount() != degree + 1)
    table = QRNMatrix(rows, degree + 1);
}

// A derivative table at knots - 1 entries, reallocated only when that changed.
void sizeTable(std::vector<double>& table, int numKnots)
{
  const std::size_t rows = static_cast<std::size_t>(std::max(numKnots - 1, 0));
  if (table.size() != rows)
    table.assign(rows, 0.0);
}

}  // namespace

QRNNUBSCurve::QRNNUBSCurve(QRNSkinParameters* record, QRNGeometricalObject::Type kind)
    : QRNLine(record, kind), numKnots(0), numControlPoints(0), degree(0)
{
}

// Members are initialised in the order the class declares them, so both counts must stay declared
// ahead of the vectors, or they would be read after the move. degree is 0 until init derives it,
// so the curve isn't ready for evaluation yet.
QRNNUBSCurve::QRNNUBSCurve(QRNSkinParameters* record, std::vector<double> k, std::vector<QRNReal3D> points,
                           QRNGeometricalObject::Type kind)
    : QRNLine(record, kind), numKnots(static_cast<int>(k.size())), numControlPoints(static_cast<int>(points.size())),
      knots(std::move(k)), controlPoints(std::move(points)), degree(0)
{
}

QRNNUBSCurve::QRNNUBSCurve(const QRNNUBSCurve& other)
    : QRN::CompGeom::Utility::Object(other), QRNLine(other), numKnots(other.numKnots),
      numControlPoints(other.numControlPoints), knots(other.knots), controlPoints(other.controlPoints),
      degree(other.degree), blending(other.blending), blendingPrime(other.blendingPrime),
      blendingSecond(other.blendingSecond)
{
}

QRNNUBSCurve& QRNNUBSCurve::operator=(const QRNNUBSCurve& other)
{
  if (this != &other) {
    QRNLine::operator=(other);
    numKnots = other.numKnots;
    numControlPoints = other.numControlPoints;
    knots = other.knots;
    controlPoints = other.controlPoints;
    degree = other.degree;
    blending = other.blending;
    blendingPrime = other.blendingPrime;
    blendingSecond = other.blendingSecond;
  }
  return *this;
}

QRNNUBSCurve::~QRNNUBSCurve() = default;

std::ostream& QRNNUBSCurve::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  out << "<h3>NUBS Curve</h3>";
  out << "<b>N. of control points: </b>" << numControlPoints << "<br />";
  out << "<b>N. of knots: </b>" << numKnots << "<br />";
  out << "<b>Control points:</b><br />" << controlPoints;
  out << "<b>Knots:</b><br />" << knots;
  return out;
}

void QRNNUBSCurve::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNNUBSCurve::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

QRNNUBSCurve* QRNNUBSCurve::copy() const
{
  return new QRNNUBSCurve(*this);
}

// readGeometry takes the fields back in this order, once its caller has consumed the keyword.
bool QRNNUBSCurve::saveGeometry(std::FILE* file) const
{
  RecordGrammar::writeKeyword(file, "NUBS");
  RecordGrammar::writeCounts(file, numControlPoints, numKnots);
  RecordGrammar::writePointList(file, controlPoints);
  RecordGrammar::writeNumberList(file, knots);
  return true;
}

QRNLine* QRNNUBSCurve::readGeometry(std::FILE* file, QRNSkinParameters* record)
{
  int pointCount = 0;
  int knotCount = 0;
  std::vector<QRNReal3D> points;
  std::vector<double> values;
  // The list readers refuse negative counts and counts the rest of the file
  // cannot hold before they allocate.
  if (!file || !RecordGrammar::readCounts(file, pointCount, knotCount) ||
      !RecordGrammar::readPointList(file, pointCount, points) || !RecordGrammar::readNumberList(file, knotCount, values))
    return nullptr;
  return new QRNNUBSCurve(record, std::move(values), std::move(points), NUBS_CURVE);
}

bool QRNNUBSCurve::buildNURBSRep()
{
  nurbsRep.stride = 3;
  nurbsRep.knots.assign(knots.begin(), knots.end());
  // The first argument is degree + 1: a cubic with 11 knots and 7 points gives 4.
  QRNNURBSCurveRep::adjustNodes(numKnots - numControlPoints, nurbsRep.knots);
  nurbsRep.controlPoints.clear();
  nurbsRep.controlPoints.reserve(controlPoints.size() * 3);
  for (const QRNReal3D& p : controlPoints) {
    nurbsRep.controlPoints.push_back(static_cast<float>(p.x));
    nurbsRep.controlPoints.push_back(static_cast<float>(p.y));
    nurbsRep.controlPoints.push_back(static_cast<float>(p.z));
  }
  return true;
}

// Bounds the control points. A B-spline stays inside the hull of its control points, so the box
// holds the curve but may be larger than needed.
void QRNNUBSCurve::computeBoundingBox()
{
  const double big = std::numeric_limits<double>::max();
  boundingBox.min = QRNReal3D(big, big, big);
  boundingBox.max = QRNReal3D(-big, -big, -big);
  for (const QRNReal3D& p : controlPoints) {
    for (int i = 0; i < 3; ++i) {
      boundingBox.min[i] = std::min(boundingBox.min[i], p[i]);
      boundingBox.max[i] = std::max(boundingBox.max[i], p[i]);
    }
  }
}

// Midpoint rule on |C'(t)|, with 200 samples for each knot span: a cubic with 7 points has 4 spans
// and sums 800 terms.
void QRNNUBSCurve::computeLength()
{
  const int n = 100 * computeOptimalNumSteps();
  const double h = 1.0 / n;
  double sum = 0.0;
  for (int i = 0; i < n; ++i)
    sum += derivativeAt((i + 0.5) * h).norm() * h;
  length = sum;
}

// Must run after construction and after a change to points or knots, because evaluation relies on
// the degree and the end knots set here. On false the curve may be half updated.
bool QRNNUBSCurve::init(bool check)
{
  numKnots = static_cast<int>(knots.size());
  numControlPoints = static_cast<int>(controlPoints.size());
  if (numControlPoints < 2 || numKnots < 2)
    return false;
  computeBoundingBox();
  degree = numKnots - numControlPoints - 1;
  // Each end needs degree + 1 knots of its own, or the two runs written below would overlap.
  if (degree < 1 || numKnots < 2 * degree + 2)
    return false;
  // Forcing the end runs to 0 and 1 makes the curve start at the first control point and finish at
  // the last, which evaluateAt and contains count on. The inner knots aren't rescaled: a 2 from a
  // 0 to 4 range is refused.
  for (int i = 0; i <= degree; ++i) {
    knots[i] = 0.0;
    knots[numKnots - 1 - i] = 1.0;
  }
  // The span search and the basis recursion need ordered knots in [0, 1].
  for (int i = degree + 1; i < numKnots - degree - 1; ++i) {
    // isfinite is there for NaN, which would slip through both comparisons.
    if (!std::isfinite(knots[i]) || knots[i] < knots[i - 1] || knots[i] > 1.0)
      return false;
  }
  // The work tables are sized by the first evaluation that needs them, so a
  // curve that is only stored, or only evaluated for points, allocates less.
  length = -1.0;
  if (!check)
    return true;
  const double tol = parameters->tolerance;
  const QRNReal3D e = boundingBox.max - boundingBox.min;
  if (std::fabs(e.x) >= tol || std::fabs(e.y) >= tol || std::fabs(e.z) >= tol)
    return true;
  // With every extent under tol, the diagonal decides. For tol 1, extents of 0.7 each give 1.47
  // and pass, while 0.5 each give 0.75 and fail.
  return !(tol * tol > e.squaredNorm());
}

// Finds s with knots[s] <= t < knots[s + 1]. For a cubic with knots 0 0 0 0 0.5 1 1 1 1 and 5
// points, t 0.2 gives 3 and t 0.5 gives 4.
int QRNNUBSCurve::tract(double t) const
{
  // No half-open span contains 1, so the last one is named directly.
  if (1.0 - t < 1e-8)
    return numControlPoints - 1;
  int s = 0;
  if (numControlPoints >= 2) {
    int lo = 0;
    int hi = numControlPoints;
    while (hi - lo > 1) {
      const int mid = (lo + hi) / 2;
      if (t < knots[mid])
        hi = mid;
      else
        lo = mid;
    }
    s = lo;
  }
  // Steps over spans narrower than 1e-8, on which the ratios would all drop to 0 and the point
  // with them.
  while (s < numControlPoints - 1 && knots[s + 1] - knots[s] < 1e-8)
    ++s;
  return s;
}

// Fills n(j, i), the basis function j of degree i at t, for j from s - i to s. Other cells aren't
// cleared and may hold values from an earlier call, so callers must stay inside that range. With
// knots 0 0 0 1 1 1, t 0.25 and s 2, column 1 is 0.75, 0.25 and column 2 is 0.5625, 0.375, 0.0625,
// which adds up to 1.
bool QRNNUBSCurve::computeBlending(double t, int s)
{
  sizeBasisTable(blending, numKnots, degree);
  const int p = degree;
  QRNMatrix& n = blending;
  n(s, 0) = 1.0;
  for (int i = 1; i <= p; ++i) {
    // At this edge the term with n(s - i, i - 1) is zero by definition, but its cell may be stale,
    // so it is left out. The line after the inner loop does the same with n(s + 1, i - 1).
    n(s - i, i) = ratio(knots[s + 1] - t, knots[s + 1] - knots[s - i + 1]) * n(s - i + 1, i - 1);
    for (int j = s - i + 1; j <= s - 1; ++j) {
      n(j, i) = ratio(t - knots[j], knots[j + i] - knots[j]) * n(j, i - 1) +
                ratio(knots[j + i + 1] - t, knots[j + i + 1] - knots[j + 1]) * n(j + 1, i - 1);
    }
    n(s, i) = ratio(t - knots[s], knots[s + i] - knots[s]) * n(s, i - 1);
  }
  return true;
}

bool QRNNUBSCurve::computeBlendingPrime(double t, int s)
{
  computeBlending(t, s);
  sizeTable(blendingPrime, numKnots);
  const int p = degree;
  // A derivative is p times the difference of two neighbours of degree p - 1, each over its knot
  // width; the edge tests keep stale cells out. The example at computeBlending gives -1.5, 1 and
  // 0.5, whose sum is 0 because the basis itself sums to 1.
  for (int j = s - p; j <= s; ++j) {
    double d = 0.0;
    if (j > s - p)
      d += ratio(p * blending(j, p - 1), knots[j + p] - knots[j]);
    if (j < s)
      d -= ratio(p * blending(j + 1, p - 1), knots[j + p + 1] - knots[j + 1]);
    blendingPrime[j] = d;
  }
  return true;
}

bool QRNNUBSCurve::computeBlendingSecond(double t, int s)
{
  computeBlending(t, s);
  sizeTable(blendingPrime, numKnots);
  sizeTable(blendingSecond, numKnots);
  const int p = degree;
  // Degree p - 1 derivatives first, kept in blendingPrime; none below degree 2.
  for (int j = s - p + 1; j <= s; ++j) {
    double d = 0.0;
    // For degree 1 there is no column p - 2; the zeros written instead make the second derivative
    // of a polyline 0.
    if (p >= 2) {
      if (j > s - p + 1)
        d += ratio((p - 1) * blending(j, p - 2), knots[j + p - 1] - knots[j]);
      if (j < s)
        d -= ratio((p - 1) * blending(j + 1, p - 2), knots[j + p] - knots[j + 1]);
    }
    blendingPrime[j] = d;
  }
  for (int j = s - p; j <= s; ++j) {
    double d = 0.0;
    if (j > s - p)
      d += ratio(p * blendingPrime[j], knots[j + p] - knots[j]);
    if (j < s)
      d -= ratio(p * blendingPrime[j + 1], knots[j + p + 1] - knots[j + 1]);
    blendingSecond[j] = d;
  }
  // Only now may blendingPrime take the true first derivatives, since the loop above still reads
  // the lower-degree ones from it.
  for (int j = s - p; j <= s; ++j) {
    double d = 0.0;
    if (j > s - p)
      d += ratio(p * blending(j, p - 1), knots[j + p] - knots[j]);
    if (j < s)
      d -= ratio(p * blending(j + 1, p - 1), knots[j + p + 1] - knots[j + 1]);
    blendingPrime[j] = d;
  }
  return true;
}

QRNReal3D QRNNUBSCurve::evaluateAt(double t)
{
  // Close to the ends the control points are returned as stored, so they come out without
  // rounding.
  if (t < 1e-8)
    return controlPoints.front();
  if (t > 1.0 - 1e-8)
    return controlPoints.back();
  const int s = tract(t);
  QRNReal3D sum;
  if (degree == 1) {
    // The two basis values computeBlending makes for a polyline, the same
    // operations without the table.
    const double span = knots[s + 1] - knots[s];
    // With knots 0.25 and 0.5 around t 0.3 the weights are 0.8 and 0.2, so 10 and 20 blend to 12.
    sum += controlPoints[s - 1] * (ratio(knots[s + 1] - t, span) * 1.0);
    sum += controlPoints[s] * (ratio(t - knots[s], span) * 1.0);
    return sum;
  }
  // The table is a member, so two threads must not evaluate one curve at the same time.
  computeBlending(t, s);
  for (int j = s - degree; j <= s; ++j)
    sum += controlPoints[j] * blending(j, degree);
  return sum;
}

QRNReal3D QRNNUBSCurve::derivativeAt(double t)
{
  t = clampParameter(t);
  const int s = tract(t);
  computeBlendingPrime(t, s);
  QRNReal3D sum;
  for (int j = s - degree; j <= s; ++j)
    sum += controlPoints[j] * blendingPrime[j];
  return sum;
}

QRNReal3D QRNNUBSCurve::secondDerivativeAt(double t)
{
  t = clampParameter(t);
  const int s = tract(t);
  computeBlendingSecond(t, s);
  QRNReal3D sum;
  for (int j = s - degree; j <= s; ++j)
    sum += controlPoints[j] * blendingSecond[j];
  return sum;
}

bool QRNNUBSCurve::derivativesAt(double t, QRNReal3D& point, QRNReal3D& first, QRNReal3D& second)
{
  t = clampParameter(t);
  const int s = tract(t);
  // One fill serves all three sums, as this call also leaves the basis values in blending.
  computeBlendingSecond(t, s);
  QRNReal3D p, d1, d2;
  for (int j = s - degree; j <= s; ++j) {
    p += controlPoints[j] * blending(j, degree);
    d1 += controlPoints[j] * blendingPrime[j];
    d2 += controlPoints[j] * blendingSecond[j];
  }
  if (t < 1e-8)
    p = controlPoints.front();
  else if (t > 1.0 - 1e-8)
    p = controlPoints.back();
  point = p;
  first = d1;
  second = d2;
  return true;
}

// Gives the basis as polynomials: result(i, p, r) is the coefficient of t^p in function i on span
// r, with t the curve parameter and not an offset into the span. Knots 0 0 1 1 with 2 functions
// have order 2 and one span, and the result is 1 - t and t.
QRNTensor<double, 3> QRNNUBSCurve::computeBlending(const std::vector<double>& k, int numBasis)
{
  const int size = static_cast<int>(k.size());
  const int order = size - numBasis;
  const int spans = size - 2 * order + 1;
  if (order < 1 || numBasis < 1 || spans < 1)
    return QRNTensor<double, 3>();
  // Every level for every index: [index][power][span]. Two tables in
  // turn, each cleared before it takes the next level (a fresh one is zero).
  QRNTensor<double, 3> level(size, order, spans);
  QRNTensor<double, 3> next(size, order, spans);
  for (int r = 0; r < spans; ++r)
    level(order - 1 + r, 0, r) = 1.0;
  for (int g = 1; g < order; ++g) {
    std::fill(next.data(), next.data() + next.count(), 0.0);
    for (int h = 0; h <= size - g - 2; ++h) {
      const double a = k[h], b = k[h + g], c = k[h + 1], d = k[h + g + 1];
      const double left = b - a >= 1e-8 ? 1.0 / (b - a) : 0.0;
      const double right = d - c >= 1e-8 ? 1.0 / (d - c) : 0.0;
      // (t - a) left and (d - t) right are split into their constant parts, K and J, and their
      // factors of t, which raise the power by one below.
      const double J = d * right;
      const double K = -a * left;
      for (int r = 0; r < spans; ++r) {
        for (int p = 0; p <= g; ++p) {
          double v = J * level(h + 1, p, r) + K * level(h, p, r);
          if (p > 0)
            v += level(h, p - 1, r) * left - level(h + 1, p - 1, r) * right;
          next(h, p, r) = v;
        }
      }
    }
    level.swap(next);
  }
  QRNTensor<double, 3> result(numBasis, order, spans);
  for (int i = 0; i < numBasis; ++i)
    for (int p = 0; p < order; ++p)
      for (int r = 0; r < spans; ++r)
        result(i, p, r) = level(i, p, r);
  return result;
}

int QRNNUBSCurve::computeOptimalNumSteps()
{
  // With knots = points + degree + 1 this comes to 2 (points - degree), two steps for each knot
  // span. After a successful init it is at least 2, so it can serve as a divisor.
  return 2 * (2 * numControlPoints - numKnots) + 2;
}

double QRNNUBSCurve::parameterAt(const QRNReal3D& p)
{
  const int n = computeOptimalNumSteps();
  const double h = 1.0 / n;
  double best = 0.5 * h;
  double bestSq = std::numeric_limits<double>::infinity();
  for (int i = 0; i < n; ++i) {
    const double t = (i + 0.5) * h;
    const double d = (p - evaluateAt(t)).squaredNorm();
    if (d < bestSq) {
      bestSq = d;
      best = t;
    }
  }
  // The scan has to pick the right neighbourhood, as the refinement only improves from where it
  // starts. Its search halves the step before use, so the first probes reach 2 h to each side.
  return parameterAtNew(p, best, 2.0 * h);
}

// Alternates Newton's steps with a pattern search that takes over when they stall or move away.
// Going back to Newton needs a strictly smaller distance, and step only shrinks, so the loop ends.
double QRNNUBSCurve::parameterAtNew(const QRNReal3D& p, double t0, double step)
{
  double best = std::clamp(t0, 0.0, 1.0);
  QRNReal3D residual = p - evaluateAt(best);
  double bestSq = residual.squaredNorm();
  for (;;) {
    // Newton's steps from the best parameter so far.
    double t = best;
    QRNReal3D d0 = residual;
    double curSq = bestSq;
    bool converged = true;
    for (int iteration = 0; iteration < 20; ++iteration) {
      const QRNReal3D d = derivativeAt(t);
      const double dd = d.squaredNorm();
      if (dd < 1e-16) {
        converged = false;
        break;
      }
      // The residual projected on the tangent gives the step: (0.5, 2, 0) on a derivative (10, 0,
      // 0) is 5 / 100 = 0.05.
      const double m = d0.dot(d) / dd;
      // At an end with the step pointing outwards, the end is the answer. The exact comparison
      // works because clamp returns the bounds themselves.
      if ((t == 0.0 && m < 0.0) || (t == 1.0 && m > 0.0))
        return t;
      t = std::clamp(t + m, 0.0, 1.0);
      const QRNReal3D d1 = p - evaluateAt(t);
      const double r = d1.squaredNorm();
      if (!(r <= curSq)) {
        converged = false;
        break;
      }
      if (curSq < 1e-16 || std::fabs(m) < 1e-8)
        return t;
      d0 = d1;
      curSq = r;
    }
    if (converged)
      return t;
    // Pattern search around the best parameter with halving steps.
    bool improved = false;
    while (!improved) {
      step *= 0.5;
      if (step < 1e-16)
        return best;
      // best can move inside this loop, and the later offsets then start from the new place.
      for (const int j : {-2, -1, 1, 2}) {
        const double candidate = best + j * step;
        if (candidate < 0.0 || candidate > 1.0)
          continue;
        const QRNReal3D r = p - evaluateAt(candidate);
        const double sq = r.squaredNorm();
        if (sq < bestSq) {
          best = candidate;
          residual = r;
          bestSq = sq;
          improved = true;
        }
      }
    }
  }
}

// Newton's method on (C - p) . C' = 0, improving t in place. True means that C(t) lies within
// tolerance of p; for a p off the curve the answer is false even when t has reached the nearest
// point.
bool QRNNUBSCurve::parameterAtNewtonIteration(const QRNReal3D& p, double& t, double tolerance, int iterationsLeft)
{
  for (; iterationsLeft >= 0; --iterationsLeft) {
    QRNReal3D c, d1, d2;
    derivativesAt(t, c, d1, d2);
    const QRNReal3D d = c - p;
    const double dn = d.norm();
    if (dn < tolerance)
      return true;
    const double speed = d1.norm();
    // A cosine under 0.001 between tangent and offset means they are perpendicular: the foot point
    // is reached, yet p is still out of tolerance.
    if (speed < 1e-16 || std::fabs(d1.dot(d)) / (speed * dn) < 0.001)
      return false;
    const double denominator = d2.dot(d) + speed * speed;
    if (std::fabs(denominator) < 1e-16)
      return false;
    const double delta = -d1.dot(d) / denominator;
    if (std::fabs(delta) * speed < tolerance)
      return false;
    t = std::clamp(t + delta, 0.0, 1.0);
  }
  return false;
}

bool QRNNUBSCurve::contains(const QRNReal3D& p, double& t, double tol)
{
  // Testing the ends first gives them exactly 0 or 1, and the seam of a closed curve gets 0. t is
  // overwritten even when the answer turns out false.
  if (p.isEqual(controlPoints.front(), tol)) {
    t = 0.0;
    return true;
  }
  if (p.isEqual(controlPoints.back(), tol)) {
    t = 1.0;
    return true;
  }
  t = parameterAt(p);
  const QRNReal3D q = evaluateAt(t);
  if (!q.isEqual(p, tol))
    return false;
  if (q.isEqual(controlPoints.front(), tol))
    t = 0.0;
  else if (q.isEqual(controlPoints.back(), tol))
    t = 1.0;
  return true;
}

bool QRNNUBSCurve::liesOnPlaneOrthogonalTo(const QRNReal3D& n, double tol)
{
  for (int i = 0; i < numControlPoints; ++i) {
    // The modulo adds the closing step from the last point to the first. tol is a distance only if
    // n has unit length.
    const QRNReal3D step = controlPoints[(i + 1) % numControlPoints] - controlPoints[i];
    if (!(std::fabs(n.dot(step)) <= tol))
      return false;
  }
  return true;
}

namespace {

// The chord of the control polygon that isLinear and convertToSegment test
// against: to the last control point apart from the first.
QRNReal3D chordOf(const std::vector<QRNReal3D>& points)
{
  const QRNReal3D& first = points.front();
  for (std::size_t k = points.size() - 1; k > 0; --k) {
    const QRNReal3D v = points[k] - first;
    if (!isRepeatedPoint(v))
      return v;
  }
  // Reached when the points all coincide; the vector is then close to zero and convertToSegment
  // refuses it.
  return points[1] - first;
}

bool interiorOnChord(const std::vector<QRNReal3D>& points, const QRNReal3D& v)
{
  const double vv = v.squaredNorm();
  for (std::size_t j = 1; j + 1 < points.size(); ++j) {
    const QRNReal3D w = points[j] - points.front();
    const double along = w.dot(v);
    // |w x v|^2 is the squared distance from the chord times vv, so the limit is a distance of
    // 1e-4, whatever tolerance the parameters hold. along between 0 and vv keeps the point between
    // the chord's ends.
    if (w.cross(v).squaredNorm() > 1e-8 * vv || along < 0.0 || along > vv)
      return false;
  }
  return true;
}

}  // namespace

bool QRNNUBSCurve::isLinear()
{
  if (numControlPoints <= 2)
    return true;
  return interiorOnChord(controlPoints, chordOf(controlPoints));
}

QRNSegment* QRNNUBSCurve::convertToSegment()
{
  if (controlPoints.size() < 2)
    return nullptr;
  const QRNReal3D v = chordOf(controlPoints);
  if (isRepeatedPoint(v) || !interiorOnChord(controlPoints, v))
    return nullptr;
  std::unique_ptr<QRNSegment> segment(new QRNSegment(parameters, controlPoints.front(), controlPoints.back()));
  if (!segment->init(true))
    return nullptr;
  return segment.release();
}

bool QRNNUBSCurve::projectOnPlane(const QRNReal3D& q, const QRNReal3D& n)
{
  // n must have unit length. With q at the origin and n (0, 0, 1), the point (1, 2, 5) gets -5 n
  // and lands on (1, 2, 0).
  for (QRNReal3D& p : controlPoints)
    p += n * n.dot(q - p);
  // A straight curve along n collapses to a point and gives false here; its control points stay
  // projected.
  return init(true);
}

// Moving the control points moves the curve. Bounding box and cached length keep their old values
// here and in rotate and scale, so init has to follow, as it does in QRNLine::copy.
int QRNNUBSCurve::move(const QRNReal3D& v)
{
  for (QRNReal3D& p : controlPoints)
    p += v;
  return 0;
}

int QRNNUBSCurve::rotate(const QRNMatrix3D& m)
{
  for (QRNReal3D& p : controlPoints)
    p = m * p;
  return 0;
}

int QRNNUBSCurve::scale(double f)
{
  for (QRNReal3D& p : controlPoints)
    p *= f;
  return 0;
}

int QRNNUBSCurve::computeXYShadow(double*& xy)
{
  // The caller frees this with delete[]. The return value counts points, so the array holds twice
  // as many doubles.
  xy = new double[2 * controlPoints.size()];
  for (std::size_t i = 0; i < controlPoints.size(); ++i) {
    xy[2 * i] = controlPoints[i].x;
    xy[2 * i + 1] = controlPoints[i].y;
  }
  return static_cast<int>(controlPoints.size());
}

QRNNUBSCurve* QRNNUBSCurve::toNURBS()
{
  return copy();
}

QRNOrientedBox QRNNUBSCurve::getOrientedBox()
{
  return QRNOrientedBox(controlPoints);
}

// The point at t comes to lie at 1 - t. Mirroring the knots and reading them backwards keeps them
// rising: 0 0 0.3 1 1 becomes 0 0 0.7 1 1. The caller owns the new curve and must run init before
// evaluating it.
QRNLine* QRNNUBSCurve::inverse() const
{
  std::vector<double> k(knots.size());
  for (std::size_t i = 0; i < knots.size(); ++i)
    k[i] = 1.0 - knots[knots.size() - 1 - i];
  std::vector<QRNReal3D> points(controlPoints.rbegin(), controlPoints.rend());
  return new QRNNUBSCurve(parameters, std::move(k), std::move(points), NUBS_CURVE);
}

// Only the data and the counts change; degree, box and length still belong to the old curve until
// init runs.
void QRNNUBSCurve::replace(std::vector<double> newKnots, std::vector<QRNReal3D> newPoints)
{
  knots = std::move(newKnots);
  controlPoints = std::move(newPoints);
  numKnots = static_cast<int>(knots.size());
  numControlPoints = static_cast<int>(controlPoints.size());
}
