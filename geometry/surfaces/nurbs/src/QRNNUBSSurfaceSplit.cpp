// Splitting B-spline surfaces along an iso-line with their trimming loops,
// and the repairs and cuts built on it.
#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSkinParameters.h>

#include <algorithm>
#include <cmath>

namespace {

// One piece's share of a source loop while it is being built.
struct HalfLoop
{
  // One count per tract; the counts add up to the number of points.
  std::vector<int> sizes;
  std::vector<QRNReal2D> points;
  // Set by the first point and not cleared again, so append starts a tract just once and later
  // points extend the last one.
  bool open = false;

  void append(const QRNReal2D& p)
  {
    if (open)
      ++sizes.back();
    else
      sizes.push_back(1);
    points.push_back(p);
    open = true;
  }

  void begin(const QRNReal2D& p)
  {
    // The point ends the running tract and also starts the next, so it is stored twice: A, B
    // followed by begin(C) gives points A, B, C, C and sizes 3, 1.
    if (open)
      append(p);
    sizes.push_back(1);
    points.push_back(p);
    open = true;
  }
};

bool collapsedTo(const QRNReal3D& a, const QRNReal3D& b, double t)
{
  const QRNReal3D d = a - b;
  return std::fabs(d.x) <= t && std::fabs(d.y) <= t && std::fabs(d.z) <= t && d.squaredNorm() < t * t;
}

}  // namespace

void QRNNUBSSurface::splitSurfaceBoundaries(char direction, double x, QRNNUBSSurface* first,
                                            QRNNUBSSurface* second) const
{
  // Each source loop is walked once and its points are dealt to two halves, which become loops of
  // the two pieces. The value x has to lie strictly between 0 and 1, because the mappings divide
  // by x and by 1 - x.
  const bool inU = direction == 'u';
  auto coordinate = [inU](const QRNReal2D& p) { return inU ? p.x : p.y; };
  // Each piece has its own parameter range from 0 to 1. With x = 0.4, a coordinate of 0.3 becomes
  // 0.75 in the first piece, and 0.7 becomes 0.5 in the second.
  auto toFirst = [&](QRNReal2D p)
  {
    (inU ? p.x : p.y) = coordinate(p) / x;
    return p;
  };
  auto toSecond = [&](QRNReal2D p)
  {
    (inU ? p.x : p.y) = (coordinate(p) - x) / (1.0 - x);
    return p;
  };
  auto cutPoint = [&](const QRNReal2D& a, const QRNReal2D& b)
  {
    // The divisor is nonzero because callers test crosses first. The split coordinate is then set
    // to x itself, so rounding cannot keep the mapped cut from landing on exactly 1 in the first
    // piece and 0 in the second.
    const double s = (x - coordinate(a)) / (coordinate(b) - coordinate(a));
    QRNReal2D p(a.x + s * (b.x - a.x), a.y + s * (b.y - a.y));
    (inU ? p.x : p.y) = x;
    return p;
  };
  for (const QRNBoundaryLoop& loop : boundaryLoops)
  {
    HalfLoop halves[2];
    auto beginAt = [&](const QRNReal2D& p)
    {
      // Both comparisons include equality, so a point on the line goes to both halves.
      if (coordinate(p) <= x)
        halves[0].begin(toFirst(p));
      if (coordinate(p) >= x)
        halves[1].begin(toSecond(p));
    };
    auto appendAt = [&](const QRNReal2D& p)
    {
      if (coordinate(p) <= x)
        halves[0].append(toFirst(p));
      if (coordinate(p) >= x)
        halves[1].append(toSecond(p));
    };
    // Positive just when x lies strictly between the two ends: for 0.2, 0.7 and x = 0.4 the
    // product is -0.3 times -0.2. An end on the line gives zero and needs no cut, since beginAt
    // and appendAt already hand it to both halves.
    auto crosses = [&](const QRNReal2D& previous, const QRNReal2D& current)
    { return (x - coordinate(current)) * (coordinate(previous) - x) > 0.0; };
    std::size_t s = 0;
    for (int size : loop.tractSizes)
    {
      // A tract without points, or one claiming more than remain, ends the walk; the tracts before
      // it are kept.
      if (size <= 0 || s + static_cast<std::size_t>(size) > loop.points.size())
        break;
      beginAt(loop.points[s]);
      for (std::size_t k = s + 1; k < s + static_cast<std::size_t>(size); ++k)
      {
        if (crosses(loop.points[k - 1], loop.points[k]))
        {
          const QRNReal2D cut = cutPoint(loop.points[k - 1], loop.points[k]);
          // The half being left gets the end of its tract here. The half being entered gets an
          // edge along the split line from its previous exit, if it has one, and then a fresh
          // tract for the points that follow.
          halves[0].begin(toFirst(cut));
          halves[1].begin(toSecond(cut));
        }
        appendAt(loop.points[k]);
      }
      s += static_cast<std::size_t>(size);
    }
    // The closing edge is stored implicitly; it may cross the line too.
    if (s > 1 && crosses(loop.points[s - 1], loop.points[0]))
    {
      const QRNReal2D cut = cutPoint(loop.points[s - 1], loop.points[0]);
      halves[0].begin(toFirst(cut));
      halves[1].begin(toSecond(cut));
    }
    QRNNUBSSurface* pieces[2] = {first, second};
    for (int h = 0; h < 2; ++h)
    {
      HalfLoop& half = halves[h];
      if (half.sizes.empty() || !pieces[h])
        continue;
      // When the ends differ, the first point is repeated at the end, which makes the closing edge
      // an explicit part of the last tract.
      const QRNReal2D a = half.points.front(), b = half.points.back();
      const double dx = a.x - b.x, dy = a.y - b.y;
      if (std::fabs(dx) > 1e-16 || std::fabs(dy) > 1e-16 || dx * dx + dy * dy >= 1e-32)
        half.append(a);
      QRNBoundaryLoop piece(half.sizes, half.points, pieces[h], loop.external);
      // A half that fails init is left out and the other loops carry on.
      if (piece.init())
        pieces[h]->boundaryLoops.push_back(piece);
    }
  }
}

// Raises the knot at t to multiplicity p + 1, where the net falls apart into two independent nets,
// and copies each into a new surface. The insertions stay in this surface, even when a later step
// fails. On false both pointers are null; on true the caller owns the pieces, and trimming may
// have left a pointer null.
bool QRNNUBSSurface::splitWith(char direction, double t, QRNNUBSSurface*& first, QRNNUBSSurface*& second,
                               const QRNMatrix* weights)
{
  first = nullptr;
  second = nullptr;
  // Written as a negated range test so that a NaN is refused as well.
  if (!(t >= 1e-8 && t <= 1.0 - 1e-8) || (direction != 'u' && direction != 'v'))
    return false;
  const bool inU = direction == 'u';
  // The degree comes from the counts: 8 knots and 4 control points give 3.
  const int p = inU ? numUKnots - numUControlPoints - 1 : numVKnots - numVControlPoints - 1;
  if (p < 0)
    return false;
  const std::vector<double>& current = inU ? uKnots : vKnots;
  // Knots already within 1e-8 of t count towards the multiplicity, so splitting at an existing
  // knot inserts fewer. The count has to precede the insertions, because current refers to the
  // live knot line.
  const int present = static_cast<int>(
      std::count_if(current.begin(), current.end(), [t](double k) { return std::fabs(k - t) < 1e-8; }));
  for (int r = present; r < p + 1; ++r)
    if (!insertKnot(direction, t))
      return false;
  const std::vector<double> knots = inU ? uKnots : vKnots;
  const int count = static_cast<int>(knots.size());
  int k = 0;
  while (k < count && knots[static_cast<std::size_t>(k)] <= t + 1e-8)
    ++k;
  const int rows = inU ? numUControlPoints : numVControlPoints;
  // For a cubic with knots 0 and 1 four times each, splitting at 0.5 inserts four knots. That
  // gives 12 knots and 8 points, k = 8 and cut = 4, so points 0 to 3 go to the first piece and 4
  // to 7 to the second.
  const int cut = k - p - 1;
  if (cut < 1 || cut >= rows)
    return false;
  // The knots at t all fall into the lower line, so the upper one starts with p + 1 zeros of its
  // own. Both are rescaled to run from 0 to 1; in the cubic case each ends up with four zeros and
  // four ones.
  std::vector<double> lowerKnots, upperKnots(static_cast<std::size_t>(p + 1), 0.0);
  for (int i = 0; i < k; ++i)
    lowerKnots.push_back(knots[static_cast<std::size_t>(i)] / t);
  for (int i = k; i < count; ++i)
    upperKnots.push_back((knots[static_cast<std::size_t>(i)] - t) / (1.0 - t));
  auto piece = [&](int from, int to, const std::vector<double>& splitKnots) -> QRNNUBSSurface*
  {
    const int n = inU ? to - from : numUControlPoints, m = inU ? numVControlPoints : to - from;
    QRNTensor<QRNReal3D, 2> net(n, m);
    QRNMatrix pieceWeights(std::max(1, n), std::max(1, m));
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < m; ++j)
      {
        const int si = inU ? i + from : i, sj = inU ? j : j + from;
        net(i, j) = controlPoints(si, sj);
        // Weights are read after the insertions, so the matrix behind the pointer has to match the
        // refined net by then.
        if (weights)
          pieceWeights(i, j) = (*weights)(si, sj);
      }
    const std::vector<double>& pu = inU ? splitKnots : uKnots;
    const std::vector<double>& pv = inU ? vKnots : splitKnots;
    // Passing weights is what makes the pieces rational.
    QRNNUBSSurface* s = weights ? new QRNNURBSSurface(parameters, pu, pv, net, pieceWeights)
                                : new QRNNUBSSurface(parameters, pu, pv, net, NUBS_SURFACE);
    if (!s->init(true))
    {
      delete s;
      return nullptr;
    }
    return s;
  };
  first = piece(0, cut, lowerKnots);
  if (!first)
    return false;
  second = piece(cut, rows, upperKnots);
  if (!second)
  {
    // The split is all or nothing: a lone first piece is released.
    delete first;
    first = nullptr;
    return false;
  }
  if (!boundaryLoops.empty())
  {
    // A piece of a trimmed surface without a loop of its own lies outside the
    // external loop; with holes only it is whole and stays.
    const bool hadExternal = getExternalBoundaryLoop() != nullptr;
    splitSurfaceBoundaries(direction, t, first, second);
    if (hadExternal)
      for (QRNNUBSSurface** pieceRef : {&first, &second})
        if ((*pieceRef)->boundaryLoops.empty())
        {
          delete *pieceRef;
          *pieceRef = nullptr;
        }
  }
  return true;
}

bool QRNNUBSSurface::splitSurfaceInU(double t, QRNNUBSSurface*& first, QRNNUBSSurface*& second)
{
  return splitWith('u', t, first, second, nullptr);
}

bool QRNNUBSSurface::splitSurfaceInV(double t, QRNNUBSSurface*& first, QRNNUBSSurface*& second)
{
  return splitWith('v', t, first, second, nullptr);
}

bool QRNNURBSSurface::splitSurfaceInU(double t, QRNNUBSSurface*& first, QRNNUBSSurface*& second)
{
  // The address of the member is passed, so splitWith reads the weights as they stand after its
  // knot insertions.
  return splitWith('u', t, first, second, &weights);
}

bool QRNNURBSSurface::splitSurfaceInV(double t, QRNNUBSSurface*& first, QRNNUBSSurface*& second)
{
  return splitWith('v', t, first, second, &weights);
}

void QRNNUBSSurface::getNumDegenerateTracts(int& nU0, int& nU1, int& nV0, int& nV1, double& uLow, double& uHigh,
                                            double& vLow, double& vHigh) const
{
  const double t = parameters->tolerance;
  const int n = numUControlPoints, m = numVControlPoints;
  auto surplus = [](const std::vector<double>& knots, int p, int& low, int& high)
  {
    const int count = static_cast<int>(knots.size());
    low = 0;
    for (int i = p + 1; i < count && knots[static_cast<std::size_t>(i)] < 1e-8; ++i)
      ++low;
    high = 0;
    for (int i = count - p - 2; i >= 0 && knots[static_cast<std::size_t>(i)] > 1.0 - 1e-8; --i)
      ++high;
  };
  surplus(uKnots, uDegree, nU0, nU1);
  surplus(vKnots, vDegree, nV0, nV1);
  // A row is collapsed when its points all lie within tolerance of its first one, so it shrinks to
  // a point in space.
  auto rowCollapsed = [&](int i)
  {
    for (int j = 1; j < m; ++j)
      if (!collapsedTo(controlPoints(i, j), controlPoints(i, 0), t))
        return false;
    return true;
  };
  auto columnCollapsed = [&](int j)
  {
    for (int i = 1; i < n; ++i)
      if (!collapsedTo(controlPoints(i, j), controlPoints(0, j), t))
        return false;
    return true;
  };
  auto range = [](int count, int low, int high, const std::vector<double>& knots, int p, auto collapsed,
                  double& lowValue, double& highValue)
  {
    // The search starts behind the rows that belong to surplus knots and stops at the first row
    // with some extent.
    int i0 = low;
    while (i0 < count && collapsed(i0))
      ++i0;
    int i1 = count - high - 1;
    while (i1 >= 0 && collapsed(i1))
      --i1;
    const int size = static_cast<int>(knots.size());
    lowValue = knots.empty() ? 0.0 : knots[static_cast<std::size_t>(std::clamp(i0, 0, size - 1))];
    highValue = knots.empty() ? 0.0 : knots[static_cast<std::size_t>(std::clamp(i1 + p + 1, 0, size - 1))];
  };
  range(n, nU0, nU1, uKnots, uDegree, rowCollapsed, uLow, uHigh);
  range(m, nV0, nV1, vKnots, vDegree, columnCollapsed, vLow, vHigh);
}

void QRNNUBSSurface::removeDegenerateTracts(int nU0, int nU1, int nV0, int nV1)
{
  const int p = uDegree, q = vDegree;
  auto trim = [](std::vector<double>& knots, int degree, int low, int high)
  {
    // The p + 1 outermost knots at each end stay and the surplus next to them goes. The line has
    // to hold at least low + high + 2 * degree + 2 knots, which fixKnotConsistency checks before
    // calling.
    const auto keepFront = static_cast<std::ptrdiff_t>(degree + 1);
    knots.erase(knots.begin() + keepFront, knots.begin() + keepFront + low);
    knots.erase(knots.end() - keepFront - high, knots.end() - keepFront);
  };
  std::vector<double> u = uKnots, v = vKnots;
  trim(u, p, nU0, nU1);
  trim(v, q, nV0, nV1);
  // Each removed knot takes one row or column with it, which keeps knots = points + degree + 1.
  const int n = numUControlPoints - nU0 - nU1, m = numVControlPoints - nV0 - nV1;
  QRNTensor<QRNReal3D, 2> net(n, m);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j)
      net(i, j) = controlPoints(i + nU0, j + nV0);
  replaceNet(u, v, net);
}

void QRNNURBSSurface::removeDegenerateTracts(int nU0, int nU1, int nV0, int nV1)
{
  const int n = numUControlPoints - nU0 - nU1, m = numVControlPoints - nV0 - nV1;
  // The surviving weights are gathered before the base call, while the counts and indices still
  // describe the old net.
  QRNMatrix kept(std::max(1, n), std::max(1, m));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j)
      kept(i, j) = weights(i + nU0, j + nV0);
  QRNNUBSSurface::removeDegenerateTracts(nU0, nU1, nV0, nV1);
  weights = kept;
}

bool QRNNUBSSurface::fixKnotConsistency()
{
  int nU0 = 0, nU1 = 0, nV0 = 0, nV1 = 0;
  double uLow = 0, uHigh = 1, vLow = 0, vHigh = 1;
  getNumDegenerateTracts(nU0, nU1, nV0, nV1, uLow, uHigh, vLow, vHigh);
  // Too few knots to trim is refused before anything changes.
  if (numUKnots < nU0 + nU1 + 2 * uDegree + 2 || numVKnots < nV0 + nV1 + 2 * vDegree + 2)
    return false;
  // A range that is empty or reversed, as a fully collapsed net gives, is refused; so is a NaN.
  if (!(uHigh - uLow >= 1e-8) || !(vHigh - vLow >= 1e-8))
    return false;
  if (nU0 || nU1 || nV0 || nV1)
  {
    removeDegenerateTracts(nU0, nU1, nV0, nV1);
    if (!init(true))
      return false;
  }
  QRNNUBSSurface* current = this;
  // Keeps one piece as the current surface; the other and a replaced
  // intermediate are released.
  auto cut = [&](char direction, double at, bool keepUpper)
  {
    QRNNUBSSurface *lower = nullptr, *upper = nullptr;
    const bool ok = direction == 'u' ? current->splitSurfaceInU(at, lower, upper)
                                     : current->splitSurfaceInV(at, lower, upper);
    QRNNUBSSurface* kept = keepUpper ? upper : lower;
    delete (keepUpper ? lower : upper);
    // A failed cut leaves current as it was, and the next cut works on that.
    if (!ok || !kept)
      return;
    // The object itself is not on loan from new here, so just intermediates are deleted.
    if (current != this)
      delete current;
    current = kept;
  };
  if (uLow > 1e-8)
    cut('u', uLow, true);
  // The upper piece of the first cut runs from 0 to 1 again, so the bound is rescaled: uLow = 0.2
  // and uHigh = 0.6 give 0.4 / 0.8 = 0.5.
  if (uHigh < 1.0 - 1e-8)
    cut('u', (uHigh - uLow) / (1.0 - uLow), false);
  if (vLow > 1e-8)
    cut('v', vLow, true);
  if (vHigh < 1.0 - 1e-8)
    cut('v', (vHigh - vLow) / (1.0 - vLow), false);
  if (current != this)
  {
    // A rational surface needs the derived assignment so that its weights follow the net; the base
    // assignment would copy the base part alone.
    QRNNURBSSurface* rational = dynamic_cast<QRNNURBSSurface*>(this);
    QRNNURBSSurface* rationalPiece = dynamic_cast<QRNNURBSSurface*>(current);
    if (getType() == NURBS_SURFACE && rational && rationalPiece)
      *rational = *rationalPiece;
    else
      QRNNUBSSurface::operator=(*current);
    delete current;
  }
  return true;
}

// Returns a new surface cut down to the external loop's box plus a margin, which the caller owns,
// or null when there is nothing to cut or init fails. The work is done on a copy.
QRNSurface* QRNNUBSSurface::chop()
{
  QRNReal2D low, high;
  getExternalBoundaryBox(low, high);
  // The margin is a third of the box on each side: a box from 0.3 to 0.6 in u keeps 0.2 to 0.7.
  const double du = (high.x - low.x) / 3.0, dv = (high.y - low.y) / 3.0;
  double ua = std::max(0.0, low.x - du), ub = std::min(1.0, high.x + du);
  double va = std::max(0.0, low.y - dv), vb = std::min(1.0, high.y + dv);
  if (ua == 0.0 && va == 0.0 && ub == 1.0 && vb == 1.0)
    return nullptr;
  QRNNUBSSurface* current = copy();
  // The copy is split without loops, so no piece is dropped for lying outside the trimming. The
  // loops are mapped onto the result afterwards.
  current->boundaryLoops.clear();
  if (!current->init(true))
  {
    delete current;
    return nullptr;
  }
  auto cut = [&](char direction, double at, bool keepUpper)
  {
    QRNNUBSSurface *lower = nullptr, *upper = nullptr;
    const bool ok = direction == 'u' ? current->splitSurfaceInU(at, lower, upper)
                                     : current->splitSurfaceInV(at, lower, upper);
    QRNNUBSSurface* kept = keepUpper ? upper : lower;
    delete (keepUpper ? lower : upper);
    if (!ok || !kept)
    {
      delete kept;
      return false;
    }
    delete current;
    current = kept;
    return true;
  };
  // A bound of 0 or 1 is refused by splitWith, and other cuts can fail too. Resetting the bound
  // keeps ua, ub, va and vb equal to the range that current really covers, on which the loop
  // mapping relies.
  if (!cut('u', ua, true))
    ua = 0.0;
  // Rescaled to the piece left by the cut before: ua = 0.2 and ub = 0.7 give 0.5 / 0.8 = 0.625.
  if (!cut('u', (ub - ua) / (1.0 - ua), false))
    ub = 1.0;
  if (!cut('v', va, true))
    va = 0.0;
  if (!cut('v', (vb - va) / (1.0 - va), false))
    vb = 1.0;
  for (const QRNBoundaryLoop& loop : boundaryLoops)
  {
    QRNBoundaryLoop mapped = loop;
    // The copied loop still points at the old surface and has to be tied to the new one.
    mapped.surface = current;
    // With ua = 0.2 and ub = 0.7, a loop point at u = 0.3 moves to 0.2.
    for (QRNReal2D& w : mapped.points)
      w = QRNReal2D((w.x - ua) / (ub - ua), (w.y - va) / (vb - va));
    current->boundaryLoops.push_back(mapped);
  }
  if (!current->init(true))
  {
    delete current;
    return nullptr;
  }
  return current;
}
