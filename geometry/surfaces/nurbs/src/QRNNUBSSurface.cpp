// Representation, initialisation, comparison, transforms, evaluation and the
// HTML and record forms of the B-spline surface.
#include <SurfKit/QRNNUBSSurface.h>

#include <SurfKit/SurfKitRuntime.h>
#include <SurfKit/Fitting.h>
#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/RecordGrammar.h>

#include <algorithm>
#include <cmath>
#include <limits>

// Holds a clamped tensor-product surface as two knot vectors and a control net, and evaluates it
// through the SurfaceBasis functions. Construction only stores the data; init derives the degrees,
// sizes the basis tables, forces the end knots to 0 and 1 and samples the surface, and has to
// succeed before evaluation. Evaluations find the knot span, fill the member tables and sum over
// the net. The tables are scratch space shared by all evaluations of one object, so these methods
// are not const and two threads must not evaluate the same surface at once.
PainterHook QRNNUBSSurface::painter{&SurfKitRuntime::painterHooks, SurfKitRuntime::NUBSSurface};

namespace {

// Every coordinate difference within tol and the squared distance below tol².
bool nubsSurfacePointsMeet(const QRNReal3D& a, const QRNReal3D& b, double tol)
{
  const QRNReal3D d = a - b;
  return std::fabs(d.x) <= tol && std::fabs(d.y) <= tol && std::fabs(d.z) <= tol && d.squaredNorm() < tol * tol;
}

}  // namespace

QRNNUBSSurface::QRNNUBSSurface(QRNSkinParameters* record, QRNGeometricalObject::Type kind)
    : QRNSurface(record, kind), numUKnots(0), numVKnots(0), numUControlPoints(0), numVControlPoints(0), uDegree(0),
      vDegree(0)
{
}

// The counts come from the arguments, but the degrees stay 0 until prepareEvaluation works them
// out.
QRNNUBSSurface::QRNNUBSSurface(QRNSkinParameters* record, const std::vector<double>& u, const std::vector<double>& v,
                               const QRNTensor<QRNReal3D, 2>& net, QRNGeometricalObject::Type kind)
    : QRNSurface(record, kind), numUKnots(static_cast<int>(u.size())), numVKnots(static_cast<int>(v.size())),
      numUControlPoints(net.size(0)), numVControlPoints(net.size(1)), uKnots(u), vKnots(v), controlPoints(net),
      uDegree(0), vDegree(0)
{
}

// Copies the defining data only: degrees restart at 0 and tables and samples are empty, so the new
// surface needs init before it is evaluated.
QRNNUBSSurface::QRNNUBSSurface(const QRNNUBSSurface& other)
    : QRN::CompGeom::Utility::Object(other), QRNSurface(other), numUKnots(other.numUKnots),
      numVKnots(other.numVKnots), numUControlPoints(other.numUControlPoints),
      numVControlPoints(other.numVControlPoints), uKnots(other.uKnots), vKnots(other.vKnots),
      controlPoints(other.controlPoints), uDegree(0), vDegree(0)
{
}

QRNNUBSSurface& QRNNUBSSurface::operator=(const QRNNUBSSurface& other)
{
  if (this != &other) {
    QRNSurface::operator=(other);
    numUKnots = other.numUKnots;
    numVKnots = other.numVKnots;
    numUControlPoints = other.numUControlPoints;
    numVControlPoints = other.numVControlPoints;
    uKnots = other.uKnots;
    vKnots = other.vKnots;
    controlPoints = other.controlPoints;
    // Unlike the copy constructor, assignment carries over the degrees, tables and samples, so an
    // initialised source leaves this surface ready to evaluate.
    uDegree = other.uDegree;
    vDegree = other.vDegree;
    uBlending = other.uBlending;
    vBlending = other.vBlending;
    uBlendingPrime = other.uBlendingPrime;
    vBlendingPrime = other.vBlendingPrime;
    uBlendingSecond = other.uBlendingSecond;
    vBlendingSecond = other.vBlendingSecond;
    samples = other.samples;
  }
  return *this;
}

QRNNUBSSurface::~QRNNUBSSurface() = default;

std::ostream& QRNNUBSSurface::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  out << "<h3>NUBS Surface</h3>";
  out << "<b>N. U control points: </b>" << numUControlPoints << "<br />";
  out << "<b>N. V control points: </b>" << numVControlPoints << "<br />";
  out << "<b>N. U knots: </b>" << numUKnots << "<br />";
  out << "<b>N. V knots: </b>" << numVKnots << "<br />";
  out << "<b>Control points:</b><br />" << controlPoints;
  out << "<b>U knots:</b><br />" << uKnots;
  out << "<b>V knots:</b><br />" << vKnots;
  return out;
}

// Without a painter in the hook, drawing does nothing.
void QRNNUBSSurface::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNNUBSSurface::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

// The caller owns the result and has to call init on it before evaluating.
QRNNUBSSurface* QRNNUBSSurface::copy() const
{
  return new QRNNUBSSurface(*this);
}

// The counts go first, then one point list per u index, then both knot vectors.
bool QRNNUBSSurface::saveGeometry(std::FILE* file) const
{
  RecordGrammar::writeKeyword(file, "NUBS");
  RecordGrammar::writeCounts(file, numUControlPoints, numVControlPoints);
  RecordGrammar::writeCounts(file, numUKnots, numVKnots);
  std::vector<QRNReal3D> row;
  for (int i = 0; i < numUControlPoints; ++i) {
    // The net is stored with v running fastest: in a 3 x 4 net, row 1 is elements 4 to 7. The
    // index is widened before the product so that it cannot overflow an int.
    row.assign(controlPoints.data() + static_cast<long long>(i) * numVControlPoints,
               controlPoints.data() + static_cast<long long>(i + 1) * numVControlPoints);
    RecordGrammar::writePointList(file, row);
  }
  RecordGrammar::writeNumberList(file, uKnots);
  RecordGrammar::writeNumberList(file, vKnots);
  return true;
}

// Boxes the control points, not the surface; the basis functions are non-negative and sum to 1, so
// the surface lies inside. An empty net leaves the box inverted, min above max.
void QRNNUBSSurface::computeBoundingBox()
{
  const double big = std::numeric_limits<double>::max();
  boundingBox.min = QRNReal3D(big, big, big);
  boundingBox.max = QRNReal3D(-big, -big, -big);
  double x0 = big, y0 = big, z0 = big, x1 = -big, y1 = -big, z1 = -big;
  const QRNReal3D* p = controlPoints.data();
  for (long long k = 0; k < controlPoints.count(); ++k) {
    x0 = std::min(x0, p[k].x);
    y0 = std::min(y0, p[k].y);
    z0 = std::min(z0, p[k].z);
    x1 = std::max(x1, p[k].x);
    y1 = std::max(y1, p[k].y);
    z1 = std::max(z1, p[k].z);
  }
  boundingBox.min = QRNReal3D(x0, y0, z0);
  boundingBox.max = QRNReal3D(x1, y1, z1);
}

// Sampling evaluates the surface, so the degrees, tables and end knots have to be ready first. On
// refusal the samples stay as they were.
bool QRNNUBSSurface::init(bool check)
{
  if (!prepareEvaluation(check))
    return false;
  computeSamples();
  return true;
}

// Everything evaluation needs except the samples. A refusal can come after the box and degrees
// have been replaced, and the one from the size check at the end after the knots and tables too.
bool QRNNUBSSurface::prepareEvaluation(bool check)
{
  computeBoundingBox();
  // A knot vector has points + degree + 1 entries: 7 knots over 4 points give degree 2.
  uDegree = numUKnots - numUControlPoints - 1;
  vDegree = numVKnots - numVControlPoints - 1;
  // Empty knots or nets (the record-only constructor, a record of zero counts)
  // would size the tables negatively; counts that disagree with the stored
  // vectors would send the evaluation outside them.
  if (numUControlPoints < 1 || numVControlPoints < 1 || uDegree < 0 || vDegree < 0)
    return false;
  if (static_cast<int>(uKnots.size()) != numUKnots || static_cast<int>(vKnots.size()) != numVKnots ||
      controlPoints.size(0) != numUControlPoints || controlPoints.size(1) != numVControlPoints)
    return false;
  // Too few points for the degree: refused before the tables are sized, as
  // a few points under many knots would ask for a table quadratic in them.
  if (numUKnots < 2 * uDegree + 2 || numVKnots < 2 * vDegree + 2)
    return false;
  // Kept when their sizes stay (a knot insertion changes one direction's).
  if (uBlending.size(0) != numUKnots - 1 || uBlending.size(1) != uDegree + 1)
    uBlending.allocate(numUKnots - 1, uDegree + 1);
  else
    std::fill(uBlending.data(), uBlending.data() + uBlending.count(), 0.0);
  if (vBlending.size(0) != numVKnots - 1 || vBlending.size(1) != vDegree + 1)
    vBlending.allocate(numVKnots - 1, vDegree + 1);
  else
    std::fill(vBlending.data(), vBlending.data() + vBlending.count(), 0.0);
  uBlendingPrime.assign(numUKnots - 1, 0.0);
  uBlendingSecond.assign(numUKnots - 1, 0.0);
  vBlendingPrime.assign(numVKnots - 1, 0.0);
  vBlendingSecond.assign(numVKnots - 1, 0.0);
  // Clamps the ends by overwriting the first and last degree + 1 knots. The count test above keeps
  // the two runs from overlapping; interior knots are left alone and are expected within [0, 1].
  for (int i = 0; i <= uDegree; ++i) {
    uKnots[i] = 0.0;
    uKnots[numUKnots - 1 - i] = 1.0;
  }
  for (int j = 0; j <= vDegree; ++j) {
    vKnots[j] = 0.0;
    vKnots[numVKnots - 1 - j] = 1.0;
  }
  // Refuses a net that shrinks to a point within tolerance. The record is read only here, so
  // init(false) does not touch it.
  if (check) {
    const double t = parameters->tolerance;
    const QRNReal3D e = boundingBox.max - boundingBox.min;
    if (std::fabs(e.x) < t && std::fabs(e.y) < t && std::fabs(e.z) < t && e.squaredNorm() < t * t)
      return false;
  }
  return true;
}

// Both accepted kinds are compared as B-spline surfaces; any other kind is unequal.
bool QRNNUBSSurface::equals(QRNSurface& other, double tol, bool ignoreBoundary)
{
  const std::int32_t kind = other.getType();
  if (kind != NUBS_SURFACE && kind != NURBS_SURFACE)
    return false;
  return equals(static_cast<QRNNUBSSurface&>(other), tol, ignoreBoundary);
}

// Runs from the cheapest test to the dearest: boxes, counts, control points, then trimming. Points
// are paired by stored index, so a net running the other way is not matched up.
bool QRNNUBSSurface::equals(QRNNUBSSurface& other, double tol, bool ignoreBoundary)
{
  const QRNBox& a = boundingBox;
  const QRNBox& b = other.boundingBox;
  // Points that agree within tol move a box side by at most tol, so the slack of 2 tol rejects no
  // pair the point test would accept, provided both boxes are up to date.
  for (int axis = 0; axis < 3; ++axis)
    if (a.min[axis] - 2.0 * tol > b.max[axis] || b.min[axis] > a.max[axis] + 2.0 * tol)
      return false;
  if (!ignoreBoundary && boundaryLoops.size() != other.boundaryLoops.size())
    return false;
  if (numUControlPoints != other.numUControlPoints || numVControlPoints != other.numVControlPoints)
    return false;
  for (long long k = 0; k < controlPoints.count(); ++k) {
    const QRNReal3D d = controlPoints.data()[k] - other.controlPoints.data()[k];
    // The distance test is strict, so tol must be positive. With tol = 0.01 a difference of
    // (0.008, 0.008, 0) passes by coordinate but fails here, as 0.000128 exceeds 0.0001.
    if (std::fabs(d.x) > tol || std::fabs(d.y) > tol || std::fabs(d.z) > tol || !(d.squaredNorm() < tol * tol))
      return false;
  }
  if (ignoreBoundary)
    return true;
  // Trimming is compared by the contains answers (outside, inside, boundary) on a 5 x 5 lattice of
  // parameters, not loop by loop.
  for (int i = 0; i <= 4; ++i)
    for (int j = 0; j <= 4; ++j)
      if (other.contains(i / 4.0, j / 4.0, tol) != contains(i / 4.0, j / 4.0, tol))
        return false;
  return true;
}

// Control points within tol of the fitted plane keep the whole surface within tol of it, as each
// surface point is a weighted mean of them. A failed fit counts as not planar.
bool QRNNUBSSurface::isPlanar(double tol)
{
  QRNReal3D centre, normal;
  if (!fitPlane(controlPoints.data(), static_cast<int>(controlPoints.count()), centre, normal))
    return false;
  for (long long k = 0; k < controlPoints.count(); ++k)
    if (std::fabs((controlPoints.data()[k] - centre).dot(normal)) > tol)
      return false;
  return true;
}

// The result refers to this object's knots and tables but copies the count and degree, so take a
// new one after the knots change and never keep it beyond the surface.
SurfaceBasis::Direction QRNNUBSSurface::uDirection()
{
  return {uKnots, numUControlPoints, uDegree, uBlending, uBlendingPrime, uBlendingSecond};
}

SurfaceBasis::Direction QRNNUBSSurface::vDirection()
{
  return {vKnots, numVControlPoints, vDegree, vBlending, vBlendingPrime, vBlendingSecond};
}

int QRNNUBSSurface::uTract(double u) const
{
  return SurfaceBasis::tract(uKnots, numUControlPoints, u);
}

int QRNNUBSSurface::vTract(double v) const
{
  return SurfaceBasis::tract(vKnots, numVControlPoints, v);
}

int QRNNUBSSurface::uMultiplicity(double u) const
{
  return SurfaceBasis::multiplicity(uKnots, u);
}

int QRNNUBSSurface::vMultiplicity(double v) const
{
  return SurfaceBasis::multiplicity(vKnots, v);
}

// The span must be the one uTract returns for the same u. The result stays in the member table
// until the next evaluation overwrites it.
bool QRNNUBSSurface::computeuBlending(double u, int span)
{
  SurfaceBasis::Direction d = uDirection();
  SurfaceBasis::computeBlending(d, u, span);
  return true;
}

bool QRNNUBSSurface::computevBlending(double v, int span)
{
  SurfaceBasis::Direction d = vDirection();
  SurfaceBasis::computeBlending(d, v, span);
  return true;
}

bool QRNNUBSSurface::computeuBlendingPrime(double u, int span)
{
  SurfaceBasis::Direction d = uDirection();
  SurfaceBasis::computeBlendingPrime(d, u, span);
  return true;
}

bool QRNNUBSSurface::computevBlendingPrime(double v, int span)
{
  SurfaceBasis::Direction d = vDirection();
  SurfaceBasis::computeBlendingPrime(d, v, span);
  return true;
}

bool QRNNUBSSurface::computeuBlendingSecond(double u, int span)
{
  SurfaceBasis::Direction d = uDirection();
  SurfaceBasis::computeBlendingSecond(d, u, span);
  return true;
}

bool QRNNUBSSurface::computevBlendingSecond(double v, int span)
{
  SurfaceBasis::Direction d = vDirection();
  SurfaceBasis::computeBlendingSecond(d, v, span);
  return true;
}

// Both ends are included, so nu intervals give nu + 1 samples from parameter 0 to exactly 1.
void QRNNUBSSurface::computeSamples()
{
  const int nu = SurfaceBasis::sampleIntervals(numUControlPoints, numUKnots, uDegree);
  const int nv = SurfaceBasis::sampleIntervals(numVControlPoints, numVKnots, vDegree);
  samples.allocate(nu + 1, nv + 1);
  for (int i = 0; i <= nu; ++i)
    for (int j = 0; j <= nv; ++j)
      samples(i, j) = evaluateAt(static_cast<double>(i) / nu, static_cast<double>(j) / nv);
}

QRNReal3D QRNNUBSSurface::evaluateAt(double u, double v)
{
  SurfaceBasis::Direction du = uDirection(), dv = vDirection();
  return SurfaceBasis::point(controlPoints, du, dv, u, v);
}

QRNReal3D QRNNUBSSurface::uDerivativeAt(double u, double v)
{
  // Clamped before the span search, so that the span and the basis values belong to the same
  // parameter.
  u = SurfaceBasis::clampParameter(u);
  v = SurfaceBasis::clampParameter(v);
  const int su = uTract(u), sv = vTract(v);
  computeuBlendingPrime(u, su);
  computevBlending(v, sv);
  // Full-degree functions fill the last column of the blending table, hence the start at vDegree
  // and the stride of vDegree + 1: for degree 2, entries 2, 5, 8 and so on. The derivatives are a
  // plain array with stride 1.
  return SurfaceBasis::combine(controlPoints, su, uDegree, uBlendingPrime.data(), 1, sv, vDegree,
                               vBlending.data() + vDegree, vDegree + 1);
}

QRNReal3D QRNNUBSSurface::vDerivativeAt(double u, double v)
{
  u = SurfaceBasis::clampParameter(u);
  v = SurfaceBasis::clampParameter(v);
  const int su = uTract(u), sv = vTract(v);
  computeuBlending(u, su);
  computevBlendingPrime(v, sv);
  return SurfaceBasis::combine(controlPoints, su, uDegree, uBlending.data() + uDegree, uDegree + 1, sv, vDegree,
                               vBlendingPrime.data(), 1);
}

bool QRNNUBSSurface::firstDerivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv)
{
  u = SurfaceBasis::clampParameter(u);
  v = SurfaceBasis::clampParameter(v);
  const int iu = uTract(u), iv = vTract(v);
  // Each call fills the blending table as well as the derivatives, so one pass per direction
  // serves all three sums.
  computeuBlendingPrime(u, iu);
  computevBlendingPrime(v, iv);
  const double* bu = uBlending.data() + uDegree;
  const double* bv = vBlending.data() + vDegree;
  point = SurfaceBasis::combine(controlPoints, iu, uDegree, bu, uDegree + 1, iv, vDegree, bv, vDegree + 1);
  su = SurfaceBasis::combine(controlPoints, iu, uDegree, uBlendingPrime.data(), 1, iv, vDegree, bv, vDegree + 1);
  sv = SurfaceBasis::combine(controlPoints, iu, uDegree, bu, uDegree + 1, iv, vDegree, vBlendingPrime.data(), 1);
  return true;
}

bool QRNNUBSSurface::derivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv,
                                   QRNReal3D& suu, QRNReal3D& svv, QRNReal3D& suv)
{
  SurfaceBasis::Direction du = uDirection(), dv = vDirection();
  SurfaceBasis::derivatives(controlPoints, du, dv, u, v, point, su, sv, suu, svv, suv);
  return true;
}

// Returns 0 outside, 1 inside and 2 on the boundary. Parameters may leave the unit square by 1e-8
// before they count as outside.
int QRNNUBSSurface::contains(double u, double v, double tol)
{
  if (u < -1e-8 || u > 1.0 + 1e-8 || v < -1e-8 || v > 1.0 + 1e-8)
    return 0;
  for (const QRNBoundaryLoop& loop : boundaryLoops) {
    const int c = loop.contains(u, v, tol);
    if (c == 2)
      return 2;
    // The point must be inside every external loop and outside every inner one; the first loop
    // that decides ends the search.
    if ((loop.external && c == 0) || (!loop.external && c == 1))
      return 0;
  }
  // Next to a collapsed edge or a seam the point is on the boundary in space.
  const QRNReal3D here = evaluateAt(u, v);
  // Compares with the nearer v edge in space, then the same for u: (0.3, 0.2) is tested against
  // (0.3, 0) and (0, 0.2). At a cone's apex, points far apart in u can coincide this way.
  // Untrimmed surfaces therefore also report 2 along their edges.
  if (nubsSurfacePointsMeet(evaluateAt(u, v < 0.5 ? 0.0 : 1.0), here, tol))
    return 2;
  if (nubsSurfacePointsMeet(evaluateAt(u < 0.5 ? 0.0 : 1.0, v), here, tol))
    return 2;
  return 1;
}

// Moving the net moves the surface, as the basis functions sum to 1. Only the net changes here:
// the bounding box and samples keep the old position until init runs again, which holds for rotate
// and scale too.
void QRNNUBSSurface::move(const QRNReal3D& offset)
{
  for (long long k = 0; k < controlPoints.count(); ++k)
    controlPoints.data()[k] += offset;
}

// Turns about the origin, not about the surface's own centre.
void QRNNUBSSurface::rotate(const QRNMatrix3D& rotation)
{
  for (long long k = 0; k < controlPoints.count(); ++k)
    controlPoints.data()[k] = rotation * controlPoints.data()[k];
}

// Scales about the origin, so the surface's distance from it changes as well. A factor of 0
// collapses the net to one point, which init(true) refuses under a positive tolerance.
void QRNNUBSSurface::scale(double factor)
{
  for (long long k = 0; k < controlPoints.count(); ++k)
    controlPoints.data()[k] *= factor;
}
