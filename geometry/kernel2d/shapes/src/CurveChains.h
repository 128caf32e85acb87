#pragma once
// The two lists the loop walks keep: the curves not yet taken, in their input
// order, and the chain (path) being walked, each asked which of its curves
// start or end at a point. Ends of the plane sit in point buckets; others are
// compared one by one. The ends are handles (Point2D), or for curves all of the
// plane their plane points (PointEuclidean2D): the same answers without a
// handle an end. A chain start that is one of the open curves' ends to the bit
// is answered by their look-up at the same point, which the walk asks anyway.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEuclidean2D.h>

#include "PointBuckets.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

template <class P>
class SHAPEKERNEL_EXPORT OpenCurvesOf
{
public:
  // Room for n curves (a hint).
  void reserve(std::size_t n);
  void add(const Curve2D& c, const P& start, const P& end);

  bool empty() const { return m_left == 0; }
  const Curve2D& curve(std::size_t i) const { return m_curves[i]; }
  const P& start(std::size_t i) const { return m_starts[i]; }
  const P& end(std::size_t i) const { return m_ends[i]; }
  // The first curve left.
  std::size_t first();
  void take(std::size_t i);

  // The curves left meeting E in list order: (index, true) for one starting at E,
  // (index, false) for one ending there. both: a curve may come twice (it
  // starts and ends at E); otherwise its end counts only when its start does not.
  void meeting(const P& E, bool both, std::vector<std::pair<std::size_t, bool>>& out);
  // Every curve, taken or not, with an end equal to E, ascending, from the
  // buckets; false (ids untouched) where E or an end is not of the plane.
  bool endsAt(const P& E, std::vector<std::uint32_t>& ids) const;
  // meeting(E, both, out) for ids = endsAt(E): one look-up serves the pool and
  // the chain at the same point.
  void meetingAmong(const std::vector<std::uint32_t>& ids, const P& E, bool both,
                    std::vector<std::pair<std::size_t, bool>>& out) const;

private:
  void offer(std::size_t i, const P& E, bool both, std::vector<std::pair<std::size_t, bool>>& out) const;

  std::vector<Curve2D> m_curves;
  std::vector<P> m_starts, m_ends;
  std::vector<char> m_alive;
  std::size_t m_first = 0, m_left = 0;
  bool m_planar = true;
  // Both ends of each curve under its index: one look-up finds the curves
  // starting or ending at a point.
  PointBuckets m_buckets;
  std::vector<std::uint32_t> m_found;
};

// Plane starts sit in point buckets under the serial number of the curve
// placed at a position, so that a position cut off and filled again is not
// found for its old curve.
template <class P>
class SHAPEKERNEL_EXPORT CurveChainOf
{
public:
  std::size_t size() const { return m_curves.size(); }
  bool empty() const { return m_curves.empty(); }
  const Curve2D& back() const { return m_curves.back(); }
  const Curve2D& front() const { return m_curves.front(); }
  const std::vector<Curve2D>& curves() const { return m_curves; }

  // Room for n curves (a hint).
  void reserve(std::size_t n);
  void push(const Curve2D& c, const P& start);
  // push for the open curves' curve `held` whose start is, to the bit, one of
  // the ends that list's buckets hold: those buckets answer for it
  // (startingAt's held), so it goes into none here.
  void pushHeld(const Curve2D& c, const P& start, std::uint32_t held);
  // Positions 0 .. h - 1 stay.
  void cut(std::size_t h);
  std::vector<Curve2D> from(std::size_t h) const;
  // The positions whose start equals E, from the last down. held: the open
  // curves' endsAt(E), needed once a curve was pushed held.
  void startingAt(const P& E, std::vector<std::size_t>& out, const std::vector<std::uint32_t>* held = nullptr);

private:
  std::vector<Curve2D> m_curves;
  std::vector<P> m_starts;
  std::vector<std::uint32_t> m_serials;
  std::vector<std::uint32_t> m_positionOf;  // by serial
  // The held curve at each position (kNotHeld for the others), and the
  // position of each held curve.
  static constexpr std::uint32_t kNotHeld = ~0u;
  std::vector<std::uint32_t> m_heldAt, m_positionOfHeld;
  std::uint32_t m_serial = 0;
  bool m_planar = true, m_anyHeld = false, m_anyInBuckets = false;
  PointBuckets m_buckets;
  std::vector<std::uint32_t> m_found;
};

using OpenCurves = OpenCurvesOf<Point2D>;
using CurveChain = CurveChainOf<Point2D>;

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
