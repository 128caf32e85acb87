#pragma once
// The concrete plane curve behind a handle, for the shape code's plane paths:
// the same numbers as the handle's own operations, without a handle (and an
// allocation) per point asked for.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Interface_Arc2D.h>
#include <ShapeKernel/Interface_PolyLine2D.h>
#include <ShapeKernel/Interface_Segment2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/QRNReal2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

#include "PlaneSweep.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace QRN {
namespace ShapeKernel {

namespace details {

struct PlanarCurve
{
  // At most one of the three is set; none for the other kinds.
  const SegmentEuclidean2D* segment = nullptr;
  const PolyLineEuclidean2D* polyline = nullptr;
  const ArcEuclidean2D* arc = nullptr;
  // A curve of the plane (of any kind).
  bool planar = false;

  bool straight() const { return segment != nullptr || polyline != nullptr; }
};

// Inline, as the ends below: the loop walks and checks ask every curve.
inline PlanarCurve planarCurveOf(const Curve2D& curve)
{
  PlanarCurve view;
  const Interface_Curve2D* c = curve.implementation().get();
  if (c == nullptr)
    return view;
  if (const Interface_Segment2D* s = c->isSegment())
    view.segment = s->isEuclidean();
  else if (const Interface_PolyLine2D* p = c->isPolyLine())
    view.polyline = p->isEuclidean();
  else if (const Interface_Arc2D* a = c->isArc())
    view.arc = a->isEuclidean();
  view.planar = view.segment || view.polyline || view.arc || curve.isEuclidean();
  return view;
}

// What c1.intersect(c2, false) answers for two plane curves of the segment and
// arc kinds (c2's curve answers c1's question, as the handles dispatch it),
// without a handle a point; nothing for the other kinds. An overlap throws
// Superposition there as here.
inline std::optional<std::vector<PointEuclidean2D>> segmentOrArcCrossings(const PlanarCurve& v1, const PlanarCurve& v2)
{
  if (v1.segment && v2.segment)
    return v2.segment->intersectSegment(*v1.segment, false);
  if (v1.arc && v2.segment)
    return v2.segment->intersectArc(*v1.arc, false);
  if (v1.segment && v2.arc)
    return v2.arc->intersectSegment(*v1.segment, false);
  if (v1.arc && v2.arc)
    return v2.arc->intersectArc(*v1.arc, false);
  return std::nullopt;
}

// The curve's point at parameter t, its start and its end.
SHAPEKERNEL_EXPORT QRNReal2D planarPointAt(const Curve2D& curve, const PlanarCurve& view, double t);

inline QRNReal2D planarStart(const Curve2D& curve, const PlanarCurve& view)
{
  if (view.segment)
    return view.segment->startPoint().coord();
  if (view.polyline)
    return view.polyline->vertices().front().coord();
  if (view.arc)
    return view.arc->startPoint().coord();
  return curve.startPoint().coord();
}

// Two plane points the same to the bit (as numbers compare), where
// PointEuclidean2D::equals would take any two a tolerance apart.
inline bool samePlanePoint(const QRNReal2D& p, const QRNReal2D& q)
{
  return p.x == q.x && p.y == q.y;
}

inline QRNReal2D planarEnd(const Curve2D& curve, const PlanarCurve& view)
{
  if (view.segment)
    return view.segment->endPoint().coord();
  if (view.polyline)
    return view.polyline->vertices().back().coord();
  if (view.arc)
    return view.arc->endPoint().coord();
  return curve.endPoint().coord();
}

// The ends of a plane segment or arc (from), start then end, that another one
// (on) holds: what the handles' end points and contains answer, asked of the
// curves.
template <class Point>
void planeEndsLyingOn(const PlanarCurve& from, const PlanarCurve& on, std::vector<Point>& out)
{
  const PointEuclidean2D ends[] = {from.segment ? from.segment->startPoint() : from.arc->startPoint(),
                                   from.segment ? from.segment->endPoint() : from.arc->endPoint()};
  for (const PointEuclidean2D& p : ends)
    if (on.segment ? on.segment->contains(p) : on.arc->contains(p))
      out.emplace_back(p);
}

// The edges of a plane segment or polyline (view.straight()) from a to b, in
// order: the segment itself, a polyline side by side through its inner
// vertices. a and b stand for its ends (a loop passes the joints it reads).
template <class Add>
void straightEdges(const PlanarCurve& view, const QRNReal2D& a, const QRNReal2D& b, const Add& add)
{
  if (view.segment) {
    add(a, b);
    return;
  }
  const std::vector<PointEuclidean2D>& p = view.polyline->vertices();
  QRNReal2D from = a;
  for (std::size_t k = 1; k + 1 < p.size(); ++k) {
    add(from, p[k].coord());
    from = p[k].coord();
  }
  add(from, b);
}

// Whether every point c.intersectPolyLine(other, false) can give passes
// passes(p), told without the chains' box trees. Its points are among those of
// the pairs of sides (c's side asking) whose boxes the trees find within twice
// the tolerance; one sweep finds every pair within four (a box of the trees may
// lie a tolerance inside its side's, where a side starts within the tolerance
// of the vertex before it) among the sides within four of the other chain's
// box. False where that cannot be told so, and the caller asks the chains: a
// side with equal ends (the chain's side throws), coordinates not finite or so
// far out that rounding could eat the margin left over, a throw; and chains of
// kShortChainSides sides or fewer each, whose trees cost less than the sweep.
constexpr std::size_t kShortChainSides = 128;
template <class Passes>
bool everyChainCrossingPasses(const PolyLineEuclidean2D& c, const PolyLineEuclidean2D& other, const Passes& passes)
{
  const std::vector<PointEuclidean2D>& vc = c.vertices();
  const std::vector<PointEuclidean2D>& vo = other.vertices();
  if (!(tolerance > 0.0) || vc.size() < 2 || vo.size() < 2 || std::max(vc.size(), vo.size()) <= kShortChainSides + 1)
    return false;
  const double margin = 4.0 * tolerance;
  // Each chain's box, and how far out the coordinates lie.
  PlaneBox chainBox[2];
  double scale = 0.0;
  for (int k = 0; k < 2; ++k) {
    const std::vector<PointEuclidean2D>& v = k == 0 ? vc : vo;
    PlaneBox& box = chainBox[k];
    box = {v[0].coord().x, v[0].coord().y, v[0].coord().x, v[0].coord().y};
    for (std::size_t i = 0; i < v.size(); ++i) {
      const QRNReal2D a = v[i].coord();
      if (!std::isfinite(a.x) || !std::isfinite(a.y) || (i > 0 && v[i - 1].equals(v[i])))
        return false;
      box = {std::min(box.x0, a.x), std::min(box.y0, a.y), std::max(box.x1, a.x), std::max(box.y1, a.y)};
    }
    scale = std::max({scale, std::fabs(box.x0), std::fabs(box.y0), std::fabs(box.x1), std::fabs(box.y1)});
  }
  if (!(8.0 * DBL_EPSILON * scale < tolerance))
    return false;
  // The sides of each chain near the other's box, c's first: a side within the
  // margin of a side of the other chain is within it of that chain's box.
  std::vector<PlaneBox> boxes;
  std::vector<std::uint32_t> sides;
  std::uint32_t split = 0;
  for (int k = 0; k < 2; ++k) {
    const std::vector<PointEuclidean2D>& v = k == 0 ? vc : vo;
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
      const QRNReal2D a = v[i].coord(), b = v[i + 1].coord();
      const PlaneBox box = sideBox(a, b);
      if (!sweptPair(box, chainBox[1 - k], margin))
        continue;
      boxes.push_back(box);
      sides.push_back(static_cast<std::uint32_t>(i));
    }
    if (k == 0)
      split = static_cast<std::uint32_t>(boxes.size());
  }
  try {
    for (const auto& [i, j] : crossPairs(boxes, split, margin)) {
      const SegmentEuclidean2D mine(vc[sides[i]], vc[sides[i] + 1]);
      const SegmentEuclidean2D theirs(vo[sides[j]], vo[sides[j] + 1]);
      for (const PointEuclidean2D& q : mine.getFullIntersection(theirs, false))
        if (!passes(q))
          return false;
    }
  } catch (...) {
    return false;
  }
  return true;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
