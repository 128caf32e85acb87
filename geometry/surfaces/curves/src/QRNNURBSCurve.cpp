// The rational curve's representation, evaluation by the quotient rules, its
// record, HTML and render forms.
#include <SurfKit/QRNNURBSCurve.h>

#include <SurfKit/SurfKitRuntime.h>
#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/RecordGrammar.h>

#include <cmath>

PainterHook QRNNURBSCurve::painter{&SurfKitRuntime::painterHooks, SurfKitRuntime::NURBSCurve};

QRNNURBSCurve::QRNNURBSCurve(QRNSkinParameters* record) : QRNNUBSCurve(record, NURBS_CURVE) {}

// The count comes from controlPoints because points has been moved from by then. Equal weights
// cancel in the quotient, which leaves the plain B-spline curve.
QRNNURBSCurve::QRNNURBSCurve(QRNSkinParameters* record, std::vector<double> k, std::vector<QRNReal3D> points)
    : QRNNUBSCurve(record, std::move(k), std::move(points), NURBS_CURVE), weights(controlPoints.size(), 1.0)
{
}

// The weights are stored unchecked; init refuses a count that differs from the number of points.
QRNNURBSCurve::QRNNURBSCurve(QRNSkinParameters* record, std::vector<double> k, std::vector<double> w,
                             std::vector<QRNReal3D> points)
    : QRNNUBSCurve(record, std::move(k), std::move(points), NURBS_CURVE), weights(std::move(w))
{
}

QRNNURBSCurve::QRNNURBSCurve(const QRNNUBSCurve& curve)
    : QRN::CompGeom::Utility::Object(curve), QRNNUBSCurve(curve), weights(controlPoints.size(), 1.0)
{
  // The base copy brings the source's type along; join casts to this class by getType, so the type
  // must be set here.
  type = static_cast<QRNObject::Type>(NURBS_CURVE);
}

QRNNURBSCurve::QRNNURBSCurve(const QRNNURBSCurve& other)
    : QRN::CompGeom::Utility::Object(other), QRNNUBSCurve(other), weights(other.weights)
{
}

QRNNURBSCurve& QRNNURBSCurve::operator=(const QRNNURBSCurve& other)
{
  if (this != &other) {
    QRNNUBSCurve::operator=(other);
    weights = other.weights;
  }
  return *this;
}

QRNNURBSCurve::~QRNNURBSCurve() = default;

std::ostream& QRNNURBSCurve::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  out << "<h3>NURBS Curve</h3>";
  out << "<b>N. of control points: </b>" << numControlPoints << "<br />";
  out << "<b>N. of knots: </b>" << numKnots << "<br />";
  out << "<b>Control points:</b><br />" << controlPoints;
  out << "<b>Weights:</b><br />" << weights;
  out << "<b>Knots:</b><br />" << knots;
  return out;
}

void QRNNURBSCurve::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNNURBSCurve::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

QRNNURBSCurve* QRNNURBSCurve::copy() const
{
  return new QRNNURBSCurve(*this);
}

// readGeometry reads points, weights and knots in this same order, so both must change together.
// The number of weights is not written because it equals the point count.
bool QRNNURBSCurve::saveGeometry(std::FILE* file) const
{
  RecordGrammar::writeKeyword(file, "NURBS");
  RecordGrammar::writeCounts(file, numControlPoints, numKnots);
  RecordGrammar::writePointList(file, controlPoints);
  RecordGrammar::writeNumberList(file, weights);
  RecordGrammar::writeNumberList(file, knots);
  return true;
}

// Starts at the counts, not at the keyword that saveGeometry writes first. The caller owns the
// curve, which has not been through init yet.
QRNLine* QRNNURBSCurve::readGeometry(std::FILE* file, QRNSkinParameters* record)
{
  int pointCount = 0;
  int knotCount = 0;
  std::vector<QRNReal3D> points;
  std::vector<double> w;
  std::vector<double> k;
  // The list readers refuse negative counts and counts the rest of the file
  // cannot hold before they allocate; one weight per point.
  if (!file || !RecordGrammar::readCounts(file, pointCount, knotCount) ||
      !RecordGrammar::readPointList(file, pointCount, points) || !RecordGrammar::readNumberList(file, pointCount, w) ||
      !RecordGrammar::readNumberList(file, knotCount, k))
    return nullptr;
  return new QRNNURBSCurve(record, std::move(k), std::move(w), std::move(points));
}

// Fills the float form with four numbers per point, the coordinates already multiplied by the
// weight: point (2, 4, 0) with weight 0.5 becomes 1, 2, 0, 0.5.
bool QRNNURBSCurve::buildNURBSRep()
{
  nurbsRep.stride = 4;
  nurbsRep.knots.assign(knots.begin(), knots.end());
  // Knots minus control points is the order, degree + 1. adjustNodes changes only the float copy,
  // so the curve's own knots keep their repeated values.
  QRNNURBSCurveRep::adjustNodes(numKnots - numControlPoints, nurbsRep.knots);
  nurbsRep.controlPoints.clear();
  nurbsRep.controlPoints.reserve(controlPoints.size() * 4);
  for (std::size_t i = 0; i < controlPoints.size(); ++i) {
    const double w = i < weights.size() ? weights[i] : 1.0;
    const QRNReal3D& p = controlPoints[i];
    nurbsRep.controlPoints.push_back(static_cast<float>(p.x * w));
    nurbsRep.controlPoints.push_back(static_cast<float>(p.y * w));
    nurbsRep.controlPoints.push_back(static_cast<float>(p.z * w));
    nurbsRep.controlPoints.push_back(static_cast<float>(w));
  }
  return true;
}

bool QRNNURBSCurve::init(bool check)
{
  // Evaluation reads one weight per control point. Weights of both signs
  // make the denominator vanish inside the curve (points at infinity, and
  // samplings that never end); above 1e100 the cube of the weight sum in the
  // second derivative overflows, with the same end.
  if (weights.size() != controlPoints.size())
    return false;
  // NaN would slip through both comparisons, so isfinite has to catch it.
  for (const double w : weights)
    if (!std::isfinite(w) || w < 0.0 || w > 1e100)
      return false;
  return QRNNUBSCurve::init(check);
}

// Mirrors the knots about the middle of the range 0 to 1: {0, 0, 0, 0.25, 1, 1, 1} becomes {0, 0,
// 0, 0.75, 1, 1, 1}. Points and weights are reversed together so each weight stays with its point.
// The caller owns the result, which still needs init.
QRNLine* QRNNURBSCurve::inverse() const
{
  std::vector<double> k(knots.size());
  for (std::size_t i = 0; i < knots.size(); ++i)
    k[i] = 1.0 - knots[knots.size() - 1 - i];
  return new QRNNURBSCurve(parameters, std::move(k), std::vector<double>(weights.rbegin(), weights.rend()),
                           std::vector<QRNReal3D>(controlPoints.rbegin(), controlPoints.rend()));
}

QRNReal3D QRNNURBSCurve::evaluateAt(double t)
{
  // Near the ends the control point itself is returned, exact and without blending.
  if (t < 1e-8)
    return controlPoints.front();
  if (t > 1.0 - 1e-8)
    return controlPoints.back();
  const int s = tract(t);
  computeBlending(t, s);
  QRNReal3D a;
  double w = 0.0;
  // Only the degree + 1 points from s - degree to s count. With blending values 0.25, 0.5, 0.25
  // and weights 1, 0.5, 1, the sum w is 0.75; dividing by it makes the weighted values add up to 1
  // again.
  for (int j = s - degree; j <= s; ++j) {
    const double nw = blending(j, degree) * weights[j];
    a += controlPoints[j] * nw;
    w += nw;
  }
  return a / w;
}

QRNReal3D QRNNURBSCurve::derivativeAt(double t)
{
  t = t < 1e-8 ? 0.0 : (t > 1.0 - 1e-8 ? 1.0 : t);
  const int s = tract(t);
  // This call must leave the plain blending values ready as well, since the loop reads both.
  computeBlendingPrime(t, s);
  QRNReal3D a, a1;
  double w = 0.0, w1 = 0.0;
  for (int j = s - degree; j <= s; ++j) {
    const double nw = blending(j, degree) * weights[j];
    const double nw1 = blendingPrime[j] * weights[j];
    a += controlPoints[j] * nw;
    a1 += controlPoints[j] * nw1;
    w += nw;
    w1 += nw1;
  }
  return (a1 * w - a * w1) / (w * w);
}

bool QRNNURBSCurve::derivativesAt(double t, QRNReal3D& point, QRNReal3D& first, QRNReal3D& second)
{
  // The unclamped parameter is kept so the point at either end can be replaced by the exact
  // control point, as evaluateAt returns it; the derivatives come from the clamped one.
  const double given = t;
  t = t < 1e-8 ? 0.0 : (t > 1.0 - 1e-8 ? 1.0 : t);
  const int s = tract(t);
  computeBlendingSecond(t, s);
  QRNReal3D a, a1, a2;
  double w = 0.0, w1 = 0.0, w2 = 0.0;
  for (int j = s - degree; j <= s; ++j) {
    const double nw = blending(j, degree) * weights[j];
    const double nw1 = blendingPrime[j] * weights[j];
    const double nw2 = blendingSecond[j] * weights[j];
    a += controlPoints[j] * nw;
    a1 += controlPoints[j] * nw1;
    a2 += controlPoints[j] * nw2;
    w += nw;
    w1 += nw1;
    w2 += nw2;
  }
  point = a / w;
  first = (a1 * w - a * w1) / (w * w);
  second = (a2 * (w * w) - a1 * (2.0 * w * w1) - a * (w * w2) + a * (2.0 * w1 * w1)) / (w * w * w);
  if (given < 1e-8)
    point = controlPoints.front();
  else if (given > 1.0 - 1e-8)
    point = controlPoints.back();
  return true;
}

QRNReal3D QRNNURBSCurve::secondDerivativeAt(double t)
{
  QRNReal3D point, first, second;
  derivativesAt(t, point, first, second);
  return second;
}
