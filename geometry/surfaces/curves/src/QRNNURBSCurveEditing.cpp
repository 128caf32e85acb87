// Knot insertion, degree elevation, splits, sub-curves and joins of the
// rational curve: the weights travel with their points, and the refinements
// work on the homogeneous points.
#include <SurfKit/QRNNURBSCurve.h>

#include "KnotRefinement.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using KnotRefinement::Homogeneous;

// Each point is multiplied by its weight: (2, 4, 0) with weight 0.5 becomes (1, 2, 0) and 0.5.
// There must be a weight for each point; both callers compare the counts first.
std::vector<Homogeneous> homogeneous(const std::vector<QRNReal3D>& points, const std::vector<double>& weights)
{
  std::vector<Homogeneous> h(points.size());
  for (std::size_t i = 0; i < points.size(); ++i)
    h[i] = {points[i] * weights[i], weights[i]};
  return h;
}

// The homogeneous points back in space unless their weight is too small: a
// weight below the bound, or (with anySign) of magnitude below it, leaves the
// point as it stands.
void fromHomogeneous(const std::vector<Homogeneous>& h, bool anySign, std::vector<QRNReal3D>& points,
                     std::vector<double>& w)
{
  points.clear();
  w.clear();
  points.reserve(h.size());
  w.reserve(h.size());
  for (const Homogeneous& q : h) {
    // Dividing by a weight near zero would throw the point far off. Without anySign a negative
    // weight also skips the division.
    const bool far = anySign ? std::fabs(q.weight) > 1e-8 : q.weight > 1e-8;
    points.push_back(far ? q.point / q.weight : q.point);
    w.push_back(q.weight);
  }
}

}  // namespace

// from is included and to is not; both count control points. The new curve belongs to the caller
// and needs init.
QRNNURBSCurve* QRNNURBSCurve::piece(std::vector<double> k, int from, int to) const
{
  return new QRNNURBSCurve(parameters, std::move(k), std::vector<double>(weights.begin() + from, weights.begin() + to),
                           std::vector<QRNReal3D>(controlPoints.begin() + from, controlPoints.begin() + to));
}

bool QRNNURBSCurve::insertKnot(double u, bool check)
{
  const int n = static_cast<int>(controlPoints.size());
  const int count = static_cast<int>(knots.size());
  // The degree comes from the sizes, not from the degree member. The negated range test below also
  // refuses a NaN u.
  const int p = count - n - 1;
  // Outside the knot range the result would not be a refinement; without one
  // weight per point there is nothing to refine.
  if (!(u >= 0.0 && u <= 1.0) || p < 1 || n < p + 1 || static_cast<int>(weights.size()) != n)
    return false;
  int first = 0;
  std::vector<double> k = KnotRefinement::insertedKnots(knots, n, p, u, first);
  const std::vector<Homogeneous> h =
      KnotRefinement::insertedPoints(homogeneous(controlPoints, weights), knots, p, u, first);
  std::vector<QRNReal3D> points;
  std::vector<double> w;
  fromHomogeneous(h, false, points, w);
  // Both helpers read the old knots and points, so the members are replaced only after the new
  // values are complete.
  knots = std::move(k);
  controlPoints = std::move(points);
  weights = std::move(w);
  numKnots = static_cast<int>(knots.size());
  numControlPoints = static_cast<int>(controlPoints.size());
  return init(check);
}

bool QRNNURBSCurve::degreeElevation(int newDegree)
{
  const int p = degree;
  if (newDegree <= p || p < 1 || weights.size() != controlPoints.size())
    return false;
  // Bezier decomposition: every distinct knot to multiplicity p + 1.
  for (int h = 0; h + p < numKnots; h += p + 1) {
    // With p = 2, {0, 0, 0, 0.5, 1, 1, 1} takes 0.5 twice more and gives nine knots in blocks of
    // three. numKnots grows with each insertion, so the outer loop follows.
    while (knots[h + p] > knots[h]) {
      const int before = numKnots;
      insertKnot(knots[h], false);
      // An insertion that adds no knot would keep this loop running forever.
      if (numKnots == before)
        return false;
    }
  }
  // There is one block more than there are pieces: nine knots at p = 2 make two pieces, which must
  // own six points.
  const int pieces = numKnots / (p + 1) - 1;
  if (pieces < 1 || pieces * (p + 1) != numControlPoints)
    return false;
  const std::vector<Homogeneous> h =
      KnotRefinement::elevatedPoints(homogeneous(controlPoints, weights), pieces, p, newDegree);
  std::vector<QRNReal3D> points;
  std::vector<double> w;
  fromHomogeneous(h, true, points, w);
  knots = KnotRefinement::elevatedKnots(knots, pieces, p, newDegree);
  controlPoints = std::move(points);
  weights = std::move(w);
  numKnots = static_cast<int>(knots.size());
  numControlPoints = static_cast<int>(controlPoints.size());
  return init(true);
}

bool QRNNURBSCurve::splitCurve(double t, QRNLine*& first, QRNLine*& second, bool check)
{
  if (!(t >= 1e-8 && t <= 1.0 - 1e-8))
    return false;
  const int p = numKnots - numControlPoints - 1;
  // Only a curve that init accepted has the spans the insertions index.
  if (p < 1 || p != degree || numKnots != static_cast<int>(knots.size()))
    return false;
  int m = 0;
  for (const double k : knots)
    if (std::fabs(k - t) < 1e-8)
      ++m;
  // t is brought to multiplicity p + 1, where the two sides share no control point. The insertions
  // stay in this curve, whose shape they leave unchanged.
  for (int i = 0; i < p - m + 1; ++i)
    insertKnot(t, false);
  // c ends just past the last copy of t. For {0, 0, 0, 1, 1, 1} cut at 0.25, c is 6 and the first
  // part takes points 0 to 2, the second 3 to 5.
  int c = 0;
  while (c < numKnots && knots[c] <= t + 1e-8)
    ++c;
  if (c - p - 1 < 1 || c - p - 1 >= numControlPoints)
    return false;
  // Each part is rescaled to 0 to 1; the p + 1 zeros stand for the copies of t that open the
  // second part.
  std::vector<double> k1, k2(p + 1, 0.0);
  for (int i = 0; i < c; ++i)
    k1.push_back(knots[i] / t);
  for (int i = c; i < numKnots; ++i)
    k2.push_back((knots[i] - t) / (1.0 - t));
  std::unique_ptr<QRNNURBSCurve> a(piece(std::move(k1), 0, c - p - 1));
  // From here a failure leaves both outputs null; earlier returns leave them untouched.
  first = second = nullptr;
  if (!a->init(check))
    return false;
  std::unique_ptr<QRNNURBSCurve> b(piece(std::move(k2), c - p - 1, numControlPoints));
  if (!b->init(check))
    return false;
  first = a.release();
  second = b.release();
  return true;
}

bool QRNNURBSCurve::splitCurve(const std::vector<double>& given, std::vector<QRNLine*>& pieces)
{
  const std::vector<double> values = KnotRefinement::splitValues(given);
  const int p = numKnots - numControlPoints - 1;
  if (values.empty() || p < 1 || p != degree || numKnots != static_cast<int>(knots.size()))
    return false;
  std::vector<int> multiplicity(values.size(), 0);
  for (std::size_t i = 0; i < values.size(); ++i)
    for (const double k : knots)
      if (std::fabs(k - values[i]) < 1e-8)
        ++multiplicity[i];
  for (std::size_t i = 0; i < values.size(); ++i)
    for (int j = 0; j < p - multiplicity[i] + 1; ++j)
      insertKnot(values[i], false);

  for (KnotRefinement::SplitPiece& cut : KnotRefinement::splitPieces(knots, numKnots, numControlPoints, p, values)) {
    if (cut.from < 0 || cut.to > numControlPoints || cut.to - cut.from < 2)
      continue;
    std::unique_ptr<QRNNURBSCurve> made(piece(std::move(cut.knots), cut.from, cut.to));
    // A piece that init refuses is freed and left out, so a true result does not promise one piece
    // per interval. The caller owns those appended.
    if (made->init(true))
      pieces.push_back(made.release());
  }
  return true;
}

// splitCurve is called on this curve, so extraction can add knots to it. Where a split fails, a
// copy of the whole curve is returned; the caller owns the result in each case.
QRNNURBSCurve* QRNNURBSCurve::extractSubCurve(double t1, double t2)
{
  t1 = std::clamp(t1, 0.0, 1.0);
  t2 = std::clamp(t2, 0.0, 1.0);
  if (t1 >= t2)
    std::swap(t1, t2);
  const auto same = [](const QRNReal3D& a, const QRNReal3D& b) {
    const QRNReal3D d = a - b;
    return std::fabs(d.x) < 1e-8 && std::fabs(d.y) < 1e-8 && std::fabs(d.z) < 1e-8 && d.squaredNorm() < 1e-16;
  };
  const bool atStart = same(evaluateAt(t1), evaluateAt(0.0));
  const bool atEnd = same(evaluateAt(t2), evaluateAt(1.0));
  QRNLine* a = nullptr;
  QRNLine* b = nullptr;
  if (atStart && atEnd)
    return copy();
  if (atStart) {
    if (!splitCurve(t2, a, b, true))
      return copy();
    delete b;
    return static_cast<QRNNURBSCurve*>(a);
  }
  if (!splitCurve(t1, a, b, true))
    return copy();
  delete a;
  if (atEnd)
    return static_cast<QRNNURBSCurve*>(b);
  std::unique_ptr<QRNNURBSCurve> rest(static_cast<QRNNURBSCurve*>(b));
  QRNLine* c = nullptr;
  QRNLine* d = nullptr;
  // rest runs from 0 to 1 over the old t1 to 1, so t2 is converted: t1 = 0.2 and t2 = 0.6 give
  // 0.5.
  if (!rest->splitCurve((t2 - t1) / (1.0 - t1), c, d, true))
    return copy();
  delete d;
  return static_cast<QRNNURBSCurve*>(c);
}

bool QRNNURBSCurve::join(QRNNUBSCurve* c1, bool keep1, QRNNUBSCurve* c2, bool keep2, QRNNURBSCurve*& result)
{
  result = nullptr;
  if (!c1 || !c2)
    return false;
  // A plain B-spline curve joins with weights 1.
  const auto prepare = [](QRNNUBSCurve* c, bool keep) {
    // Work is done on a copy or a reversed copy, so c1 and c2 stay unchanged.
    std::unique_ptr<QRNNUBSCurve> d(keep ? c->copy() : static_cast<QRNNUBSCurve*>(c->inverse()));
    std::unique_ptr<QRNNURBSCurve> r;
    if (d->getType() == NURBS_CURVE)
      r.reset(static_cast<QRNNURBSCurve*>(d.release()));
    else
      r.reset(new QRNNURBSCurve(*d));
    if (!r->init(true))
      r.reset();
    return r;
  };
  std::unique_ptr<QRNNURBSCurve> a = prepare(c1, keep1);
  if (!a)
    return false;
  std::unique_ptr<QRNNURBSCurve> b = prepare(c2, keep2);
  if (!b)
    return false;
  const int d = std::max(a->degree, b->degree);
  if (a->degree < d && !a->degreeElevation(d))
    return false;
  if (b->degree < d && !b->degreeElevation(d))
    return false;
  // The range is shared by length: lengths 3 and 1 give r = 0.75, so the first curve fills 0 to
  // 0.75.
  const double la = a->getLength();
  const double lb = b->getLength();
  double r = la / (la + lb);
  // A second curve of almost no length would otherwise have its knots crowded together at 1.
  if (r > 1.0 - 1e-8)
    r = 0.999;
  const double s = 1.0 - r;
  std::vector<double> k;
  for (const double v : a->knots)
    k.push_back(v * r);
  // The last d + 1 knots of a, at r, also open b, so b's own first d + 1 are skipped. Both end
  // points at the seam are kept, and the knot count stays points + d + 1.
  for (std::size_t i = d + 1; i < b->knots.size(); ++i)
    k.push_back(b->knots[i] * s + r);
  std::vector<double> w = a->weights;
  w.insert(w.end(), b->weights.begin(), b->weights.end());
  std::vector<QRNReal3D> points = a->controlPoints;
  points.insert(points.end(), b->controlPoints.begin(), b->controlPoints.end());
  std::unique_ptr<QRNNURBSCurve> joined(
      new QRNNURBSCurve(c1->getParameters(), std::move(k), std::move(w), std::move(points)));
  if (!joined->init(true))
    return false;
  result = joined.release();
  return true;
}
