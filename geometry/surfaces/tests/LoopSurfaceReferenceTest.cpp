// The patch through a loop of curves, the knot insertion and the degree
// elevation of nets, and the initialisation without a sample grid, beside
// what they replaced, kept here as the reference: the Coons builder on
// surfaces that each built their grid of samples (the library's working
// surfaces leave it out), and the kernels that computed the elevation
// coefficients and the insertion weights point by point. The same nets,
// knots, weights and refusals, bit for bit: on the loop surface
// benchmark's loop, on rational, three-sided, five-sided and degenerate
// loops, and on random nets.

#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/QRNSurface.h>
#include <SurfKit/QRNTensor.h>
#include <SurfKit/SurfaceBasis.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>


// The kernels as they were.
namespace kernels {

// Knot spans below this and weights up to it count as zero. The results are compared exactly with
// the library's, so another value here could send a net through a different branch.
constexpr double kZero = 1e-8;

// Turns (i along the refined direction, j across it) into (row, column). With alongU false, i = 2
// and j = 5 give row 5, column 2. The kernels below can then be written once for both directions.
std::pair<int, int> netIndex(bool alongU, int i, int j)
{
  return alongU ? std::make_pair(i, j) : std::make_pair(j, i);
}

// No weights is a valid, non-rational net. Weights that are given must match the net's size in
// both directions, as they are read with the same indices.
bool weightsFit(const QRNMatrix* weights, const QRNTensor<QRNReal3D, 2>& net)
{
  return !weights || (weights->getRowCount() == net.size(0) && weights->getColumnCount() == net.size(1));
}

// Collects the refined net apart from the old one, so a kernel can still read old points while it
// writes new ones. The caller's knots, net and weights change only in moveInto().
class GrownNet
{
public:
  GrownNet(bool alongU, int count, int other, bool weighted)
      : alongU(alongU), weighted(weighted),
        net(alongU ? QRNTensor<QRNReal3D, 2>(count, other) : QRNTensor<QRNReal3D, 2>(other, count)),
        weights(weighted ? (alongU ? QRNMatrix(count, other) : QRNMatrix(other, count)) : QRNMatrix(0, 0))
  {
  }
  // Takes a homogeneous point, already multiplied by its weight, and stores the plain point: q.x =
  // 6 with w = 2 is stored as 3. A weight of about zero leaves q undivided. Multiplying by 1.0 / w
  // can round differently from dividing by w, which matters to an exact comparison.
  void set(int i, int j, QRNReal3D q, double w)
  {
    const auto [a, b] = netIndex(alongU, i, j);
    if (weighted) {
      weights(a, b) = w;
      if (std::fabs(w) > kZero)
        q *= 1.0 / w;
    }
    net(a, b) = q;
  }
  // Must be the last call on the object, because it moves the net out. The weights are written
  // back only when the caller passed some.
  void moveInto(std::vector<double>& U, std::vector<double> knots, QRNTensor<QRNReal3D, 2>& oldNet,
                QRNMatrix* oldWeights)
  {
    U = std::move(knots);
    oldNet = std::move(net);
    if (oldWeights)
      *oldWeights = weights;
  }

private:
  bool alongU;
  bool weighted;
  QRNTensor<QRNReal3D, 2> net;
  QRNMatrix weights;
};

// Inserts t once by Boehm's algorithm on every line of the net along the chosen direction. Every
// refusal comes before the first write, so a false result leaves the arguments as they were.
bool referenceInsertKnot(std::vector<double>& U, int p, bool alongU, double t, QRNTensor<QRNReal3D, 2>& net,
                QRNMatrix* weights)
{
  // Written as a negated range so that NaN is refused too: both comparisons are then false.
  if (!(t >= 0.0 && t <= 1.0) || p < 0)
    return false;
  const int n = net.size(alongU ? 0 : 1), other = net.size(alongU ? 1 : 0);
  // A B-spline of degree p with n points has n + p + 1 knots. The indexing below relies on it.
  if (n < 1 || static_cast<int>(U.size()) != n + p + 1)
    return false;
  if (!weightsFit(weights, net))
    return false;
  // The span index s divides each line of points in three: those up to s - p are kept, those after
  // s move up by one, and those between are blended.
  const int s = SurfaceBasis::tract(U, n, t);
  std::vector<double> knots;
  knots.reserve(U.size() + 1);
  // The first p + 1 knots are copied whatever t is, and the next loop stops at n, so t always
  // lands between the two end blocks. For p = 1 and {0,0,1,1}, t = 0 gives {0,0,0,1,1} and t = 1
  // gives {0,0,1,1,1}.
  int k = 0;
  for (; k <= p; ++k)
    knots.push_back(U[k]);
  // Knots equal to t are passed as well, so a repeated value goes after its equals and the vector
  // stays ascending.
  for (; k < n && U[k] <= t; ++k)
    knots.push_back(U[k]);
  knots.push_back(t);
  knots.insert(knots.end(), U.begin() + k, U.end());

  GrownNet grown(alongU, n + 1, other, weights != nullptr);
  for (int j = 0; j < other; ++j) {
    // Homogeneous old point i of this line.
    auto old = [&](int i, double& w) {
      // Returns the point multiplied by its weight and hands the weight back through w. Blending
      // must be done in this homogeneous form for a rational surface to keep its shape.
      const auto [a, b] = netIndex(alongU, i, j);
      w = weights ? (*weights)(a, b) : 1.0;
      return net(a, b) * w;
    };
    for (int i = 0; i <= n; ++i) {
      double w = 1.0, w0 = 1.0;
      QRNReal3D q;
      if (i <= s - p) {
        q = old(i, w);
      } else if (i > s) {
        q = old(i - 1, w);
      } else if (U[i + p] - U[i] < kZero) {
        // The span is too narrow to divide by. The blend is replaced by the previous point, which
        // is what a ratio of zero would give.
        q = old(i - 1, w);
      } else {
        // For p = 1, knots {0,0,1,1} and t = 0.25, with s = 1, the new point 1 has a = 0.25 and is
        // 0.25 * P1 + 0.75 * P0, the point of the line at t.
        const double a = (t - U[i]) / (U[i + p] - U[i]);
        const QRNReal3D q1 = old(i, w), q0 = old(i - 1, w0);
        q = a * q1 + (1.0 - a) * q0;
        // The weight is blended with the same ratio as the point, since set() divides one by the
        // other.
        w = a * w + (1.0 - a) * w0;
      }
      grown.set(i, j, q, w);
    }
  }
  grown.moveInto(U, std::move(knots), net, weights);
  return true;
}

// Raises the degree from p to r on a net whose segments are separate Bezier pieces, each with its
// own p + 1 points. No segment reads another's points.
bool referenceElevateSegments(std::vector<double>& U, int p, int r, bool alongU, QRNTensor<QRNReal3D, 2>& net,
                     QRNMatrix* weights)
{
  if (p < 0 || r <= p)
    return false;
  const int numKnots = static_cast<int>(U.size());
  const int n = net.size(alongU ? 0 : 1), other = net.size(alongU ? 1 : 0);
  // The knots must come in at least two whole blocks of p + 1. For p = 1, {0,0,0.5,0.5,1,1} has
  // six knots, four points and two segments.
  if (numKnots % (p + 1) != 0 || numKnots < 2 * (p + 1) || n != numKnots - p - 1)
    return false;
  if (!weightsFit(weights, net))
    return false;
  for (int k = 0; k < numKnots; k += p + 1)
    for (int i = 1; i <= p; ++i)
      if (U[k + i] != U[k])
        return false;
  // t is the number of degrees to add; m is the number of segments, one fewer than the knot
  // blocks.
  const int t = r - p;
  const int m = numKnots / (p + 1) - 1;
  const int count = m * (r + 1);
  GrownNet grown(alongU, count, other, weights != nullptr);
  for (int c = 0; c < m; ++c)
    for (int j = 0; j < other; ++j)
      for (int f = 0; f <= r; ++f) {
        QRNReal3D q(0.0, 0.0, 0.0);
        double w = 0.0;
        // The bounds keep i within 0..p and f - i within 0..t, so both binomials have valid
        // arguments.
        for (int i = std::max(0, f - t); i <= std::min(p, f); ++i) {
          // The Bezier elevation coefficient. Going from degree 1 to 2, the middle point f = 1
          // gets 1 * 1 / 2 from each end, which is their midpoint. The order of the operations
          // affects the last bits of the result.
          const double coefficient = SurfaceBasis::binomial(p, i) * SurfaceBasis::binomial(t, f - i) / SurfaceBasis::binomial(p + t, f);
          const auto [a, b] = netIndex(alongU, c * (p + 1) + i, j);
          const double wi = weights ? (*weights)(a, b) : 1.0;
          q += (coefficient * wi) * net(a, b);
          w += coefficient * wi;
        }
        grown.set(c * (r + 1) + f, j, q, w);
      }
  std::vector<double> knots;
  knots.reserve(static_cast<size_t>(m + 1) * (r + 1));
  // Each distinct knot is written r + 1 times, so the result is again a segment net: {0,0,1,1}
  // raised to degree 2 becomes {0,0,0,1,1,1}.
  for (int k = 0; k < numKnots; k += p + 1)
    knots.insert(knots.end(), r + 1, U[k]);
  grown.moveInto(U, std::move(knots), net, weights);
  return true;
}

}  // namespace kernels

// The builder as it was, on plain surfaces.
namespace reference {

using CurvePtr = std::unique_ptr<QRNNUBSCurve>;
using SurfacePtr = std::unique_ptr<QRNNUBSSurface>;

constexpr double kPi = 3.14159265358979323846;
// Knots of two opposite sides closer than this are treated as one and set to their mean.
constexpr double kKnotMerge = 1e-8;
// Compared with the merged knot count of a pair of sides. Exactly 100 is still kept; 101 is
// rebuilt.
constexpr int kMaxKnotsBeforeRebuild = 100;
// Upper limit on rows times columns of the combined net, above which coons() gives up.
constexpr long long kMaxNetSize = 1000000;

// The answer decides the static casts to QRNNURBSCurve in weightsOf() and the choice of class in
// rebuilt(). The const_cast only lets getType() be called on a const curve.
bool isRational(const QRNNUBSCurve& c)
{
  return const_cast<QRNNUBSCurve&>(c).getType() == QRNGeometricalObject::NURBS_CURVE;
}

// Takes ownership of the line as a B-spline. A null line gives a null result, so callers must test
// it before use.
CurvePtr asBSpline(QRNLine* line)
{
  return CurvePtr(dynamic_cast<QRNNUBSCurve*>(line));
}

CurvePtr reversed(const QRNNUBSCurve& c)
{
  CurvePtr r(dynamic_cast<QRNNUBSCurve*>(c.inverse()));
  if (r)
    r->init(false);
  return r;
}

// Gives unit weights to a non-rational curve, so that later code can treat both kinds alike. The
// vector has one weight per control point.
std::vector<double> weightsOf(const QRNNUBSCurve& c)
{
  if (isRational(c))
    return static_cast<const QRNNURBSCurve&>(c).getWeights();
  return std::vector<double>(c.getControlPoints().size(), 1.0);
}

// A working curve of the same kind with new knots, weights and points.
CurvePtr rebuilt(const QRNNUBSCurve& like, std::vector<double> knots, std::vector<double> weights,
                 std::vector<QRNReal3D> points)
{
  CurvePtr c;
  if (isRational(like))
    c.reset(new QRNNURBSCurve(like.getParameters(), std::move(knots), std::move(weights), std::move(points)));
  else
    c.reset(new QRNNUBSCurve(like.getParameters(), std::move(knots), std::move(points),
                             QRNGeometricalObject::NUBS_CURVE));
  c->init(false);
  return c;
}

// On success curve holds the first half and second the other, in the curve's direction. curve is
// reassigned only once both halves exist.
bool splitHalf(CurvePtr& curve, CurvePtr& second)
{
  QRNLine* a = nullptr;
  QRNLine* b = nullptr;
  // splitCurve() hands back raw pointers. If only one half was made it must be freed here;
  // deleting the null one does nothing.
  if (!curve->splitCurve(0.5, a, b, false) || !a || !b) {
    delete a;
    delete b;
    return false;
  }
  CurvePtr first = asBSpline(a);
  second = asBSpline(b);
  if (!first || !second)
    return false;
  first->init(false);
  second->init(false);
  curve = std::move(first);
  return true;
}

// Joins the end of one curve to the start of the next. Where the two already meet, the segment has
// no length, which is how a corner becomes the fourth side of a three-sided patch.
CurvePtr straightSide(QRNNUBSCurve& before, QRNNUBSCurve& after)
{
  QRNSegment segment(before.getParameters(), before.evaluateAt(1.0), after.evaluateAt(0.0));
  segment.init(false);
  CurvePtr c(segment.toNURBS());
  if (c)
    c->init(false);
  return c;
}

// Three curves: a straight side at the distinct corner, else at the corner
// facing a short curve, else the longest curve halved.
bool threeToFour(std::vector<CurvePtr>& sides)
{
  double alpha[3];
  for (int k = 0; k < 3; ++k) {
    // alpha[k]: the corner between curve k - 1 and curve k.
    QRNNUBSCurve& prev = *sides[(k + 2) % 3];
    QRNNUBSCurve& next = *sides[k];
    // The angle from the incoming tangent to the outgoing one, so a smooth joint gives 0 and a
    // sharp corner a large value.
    alpha[k] = angleBetween(prev.derivativeAt(1.0), next.derivativeAt(0.0));
  }
  // m[k] is the smaller of corner k's differences from the other two, so it is large only where k
  // differs from both. Angles 1.0, 2.5, 1.0 give m = 0, 1.5, 0.
  double m[3];
  for (int k = 0; k < 3; ++k)
    m[k] = std::min(std::fabs(alpha[k] - alpha[(k + 1) % 3]), std::fabs(alpha[k] - alpha[(k + 2) % 3]));
  int corner = -1;
  for (int k : {1, 2, 0}) {
    const int j1 = (k + 1) % 3;
    const int j2 = (k + 2) % 3;
    // The lead over both others must be more than a factor of three plus 45 degrees. In the
    // example 1.5 > 0 + 0.785 picks corner 1. No two corners can pass together, so the order of
    // the search does not change the result.
    if (m[k] > 3 * m[j1] + kPi / 4 && m[k] > 3 * m[j2] + kPi / 4) {
      corner = k;
      break;
    }
  }
  if (corner < 0) {
    double len[3];
    for (int k = 0; k < 3; ++k)
      len[k] = sides[k]->getLength();
    for (int s = 0; s < 3; ++s) {
      // Curve s is short when both others are more than twice its length. Lengths 1, 3, 3 give s =
      // 0 and corner 2, between curves 2 and 0 + 1 in the numbering of the note below.
      if (len[(s + 1) % 3] > 2 * len[s] && len[(s + 2) % 3] > 2 * len[s]) {
        // The corner opposite curve s lies between curves s + 1 and s + 2.
        corner = (s + 2) % 3;
        break;
      }
    }
  }
  if (corner >= 0) {
    QRNNUBSCurve& before = *sides[(corner + 2) % 3];
    QRNNUBSCurve& after = *sides[corner];
    CurvePtr seg = straightSide(before, after);
    if (!seg)
      return false;
    // Corner k lies before curve k, so the new side goes in at index k. Corner 0 lies between the
    // last curve and the first; appending there keeps curve 0 as the first side.
    if (corner == 0)
      sides.push_back(std::move(seg));
    else
      sides.insert(sides.begin() + corner, std::move(seg));
    return true;
  }
  // The comparison uses >=, so equal lengths choose the last curve. Starting from -1 lets a curve
  // of zero length be chosen too.
  int longest = 0;
  double best = -1;
  for (int k = 0; k < 3; ++k) {
    const double l = sides[k]->getLength();
    if (l >= best) {
      best = l;
      longest = k;
    }
  }
  CurvePtr second;
  if (!splitHalf(sides[longest], second))
    return false;
  // The second half goes directly after the first, which keeps the sides in loop order.
  sides.insert(sides.begin() + longest + 1, std::move(second));
  return true;
}

// Makes every curve rational if one of them is. After this, the kind of any one curve stands for
// all, as groupIntoFour() and referenceLoopSurface() assume when they test only the first.
void promote(std::vector<CurvePtr>& curves)
{
  const bool rational = std::any_of(curves.begin(), curves.end(), [](const CurvePtr& c) { return isRational(*c); });
  if (!rational)
    return;
  for (CurvePtr& c : curves) {
    if (isRational(*c))
      continue;
    CurvePtr r(new QRNNURBSCurve(*c));
    r->init(false);
    c = std::move(r);
  }
}

QRNReal3D unitOrZero(const QRNReal3D& v)
{
  return v.versor();
}

// Five or more curves: the four sharpest junctions are the corners, the
// curves between two corners joined into one side.
bool groupIntoFour(std::vector<CurvePtr>& curves)
{
  const int n = static_cast<int>(curves.size());
  std::vector<std::pair<double, int>> junctions;
  // Junction j is where curve j meets curve j + 1, with the last meeting the first. The score is
  // the cosine of the turn: 1 for a smooth joint, 0 for a right angle, -1 for a full reversal.
  for (int j = 0; j < n; ++j) {
    const QRNReal3D a = unitOrZero(curves[j]->derivativeAt(1.0));
    const QRNReal3D b = unitOrZero(curves[(j + 1) % n]->derivativeAt(0.0));
    junctions.emplace_back(a.dot(b), j);
  }
  // Ascending cosines put the sharpest turns first. The stable sort settles ties by the lower
  // junction index, so the grouping does not vary.
  std::stable_sort(junctions.begin(), junctions.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<int> corners;
  for (int k = 0; k < 4; ++k)
    corners.push_back(junctions[k].second);
  // Back from order of sharpness to order along the loop, which the walk below needs.
  std::sort(corners.begin(), corners.end());
  const bool rational = isRational(*curves[0]);
  std::vector<CurvePtr> sides;
  for (int k = 0; k < 4; ++k) {
    // A side starts after one corner and ends at the curve before the next. With six curves and
    // corners at junctions 1, 2, 4, 5, the sides are curve 2, curves 3 and 4, curve 5, and curves
    // 0 and 1 across the wrap.
    int index = (corners[k] + 1) % n;
    CurvePtr side = std::move(curves[index]);
    const int last = corners[(k + 1) % 4];
    while (index != last) {
      index = (index + 1) % n;
      CurvePtr joined;
      if (rational) {
        QRNNURBSCurve* out = nullptr;
        // By now some curves have been moved out of the list, so after a failure it cannot be used
        // again. The caller drops it and returns null.
        if (!QRNNURBSCurve::join(side.get(), true, curves[index].get(), true, out) || !out)
          return false;
        joined.reset(out);
      } else {
        QRNNUBSCurve* out = nullptr;
        if (!QRNNUBSCurve::join(side.get(), true, curves[index].get(), true, out) || !out)
          return false;
        joined.reset(out);
      }
      // The joined curve is initialised before it becomes the side, since the next round may join
      // to it or a later step evaluate it.
      joined->init(false);
      curves[index].reset();
      side = std::move(joined);
    }
    sides.push_back(std::move(side));
  }
  curves = std::move(sides);
  return true;
}

// Equal end weights through the Moebius reparametrisation t -> t / ((1 - c) t + c).
void equaliseEndWeights(CurvePtr& curve)
{
  const int p = curve->getDegree();
  std::vector<double> w = weightsOf(*curve);
  // The ratio of the end weights is raised to 1 / p, so the degree must be at least 1 and both
  // weights positive. The negated tests also catch NaN. Such a curve is left as it is.
  if (p < 1 || w.empty() || !(w.front() > 0) || !(w.back() > 0))
    return;
  // Chosen so that c to the power p equals the ratio of the first weight to the last. End weights
  // 1 and 4 at degree 2 give c = 0.5.
  const double c = std::pow(w.front() / w.back(), 1.0 / p);
  // The map keeps 0 and 1 in place and moves the knots between them: with c = 0.5, a knot at 0.5
  // goes to 0.5 / 0.75, about 0.667.
  std::vector<double> knots = curve->getKnots();
  for (double& k : knots)
    k = k / ((1 - c) * k + c);
  // Uses the knots already mapped, so this must follow the loop above. On a clamped curve the
  // first weight's factors are all 1 and the last weight's are all c: in the example 4 * 0.25 = 1,
  // equal to the first. The control points do not change.
  for (size_t i = 0; i < w.size(); ++i) {
    double f = 1;
    for (int j = 1; j <= p; ++j)
      f *= 1 - (1 - c) * knots[i + j];
    w[i] *= f;
  }
  curve = rebuilt(*curve, std::move(knots), std::move(w), curve->getControlPoints());
}

// Replaces a pair of opposite sides by cubics through equally many samples. If the samples never
// match in number or an interpolation fails, both sides become straight lines between their ends.
bool rebuildAsCubics(CurvePtr& a, CurvePtr& b)
{
  std::vector<QRNReal3D> sa;
  std::vector<QRNReal3D> sb;
  bool matched = false;
  // The same n may give the two curves different numbers of points, so it is raised until they
  // agree. At least four points are needed for a cubic.
  for (int n = 82; n < 2000 && !matched; ++n) {
    sa = a->sample(n);
    sb = b->sample(n);
    matched = sa.size() == sb.size() && sa.size() >= 4;
  }
  CurvePtr ia;
  CurvePtr ib;
  if (matched) {
    // The parameters are chosen from the first curve's samples and used for both, so the two
    // results can share one knot vector. Separate choices would undo the match the pair needs.
    const std::vector<double> t = QRNNUBSCurve::chooseParametersForInterpolation(sa, 0);
    ia.reset(QRNNUBSCurve::interpolate(sa, t, 3, a->getParameters()));
    ib.reset(QRNNUBSCurve::interpolate(sb, t, 3, b->getParameters()));
  }
  if (!ia || !ib) {
    QRNSegment s1(a->getParameters(), a->evaluateAt(0), a->evaluateAt(1));
    QRNSegment s2(b->getParameters(), b->evaluateAt(0), b->evaluateAt(1));
    s1.init(false);
    s2.init(false);
    ia.reset(s1.toNURBS());
    ib.reset(s2.toNURBS());
    if (!ia || !ib)
      return false;
  }
  // The weights are reset to 1, but the curve keeps its class, so a rational patch still has four
  // rational sides.
  a = rebuilt(*a, ia->getKnots(), std::vector<double>(ia->getControlPoints().size(), 1.0), ia->getControlPoints());
  b = rebuilt(*b, ib->getKnots(), std::vector<double>(ib->getControlPoints().size(), 1.0), ib->getControlPoints());
  return true;
}

// Same degree and knot vector for a pair of opposite sides.
bool makeCompatible(CurvePtr& a, CurvePtr& b)
{
  // The lower degree is raised to the higher, so neither curve loses shape. This must come before
  // the knots are read, because elevation changes them.
  if (a->getDegree() < b->getDegree())
    a->degreeElevation(b->getDegree());
  else if (b->getDegree() < a->getDegree())
    b->degreeElevation(a->getDegree());
  a->init(false);
  b->init(false);
  std::vector<double> ka = a->getKnots();
  std::vector<double> kb = b->getKnots();
  std::vector<double> intoA;
  std::vector<double> intoB;
  size_t i = 0;
  size_t j = 0;
  // Walks both sorted knot vectors together and notes for each curve the knots it lacks.
  // {0,0,0.3,1,1} and {0,0,0.5,1,1} give 0.3 for b and 0.5 for a. A match uses up one knot from
  // each, so a difference in multiplicity is noted as well.
  while (i < ka.size() && j < kb.size()) {
    if (std::fabs(ka[i] - kb[j]) < kKnotMerge) {
      // Both curves get the same mean value. Otherwise knots a rounding error apart would survive
      // and the two vectors would not be equal.
      const double mid = 0.5 * (ka[i] + kb[j]);
      ka[i++] = mid;
      kb[j++] = mid;
    } else if (ka[i] < kb[j]) {
      intoB.push_back(ka[i++]);
    } else {
      intoA.push_back(kb[j++]);
    }
  }
  for (; i < ka.size(); ++i)
    intoB.push_back(ka[i]);
  for (; j < kb.size(); ++j)
    intoA.push_back(kb[j]);
  // The averaged knots are put in place before the missing ones are inserted, so that both curves
  // are refined from the final values.
  a = rebuilt(*a, ka, weightsOf(*a), a->getControlPoints());
  b = rebuilt(*b, kb, weightsOf(*b), b->getControlPoints());
  for (double k : intoA)
    a->insertKnot(k, false);
  for (double k : intoB)
    b->insertKnot(k, false);
  a->init(false);
  b->init(false);
  // Testing one curve is enough, as both should now have the same number of knots.
  if (a->getNumKnots() > kMaxKnotsBeforeRebuild)
    return rebuildAsCubics(a, b);
  return true;
}

// Makes a working surface of the kind the sides have. The weights are ignored for a non-rational
// one. The result of init() is not looked at here; coons() compares the net sizes before it
// combines the surfaces.
SurfacePtr makeSurface(QRNSkinParameters* record, bool rational, const std::vector<double>& uk,
                       const std::vector<double>& vk, const QRNTensor<QRNReal3D, 2>& net, const QRNMatrix& weights)
{
  SurfacePtr s;
  if (rational)
    s.reset(new QRNNURBSSurface(record, uk, vk, net, weights));
  else
    s.reset(new QRNNUBSSurface(record, uk, vk, net, QRNGeometricalObject::NUBS_SURFACE));
  s->init(true);
  return s;
}

// The cast is made only when the caller says the surface is rational, so the flag must agree with
// the surface's real class.
double weightAt(const QRNNUBSSurface& s, bool rational, int i, int j)
{
  return rational ? static_cast<const QRNNURBSSurface&>(s).getWeights()(i, j) : 1.0;
}

// Sums two ruled surfaces and subtracts the bilinear patch of the corners, all brought to the same
// degrees and knots so the sum can be taken on control points. The sides are used up: two are
// moved out. The caller owns the result, which may be null.
QRNSurface* coons(std::vector<CurvePtr>& sides, bool rational)
{
  // S(u, 0) = B0(u), S(1, v) = B1(v), S(u, 1) = B2(1 - u), S(0, v) = B3(1 - v).
  CurvePtr c0 = reversed(*sides[3]);
  // c0 and c2 run along v at u = 0 and u = 1; c1 and c3 run along u at v = 1 and v = 0. Sides 2
  // and 3 follow the loop against these directions, hence the reversals.
  CurvePtr c1 = reversed(*sides[2]);
  CurvePtr c2 = std::move(sides[1]);
  CurvePtr c3 = std::move(sides[0]);
  if (!c0 || !c1 || !c2 || !c3)
    return nullptr;
  // Done before the pairs are made compatible, because this step moves the interior knots.
  if (rational)
    for (CurvePtr* c : {&c0, &c1, &c2, &c3})
      equaliseEndWeights(*c);
  for (CurvePtr* c : {&c0, &c1, &c2, &c3})
    (*c)->init(false);
  if (!makeCompatible(c0, c2) || !makeCompatible(c1, c3))
    return nullptr;
  if (rational) {
    for (CurvePtr* c : {&c0, &c1, &c2, &c3}) {
      std::vector<double> w = weightsOf(**c);
      // Counts down so that w[0] is divided last. Going up, it would become 1 first and the other
      // weights would stay unscaled.
      for (size_t k = w.size(); k-- > 0;)
        w[k] /= w[0];
      *c = rebuilt(**c, (*c)->getKnots(), std::move(w), (*c)->getControlPoints());
    }
  }
  QRNSkinParameters* record = c0->getParameters();
  const std::vector<double> linear{0, 0, 1, 1};
  const int n0 = static_cast<int>(c0->getControlPoints().size());
  const int n1 = static_cast<int>(c1->getControlPoints().size());
  // The nets below read both curves of a pair with one index, so their point counts must agree.
  if (static_cast<int>(c2->getControlPoints().size()) != n0 || static_cast<int>(c3->getControlPoints().size()) != n1)
    return nullptr;

  // Ruled between c0 and c2: straight in u, so only two rows, and with the sides' own points along
  // v.
  QRNTensor<QRNReal3D, 2> net1(2, n0);
  QRNMatrix w1(2, n0);
  const std::vector<double> wc0 = weightsOf(*c0), wc2 = weightsOf(*c2);
  for (int j = 0; j < n0; ++j) {
    net1(0, j) = c0->getControlPoints()[j];
    net1(1, j) = c2->getControlPoints()[j];
    w1(0, j) = wc0[j];
    w1(1, j) = wc2[j];
  }
  // The other ruled surface, between c3 and c1, straight in v with two columns.
  QRNTensor<QRNReal3D, 2> net2(n1, 2);
  QRNMatrix w2(n1, 2);
  const std::vector<double> wc1 = weightsOf(*c1), wc3 = weightsOf(*c3);
  for (int j = 0; j < n1; ++j) {
    net2(j, 0) = c3->getControlPoints()[j];
    net2(j, 1) = c1->getControlPoints()[j];
    w2(j, 0) = wc3[j];
    w2(j, 1) = wc1[j];
  }
  QRNTensor<QRNReal3D, 2> net3(2, 2);
  QRNMatrix w3(2, 2);
  net3(0, 0) = c0->evaluateAt(0);
  net3(0, 1) = c0->evaluateAt(1);
  net3(1, 0) = c2->evaluateAt(0);
  net3(1, 1) = c2->evaluateAt(1);
  // The corner weights are 1 to agree with the sides, whose first weights were scaled to 1 and
  // whose last were made equal to the first.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      w3(i, j) = 1;
  SurfacePtr s1 = makeSurface(record, rational, linear, c0->getKnots(), net1, w1);
  SurfacePtr s2 = makeSurface(record, rational, c1->getKnots(), linear, net2, w2);
  SurfacePtr s3 = makeSurface(record, rational, linear, linear, net3, w3);

  const int p0 = c0->getDegree();
  const int p1 = c1->getDegree();
  // The straight direction starts at degree 1, so there is nothing to raise when the other pair is
  // linear too.
  if (p1 > 1)
    s1->degreeElevation('u', p1);
  if (p0 > 1)
    s2->degreeElevation('v', p0);
  // Sums of the two nets' sizes, taken before the knot insertions that would enlarge them. The
  // products are in long long, so large counts do not overflow int.
  const long long rows = s1->getNumUControlPoints() + s2->getNumUControlPoints();
  const long long cols = s1->getNumVControlPoints() + s2->getNumVControlPoints();
  if (rows * cols > kMaxNetSize)
    return nullptr;
  if (p1 > 1)
    s3->degreeElevation('u', p1);
  if (p0 > 1)
    s3->degreeElevation('v', p0);
  const std::vector<double>& k1 = c1->getKnots();
  // Runs over the interior knots only, since the end blocks are already there. For the cubic
  // {0,0,0,0,0.5,1,1,1,1} it starts and stops at k = 4.
  for (int k = p1 + 1; k <= static_cast<int>(k1.size()) - p1 - 2; ++k) {
    s1->insertKnot('u', k1[k]);
    s3->insertKnot('u', k1[k]);
  }
  const std::vector<double>& k0 = c0->getKnots();
  for (int k = p0 + 1; k <= static_cast<int>(k0.size()) - p0 - 2; ++k) {
    s2->insertKnot('v', k0[k]);
    s3->insertKnot('v', k0[k]);
  }
  // If a surface was not raised or refined as expected, its net has another size and the sum below
  // would read past it. The builder returns null instead.
  for (const SurfacePtr* s : {&s1, &s2, &s3})
    if ((*s)->getNumUControlPoints() != n1 || (*s)->getNumVControlPoints() != n0)
      return nullptr;

  QRNTensor<QRNReal3D, 2> net(n1, n0);
  QRNMatrix weights(n1, n0);
  for (int i = 0; i < n1; ++i) {
    for (int j = 0; j < n0; ++j) {
      const QRNReal3D& P1 = s1->getControlPoints()(i, j);
      const QRNReal3D& P2 = s2->getControlPoints()(i, j);
      const QRNReal3D& P3 = s3->getControlPoints()(i, j);
      // With equal degrees and knots the three surfaces share one basis, so adding the control
      // points adds the surfaces.
      if (!rational) {
        net(i, j) = P1 + P2 - P3;
        continue;
      }
      const double a = weightAt(*s1, true, i, j);
      const double b = weightAt(*s2, true, i, j);
      const double c = weightAt(*s3, true, i, j);
      // In the rational case the weighted points and the weights are combined separately and
      // divided at the end. Adding the plain points would give a different surface unless the
      // weights were all equal.
      const double w = a + b - c;
      weights(i, j) = w;
      net(i, j) = (a * P1 + b * P2 - c * P3) / w;
    }
  }
  if (rational)
    return new QRNNURBSSurface(record, c1->getKnots(), c0->getKnots(), net, weights);
  return new QRNNUBSSurface(record, c1->getKnots(), c0->getKnots(), net, QRNGeometricalObject::NUBS_SURFACE);
}


// Brings any loop to four sides along its direction and passes them to coons(). The curves stay
// the caller's, and so does the returned surface to delete; null means the loop was refused.
QRNSurface* referenceLoopSurface(const std::vector<QRNLine*>& curves, const std::vector<bool>& directions)
{
  // One direction per curve: a shorter list would be read past its end.
  if (curves.empty() || curves.size() != directions.size())
    return nullptr;
  // Owns the working B-splines, so each early return frees those made so far.
  std::vector<CurvePtr> work;
  for (size_t k = 0; k < curves.size(); ++k) {
    if (!curves[k])
      return nullptr;
    CurvePtr c(curves[k]->toNURBS());
    if (!c)
      return nullptr;
    if (!directions[k]) {
      // inverse() is called before the old curve is released by the assignment, so it still has
      // its source to read.
      c = asBSpline(c->inverse());
      if (!c)
        return nullptr;
    }
    c->init(false);
    work.push_back(std::move(c));
  }
  // One closed curve becomes two here, and the next test halves those again, giving its four
  // quarters.
  if (work.size() == 1) {
    CurvePtr second;
    if (!splitHalf(work[0], second))
      return nullptr;
    work.push_back(std::move(second));
  }
  if (work.size() == 2) {
    CurvePtr b;
    CurvePtr d;
    if (!splitHalf(work[0], b) || !splitHalf(work[1], d))
      return nullptr;
    // After this the order is first half, second half, first half, second half, still along the
    // loop.
    work.insert(work.begin() + 1, std::move(b));
    work.push_back(std::move(d));
  } else if (work.size() == 3) {
    if (!threeToFour(work))
      return nullptr;
  }
  // Comes before the grouping, which joins curves with the function of one kind only.
  promote(work);
  if (work.size() >= 5 && !groupIntoFour(work))
    return nullptr;
  const bool rational = isRational(*work[0]);
  return coons(work, rational);
}


}  // namespace reference

namespace {

// The sizes are compared first, so that the loops index both nets within their bounds.
bool sameNet(const QRNTensor<QRNReal3D, 2>& a, const QRNTensor<QRNReal3D, 2>& b)
{
  if (a.size(0) != b.size(0) || a.size(1) != b.size(1))
    return false;
  for (int i = 0; i < a.size(0); ++i)
    for (int j = 0; j < a.size(1); ++j)
      if (!(a(i, j) == b(i, j)))
        return false;
  return true;
}

// A NaN in either matrix counts as a difference, as it equals nothing. Zeros of opposite sign
// count as equal.
bool sameWeights(const QRNMatrix& a, const QRNMatrix& b)
{
  if (a.getRowCount() != b.getRowCount() || a.getColumnCount() != b.getColumnCount())
    return false;
  for (int i = 0; i < a.getRowCount(); ++i)
    for (int j = 0; j < a.getColumnCount(); ++j)
      if (!(a(i, j) == b(i, j)))
        return false;
  return true;
}

// The same kind, knots, net and weights, bit for bit; or both null.
void expectSameSurface(QRNSurface* mine, QRNSurface* theirs, const std::string& name)
{
  // Two nulls are agreement, so a loop that both builders refuse passes. A fatal assertion leaves
  // only this function; the calling test goes on to its next loop.
  ASSERT_EQ(mine == nullptr, theirs == nullptr) << name;
  if (!mine)
    return;
  auto* a = dynamic_cast<QRNNUBSSurface*>(mine);
  auto* b = dynamic_cast<QRNNUBSSurface*>(theirs);
  ASSERT_TRUE(a && b) << name;
  EXPECT_EQ(a->getType(), b->getType()) << name;
  EXPECT_EQ(a->getUKnots(), b->getUKnots()) << name;
  EXPECT_EQ(a->getVKnots(), b->getVKnots()) << name;
  EXPECT_TRUE(sameNet(a->getControlPoints(), b->getControlPoints())) << name;
  auto* ra = dynamic_cast<QRNNURBSSurface*>(mine);
  auto* rb = dynamic_cast<QRNNURBSSurface*>(theirs);
  // Both surfaces must be rational or neither, which also makes it enough to test one pointer
  // before reading the weights.
  ASSERT_EQ(ra == nullptr, rb == nullptr) << name;
  if (ra)
    EXPECT_TRUE(sameWeights(ra->getWeights(), rb->getWeights())) << name;
}

using Curves = std::vector<std::unique_ptr<QRNLine>>;

// A cubic from a to b with the given interior knots, ascending within (0, 1), and four fewer
// points than knots: four interior knots give 12 knots and 8 points. The caller owns the curve.
QRNNUBSCurve* cubic(QRNSkinParameters* record, std::vector<double> interior, const QRNReal3D& a, const QRNReal3D& b,
                    double bulge)
{
  std::vector<double> knots{0, 0, 0, 0};
  knots.insert(knots.end(), interior.begin(), interior.end());
  knots.insert(knots.end(), {1, 1, 1, 1});
  const int count = static_cast<int>(knots.size()) - 4;
  // The chord turned by 90 degrees in the xy plane and scaled to a twentieth of its length, so the
  // sideways bulge grows with the curve.
  const QRNReal3D side = QRNReal3D(-(b - a).y, (b - a).x, 0) * 0.05;
  std::vector<QRNReal3D> points;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / (count - 1);
    // The bulge is left out at both ends, so neighbouring curves still meet at their corners.
    const double w = i > 0 && i < count - 1 ? bulge : 0.0;
    points.push_back(a + (b - a) * t + (side * std::sin(3.14159 * t) + QRNReal3D(0, 0, 0.3 * std::sin(6 * t))) * w);
  }
  auto* c = new QRNNUBSCurve(record, knots, points, QRNGeometricalObject::NUBS_CURVE);
  c->init(true);
  return c;
}

// build appends the curves and sets one direction for each, so the two lists end up equally long.
struct Loop
{
  std::string name;
  std::function<void(QRNSkinParameters*, Curves&, std::vector<bool>&)> build;
};

std::vector<Loop> loops()
{
  return {
      // The loop surface benchmark's loop.
      {"benchmark loop",
       [](QRNSkinParameters* r, Curves& c, std::vector<bool>& d) {
         const QRNReal3D corners[5] = {{0, 0, 0}, {4, 0, 1}, {4, 4, 0}, {0, 4, 1}, {0, 0, 0}};
         const std::vector<double> interior[4] = {{0.2, 0.4, 0.6, 0.8}, {0.1, 0.3, 0.5, 0.7},
                                                  {0.25, 0.45, 0.65, 0.85}, {0.15, 0.35, 0.55, 0.9}};
         for (int k = 0; k < 4; ++k) {
           c.emplace_back(cubic(r, interior[k], corners[k], corners[k + 1], 1.0));
           d.push_back(true);
         }
       }},
      // Sides given backwards, an arc among them (a rational patch).
      {"rational loop with reversed sides",
       [](QRNSkinParameters* r, Curves& c, std::vector<bool>& d) {
         c.emplace_back(cubic(r, {0.3, 0.6}, {0, 0, 0}, {2, 0, 0}, 1.0));
         auto* arc = new QRNArc(r, 1.0, 1.0, -M_PI / 2, M_PI, QRNReal3D(2, 1, 0), QRNMatrix3D(1, 0, 0, 0, 1, 0, 0, 0, 1));
         arc->init(true);
         c.emplace_back(arc);
         c.emplace_back(cubic(r, {0.5}, {0, 2, 0}, {2, 2, 0}, 0.5));
         c.emplace_back(cubic(r, {}, {0, 0, 0}, {0, 2, 0}, 0.0));
         // The last two curves were given from left to right and from bottom to top, against the
         // loop, so their flags are false.
         d = {true, true, false, false};
       }},
      {"three curves",
       [](QRNSkinParameters* r, Curves& c, std::vector<bool>& d) {
         c.emplace_back(cubic(r, {0.5}, {0, 0, 0}, {3, 0, 0}, 1.0));
         c.emplace_back(cubic(r, {0.3}, {3, 0, 0}, {0, 3, 0.5}, 1.0));
         c.emplace_back(cubic(r, {}, {0, 3, 0.5}, {0, 0, 0}, 1.0));
         d = {true, true, true};
       }},
      {"five curves",
       [](QRNSkinParameters* r, Curves& c, std::vector<bool>& d) {
         // The turn at the second point is slight and the others are near right angles, so curves
         // 0 and 1 are the two that are joined into one side.
         const QRNReal3D p[6] = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0.2}, {4, 3, 0}, {0, 3, 0.1}, {0, 0, 0}};
         for (int k = 0; k < 5; ++k) {
           c.emplace_back(cubic(r, {0.4}, p[k], p[k + 1], 0.5));
           d.push_back(true);
         }
       }},
      // Sides with more than a hundred knots together: rebuilt as cubics.
      {"many knots",
       [](QRNSkinParameters* r, Curves& c, std::vector<bool>& d) {
         const QRNReal3D corners[5] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}};
         for (int k = 0; k < 4; ++k) {
           // Each side has 59 interior knots and 67 in all. Opposite sides are shifted by 0.6 /
           // 61, about 0.01, far more than the merge distance, so no interior knots coincide and a
           // merged pair has 67 + 59 = 126.
           std::vector<double> interior;
           for (int i = 1; i < 60; ++i)
             interior.push_back((i + 0.3 * k) / 61.0);
           c.emplace_back(cubic(r, interior, corners[k], corners[k + 1], 0.2));
           d.push_back(true);
         }
       }},
      // A loop smaller than the tolerance: the working surfaces fail their
      // inits, and the builder gives up as it did.
      {"loop below the tolerance",
       [](QRNSkinParameters* r, Curves& c, std::vector<bool>& d) {
         const double s = 2e-4;
         const QRNReal3D corners[5] = {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}, {0, 0, 0}};
         for (int k = 0; k < 4; ++k) {
           c.emplace_back(cubic(r, {0.5}, corners[k], corners[k + 1], 0.0));
           d.push_back(true);
         }
       }},
  };
}

} // namespace

TEST(LoopSurfaceReference, PatchesAsOnSurfacesWithSampleGrids)
{
  QRNSkinParameters record;
  for (const Loop& loop : loops()) {
    Curves curves;
    std::vector<bool> directions;
    loop.build(&record, curves, directions);
    // Both builders are given the same curves, one after the other, and curves keeps ownership
    // throughout. Neither builder may change its input, or the second would start from something
    // else.
    std::vector<QRNLine*> borrowed;
    for (const auto& c : curves)
      borrowed.push_back(c.get());
    std::unique_ptr<QRNSurface> mine(QRNSurface::createBSplineSurfaceFromLoop(borrowed, directions));
    std::unique_ptr<QRNSurface> theirs(reference::referenceLoopSurface(borrowed, directions));
    expectSameSurface(mine.get(), theirs.get(), loop.name);
  }
}

// Random nets, rational and not, refined along either direction: knots
// inside, at existing knots, at the ends and just past a span within 1e-8;
// elevated by one and by two degrees.
TEST(LoopSurfaceReference, KernelsAsBefore)
{
  // The seed is fixed, so with a given standard library each run tests the same nets and a round
  // number in a failure message can be reproduced.
  std::mt19937 random(17);
  std::uniform_real_distribution<double> unit(-1.0, 1.0), positive(0.2, 3.0);
  for (int round = 0; round < 200; ++round) {
    // The two degrees go through all nine pairs from 1 to 3, and the point counts start at the
    // fewest a degree allows, degree + 1.
    const int p = 1 + round % 3, q = 1 + (round / 3) % 3;
    const int nu = p + 1 + round % 4, nv = q + 1 + (round / 4) % 3;
    // A clamped knot vector with evenly spaced interior knots: n = degree + 3 gives 1/3 and 2/3.
    // Every fifth round moves them by 1e-9, less than the kernels' zero threshold.
    auto knotsFor = [&](int n, int degree) {
      std::vector<double> knots(static_cast<std::size_t>(degree + 1), 0.0);
      for (int i = 1; i < n - degree; ++i)
        knots.push_back(std::min(1.0, i / static_cast<double>(n - degree) + (round % 5 == 0 ? 1e-9 : 0.0)));
      knots.insert(knots.end(), static_cast<std::size_t>(degree + 1), 1.0);
      return knots;
    };
    QRNTensor<QRNReal3D, 2> net(nu, nv);
    QRNMatrix weights(nu, nv);
    for (int i = 0; i < nu; ++i)
      for (int j = 0; j < nv; ++j) {
        net(i, j) = QRNReal3D(unit(random), unit(random), unit(random));
        weights(i, j) = positive(random);
      }
    // Together with the next flag this covers all four combinations within each four rounds:
    // rational or not, along u or along v.
    const bool rational = round % 2 == 1;
    const bool alongU = round % 4 < 2;
    const int degree = alongU ? p : q;
    const std::vector<double> start = knotsFor(alongU ? nu : nv, degree);
    // The fourth value is the first knot after the start block: an interior knot if there is one,
    // otherwise 1.0. The last is random in [0, 1).
    const double inserted[] = {0.0, 1.0, 0.5, start[static_cast<std::size_t>(degree) + 1], 0.3 + 1e-9, unit(random) * 0.5 + 0.5};
    for (double t : inserted) {
      // Fresh copies for each value, since both kernels refine their arguments in place.
      std::vector<double> k1 = start, k2 = start;
      QRNTensor<QRNReal3D, 2> n1 = net, n2 = net;
      QRNMatrix w1 = weights, w2 = weights;
      const bool a = SurfaceBasis::insertKnot(k1, degree, alongU, t, n1, rational ? &w1 : nullptr);
      const bool b = kernels::referenceInsertKnot(k2, degree, alongU, t, n2, rational ? &w2 : nullptr);
      // The returned flags are compared first, so a refusal by both is agreement, and the knots
      // and nets must then match as well.
      ASSERT_EQ(a, b) << round << " at " << t;
      ASSERT_EQ(k1, k2) << round << " at " << t;
      ASSERT_TRUE(sameNet(n1, n2)) << round << " at " << t;
      ASSERT_TRUE(sameWeights(w1, w2)) << round << " at " << t;
    }
    // Elevation wants every knot at full multiplicity: a Bezier-segment net.
    const int segments = 1 + round % 3;
    const int count = segments * degree + 1;
    QRNTensor<QRNReal3D, 2> bez(alongU ? count : nu, alongU ? nv : count);
    QRNMatrix bw(bez.size(0), bez.size(1));
    for (int i = 0; i < bez.size(0); ++i)
      for (int j = 0; j < bez.size(1); ++j) {
        bez(i, j) = QRNReal3D(unit(random), unit(random), unit(random));
        bw(i, j) = positive(random);
      }
    std::vector<double> segmentKnots;
    for (int c = 0; c <= segments; ++c)
      segmentKnots.insert(segmentKnots.end(), static_cast<std::size_t>(degree + 1), static_cast<double>(c) / segments);
    // Full multiplicity inside as well: degree + 1 copies of each knot.
    for (int r : {degree + 1, degree + 2}) {
      // Each target degree starts from the same unraised net, not from the result of the one
      // before.
      std::vector<double> k1 = segmentKnots, k2 = segmentKnots;
      QRNTensor<QRNReal3D, 2> n1 = bez, n2 = bez;
      QRNMatrix w1 = bw, w2 = bw;
      const bool a = SurfaceBasis::elevateSegments(k1, degree, r, alongU, n1, rational ? &w1 : nullptr);
      const bool b = kernels::referenceElevateSegments(k2, degree, r, alongU, n2, rational ? &w2 : nullptr);
      ASSERT_EQ(a, b) << round << " to " << r;
      ASSERT_EQ(k1, k2) << round << " to " << r;
      ASSERT_TRUE(sameNet(n1, n2)) << round << " to " << r;
      ASSERT_TRUE(sameWeights(w1, w2)) << round << " to " << r;
    }
  }
}
