// The rational surface's representation, its evaluation by the quotient
// rules, its HTML and record forms and the editing steps on weighted points.
#include <SurfKit/QRNNURBSSurface.h>

#include <SurfKit/SurfKitRuntime.h>
#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/RecordGrammar.h>

#include <cmath>
#include <memory>

// One hook serves all surfaces of this class; draw and basicDraw do nothing while it tests false.
PainterHook QRNNURBSSurface::painter{&SurfKitRuntime::painterHooks, SurfKitRuntime::NURBSSurface};

QRNNURBSSurface::QRNNURBSSurface(QRNSkinParameters* record) : QRNNUBSSurface(record, NURBS_SURFACE), weights(3) {}

// Unit weights make the denominator the sum of the blending functions, which is one, so the
// surface starts out equal to the plain B-spline on the same net.
QRNNURBSSurface::QRNNURBSSurface(QRNSkinParameters* record, const std::vector<double>& u,
                                 const std::vector<double>& v, const QRNTensor<QRNReal3D, 2>& net)
    : QRNNUBSSurface(record, u, v, net, NURBS_SURFACE), weights(net.size(0), net.size(1))
{
  for (int i = 0; i < net.size(0); ++i)
    for (int j = 0; j < net.size(1); ++j)
      weights(i, j) = 1.0;
}

// The weights are taken as given. A matrix whose shape differs from the net is not refused here
// but in prepareEvaluation.
QRNNURBSSurface::QRNNURBSSurface(QRNSkinParameters* record, const std::vector<double>& u,
                                 const std::vector<double>& v, const QRNTensor<QRNReal3D, 2>& net, const QRNMatrix& w)
    : QRNNUBSSurface(record, u, v, net, NURBS_SURFACE), weights(w)
{
}

QRNNURBSSurface::QRNNURBSSurface(const QRNNURBSSurface& other)
    : QRN::CompGeom::Utility::Object(other), QRNNUBSSurface(other), weights(other.weights)
{
}

QRNNURBSSurface& QRNNURBSSurface::operator=(const QRNNURBSSurface& other)
{
  if (this != &other) {
    QRNNUBSSurface::operator=(other);
    weights = other.weights;
  }
  return *this;
}

QRNNURBSSurface::~QRNNURBSSurface() = default;

std::ostream& QRNNURBSSurface::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  out << "<h3>NURBS Surface</h3>";
  out << "<b>N. U control points: </b>" << numUControlPoints << "<br />";
  out << "<b>N. V control points: </b>" << numVControlPoints << "<br />";
  out << "<b>N. U knots: </b>" << numUKnots << "<br />";
  out << "<b>N. V knots: </b>" << numVKnots << "<br />";
  out << "<b>Control points:</b><br />" << controlPoints;
  out << "<b>Weights:</b><br />";
  writeHtmlInfo(out, weights);
  out << "<b>U knots:</b><br />" << uKnots;
  out << "<b>V knots:</b><br />" << vKnots;
  return out;
}

void QRNNURBSSurface::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNNURBSSurface::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

// The caller owns the returned surface.
QRNNURBSSurface* QRNNURBSSurface::copy() const
{
  return new QRNNURBSSurface(*this);
}

// The record holds the keyword, the point and knot counts, the points row by row, the weights row
// by row, then the u and v knots. A reader depends on this order, since the counts come ahead of
// the lists they measure.
bool QRNNURBSSurface::saveGeometry(std::FILE* file) const
{
  RecordGrammar::writeKeyword(file, "NURBS");
  RecordGrammar::writeCounts(file, numUControlPoints, numVControlPoints);
  RecordGrammar::writeCounts(file, numUKnots, numVKnots);
  std::vector<QRNReal3D> row;
  for (int i = 0; i < numUControlPoints; ++i) {
    // The net is contiguous with the v index running fastest: with 3 points in v, row 2 is
    // elements 6 to 8. The wide type keeps the product from overflowing an int.
    row.assign(controlPoints.data() + static_cast<long long>(i) * numVControlPoints,
               controlPoints.data() + static_cast<long long>(i + 1) * numVControlPoints);
    RecordGrammar::writePointList(file, row);
  }
  std::vector<double> line;
  // A weight matrix of another shape cannot be indexed by the net, so ones are written and the
  // record still carries one weight per point.
  const bool fits = weights.getRowCount() == numUControlPoints && weights.getColumnCount() == numVControlPoints;
  for (int i = 0; i < numUControlPoints; ++i) {
    // Refilled for each row, so no weight of the row before remains.
    line.assign(static_cast<std::size_t>(numVControlPoints), 1.0);
    if (fits)
      for (int j = 0; j < numVControlPoints; ++j)
        line[j] = weights(i, j);
    RecordGrammar::writeNumberList(file, line);
  }
  RecordGrammar::writeNumberList(file, uKnots);
  RecordGrammar::writeNumberList(file, vKnots);
  return true;
}

// Passing check as false skips the scan of the weight values, but the shapes are compared either
// way. The base class has the last word once the weights have passed.
bool QRNNURBSSurface::prepareEvaluation(bool check)
{
  // An empty direction fails the plain checks; refusing it here first keeps
  // a record of many empty rows from a walk over its weight rows.
  if (numUControlPoints < 1 || numVControlPoints < 1)
    return QRNNUBSSurface::prepareEvaluation(check);
  // Evaluation (and so the samples) reads one weight per control point.
  if (weights.getRowCount() != numUControlPoints || weights.getColumnCount() != numVControlPoints)
    return false;
  // A zero, negative or non-finite weight lets the denominator vanish: points
  // and iso-curves that are not numbers.
  if (check)
    for (int i = 0; i < numUControlPoints; ++i)
      for (int j = 0; j < numVControlPoints; ++j)
        if (!std::isfinite(weights(i, j)) || !(weights(i, j) > 0.0))
          return false;
  return QRNNUBSSurface::prepareEvaluation(check);
}

QRNReal3D QRNNURBSSurface::evaluateAt(double u, double v)
{
  SurfaceBasis::Direction du = uDirection(), dv = vDirection();
  return SurfaceBasis::rationalPoint(controlPoints, weights, du, dv, u, v);
}

namespace {

// The homogeneous sums of the point and its first partials over the span,
// from the tables the caller filled (a null factor table skips its partial).
struct RationalFirstSums
{
  // A sums the weighted points and W the weights, so the point is A / W. Two points 0 and 3 with
  // weights 1 and 2, each blended by 0.5, give A = 3, W = 1.5 and the point 2.
  QRNReal3D A{0.0, 0.0, 0.0}, Au{0.0, 0.0, 0.0}, Av{0.0, 0.0, 0.0};
  double W = 0.0, Wu = 0.0, Wv = 0.0;
};

RationalFirstSums rationalFirstSums(const QRNTensor<QRNReal3D, 2>& net, const QRNMatrix& w, int su, int p,
                                    const QRNTensor<double, 2>& bu, const double* du, int sv, int q,
                                    const QRNTensor<double, 2>& bv, const double* dv)
{
  RationalFirstSums s;
  // Of a basis of degree p, just p + 1 functions can be nonzero on a span: for su = 4 and p = 2
  // the rows 2, 3 and 4. The span must therefore belong to the same parameter as the tables.
  for (int i = su - p; i <= su; ++i) {
    const double n = bu(i, p), n1 = du ? du[i] : 0.0;
    for (int j = sv - q; j <= sv; ++j) {
      const double m = bv(j, q), m1 = dv ? dv[j] : 0.0;
      const double wij = w(i, j);
      const QRNReal3D& P = net(i, j);
      const double c = n * m * wij, cu = n1 * m * wij, cv = n * m1 * wij;
      s.A += c * P;
      s.W += c;
      s.Au += cu * P;
      s.Wu += cu;
      s.Av += cv * P;
      s.Wv += cv;
    }
  }
  return s;
}

}  // namespace

// The blending tables are members overwritten by each such call, so two evaluations on one surface
// must not run at the same time.
QRNReal3D QRNNURBSSurface::uDerivativeAt(double u, double v)
{
  // Clamped first, so that the span lookup and the blending tables work from the same value.
  u = SurfaceBasis::clampParameter(u);
  v = SurfaceBasis::clampParameter(v);
  const int su = uTract(u), sv = vTract(v);
  // Nothing else here fills uBlending, which the sums also read, so this call must leave both the
  // values and the derivatives for u.
  computeuBlendingPrime(u, su);
  computevBlending(v, sv);
  const RationalFirstSums s = rationalFirstSums(controlPoints, weights, su, uDegree, uBlending, uBlendingPrime.data(),
                                                sv, vDegree, vBlending, nullptr);
  // Quotient rule for A / W. In one coordinate, A = 4, W = 2, Au = 3 and Wu = 1 give (2 * 3 - 1 *
  // 4) / 4 = 0.5.
  return (1.0 / (s.W * s.W)) * (s.W * s.Au - s.Wu * s.A);
}

// The roles are swapped against uDerivativeAt: u needs plain blending values, and the null table
// leaves Au and Wu at zero.
QRNReal3D QRNNURBSSurface::vDerivativeAt(double u, double v)
{
  u = SurfaceBasis::clampParameter(u);
  v = SurfaceBasis::clampParameter(v);
  const int su = uTract(u), sv = vTract(v);
  computeuBlending(u, su);
  computevBlendingPrime(v, sv);
  const RationalFirstSums s = rationalFirstSums(controlPoints, weights, su, uDegree, uBlending, nullptr, sv, vDegree,
                                                vBlending, vBlendingPrime.data());
  return (1.0 / (s.W * s.W)) * (s.W * s.Av - s.Wv * s.A);
}

// One pass over the span yields the point and both partials, which suits the Newton solver that
// needs them together in each round. The spans are named iu and iv because su and sv are the
// results here.
bool QRNNURBSSurface::firstDerivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv)
{
  u = SurfaceBasis::clampParameter(u);
  v = SurfaceBasis::clampParameter(v);
  const int iu = uTract(u), iv = vTract(v);
  computeuBlendingPrime(u, iu);
  computevBlendingPrime(v, iv);
  const RationalFirstSums s = rationalFirstSums(controlPoints, weights, iu, uDegree, uBlending, uBlendingPrime.data(),
                                                iv, vDegree, vBlending, vBlendingPrime.data());
  const double r = 1.0 / s.W, r2 = r * r;
  point = r * s.A;
  su = r2 * (s.W * s.Au - s.Wu * s.A);
  sv = r2 * (s.W * s.Av - s.Wv * s.A);
  return true;
}

bool QRNNURBSSurface::derivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv,
                                    QRNReal3D& suu, QRNReal3D& svv, QRNReal3D& suv)
{
  SurfaceBasis::Direction du = uDirection(), dv = vDirection();
  SurfaceBasis::rationalDerivatives(controlPoints, weights, du, dv, u, v, point, su, sv, suu, svv, suv);
  return true;
}

// A curve at fixed u runs along v, so it takes the v knots and one point per v column. isoPoints
// fills the points and weights together. The caller owns the result and gets null when u is out of
// range or the curve fails to initialise.
QRNNUBSCurve* QRNNURBSSurface::extractIsoParametricCurveAtU(double u, bool check)
{
  // Unlike evaluation, this refuses a parameter outside the unit interval instead of clamping it;
  // the negated test refuses NaN too.
  if (!(u >= 0.0 && u <= 1.0))
    return nullptr;
  std::vector<QRNReal3D> points(static_cast<std::size_t>(numVControlPoints));
  std::vector<double> w;
  isoPoints(true, u, points, &weights, &w);
  std::unique_ptr<QRNNURBSCurve> curve(new QRNNURBSCurve(parameters, vKnots, std::move(w), std::move(points)));
  // Ownership passes to the caller on success; otherwise the smart pointer destroys the curve on
  // return.
  return curve->init(check) ? curve.release() : nullptr;
}

// Counterpart along u: the fixed v leaves the u knots and one point per u row.
QRNNUBSCurve* QRNNURBSSurface::extractIsoParametricCurveAtV(double v, bool check)
{
  if (!(v >= 0.0 && v <= 1.0))
    return nullptr;
  std::vector<QRNReal3D> points(static_cast<std::size_t>(numUControlPoints));
  std::vector<double> w;
  isoPoints(false, v, points, &weights, &w);
  std::unique_ptr<QRNNURBSCurve> curve(new QRNNURBSCurve(parameters, uKnots, std::move(w), std::move(points)));
  return curve->init(check) ? curve.release() : nullptr;
}

// This and the next three edits hand the weights to the base class routine so that they can change
// along with the net. If the two shapes came apart, prepareEvaluation would refuse the surface.
bool QRNNURBSSurface::insertKnot(char direction, double knot)
{
  return insertKnotWith(direction, knot, &weights);
}

bool QRNNURBSSurface::degreeElevation(char direction, int degree)
{
  return degreeElevationWith(direction, degree, &weights);
}

bool QRNNURBSSurface::reverseParametrization(char direction)
{
  return reverseParametrizationWith(direction, &weights);
}

bool QRNNURBSSurface::rotateParametrization()
{
  return rotateParametrizationWith(&weights);
}
