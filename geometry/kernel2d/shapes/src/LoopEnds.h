#pragma once
// The open curves of a loop reconstruction with their ends, asked which ends
// lie near a point (id 2 i for curve i's start, 2 i + 1 for its end): plane
// ends sorted along x, a question a look at the few ends beside it; where many
// ends crowd one stretch of x, in one table of point buckets instead. The
// caller compares the ends it gets with the kernel's point equality.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Point2D.h>

#include "PointBuckets.h"

#include <array>
#include <cstdint>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

class SHAPEKERNEL_EXPORT LoopEnds
{
public:
  // Room for n curves (a hint).
  void reserve(std::size_t n);
  // Adds an open curve; false, and nothing added, for a closed one (its start
  // equals its end). The curve is kept by reference: it outlives the ends.
  bool add(const Curve2D& c);
  // The same for a plane segment curve c holds a copy of, read from `own`
  // (which outlives the ends) instead of from c's object.
  bool add(const Curve2D& c, const SegmentEuclidean2D& own);
  // After the last curve and before near() or plainJoints(): the plane ends
  // go into the buckets, all at once. known, where given (planar()), holds per
  // curve k whether the caller knows joint k to be plain (see plainJoints):
  // its two ends, which no question at another end can find, stay out of the
  // table.
  void finish(std::vector<char> known = {});

  std::size_t size() const { return m_curves.size(); }
  bool empty() const { return m_curves.empty(); }
  // Every end of the plane: near() answers, the plane ends are held.
  bool planar() const { return m_planar; }
  const Curve2D& curve(std::size_t i) const { return *m_curves[i]; }
  // Only where planar().
  const PointEuclidean2D& planeStart(std::size_t i) const { return m_planeEnds[2 * i]; }
  const PointEuclidean2D& planeEnd(std::size_t i) const { return m_planeEnds[2 * i + 1]; }
  // Only where not planar().
  const Point2D& start(std::size_t i) const { return m_starts[i]; }
  // Only where planar(): curve i is a segment or polyline, whose reversal
  // starts at the very point where it ends (as added: the walk may since have
  // taken the curve away).
  bool straight(std::size_t i) const { return m_straight[i] != 0; }
  // Curve i's object where it is a plane segment (and every end is of the
  // plane), else null.
  const SegmentEuclidean2D* segment(std::size_t i) const { return m_segments[i]; }
  // Whether curve i starts (ends) at p, by the kernel's point equality.
  bool startsAt(std::size_t i, const Point2D& p) const;
  bool endsAt(std::size_t i, const Point2D& p) const;
  // Only where planar().
  bool startsAt(std::size_t i, const PointEuclidean2D& p) const { return m_planeEnds[2 * i].equals(p); }
  bool endsAt(std::size_t i, const PointEuclidean2D& p) const { return m_planeEnds[2 * i + 1].equals(p); }

  // The ids of the plane ends within twice the tolerance of p in x and in y:
  // every end equal to p, and every end equal to a point computed within
  // rounding of p. Only where planar().
  void near(const PointEuclidean2D& p, std::vector<std::uint32_t>& out) const;

  // For each curve k: its end equals the start of curve k + 1 and no other end
  // comes within three tolerances of that joint, so that no end but these two
  // equals either (nor a point within rounding of them). All false off the plane.
  std::vector<char> plainJoints() const;

private:
  // A plane end in x order: its place in the order (x, NaN as +inf), its
  // coordinates and id; an id with kTwin stands for itself and the next id,
  // an end with the very coordinates of the one before.
  struct SortedEnd
  {
    double key, x, y;
    std::uint32_t id;
  };
  static constexpr std::uint32_t kTwin = 1u << 31;
  // found(id) for each id within reach of p in x and in y, looked for from
  // entry `from` down and up, as far as the ends can lie within reach in x;
  // found returns false to stop.
  template <class Found>
  void sortedWithin(const PointEuclidean2D& p, double reach, std::size_t from, const Found& found) const;

  std::vector<const Curve2D*> m_curves;
  // In the plane: whether curve i is a segment or polyline; its segment.
  std::vector<char> m_straight;
  std::vector<const SegmentEuclidean2D*> m_segments;
  // Off the plane: the ends as handles.
  std::vector<Point2D> m_starts, m_ends;
  // In the plane: start and end of curve i at 2 i and 2 i + 1.
  std::vector<PointEuclidean2D> m_planeEnds;
  bool m_planar = true;
  // The sorted ends and each end's entry there; or, where the ends crowd, the
  // buckets and each end's cell.
  bool m_sorted = false;
  std::vector<SortedEnd> m_order;
  std::vector<std::uint32_t> m_entry;
  std::vector<std::uint32_t> m_cells;
  PointBuckets m_buckets;
  std::vector<char> m_known;
};

// Per open curve k of ends (finished or not): whether the joint to curve k + 1
// is known to be plain without the table. Both are sides of one operand loop,
// that loop's own segments one after the other (code, as LoopOrigins gives it
// per curve of ends), each far from every curve of the other operand (farOwn),
// joined at the very same point, and the loop's vertices lie more than three
// tolerances apart in x or y (separation, per loop). The ends near that joint
// are then these two alone: the loop's other ends are its vertices, or points
// met on its sides that come near the other operand; the other operand's ends
// lie on or next to its own curves.
SHAPEKERNEL_EXPORT std::vector<char> knownPlainJoints(const LoopEnds& ends, const std::vector<std::uint32_t>& code,
                                                      const std::vector<char>& farOwn,
                                                      const std::array<double, 3>& separation);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
