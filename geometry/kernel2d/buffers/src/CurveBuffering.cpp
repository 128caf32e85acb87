// The buffer outline of a chain of curves.
#include <ShapeKernel/CurveBuffering.h>

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/PieceGraph.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/ShapeFactories.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace QRN {
namespace ShapeKernel {
namespace details {

namespace {

// Chords of the polyline error, the flatness test and the extreme-point search.
constexpr int kPolyLineChords = 50;
constexpr int kFlatnessChords = 8;
constexpr int kExtremeChords = 30;
// Floor of an approximation tolerance, absolute.
constexpr double kApproximationFloor = 1e-6;
constexpr double kSpikeAngle = 150.0;
constexpr double kStraightAngle = 10.0;
constexpr std::size_t kShortestRun = 5;

double chainTolerance(const std::vector<Curve2D>& curves)
{
  return curves.front().isEuclidean() ? tolerance : ellipsoid.tol;
}

// The offset normal of the curve at u: the tangent turned to the right.
Line2D offsetNormal(const Curve2D& curve, double u)
{
  return curve.tangent(u).rotate(90.0);
}

Curve2D segmentCurve(const Point2D& a, const Point2D& b)
{
  return Curve2D(makeSegment(a, b));
}

void flatten(std::vector<Curve2D>& pieces, double simpTol)
{
  std::vector<Curve2D> out;
  out.reserve(pieces.size());
  for (const Curve2D& c : pieces) {
    if (c.isSegment()) {
      out.push_back(c);
    } else if (c.isPolyLine()) {
      for (const Segment2D& s : c.toPolyLine().getSegments())
        out.emplace_back(s);
    } else {
      try {
        if (c.getChordApproximationError(kFlatnessChords) < simpTol) {
          const std::vector<Segment2D> segments = c.segmentize(simpTol);
          std::vector<Curve2D> flat(segments.begin(), segments.end());
          out.insert(out.end(), flat.begin(), flat.end());
          continue;
        }
      } catch (const QRN::EXCEPTION::GeometricException&) {
        // The curve stays as it is.
      }
      out.push_back(c);
    }
  }
  pieces.swap(out);
}

double turnAngle(const Curve2D& a, const Curve2D& b)
{
  return a.tangent(1.0).angleBetween(b.tangent(0.0));
}

// The pass runs over the list with erasures and steps back; the list is kept as
// the pieces before the index and, reversed, those from it on, so that every
// erasure and step is a push or a pop.
void removeTinySegmentsAndSpikes(std::vector<Curve2D>& v, double minLen)
{
  std::vector<Curve2D> before;
  before.reserve(v.size());
  std::vector<Curve2D> from(v.rbegin(), v.rend());
  // Piece j of the whole list.
  const auto at = [&](std::size_t j) -> Curve2D& {
    return j < before.size() ? before[j] : from[from.size() - 1 - (j - before.size())];
  };
  const auto advance = [&]() {
    before.push_back(std::move(from.back()));
    from.pop_back();
  };
  while (!from.empty()) {
    const std::size_t i = before.size();
    const std::size_t n = i + from.size();
    Curve2D& piece = from.back();
    Curve2D* next = from.size() > 1 ? &from[from.size() - 2] : nullptr;
    if (piece.isSegment() && piece.length() < minLen) {
      const bool prevSeg = i > 0 && before.back().isSegment();
      const bool nextSeg = next && next->isSegment();
      if (prevSeg && nextSeg) {
        const Point2D j = piece.midPoint();
        before.back() = segmentCurve(before.back().startPoint(), j);
        *next = segmentCurve(j, next->endPoint());
      } else if (prevSeg) {
        before.back() = segmentCurve(before.back().startPoint(), piece.endPoint());
      } else if (nextSeg) {
        *next = segmentCurve(piece.startPoint(), next->endPoint());
      } else {
        advance();
        continue;
      }
      from.pop_back();
      continue;
    }
    if (next && piece.isSegment() && next->isSegment() && std::fabs(turnAngle(piece, *next)) > kSpikeAngle &&
        (piece.distance(next->endPoint()) < minLen || next->distance(piece.startPoint()) < minLen)) {
      const Point2D e = i == 0 ? at(n - 1).endPoint() : before.back().endPoint();
      const Point2D s = at((i + 2) % n).startPoint();
      from.pop_back();
      from.pop_back();
      if (!e.equals(s))
        from.push_back(segmentCurve(e, s));
      if (i > 0) {
        from.push_back(std::move(before.back()));
        before.pop_back();
      }
      continue;
    }
    advance();
  }
  v.swap(before);
}

void joinStraightRuns(std::vector<Curve2D>& v, double simpTol)
{
  // Into a new list: a run replaced leaves the pieces after it where they were.
  std::vector<Curve2D> out;
  out.reserve(v.size());
  std::size_t k = 0;
  while (v.size() >= k + kShortestRun) {
    if (!v[k].isSegment()) {
      out.push_back(v[k++]);
      continue;
    }
    std::size_t m = k + 1;
    while (m < v.size() && v[m].isSegment() && std::fabs(turnAngle(v[m - 1], v[m])) <= kStraightAngle)
      ++m;
    if (m < k + kShortestRun) {
      out.insert(out.end(), v.begin() + static_cast<std::ptrdiff_t>(k), v.begin() + static_cast<std::ptrdiff_t>(m));
      k = m;
      continue;
    }
    std::vector<Point2D> points{v[k].startPoint()};
    for (std::size_t j = k; j < m; ++j)
      points.push_back(v[j].endPoint());
    out.push_back(Curve2D(simplifyPointRun(points, simpTol)));
    k = m;
  }
  out.insert(out.end(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  v.swap(out);
}

// Twice the signed area of the loop's sampled polygon, positive counter-clockwise.
double twiceSignedArea(const std::vector<Curve2D>& loop, double chordError)
{
  double twice = 0.0;
  for (const Curve2D& c : loop) {
    const std::vector<Point2D> p = c.approxByPoints(chordError);
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
      twice += p[i].coord(0) * p[i + 1].coord(1) - p[i + 1].coord(0) * p[i].coord(1);
  }
  return twice;
}

double loopLength(const std::vector<Curve2D>& loop)
{
  double length = 0.0;
  for (const Curve2D& c : loop) {
    const QRNReal2D size = c.getBoundingBox().size();
    length += std::fabs(size.x) + std::fabs(size.y);
  }
  return length;
}

int sense(const std::vector<Curve2D>& loop, double chordError)
{
  const double twice = twiceSignedArea(loop, chordError);
  const double size = loopLength(loop);
  if (std::fabs(twice) <= 1e-9 * size * size)
    return 0;
  return twice > 0.0 ? 1 : -1;
}

// The same over a chain of the graph, from its vertices and, along other pieces
// than segments, points of the edge's curve (two a vertex along polylines).
double twiceSignedArea(const PieceChain& chain)
{
  constexpr int kCurveSamples = 16;
  double twice = 0.0;
  for (const PieceGraph::Piece* p : chain) {
    QRNReal2D a = p->start->xy;
    const Curve2D& curve = p->edge->curve;
    if (!curve.isSegment()) {
      int samples = kCurveSamples;
      if (curve.isPolyLine())
        samples = std::max(samples, static_cast<int>(std::ceil(2.0 * curve.toPolyLine().getPointCount() * (p->t1 - p->t0))));
      try {
        for (int k = 1; k < samples; ++k) {
          const QRNReal2D b = curve.evaluateAt(p->t0 + (p->t1 - p->t0) * k / samples).coord();
          twice += a.x * b.y - b.x * a.y;
          a = b;
        }
      } catch (const QRN::EXCEPTION::GeometricException&) {
        // The rest of the piece counts as its chord.
      }
    }
    const QRNReal2D b = p->end->xy;
    twice += a.x * b.y - b.x * a.y;
  }
  return twice;
}

int sense(const PieceChain& chain)
{
  const double twice = twiceSignedArea(chain);
  QRNReal2D lo = chain.front()->start->xy, hi = lo;
  for (const PieceGraph::Piece* p : chain) {
    const QRNReal2D b = p->end->xy;
    lo = {std::min(lo.x, b.x), std::min(lo.y, b.y)};
    hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
  }
  const double size = (hi.x - lo.x) + (hi.y - lo.y);
  if (std::fabs(twice) <= 1e-9 * size * size)
    return 0;
  return twice > 0.0 ? 1 : -1;
}

bool finiteCurve(const Curve2D& c)
{
  if (c.isPolyLine()) {
    for (const Point2D& p : c.toPolyLine().getPoints())
      if (!finite(p.coord()))
        return false;
    return true;
  }
  if (!finite(c.startPoint().coord()) || !finite(c.midPoint().coord()) || !finite(c.endPoint().coord()))
    return false;
  const Box2D box = c.getBoundingBox();
  return finite(box.minCoord().coord()) && finite(box.maxCoord().coord());
}

}  // namespace

void refuseNonFinite(const std::vector<Curve2D>& chain, double distance)
{
  if (!std::isfinite(distance) || !std::all_of(chain.begin(), chain.end(), finiteCurve))
    throw QRN::EXCEPTION::InvalidGeometry();
}

std::vector<Curve2D> closedOutline(const std::vector<Curve2D>& chain, const std::vector<Curve2D>& outline,
                                   unsigned index, double t, double distance)
{
  if (outline.empty())
    return {};
  // One graph serves the trace and the search among its loops.
  PieceGraph graph;
  const std::vector<PieceGraph::Edge*> edges = buildEdges(graph, outline, true);
  t = index < edges.size() ? std::min(1.0, std::max(0.0, t)) : 0.0;
  PieceGraph::Piece* start = nullptr;
  for (PieceGraph::Piece* p : edges[index < edges.size() ? index : 0]->pieces)
    if (p->t0 <= t && t <= p->t1) {
      start = p;
      break;
    }
  const std::vector<PieceChain> chains = extractChains(graph, start);
  const PieceChain* traced = nullptr;
  for (const PieceChain& c : chains)
    if (start && std::find(c.begin(), c.end(), start) != c.end()) {
      traced = &c;
      break;
    }
  // The offsets keep the chain's sense (a chain there and back: counter-clockwise
  // to the right), and so does the zone's boundary; the loops the joins leave at
  // corners run the other way. Not so at the corners of a lobe that runs against
  // the rest (a figure-eight): there they run the zone's way and may stick out
  // farthest and hold the start point. The boundary is so the widest loop of the
  // zone's sense, the traced one where it is as wide as any.
  // An open chain's outline (caps, the other side back) runs the distance's way.
  const bool closedChain = chain.front().startPoint().equals(chain.back().endPoint());
  const double chordError = std::max(kApproximationFloor, 0.01 * std::fabs(distance));
  const int chainSense = closedChain ? sense(chain, chordError) : 0;
  const int expected = chainSense != 0 ? chainSense : distance > 0.0 ? 1 : -1;
  const PieceChain* best = nullptr;
  double widest = 0.0;
  if (traced && sense(*traced) == expected) {
    best = traced;
    widest = twiceSignedArea(*traced) * expected;
  }
  for (const PieceChain& c : chains) {
    if (&c == traced || c.front()->start != c.back()->end)
      continue;
    const double twice = twiceSignedArea(c) * expected;
    if (twice > widest) {
      widest = twice;
      best = &c;
    }
  }
  // A region shrunk by more than its half width leaves no loop of its own sense:
  // the zone is empty.
  if (!best && chainSense == 0)
    best = traced;
  return best ? chainCurves(*best) : std::vector<Curve2D>();
}

std::vector<Curve2D> explodePolyLines(const std::vector<Curve2D>& chain)
{
  std::vector<Curve2D> out;
  for (const Curve2D& c : chain) {
    if (!c.isPolyLine()) {
      out.push_back(c);
      continue;
    }
    const double e = std::max(c.getChordApproximationError(kPolyLineChords), kApproximationFloor);
    for (const Segment2D& s : c.segmentize(e))
      out.emplace_back(s);
  }
  return out;
}

Curve2D safeParallel(const Curve2D& curve, double distance)
{
  try {
    return curve.parallel(distance);
  } catch (const QRN::EXCEPTION::InvalidGeometry&) {
    // Replaced by the chord of the offset ends below.
  }
  const Point2D start = offsetNormal(curve, 0.0).pointFromOrigin(distance);
  try {
    const Point2D end = offsetNormal(curve, 1.0).pointFromOrigin(distance);
    return segmentCurve(start, end);
  } catch (const QRN::EXCEPTION::GeometricException&) {
    return makeDegenerateCurve(start);
  }
}

std::vector<Curve2D> buildOffsetOutline(const std::vector<Curve2D>& chain, bool withCaps, double distance)
{
  std::vector<Curve2D> out;
  for (const Curve2D& c : chain)
    out.push_back(safeParallel(c, distance));
  if (!withCaps || chain.empty() || chain.front().startPoint().equals(chain.back().endPoint()))
    return out;
  const Line2D endNormal = offsetNormal(chain.back(), 1.0);
  out.push_back(segmentCurve(endNormal.pointFromOrigin(distance), endNormal.pointFromOrigin(-distance)));
  for (std::size_t i = chain.size(); i-- > 0;)
    out.push_back(safeParallel(chain[i].inverse(), distance));
  const Line2D startNormal = offsetNormal(chain.front(), 0.0);
  out.push_back(segmentCurve(startNormal.pointFromOrigin(-distance), startNormal.pointFromOrigin(distance)));
  return out;
}

void joinOffsetPieces(std::vector<Curve2D>& pieces, bool clockwise, unsigned skipLast, double radius)
{
  // Each piece but the skipped last is joined to the one after it (the last to
  // the first), into a new list rather than by insertions.
  const std::size_t n = pieces.size();
  std::vector<Curve2D> out;
  out.reserve(2 * n);
  for (std::size_t c = 0; c < n; ++c) {
    out.push_back(pieces[c]);
    if (c + skipLast >= n)
      continue;
    const Point2D a = pieces[c].endPoint();
    const Point2D b = pieces[(c + 1) % n].startPoint();
    if (a.equals(b))
      continue;
    try {
      out.push_back(Curve2D(makeArc(a, b, clockwise ? radius : -radius, clockwise)));
    } catch (const QRN::EXCEPTION::GeometricException&) {
      out.push_back(segmentCurve(a, b));
    }
  }
  pieces.swap(out);
}

void removeZeroLengthSegments(std::vector<Curve2D>& pieces)
{
  pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                              [](const Curve2D& c) { return c.isSegment() && c.toSegment().length() == 0.0; }),
               pieces.end());
}

void simplifyCurvesForBuffer(std::vector<Curve2D>& pieces, double distance)
{
  if (pieces.empty())
    return;
  const double minLen = 10.0 * chainTolerance(pieces);
  const double simpTol = std::max(minLen, 0.001 * std::fabs(distance));
  std::vector<Curve2D> v = pieces;
  flatten(v, simpTol);
  removeTinySegmentsAndSpikes(v, minLen);
  joinStraightRuns(v, simpTol);
  pieces.swap(v);
}

PolyLine2D simplifyPointRun(const std::vector<Point2D>& points, double tol)
{
  if (points.size() < 3)
    return makePolyLine(points);
  std::vector<Point2D> taken{points.front()};
  std::size_t s = 0;
  const std::size_t last = points.size() - 1;
  while (s < last) {
    std::size_t a = s + 2;
    for (; a <= last; ++a) {
      bool within = true;
      if (points[s].equals(points[a])) {
        for (std::size_t j = s + 1; j < a && within; ++j)
          within = points[j].distance(points[s]) <= tol;
      } else {
        const Curve2D chord = segmentCurve(points[s], points[a]);
        for (std::size_t j = s + 1; j < a && within; ++j)
          within = chord.distance(points[j]) <= tol;
      }
      if (!within)
        break;
    }
    s = a - 1;
    taken.push_back(points[s]);
  }
  return makePolyLine(taken);
}

unsigned findExtremePoint(const std::vector<Curve2D>& pieces, double& parameter)
{
  parameter = 0.0;
  if (pieces.empty() || !pieces.front().startPoint().equals(pieces.back().endPoint()))
    return 0;
  const Line2D l = pieces.front().tangent(pieces.front().startPoint());
  double best = -std::numeric_limits<double>::infinity();
  Point2D candidate;
  std::size_t found = pieces.size();
  const auto test = [&](const Point2D& p, std::size_t b) {
    const double s = l.parameterAt(p);
    if (s > best) {
      best = s;
      candidate = p;
      found = b;
    }
  };
  for (std::size_t b = 0; b < pieces.size(); ++b) {
    const Curve2D& piece = pieces[b];
    const double e = std::max(piece.getChordApproximationError(kExtremeChords), kApproximationFloor);
    for (const Point2D& p : piece.approxByPoints(e))
      test(p, b);
    if (piece.isArc())
      for (const Point2D& p : piece.toArc().tangencyPointsOfParallel(l.rotate(90.0)))
        if (piece.contains(p))
          test(p, b);
  }
  if (found == pieces.size())
    return 0;
  parameter = pieces[found].parameterAt(candidate);
  return static_cast<unsigned>(found);
}

}  // namespace details

std::vector<Curve2D> bufferizeCurveChain(const std::vector<Curve2D>& chain, double distance)
{
  details::refuseNonFinite(chain, distance);
  if (chain.empty())
    return {};
  std::vector<Curve2D> v = details::explodePolyLines(chain);
  v = details::buildOffsetOutline(v, true, distance);
  details::joinOffsetPieces(v, distance <= 0.0, 0, std::fabs(distance));
  details::removeZeroLengthSegments(v);
  details::simplifyCurvesForBuffer(v, distance);
  if (v.empty())
    return {};
  double t = 0.0;
  const unsigned i = details::findExtremePoint(v, t);
  const bool closed = v.front().startPoint().equals(v.back().endPoint());
  if (closed)
    return details::closedOutline(chain, v, i, t, distance);
  return details::traceOuterChain(i, v, closed, t);
}

Shape2D bufferizeToShape(const std::vector<Curve2D>& chain, double distance)
{
  const std::vector<Curve2D> outline = bufferizeCurveChain(chain, distance);
  // A region shrunk away is the empty set.
  if (outline.empty() && !chain.empty())
    return Shape2D();
  return makeEasilySatisfiedShape(outline);
}

}  // namespace ShapeKernel
}  // namespace QRN
