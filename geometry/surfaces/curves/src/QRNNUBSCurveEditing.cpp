// Knot insertion, degree elevation, splits, sub-curves and joins: the shape
// stays, the representation changes or new curves are cut from it.
#include <SurfKit/QRNNUBSCurve.h>

#include "KnotRefinement.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Refines a curve over [0, 1] by inserting knots, and cuts or joins new curves from the refined
// form. insertKnot is the base step: degreeElevation and both splitCurve overloads repeat it until
// a knot occurs p + 1 times, where the control points fall into independent runs. extractSubCurve
// trims with one or two splits, and join glues two prepared copies after bringing them to a common
// degree. A new curve has to pass init before it is handed out, and the caller then owns it.
bool QRNNUBSCurve::insertKnot(double u, bool check)
{
  // Outside the knot range the result would not be a refinement.
  if (!(u >= 0.0 && u <= 1.0))
    return false;
  // The degree is taken from the counts, not from the degree field: 8 knots and 4 control points
  // give 3.
  const int p = numKnots - numControlPoints - 1;
  // Only a curve that init accepted has the spans the insertion indexes.
  if (p < 1 || numKnots < 2 * p + 2 || numKnots != static_cast<int>(knots.size()) ||
      numControlPoints != static_cast<int>(controlPoints.size()))
    return false;
  int first = 0;
  std::vector<double> k = KnotRefinement::insertedKnots(knots, numControlPoints, p, u, first);
  // The points are computed from the old knots, so replace has to wait until both vectors are
  // ready.
  std::vector<QRNReal3D> points = KnotRefinement::insertedPoints(controlPoints, knots, p, u, first);
  replace(std::move(k), std::move(points));
  return init(check);
}

bool QRNNUBSCurve::degreeElevation(int newDegree)
{
  if (newDegree <= degree || degree < 1)
    return false;
  const int p = degree;
  // Brings each distinct knot to p + 1 copies, which turns the curve into a chain of Bezier
  // pieces. At degree 2, 0 0 0 0.5 1 1 1 receives 0.5 twice more and then reads as three groups of
  // three, so pieces becomes 9 / 3 - 1 = 2.
  for (int index = 0; index + p < numKnots; index += p + 1) {
    // A refused insertion (a knot init never accepted) would repeat for ever.
    while (knots[index + p] > knots[index])
      if (!insertKnot(knots[index], false))
        return false;
  }
  const int pieces = numKnots / (p + 1) - 1;
  std::vector<QRNReal3D> points = KnotRefinement::elevatedPoints(controlPoints, pieces, p, newDegree);
  std::vector<double> k = KnotRefinement::elevatedKnots(knots, pieces, p, newDegree);
  replace(std::move(k), std::move(points));
  return init(true);
}

bool QRNNUBSCurve::splitCurve(double t, QRNLine*& first, QRNLine*& second, bool check)
{
  // The margin keeps the later divisions by t and 1 - t away from zero, and the negated test also
  // refuses NaN.
  if (!(t >= 1e-8 && t <= 1.0 - 1e-8) || degree < 1)
    return false;
  const int p = degree;
  int m = 0;
  for (const double k : knots)
    if (std::fabs(k - t) < 1e-8)
      ++m;
  // The insertions go into this curve itself, which keeps them after the split.
  for (int i = 0; i < p - m + 1; ++i)
    insertKnot(t, false);
  // c ends one past the last copy of t. At degree 2, splitting 0 0 0 1 1 1 at 0.5 gives nine knots
  // and c = 6: the first half takes knots 0 to 5 and 6 - 2 - 1 = 3 points, the second takes the
  // rest behind p + 1 new zeros.
  int c = 0;
  while (c < numKnots && knots[c] <= t + 1e-8)
    ++c;
  std::vector<double> k1, k2(p + 1, 0.0);
  for (int i = 0; i < c; ++i)
    k1.push_back(knots[i] / t);
  for (int i = c; i < numKnots; ++i)
    k2.push_back((knots[i] - t) / (1.0 - t));
  std::vector<QRNReal3D> p1(controlPoints.begin(), controlPoints.begin() + (c - p - 1));
  std::vector<QRNReal3D> p2(controlPoints.begin() + (c - p - 1), controlPoints.end());
  std::unique_ptr<QRNNUBSCurve> a(new QRNNUBSCurve(parameters, std::move(k1), std::move(p1), NUBS_CURVE));
  if (!a->init(check)) {
    first = second = nullptr;
    return false;
  }
  std::unique_ptr<QRNNUBSCurve> b(new QRNNUBSCurve(parameters, std::move(k2), std::move(p2), NUBS_CURVE));
  if (!b->init(check)) {
    first = second = nullptr;
    return false;
  }
  // Ownership passes to the caller only once both halves are accepted; until then an early return
  // frees them.
  first = a.release();
  second = b.release();
  return true;
}

bool QRNNUBSCurve::splitCurve(const std::vector<double>& given, std::vector<QRNLine*>& pieces)
{
  const std::vector<double> values = KnotRefinement::splitValues(given);
  if (values.empty() || degree < 1)
    return false;
  const int p = degree;
  // Counted in one merged pass, which relies on knots and values both ascending, and finished
  // before the insertions below change knots.
  std::vector<int> multiplicity(values.size(), 0);
  std::size_t current = 0;
  for (const double k : knots) {
    while (current < values.size() && k > values[current] + 1e-8)
      ++current;
    if (current == values.size())
      break;
    if (std::fabs(k - values[current]) < 1e-8)
      ++multiplicity[current];
  }
  for (std::size_t i = 0; i < values.size(); ++i)
    for (int j = 0; j < p - multiplicity[i] + 1; ++j)
      insertKnot(values[i], false);

  for (KnotRefinement::SplitPiece& cut : KnotRefinement::splitPieces(knots, numKnots, numControlPoints, p, values)) {
    std::vector<QRNReal3D> points;
    for (int i = cut.from; i < cut.to; ++i)
      points.push_back(controlPoints[i]);
    std::unique_ptr<QRNNUBSCurve> piece(
        new QRNNUBSCurve(parameters, std::move(cut.knots), std::move(points), NUBS_CURVE));
    // Accepted pieces are appended to whatever the list already holds; a refused one is freed and
    // does not change the return value.
    if (piece->init(true))
      pieces.push_back(piece.release());
  }
  return true;
}

// Returns this when the range covers the whole curve or a split fails, so a caller must compare
// the result with the curve before deleting it.
QRNNUBSCurve* QRNNUBSCurve::extractSubCurve(double t0, double t1)
{
  t0 = std::clamp(t0, 0.0, 1.0);
  t1 = std::clamp(t1, 0.0, 1.0);
  if (t0 >= t1)
    std::swap(t0, t1);
  const auto same = [](const QRNReal3D& a, const QRNReal3D& b) {
    const QRNReal3D d = a - b;
    return std::fabs(d.x) < 1e-8 && std::fabs(d.y) < 1e-8 && std::fabs(d.z) < 1e-8 && d.squaredNorm() < 1e-16;
  };
  const bool atStart = same(evaluateAt(t0), evaluateAt(0.0));
  const bool atEnd = same(evaluateAt(t1), evaluateAt(1.0));
  QRNLine* a = nullptr;
  QRNLine* b = nullptr;
  if (atStart && atEnd)
    return this;
  if (atStart) {
    if (!splitCurve(t1, a, b, true))
      return this;
    delete b;
    return static_cast<QRNNUBSCurve*>(a);
  }
  if (atEnd) {
    if (!splitCurve(t0, a, b, true))
      return this;
    delete a;
    return static_cast<QRNNUBSCurve*>(b);
  }
  if (!splitCurve(t0, a, b, true))
    return this;
  delete a;
  std::unique_ptr<QRNNUBSCurve> rest(static_cast<QRNNUBSCurve*>(b));
  QRNLine* c = nullptr;
  QRNLine* d = nullptr;
  // rest is parametrised over [0, 1] again, so t1 has to be mapped into it: for 0.25 to 0.75 the
  // cut lies at 0.5 / 0.75 = 0.667.
  if (!rest->splitCurve((t1 - t0) / (1.0 - t0), c, d, true))
    return this;
  delete d;
  return static_cast<QRNNUBSCurve*>(c);
}

bool QRNNUBSCurve::join(QRNNUBSCurve* c1, bool keep1, QRNNUBSCurve* c2, bool keep2, QRNNUBSCurve*& out)
{
  if (!c1 || !c2)
    return false;
  // Works on a copy, or on the reversed curve when keep is false, so that raising the degree
  // leaves the inputs alone.
  const auto prepare = [](QRNNUBSCurve* c, bool keep) {
    std::unique_ptr<QRNNUBSCurve> d(keep ? c->copy() : static_cast<QRNNUBSCurve*>(c->inverse()));
    if (!d->init(true))
      d.reset();
    return d;
  };
  std::unique_ptr<QRNNUBSCurve> d1 = prepare(c1, keep1);
  if (!d1)
    return false;
  std::unique_ptr<QRNNUBSCurve> d2 = prepare(c2, keep2);
  if (!d2)
    return false;
  const int q = std::max(d1->degree, d2->degree);
  if (d1->degree < q)
    d1->degreeElevation(q);
  if (d2->degree < q)
    d2->degreeElevation(q);
  const double l1 = d1->getLength();
  const double l2 = d2->getLength();
  // Each curve gets a share of [0, 1] in proportion to its length: lengths 3 and 1 put the joint
  // at 0.75.
  double m = l1 / (l1 + l2);
  if (m > 1.0 - 1e-8)
    m = 0.999;
  std::vector<double> k;
  for (const double v : d1->knots)
    k.push_back(v * m);
  // The first q + 1 knots of d2 are skipped because the closing knots of d1, scaled to m, already
  // stand there. This keeps the knot count at points + q + 1 while both point lists are kept
  // whole.
  for (std::size_t i = q + 1; i < d2->knots.size(); ++i)
    k.push_back(d2->knots[i] * (1.0 - m) + m);
  std::vector<QRNReal3D> points = d1->controlPoints;
  points.insert(points.end(), d2->controlPoints.begin(), d2->controlPoints.end());
  std::unique_ptr<QRNNUBSCurve> joined(new QRNNUBSCurve(c1->parameters, std::move(k), std::move(points), NUBS_CURVE));
  if (!joined->init(true))
    return false;
  out = joined.release();
  return true;
}
