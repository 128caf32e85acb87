// The n-ary set operations over the labelled boundary pieces of a shape list,
// and the multi-shape buffers built on them.
#include <ShapeKernel/SetOperations.h>

#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/ShapeFactories.h>
#include <ShapeKernel/ShapeFunctions.h>

#include "ArrangementPieces.h"
#include "BufferHooks.h"
#include "LoopNesting.h"
#include "PlanarCurves.h"
#include "PlaneSweep.h"
#include "ShortSideJoints.h"
#include "SideTests.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace QRN {
namespace ShapeKernel {

namespace {

// Which side of a piece the result lies on, when the piece bounds it.
enum class Kept
{
  No,
  Left,
  Right
};

// The kept pieces run with the result on their left (a piece whose right side
// holds it is turned round): the loops then close about the result whatever way
// each operand's pieces ran, and holes that touch each other or the outer loop
// at a point come out as loops of their own, in either operand order.
template <class Keep>
MultiShape2D keptPieces(const std::vector<ArrangementPiece>& pieces, const Keep& keep)
{
  std::vector<Curve2D> kept;
  kept.reserve(pieces.size());
  for (const ArrangementPiece& p : pieces) {
    const Kept side = keep(p);
    if (side == Kept::Left)
      kept.push_back(p.piece);
    else if (side == Kept::Right)
      kept.push_back(p.piece.inverse());
  }
  if (kept.empty())
    return MultiShape2D();
  // Where the outline turns through short sides, a short piece left out may
  // be one it needs; where the ends do not pair to the bit, twins dropped at
  // corners a few tolerances apart may leave a gap with no piece across.
  std::vector<Curve2D> spare;
  bool paired = true;
  if (details::joinShortSides(kept, nullptr, &paired))
    for (const ArrangementPiece& p : pieces)
      if (keep(p) == Kept::No && details::isShortSide(p.piece))
        spare.push_back(p.piece);
  if (!spare.empty() || !paired) {
    details::balanceShortPieces(kept, spare);
    details::cutAcrossShortArcs(kept);
  }
  return details::booleanResult(kept);
}

// Kept when exactly one side qualifies, on that side.
Kept oneSide(bool left, bool right)
{
  if (left == right)
    return Kept::No;
  return left ? Kept::Left : Kept::Right;
}

std::vector<int> allIndices(std::uint32_t n)
{
  std::vector<int> all;
  for (std::uint32_t i = 0; i < n; ++i)
    all.push_back(static_cast<int>(i));
  return all;
}

// The curves of the loops one after the other.
std::vector<Curve2D> joined(const std::vector<std::vector<Curve2D>>& loops)
{
  std::vector<Curve2D> curves;
  for (const std::vector<Curve2D>& loop : loops)
    curves.insert(curves.end(), loop.begin(), loop.end());
  return curves;
}

// The band of width 2w along a loop of the region, the boundary of the disc (the
// outer shape or a hole): the disc grown by w, less the disc shrunk by w (every
// core where it falls apart), or a hole would be filled (d > 0) or the whole
// region erased (d <= 0); and less every hole of the grown disc, where its
// offsets close round a pocket, or the pocket would be filled (d > 0) or an
// island in a hole erased (d <= 0). The loop is closed, so its grown outline has
// no ends to cap (bufferizeLoopToShape).
// pockets: whether those count, false where the result covers them anyway (an
// outer loop's, d <= 0; a hole's, d > 0).
MultiShape2D loopBand(const Shape2D& disc, double w, bool pockets)
{
  const std::vector<Curve2D> loop = disc.getBoundary();
  // The offsets' side: the right of a counter-clockwise loop is its outside.
  const double outward = counterClockWiseOrientation(loop) ? w : -w;
  std::vector<std::vector<Curve2D>> zone;
  if (pockets)
    zone = details::bufferLoops(loop, outward, [&](const Point2D& p) { return !details::containsOnce(disc, p); });
  const Shape2D outer = !pockets ? bufferizeLoopToShape(loop, w)
                        : zone.empty() ? Shape2D()
                                       : makeEasilySatisfiedShape(zone.front());
  std::vector<std::vector<Curve2D>> holes;
  try {
    holes = details::bufferLoops(loop, -outward);
  } catch (const QRN::EXCEPTION::GeometricException&) {
    // A loop with no inside left: the band is the whole outline.
  }
  if (!zone.empty())
    holes.insert(holes.end(), zone.begin() + 1, zone.end());
  if (holes.empty())
    return MultiShape2D(outer);
  if (holes.size() > 1) {
    try {
      return makeDifference(outer, MultiShape2D(joined(holes)));
    } catch (const QRN::EXCEPTION::GeometricException&) {
      // Holes that do not make a region: the widest core alone (the widest
      // pocket where there is no core), as one loop.
    }
  }
  Shape2D hole;
  try {
    hole = makeEasilySatisfiedShape(holes.front());
  } catch (const QRN::EXCEPTION::GeometricException&) {
    return MultiShape2D(outer);
  }
  return makeDifference(outer, hole);
}

details::PlaneBox planeBox(const Curve2D& c)
{
  const Box2D box = c.getBoundingBox();
  const QRNReal2D lo = box.minCoord().coord(), hi = box.maxCoord().coord();
  return {lo.x, lo.y, hi.x, hi.y};
}

// The offset loops of a region's boundary loops, each with the count it adds
// inside it: +1 for a loop running as the one it came from (the outline, a core),
// -1 for one running the other way (a pocket its offsets close round), negated
// for a hole's. The region is where the counts add up to more than 0. Where
// loops cross (a hole grown past the shrunk outer loop, outer loops grown into
// each other) or a hole's loop holds the outer one, their curves alone do not
// make it: cut where they cross, they close round every face between them.
class OffsetLoops
{
public:
  void add(const std::vector<Curve2D>& from, const std::vector<std::vector<Curve2D>>& loops, int sign)
  {
    if (loops.empty())
      return;
    const bool sense = counterClockWiseOrientation(from);
    for (const std::vector<Curve2D>& loop : loops) {
      m_loops.push_back(loop);
      m_counts.push_back(counterClockWiseOrientation(loop) == sense ? sign : -sign);
    }
  }

  // assemble: the multi-shape of components already checked.
  using Assemble = std::function<MultiShape2D(const std::vector<ComplexShape2D>&)>;

  MultiShape2D region(const Assemble& assemble) const
  {
    // Every region shrunk away.
    if (m_loops.empty())
      return MultiShape2D();
    // Loops apart from each other, each counting +1 (a single loop, outer
    // loops shrunk or grown apart): their curves make the region as they are.
    if (std::all_of(m_counts.begin(), m_counts.end(), [](int c) { return c > 0; }) && boxesApart())
      return MultiShape2D(joined(m_loops));
    if (m_loops.size() == 1)
      return MultiShape2D();
    std::vector<Shape2D> discs;
    discs.reserve(m_loops.size());
    for (const std::vector<Curve2D>& loop : m_loops)
      discs.push_back(makeEasilySatisfiedShape(loop));
    const auto inside = [&](const ShapeIndices& discsHere) {
      int count = 0;
      for (const int i : discsHere)
        count += m_counts[static_cast<std::size_t>(i)];
      return count > 0;
    };
    const auto keep = [&](const ArrangementPiece& p) { return oneSide(inside(p.leftShapes), inside(p.rightShapes)); };
    const std::vector<ArrangementPiece> pieces =
      details::decidedArrangement(IShape2DList(discs), details::SideQuestion::Sets);
    if (const std::optional<std::vector<ComplexShape2D>> nested = nestedApart(discs, pieces, keep))
      return nested->empty() ? MultiShape2D() : assemble(*nested);
    return keptPieces(pieces, keep);
  }

private:
  // Where the discs' boundaries lie apart (nested or not, no curve of one near
  // a curve of another), every disc's pieces are its own curves uncut, all on
  // one side: each kept disc is the one loop its kept curves close, and the
  // pieces' side sets say which discs hold it, so the loops are nested from
  // those (the nesting's containment tests are most of the work otherwise).
  // Nothing where that does not hold.
  template <class Keep>
  static std::optional<std::vector<ComplexShape2D>> nestedApart(const std::vector<Shape2D>& discs,
                                                                const std::vector<ArrangementPiece>& pieces,
                                                                const Keep& keep)
  {
    std::vector<std::uint32_t> owner;
    owner.reserve(pieces.size());
    for (std::size_t i = 0; i < discs.size(); ++i) {
      const std::vector<Curve2D> boundary = discs[i].getBoundary();
      for (const Curve2D& c : boundary) {
        const std::size_t k = owner.size();
        if (k == pieces.size() || pieces[k].piece.implementation() != c.implementation())
          return std::nullopt;
        owner.push_back(static_cast<std::uint32_t>(i));
      }
    }
    if (owner.size() != pieces.size())
      return std::nullopt;
    // The pieces' own boxes first; where those come near, a polyline's sides
    // (its box may hold a loop it runs round).
    if (!curvesApart(pieces, owner, false) && !curvesApart(pieces, owner, true))
      return std::nullopt;
    // The kept discs' loops, each with its first piece.
    std::vector<Shape2D> loops;
    std::vector<std::size_t> firstPiece;
    for (std::size_t k = 0; k < pieces.size();) {
      const std::size_t end =
        static_cast<std::size_t>(std::find_if(owner.begin() + static_cast<std::ptrdiff_t>(k), owner.end(),
                                              [&](std::uint32_t o) { return o != owner[k]; }) -
                                 owner.begin());
      const Kept side = keep(pieces[k]);
      std::vector<Curve2D> kept;
      for (std::size_t j = k; j < end; ++j) {
        if (keep(pieces[j]) != side)
          return std::nullopt;
        if (side != Kept::No)
          kept.push_back(side == Kept::Left ? pieces[j].piece : pieces[j].piece.inverse());
      }
      if (side != Kept::No) {
        // Short sides joined may want the short pieces left out of every
        // loop: the whole list settles those.
        if (details::joinShortSides(kept))
          return std::nullopt;
        MultiShape2D loop;
        try {
          loop = MultiShape2D(kept);
        } catch (const QRN::EXCEPTION::GeometricException&) {
          // Left to the whole list, which answers as it always has.
          return std::nullopt;
        }
        const std::vector<ComplexShape2D>& parts = loop.getComponents();
        if (parts.size() != 1 || !parts.front().getInternalBoundaries().empty())
          return std::nullopt;
        loops.push_back(parts.front().getExternalBoundary());
        firstPiece.push_back(k);
      }
      k = end;
    }
    // Loop a holds loop b where a's disc holds both sides of b's pieces.
    const auto holds = [&](std::size_t a, std::size_t b) {
      const ArrangementPiece& p = pieces[firstPiece[b]];
      const int disc = static_cast<int>(owner[firstPiece[a]]);
      return std::binary_search(p.leftShapes.begin(), p.leftShapes.end(), disc) &&
             std::binary_search(p.rightShapes.begin(), p.rightShapes.end(), disc);
    };
    try {
      return details::nestLoops(loops, holds);
    } catch (const QRN::EXCEPTION::GeometricException&) {
      return std::nullopt;
    }
  }

  // Whether no curve of one disc comes within ten tolerances of another
  // disc's, by the boxes of the pieces or of their polylines' sides.
  static bool curvesApart(const std::vector<ArrangementPiece>& pieces, const std::vector<std::uint32_t>& owner,
                          bool sides)
  {
    std::vector<details::PlaneBox> boxes;
    std::vector<std::uint32_t> boxOwner;
    boxes.reserve(pieces.size());
    boxOwner.reserve(pieces.size());
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      const PolyLineEuclidean2D* polyline = sides ? details::planarCurveOf(pieces[k].piece).polyline : nullptr;
      if (polyline) {
        const std::vector<PointEuclidean2D>& v = polyline->vertices();
        for (std::size_t j = 1; j < v.size(); ++j) {
          boxes.push_back(details::sideBox(v[j - 1].coord(), v[j].coord()));
          boxOwner.push_back(owner[k]);
        }
        continue;
      }
      boxes.push_back(planeBox(pieces[k].piece));
      boxOwner.push_back(owner[k]);
    }
    // The sweep stops at the first pair of two discs.
    return details::visitOverlappingPairs(
      boxes.size(), [&](std::size_t i) { return boxes[i]; }, 10.0 * details::metricTolerance(pieces.front().piece),
      [&](std::uint32_t a, std::uint32_t b) { return boxOwner[a] == boxOwner[b]; });
  }

  // Whether no two loops' boxes meet (nor come within the tolerance).
  bool boxesApart() const
  {
    std::vector<details::PlaneBox> extents;
    extents.reserve(m_loops.size());
    for (const std::vector<Curve2D>& loop : m_loops) {
      details::PlaneBox e{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
      for (const Curve2D& c : loop) {
        const details::PlaneBox b = planeBox(c);
        e = {std::min(e.x0, b.x0), std::min(e.y0, b.y0), std::max(e.x1, b.x1), std::max(e.y1, b.y1)};
      }
      extents.push_back(e);
    }
    // The sweep stops at the first pair.
    return details::visitOverlappingPairs(
      extents.size(), [&](std::size_t i) { return extents[i]; }, details::metricTolerance(m_loops.front().front()),
      [](std::uint32_t, std::uint32_t) { return false; });
  }

  std::vector<std::vector<Curve2D>> m_loops;
  std::vector<int> m_counts;
};

}  // namespace

MultiShape2D makeUnion(const IShape2DList& shapes)
{
  return keptPieces(details::decidedArrangement(shapes, details::SideQuestion::Union),
                    [](const ArrangementPiece& p) { return oneSide(!p.leftShapes.empty(), !p.rightShapes.empty()); });
}

MultiShape2D makeUnion(const IShape2D& a, const IShape2D& b)
{
  const std::vector<MultiShape2D> pair = {a.toMultiShape2D(), b.toMultiShape2D()};
  return makeUnion(IShape2DList(pair));
}

MultiShape2D makeIntersection(const IShape2DList& shapes)
{
  const std::vector<int> all = allIndices(shapes.size());
  return keptPieces(details::intersectionArrangement(shapes), [&](const ArrangementPiece& p) {
    return oneSide(p.leftShapes == all, p.rightShapes == all);
  });
}

MultiShape2D makeIntersection(const IShape2D& a, const IShape2D& b)
{
  const std::vector<MultiShape2D> pair = {a.toMultiShape2D(), b.toMultiShape2D()};
  return makeIntersection(IShape2DList(pair));
}

MultiShape2D makeDifference(const IShape2D& a, const IShape2D& b)
{
  const std::vector<MultiShape2D> pair = {a.toMultiShape2D(), b.toMultiShape2D()};
  // The set {0}.
  const auto first = [](const ShapeIndices& side) { return side.size() == 1 && side.front() == 0; };
  return keptPieces(details::decidedArrangement(IShape2DList(pair), details::SideQuestion::Sets),
                    [&](const ArrangementPiece& p) {
    return oneSide(first(p.leftShapes), first(p.rightShapes));
  });
}

MultiShape2D MultiShape2D::bufferize(double d) const
{
  if (!std::isfinite(d))
    throw QRN::EXCEPTION::InvalidGeometry();
  if (!isValid())
    return *this;
  if (Config::getMultiBufferizeAlgorithm() == Config::MULTI_BUFFER_BANDS) {
    // Each component's outer loop, then its holes, as getBoundaryLoops gives them.
    std::vector<MultiShape2D> zones;
    for (const ComplexShape2D& component : components()) {
      zones.push_back(loopBand(component.getExternalBoundary(), std::fabs(d), d > 0.0));
      for (const Shape2D& hole : component.getInternalBoundaries())
        zones.push_back(loopBand(hole, std::fabs(d), d <= 0.0));
    }
    const MultiShape2D bands = makeUnion(IShape2DList(zones));
    return d > 0.0 ? makeUnion(*this, bands) : makeDifference(*this, bands);
  }
  // A loop shrunk may fall apart: every core counts.
  OffsetLoops offsets;
  for (const BoundaryComponent2D& component : ShapeKernel::getBoundaryLoops(*this)) {
    offsets.add(component.external, details::bufferLoops(component.external, d), 1);
    for (const std::vector<Curve2D>& hole : component.internals)
      offsets.add(hole, details::bufferLoops(hole, -d), -1);
  }
  return offsets.region([](const std::vector<ComplexShape2D>& components) { return makeShape(components); });
}

MultiShape2D MultiShape2D::bufferize(double dInside, double dOutside, const IShape2D& region) const
{
  if (!std::isfinite(dInside) || !std::isfinite(dOutside))
    throw QRN::EXCEPTION::InvalidGeometry();
  const MultiShape2D inside = makeIntersection(*this, region).bufferize(dInside);
  const MultiShape2D outside = makeDifference(*this, region).bufferize(dOutside);
  return makeUnion(inside, outside);
}

}  // namespace ShapeKernel
}  // namespace QRN
