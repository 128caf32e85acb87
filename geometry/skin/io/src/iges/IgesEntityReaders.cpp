// The entity readers of the IGES reader: one parameter text in, one record
// or surface-kit object out. Each refuses (false) a text whose tokens fall
// short, or whose counts exceed the tokens present, before allocating.

#include <SkinForge/QRNIgesReader.h>

#include "IgesKnotClamping.h"
#include "IgesTokens.h"

#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNCone.h>
#include <SurfKit/QRNCylinder.h>
#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSphere.h>
#include <SurfKit/QRNTensor.h>

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;

QRNReal3D readPoint(IgesTokens& tokens)
{
  // Three named locals fix the order of the reads. Calls placed straight in the constructor's
  // arguments could run in any order, as C++ leaves that unspecified, and would mix up x, y and z.
  const double x = tokens.readReal();
  const double y = tokens.readReal();
  const double z = tokens.readReal();
  return QRNReal3D(x, y, z);
}

// Trailing coordinates the file may leave to their IGES defaults.
QRNReal3D readPointOr(IgesTokens& tokens, const QRNReal3D& fallback)
{
  // Each coordinate falls back on its own, so a file can give x and leave out y and z. The locals
  // keep the reads in x, y, z order here too.
  const double x = tokens.readRealOr(fallback.x);
  const double y = tokens.readRealOr(fallback.y);
  const double z = tokens.readRealOr(fallback.z);
  return QRNReal3D(x, y, z);
}

// Brings an angle into [0, 2π). It adds or removes one turn at most, which is enough for the atan2
// results passed in, as these lie within [-π, π].
double angle0To2Pi(double angle)
{
  // A tiny negative angle such as -1e-17 plus a turn rounds to kTwoPi itself. The second test then
  // takes it to 0, so the range stays half-open.
  if (angle < 0.0)
    angle += kTwoPi;
  return angle >= kTwoPi ? angle - kTwoPi : angle;
}

// The order-(degree + 1) end knots of a clamped vector are equal.
bool clampedAndRising(const std::vector<double>& knots, int degree)
{
  // Both ends need degree + 1 knots of their own, so a cubic needs at least 8. This also keeps the
  // indexing below inside the vector.
  const size_t n = knots.size();
  if (degree < 1 || n < static_cast<size_t>(2 * degree + 2))
    return false;
  // The negated comparisons here and in the loop are also true for NaN, so a vector holding one is
  // refused along with a falling or zero-length one.
  const double span = knots.back() - knots.front();
  if (!(span > 0.0))
    return false;
  for (size_t i = 1; i < n; ++i)
    if (!(knots[i] >= knots[i - 1]))
      return false;
  // Equality is exact: end knots that differ only by rounding count as unclamped and go through
  // knot insertion. For degree 2, the vector 0 0 0 1 1 1 passes, with i = 1 and 2 checked at each
  // end.
  for (int i = 1; i <= degree; ++i)
    if (knots[i] != knots.front() || knots[n - 1 - i] != knots.back())
      return false;
  return true;
}

using IgesKnotClamping::Homogeneous;

Homogeneous homogeneous(const QRNReal3D& p, double w) { return {w * p.x, w * p.y, w * p.z, w}; }

// Clamps an unclamped vector by knot insertion over lines of points and
// weights; false for weights that are not positive there (no homogeneous
// form) or a vector that cannot be clamped.
bool clampLines(std::vector<double>& knots, int degree, std::vector<std::vector<QRNReal3D>>& points,
                std::vector<std::vector<double>>& weights)
{
  // An already clamped vector returns with its points and weights exactly as read; the weights are
  // examined only past this point.
  if (clampedAndRising(knots, degree))
    return true;
  // All lines share one knot vector, so they are clamped in a single call and stay equally long.
  // The work happens on this copy, which leaves points and weights untouched when a weight or the
  // clamping is refused.
  std::vector<std::vector<Homogeneous>> lines(points.size());
  for (size_t l = 0; l < points.size(); ++l)
    for (size_t i = 0; i < points[l].size(); ++i) {
      if (!(weights[l][i] > 0.0))
        return false;
      lines[l].push_back(homogeneous(points[l][i], weights[l][i]));
    }
  if (!IgesKnotClamping::clamp(knots, degree, lines))
    return false;
  for (size_t l = 0; l < lines.size(); ++l) {
    // The lines are rebuilt from empty because clamping may change the number of points. Callers
    // must take the new sizes from the result, not from the counts in the file.
    points[l].clear();
    weights[l].clear();
    for (const Homogeneous& h : lines[l]) {
      points[l].emplace_back(h[0] / h[3], h[1] / h[3], h[2] / h[3]);
      weights[l].push_back(h[3]);
    }
  }
  return true;
}

// Onto [0, 1] by the first and last knot, with exact ends.
void normaliseKnots(std::vector<double>& knots, int degree)
{
  // Needs a positive span and at least degree + 1 knots, so the callers run clampLines first. With
  // degree 2, the knots 2 2 2 5 8 8 8 become 0 0 0 0.5 1 1 1.
  const double first = knots.front();
  const double span = knots.back() - first;
  for (double& t : knots)
    t = (t - first) / span;
  for (int i = 0; i <= degree; ++i) {
    knots[i] = 0.0;
    knots[knots.size() - 1 - i] = 1.0;
  }
}

// The count must already have been checked against the tokens with holds(), because the vector is
// allocated before the first read.
std::vector<double> readReals(IgesTokens& tokens, int64_t count)
{
  std::vector<double> values(static_cast<size_t>(count));
  for (double& v : values)
    v = tokens.readReal();
  return values;
}

} // namespace

bool QRNIgesReader::readCircularArcFromIGESModel(const char* text, QRNArc*& arc)
{
  IgesTokens tokens(text);
  if (!tokens.isEntity(100))
    return false;
  // The file gives the plane's z first, then centre, start and end as x, y pairs. Start and end
  // are made relative to the centre at once, so the angles below need no further offset.
  const double zt = tokens.readReal();
  const double cx = tokens.readReal();
  const double cy = tokens.readReal();
  const double sx = tokens.readReal() - cx;
  const double sy = tokens.readReal() - cy;
  const double ex = tokens.readReal() - cx;
  const double ey = tokens.readReal() - cy;
  // One test covers the whole run of reads above; nothing is built from them before it, and arc
  // keeps its value on a refusal.
  if (!tokens.ok())
    return false;
  const double radius = std::hypot(sx, sy);
  // These defaults stand when start and end lie closer than 1e-8: the arc is then a full circle,
  // since the angle between equal points would give a sweep of 0.
  double start = 0.0;
  double sweep = kTwoPi;
  // atan2 keeps both angles finite where an arccosine of a rounded ratio
  // would leave [-1, 1].
  if (std::hypot(ex - sx, ey - sy) >= 1e-8) {
    start = angle0To2Pi(std::atan2(sy, sx));
    // Cross and dot product give the signed angle from start to end, and the wrap makes it
    // counterclockwise. From (1, 0) to (0, -1) atan2(-1, 0) is -π/2, which becomes a sweep of
    // 3π/2.
    sweep = angle0To2Pi(std::atan2(sx * ey - sy * ex, sx * ex + sy * ey));
  }
  arc = new QRNArc(skin, radius, radius, start, sweep, QRNReal3D(cx, cy, zt), QRNMatrix3D());
  return true;
}

bool QRNIgesReader::readCurveLoopFromIGESModel(const char* text, IgesCurveLoop* loop)
{
  IgesTokens tokens(text);
  if (!loop || !tokens.isEntity(102))
    return false;
  const int n = tokens.readInt();
  if (!tokens.holds(n))
    return false;
  // Filled in place, so after a false return the list may be partly read and must not be used.
  loop->curves.assign(static_cast<size_t>(n), 0);
  for (int32_t& c : loop->curves)
    c = tokens.readInt();
  return tokens.ok();
}

bool QRNIgesReader::readCopiousEntityFromIGESModel(const char* text, int form, IgesCopiousEntity* entity)
{
  IgesTokens tokens(text);
  if (!entity || !tokens.isEntity(106))
    return false;
  entity->form = form;
  const int ip = tokens.readInt();
  const int n = tokens.readInt();
  if (!tokens.ok() || ip < 1 || ip > 3)
    return false;
  // Only ip 1 has a common z, and it stands ahead of the points, so it has to be read before them.
  const double zt = ip == 1 ? tokens.readReal() : 0.0;
  // Tokens per point: x, y pairs for 1, triples for 2, and triples followed by a vector for 3. Ten
  // points with ip 3 thus need 60 tokens.
  const int each = ip == 1 ? 2 : ip == 2 ? 3 : 6;
  if (!tokens.holds(n, each))
    return false;
  // Points are read into a local, so the entity's own list is replaced only once every token has
  // proved good. Its form is set earlier and changes even on a refusal.
  std::vector<QRNReal3D> read(static_cast<size_t>(n));
  for (QRNReal3D& p : read) {
    p.x = tokens.readReal();
    p.y = tokens.readReal();
    p.z = ip == 1 ? zt : tokens.readReal();
    if (ip == 3)
      tokens.skip(3);
  }
  if (!tokens.ok())
    return false;
  entity->points = std::move(read);
  return true;
}

bool QRNIgesReader::readPlanarEntityFromIGESModel(const char* text, IgesPlanarEntity* plane)
{
  IgesTokens tokens(text);
  if (!plane || !tokens.isEntity(108))
    return false;
  // The fields are written straight into the record, so they mean something only when the return
  // value is true.
  plane->a = tokens.readReal();
  plane->b = tokens.readReal();
  plane->c = tokens.readReal();
  plane->d = tokens.readReal();
  plane->boundary = tokens.readInt();
  return tokens.ok();
}

bool QRNIgesReader::readLineFromIGESModel(const char* text, QRNNURBSCurve*& curve)
{
  IgesTokens tokens(text);
  if (!tokens.isEntity(110))
    return false;
  const QRNReal3D start = readPoint(tokens);
  const QRNReal3D end = readPoint(tokens);
  if (!tokens.ok())
    return false;
  // A line is a degree 1 curve with two end points of equal weight over the clamped knots 0 0 1 1.
  // The parameter therefore runs evenly: t = 0.25 lies a quarter of the way from start to end.
  curve = new QRNNURBSCurve(skin, {0.0, 0.0, 1.0, 1.0}, {1.0, 1.0}, {start, end});
  curve->init(true);
  return true;
}

bool QRNIgesReader::readPointEntityFromIGESModel(const char* text, IgesPointEntity* point)
{
  IgesTokens tokens(text);
  if (!point || !tokens.isEntity(116))
    return false;
  const QRNReal3D p = readPoint(tokens);
  if (!tokens.ok())
    return false;
  point->x = p.x;
  point->y = p.y;
  point->z = p.z;
  return true;
}

bool QRNIgesReader::readRuledSurfaceFromIGESModel(const char* text, IgesRuledSurface* ruled)
{
  IgesTokens tokens(text);
  if (!ruled || !tokens.isEntity(118))
    return false;
  // The curves are kept as the file's entity references and are not looked up here.
  ruled->curve1 = tokens.readInt();
  ruled->curve2 = tokens.readInt();
  ruled->direction = tokens.readInt();
  return tokens.ok();
}

bool QRNIgesReader::readRevolutionSurface120FromIGESModel(const char* text, IgesSurfaceOfRevolution* revolution)
{
  IgesTokens tokens(text);
  if (!revolution || !tokens.isEntity(120))
    return false;
  revolution->axis = tokens.readInt();
  revolution->generatrix = tokens.readInt();
  revolution->startAngle = tokens.readReal();
  revolution->endAngle = tokens.readReal();
  // This entity names its axis by reference, so the point and direction are zeroed to keep stale
  // values out of a reused record.
  revolution->axisPoint = QRNReal3D(0.0, 0.0, 0.0);
  revolution->axisDirection = QRNReal3D(0.0, 0.0, 0.0);
  return tokens.ok();
}

bool QRNIgesReader::readRevolutionSurface162FromIGESModel(const char* text, IgesSurfaceOfRevolution* revolution)
{
  IgesTokens tokens(text);
  if (!revolution || !tokens.isEntity(162))
    return false;
  // No axis entity exists for this kind: -1 marks that the axis is the point and direction read
  // below.
  revolution->axis = -1;
  revolution->generatrix = tokens.readInt();
  // The fraction is of a full turn and defaults to a whole one; 0.25 gives an end angle of π/2.
  const double fraction = tokens.readRealOr(1.0);
  revolution->axisPoint = readPointOr(tokens, QRNReal3D(0.0, 0.0, 0.0));
  revolution->axisDirection = readPointOr(tokens, QRNReal3D(0.0, 0.0, 1.0));
  revolution->startAngle = 0.0;
  revolution->endAngle = kTwoPi * fraction;
  return tokens.ok();
}

bool QRNIgesReader::readRotoTranslationFromIGESModel(const char* text, IgesRotoTranslation* matrix)
{
  IgesTokens tokens(text);
  if (!matrix || !tokens.isEntity(124))
    return false;
  // The file holds three rows of four, each with three rotation terms and then that row's
  // translation. For row 1, values[4] to values[6] go to rotation[3] to rotation[5], and values[7]
  // goes to translation[1].
  double values[12];
  for (double& v : values)
    v = tokens.readReal();
  if (!tokens.ok())
    return false;
  for (int row = 0; row < 3; ++row) {
    for (int c = 0; c < 3; ++c)
      matrix->rotation[row * 3 + c] = values[row * 4 + c];
    matrix->translation[row] = values[row * 4 + 3];
  }
  return true;
}

bool QRNIgesReader::loadNURBSCurveFromIGESModel(const char* text, QRNNURBSCurve*& curve)
{
  IgesTokens tokens(text);
  if (!tokens.isEntity(126))
    return false;
  // k is the highest control point index, not a count, and m is the degree. The k + 1 sums are
  // widened to 64 bits first, so a huge k cannot overflow.
  const int k = tokens.readInt();
  const int m = tokens.readInt();
  tokens.skip(4);
  // K + M + 2 knots, K + 1 weights, 3 (K + 1) coordinates.
  if (!tokens.ok() || m < 1 || k < m || !tokens.holds(int64_t(k) + 1, 5))
    return false;
  // With k = 3 and m = 3 this reads 8 knots, then 4 weights and 12 coordinates. The holds() test
  // above asks for 20 of those 24 tokens, enough to bound the allocations, and ok() catches a text
  // that ends in between.
  std::vector<double> knots = readReals(tokens, int64_t(k) + m + 2);
  std::vector<double> weights = readReals(tokens, int64_t(k) + 1);
  std::vector<QRNReal3D> controlPoints(static_cast<size_t>(k) + 1);
  for (QRNReal3D& p : controlPoints)
    p = readPoint(tokens);
  if (!tokens.ok())
    return false;
  // clampLines works on sets of lines, so the curve is passed as a set of one.
  std::vector<std::vector<QRNReal3D>> points{std::move(controlPoints)};
  std::vector<std::vector<double>> pointWeights{std::move(weights)};
  if (!clampLines(knots, m, points, pointWeights))
    return false;
  normaliseKnots(knots, m);
  curve = new QRNNURBSCurve(skin, std::move(knots), std::move(pointWeights[0]), std::move(points[0]));
  curve->init(true);
  return true;
}

bool QRNIgesReader::loadNURBSSurfaceFromIGESModel(const char* text, QRNNURBSSurface*& surface,
                                                  SurfParamExtrema*& extrema)
{
  IgesTokens tokens(text);
  if (!tokens.isEntity(128))
    return false;
  const int k1 = tokens.readInt();
  const int k2 = tokens.readInt();
  const int m1 = tokens.readInt();
  const int m2 = tokens.readInt();
  tokens.skip(5);
  if (!tokens.ok() || m1 < 1 || m2 < 1 || k1 < m1 || k2 < m2)
    return false;
  // Widened before adding, so the products and sums of the size checks stay within 64 bits. A
  // bicubic 4 by 4 net needs 8 + 8 knots and 16 * 4 weights and coordinates, 80 tokens in all.
  const int64_t rows = int64_t(k1) + 1;
  const int64_t columns = int64_t(k2) + 1;
  const int64_t knotCount = rows + m1 + 1 + columns + m2 + 1;
  if (rows * columns > INT32_MAX / 4 || !tokens.holds(rows * columns, 4) ||
      !tokens.holds(rows * columns * 4 + knotCount))
    return false;
  std::vector<double> uKnots = readReals(tokens, rows + m1 + 1);
  std::vector<double> vKnots = readReals(tokens, columns + m2 + 1);
  // Lines along u, one per v index, as the file holds them.
  std::vector<std::vector<double>> w(static_cast<size_t>(columns), std::vector<double>(static_cast<size_t>(rows)));
  // The u index runs fastest in the file, so each inner vector is one line along u and net[j][i]
  // is the point at u index i and v index j.
  std::vector<std::vector<QRNReal3D>> net(static_cast<size_t>(columns),
                                          std::vector<QRNReal3D>(static_cast<size_t>(rows)));
  for (auto& line : w)
    for (double& value : line)
      value = tokens.readReal();
  for (auto& line : net)
    for (QRNReal3D& p : line)
      p = readPoint(tokens);
  if (!tokens.ok() || !clampLines(uKnots, m1, net, w))
    return false;
  // Then lines along v, one per (new) u index.
  const size_t newRows = net.front().size();
  // Clamping works along a line, so the net is turned over for the v direction. Clamping in u may
  // have changed the number of rows, hence the size from the net and not from k1. From here on the
  // u index comes first.
  std::vector<std::vector<double>> wv(newRows);
  std::vector<std::vector<QRNReal3D>> netV(newRows);
  for (size_t i = 0; i < newRows; ++i)
    for (size_t j = 0; j < net.size(); ++j) {
      wv[i].push_back(w[j][i]);
      netV[i].push_back(net[j][i]);
    }
  if (!clampLines(vKnots, m2, netV, wv))
    return false;
  const int nu = static_cast<int>(netV.size());
  const int nv = static_cast<int>(netV.front().size());
  QRNMatrix weights(nu, nv);
  QRNTensor<QRNReal3D, 2> controlPoints(nu, nv);
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      weights(i, j) = wv[i][j];
      controlPoints(i, j) = netV[i][j];
    }
  // Taken before the knots are normalised, as this is the last place the file's own parameter
  // range can be seen; afterwards both ranges are 0 to 1.
  extrema = new SurfParamExtrema{uKnots.front(), uKnots.back(), vKnots.front(), vKnots.back()};
  normaliseKnots(uKnots, m1);
  normaliseKnots(vKnots, m2);
  surface = new QRNNURBSSurface(skin, uKnots, vKnots, controlPoints, weights);
  // Both out pointers are already set here, even when init reports false.
  return surface->init(true);
}

bool QRNIgesReader::readBoundaryEntityFromIGESModel(const char* text, IgesTrimmedSurface* trimmed,
                                                    IgesCurveLoop* loop)
{
  IgesTokens tokens(text);
  if (!trimmed || !loop || !tokens.isEntity(141))
    return false;
  tokens.skip(2);
  const int surface = tokens.readInt();
  const int n = tokens.readInt();
  // Each curve takes at least CRVPT, SENSE and K.
  if (!tokens.holds(n, 3))
    return false;
  // Both lists are built locally, so a text that breaks off halfway changes neither the records
  // nor boundaryCurves.
  std::vector<int32_t> members;
  std::vector<int32_t> named;
  for (int i = 0; i < n && tokens.ok(); ++i) {
    const int model = tokens.readInt();
    tokens.skip(1);
    const int k = tokens.readInt();
    if (!tokens.holds(k))
      return false;
    // The first parameter-space curve stands for the boundary curve; the
    // others are read past, so the next curve starts where it should.
    int parameter = 0;
    for (int j = 0; j < k; ++j) {
      const int pscpt = tokens.readInt();
      if (j == 0)
        parameter = pscpt;
    }
    // A curve without parameter-space curves adds 0, so members keeps one entry per boundary
    // curve, in file order.
    members.push_back(parameter);
    named.push_back(model);
    // The model curve is recorded for each boundary curve, and the parameter curve only if there
    // was one, so no placeholder 0 gets in from a missing one.
    if (k > 0)
      named.push_back(parameter);
  }
  if (!tokens.ok())
    return false;
  trimmed->surface = surface;
  trimmed->inner.clear();
  loop->curves = std::move(members);
  // Appended, not assigned: the member gathers the curves of every boundary entity read.
  boundaryCurves.insert(boundaryCurves.end(), named.begin(), named.end());
  return true;
}

bool QRNIgesReader::readCurveOnParametricSurfaceFromIGESModel(const char* text, IgesCurveOnSurface* curve)
{
  IgesTokens tokens(text);
  if (!curve || !tokens.isEntity(142))
    return false;
  tokens.skip(1);
  curve->surface = tokens.readInt();
  curve->parameterCurve = tokens.readInt();
  curve->modelCurve = tokens.readInt();
  return tokens.ok();
}

bool QRNIgesReader::readTrimmedSurfaceFromIGESModel(const char* text, IgesTrimmedSurface* trimmed)
{
  IgesTokens tokens(text);
  if (!trimmed || !tokens.isEntity(144))
    return false;
  const int surface = tokens.readInt();
  tokens.skip(1);
  const int n2 = tokens.readInt();
  const int outer = tokens.readInt();
  if (!tokens.holds(n2))
    return false;
  // Only the inner loops are counted by n2; the outer one was read before them and is not in this
  // list.
  std::vector<int32_t> inner(static_cast<size_t>(n2));
  for (int32_t& s : inner)
    s = tokens.readInt();
  if (!tokens.ok())
    return false;
  trimmed->surface = surface;
  trimmed->outer = outer;
  trimmed->inner = std::move(inner);
  return true;
}

// A right-handed frame with z along the axis. The axis must not be zero, which the callers test
// before they build anything.
QRNMatrix3D QRNIgesReader::axisFrame(const QRNReal3D& axis)
{
  const QRNReal3D z = axis.versor();
  const double n = std::sqrt(z.x * z.x + z.z * z.z);
  // An axis along y has no (-K, 0, I): any unit vector across it will do.
  const QRNReal3D x = n > 1e-16 ? QRNReal3D(-z.z / n, 0.0, z.x / n) : QRNReal3D(1.0, 0.0, 0.0);
  // y is z cross x. For the axis (0, 0, 1), x is (-1, 0, 0) and y is (0, -1, 0), so even the
  // default axis gives a frame turned by half a turn about z and not the identity.
  const QRNReal3D y(z.y * x.z - z.z * x.y, z.z * x.x - z.x * x.z, z.x * x.y - z.y * x.x);
  return QRNMatrix3D(x, y, z);
}

bool QRNIgesReader::readRightCylinderFromIGESModel(const char* text, QRNCylinder*& cylinder)
{
  IgesTokens tokens(text);
  if (!tokens.isEntity(154))
    return false;
  const double height = tokens.readReal();
  const double radius = tokens.readReal();
  // Base and axis may be left out: the cylinder then stands at the origin along z. A zero axis
  // written in the file is different and is refused below, since it has no direction.
  const QRNReal3D base = readPointOr(tokens, QRNReal3D(0.0, 0.0, 0.0));
  const QRNReal3D axis = readPointOr(tokens, QRNReal3D(0.0, 0.0, 1.0));
  if (!tokens.ok() || axis.versor() == QRNReal3D(0.0, 0.0, 0.0))
    return false;
  cylinder = new QRNCylinder(skin, radius, height, base, axisFrame(axis));
  cylinder->init(true);
  return true;
}

bool QRNIgesReader::readCircularConeFrustumFromIGESModel(const char* text, QRNCone*& cone)
{
  IgesTokens tokens(text);
  if (!tokens.isEntity(156))
    return false;
  const double height = tokens.readReal();
  const double r1 = tokens.readReal();
  // A missing second radius means 0, a cone that runs to a point.
  const double r2 = tokens.readRealOr(0.0);
  const QRNReal3D base = readPointOr(tokens, QRNReal3D(0.0, 0.0, 0.0));
  const QRNReal3D axis = readPointOr(tokens, QRNReal3D(0.0, 0.0, 1.0));
  if (!tokens.ok() || axis.versor() == QRNReal3D(0.0, 0.0, 0.0))
    return false;
  // The constructor takes r2 before r1, the reverse of the order in the file.
  cone = new QRNCone(skin, r2, r1, height, base, axisFrame(axis));
  cone->init(true);
  return true;
}

bool QRNIgesReader::readSphereFromIGESModel(const char* text, QRNSphere*& sphere)
{
  IgesTokens tokens(text);
  if (!tokens.isEntity(158))
    return false;
  const double radius = tokens.readReal();
  // Only the centre may be left out; a missing radius fails the ok() test.
  const QRNReal3D centre = readPointOr(tokens, QRNReal3D(0.0, 0.0, 0.0));
  if (!tokens.ok())
    return false;
  sphere = new QRNSphere(skin, centre, radius, true);
  sphere->init(true);
  return true;
}

bool QRNIgesReader::readExtrusionSurfaceFromIGESModel(const char* text, IgesSurfaceOfExtrusion* extrusion)
{
  IgesTokens tokens(text);
  if (!extrusion || !tokens.isEntity(164))
    return false;
  extrusion->curve = tokens.readInt();
  // The length stands before the direction in the file, so it is read first. A length of 5 with
  // the direction left out gives the vector (0, 0, 5).
  const double length = tokens.readReal();
  extrusion->vector = readPointOr(tokens, QRNReal3D(0.0, 0.0, 1.0)) * length;
  return tokens.ok();
}

bool QRNIgesReader::readEdgeCollectorEntityFromIGESModel(const char* text, IgesEdgeCollector* collector)
{
  IgesTokens tokens(text);
  if (!collector || !tokens.isEntity(504))
    return false;
  const int n = tokens.readInt();
  if (!tokens.holds(n, 5))
    return false;
  // One entry per edge in file order, repeats included, so an edge keeps its place in the list.
  // Each edge takes five tokens, and the four after the curve reference, which describe its
  // vertices, are passed over.
  std::vector<int32_t> members(static_cast<size_t>(n));
  for (int32_t& c : members) {
    c = tokens.readInt();
    tokens.skip(4);
  }
  if (!tokens.ok())
    return false;
  collector->curves = std::move(members);
  return true;
}
