#pragma once
// The planar polyline: n >= 2 vertices joined by planar segments, parameterised by
// length over [0, 1]. A value class; every query that may touch the whole chain
// first selects candidate segments through a box tree over the segments, built on
// the first query under the tree's own lock (each copy owns its own tree and
// lock). Comparisons use `tolerance`. Operations not computed here throw
// NotImplemented "PolyLineEuclidean2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Tree2D.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

namespace details {
template <class Poly>
struct ChainAlgorithms;
}  // namespace details

// The result of the polyline's nearest-point search.
struct PolyLineEucNearestPoint
{
  double x = 0.0;
  double y = 0.0;
  double distance = 0.0;
  double position = 0.0;  // length from the first vertex along the chain
  int segment = 0;
};

class SHAPEKERNEL_EXPORT PolyLineEuclidean2D : public details::PolyLineDefaults<PolyLineEuclidean2D>
{
public:
  using Point = PointEuclidean2D;
  using Segment = SegmentEuclidean2D;
  static const wchar_t* className() { return L"PolyLineEuclidean2D"; }

  // (0, 0) to (1, 0).
  PolyLineEuclidean2D();
  // InvalidGeometry for fewer than two points; DegenerateGeometry for two equal
  // consecutive points (makePolyLine drops those first).
  explicit PolyLineEuclidean2D(const std::vector<PointEuclidean2D>& points);
  // The same, taking the list over.
  explicit PolyLineEuclidean2D(std::vector<PointEuclidean2D>&& points);
  // InvalidGeometry for an empty list, and (unless trusted) for a segment that does
  // not start where the previous one ended. Lengths come from the vertices.
  PolyLineEuclidean2D(const std::vector<SegmentEuclidean2D>& segments, bool trusted);
  // The same of segments held elsewhere (not copied).
  PolyLineEuclidean2D(const std::vector<const SegmentEuclidean2D*>& segments, bool trusted);
  // The vertices of sides already made and checked (distinct consecutive
  // vertices) with the running lengths along them, lengths[0] = 0, taken as
  // they are: no check.
  PolyLineEuclidean2D(std::vector<PointEuclidean2D>&& vertices, std::vector<double>&& lengths);
  // A chain joined side by side as the constructors from segments join it: a
  // side starting exactly at the last vertex keeps its own box and length, one
  // that only passes for starting there its own box, and any other runs from
  // the last vertex.
  class Joiner
  {
  public:
    Joiner(const PointEuclidean2D& start, std::size_t sides);
    // The side from a to b, with its own box and length; false where a does
    // not pass for the last vertex (the side is added all the same).
    bool add(const PointEuclidean2D& a, const PointEuclidean2D& b, const BoxEuclidean2D& box, double length)
    {
      const QRNReal2D last = m_vertices.back().coord();
      const QRNReal2D start = a.coord();
      // A side starting exactly at the last vertex has that side's length
      // already (the same distance of the same two points).
      const bool exact = start.x == last.x && start.y == last.y;
      const bool joins = exact || a.equals(m_vertices.back());
      // One that does not join: the chain runs from the last vertex.
      m_boxes.push_back(joins ? box : BoxEuclidean2D(m_vertices.back(), b));
      m_lengths.push_back(m_lengths.back() + (exact ? length : m_vertices.back().distance(b)));
      m_vertices.push_back(b);
      return joins;
    }

  private:
    friend class PolyLineEuclidean2D;
    std::vector<PointEuclidean2D> m_vertices;
    std::vector<double> m_lengths;
    std::vector<BoxEuclidean2D> m_boxes;
  };
  explicit PolyLineEuclidean2D(Joiner&& joined);
  PolyLineEuclidean2D(const PolyLineEuclidean2D& other);
  // Takes the vertices and the index over; the source may only be destroyed.
  PolyLineEuclidean2D(PolyLineEuclidean2D&& other) noexcept;
  PolyLineEuclidean2D& operator=(const PolyLineEuclidean2D& other);

  int getPointCount() const { return static_cast<int>(m_vertices.size()); }
  std::vector<PointEuclidean2D> getPoints() const { return m_vertices; }
  // The vertices without a copy, for the shape code's planar paths.
  const std::vector<PointEuclidean2D>& vertices() const { return m_vertices; }
  double length() const { return m_lengths.back(); }
  PointEuclidean2D startPoint() const { return m_vertices.front(); }
  PointEuclidean2D endPoint() const { return m_vertices.back(); }
  PointEuclidean2D midPoint() const { return evaluateAt(0.5); }
  // evaluateAt for parameters that never fall, the same point: at, where the
  // call before found its place in the running lengths (0 at the first),
  // moves on from there instead of searching them anew.
  PointEuclidean2D evaluateAtRising(double t, std::size_t& at) const;
  BoxEuclidean2D getBoundingBox() const;
  std::vector<SegmentEuclidean2D> getSegments() const;
  // std::out_of_range outside 0 .. n - 2.
  SegmentEuclidean2D getSegmentFromIndex(int i) const;
  // On an interior vertex, the segment starting there.
  SegmentEuclidean2D getSegmentFromParam(double t) const;
  std::vector<SegmentEuclidean2D> segmentize(double) const { return getSegments(); }
  std::vector<QRNReal2D> approxBySegment(double) const;
  double curvatureAt(double) const { return 0.0; }
  double getChordApproximationError(int) const { return 1.0; }
  // The vertices, then the middle of every segment.
  std::vector<PointEuclidean2D> specialPoints() const;
  std::vector<PointEuclidean2D> specialPointsOnCurve() const { return specialPoints(); }
  std::vector<PointEuclidean2D> tangentTowardsPoint(const PointEuclidean2D&) const { return {}; }

  // InvalidGeometry more than tolerance beyond either end; within it, extrapolates.
  PointEuclidean2D evaluateAt(double t) const;
  double parameterAt(const PointEuclidean2D& p) const;
  PointEuclidean2D nearestPoint(const PointEuclidean2D& p, double& t) const;
  PointEuclidean2D projectPoint(const PointEuclidean2D& p, double& t) const { return nearestPoint(p, t); }
  // distance gets the distance from p, segment the index of the segment the point lies on.
  PointEuclidean2D nearestPointAndTract(const PointEuclidean2D& p, double& distance, int& segment) const;
  bool contains(const PointEuclidean2D& p) const;
  // contains(p), and where it holds parameterAt(p) in t, from one nearest search;
  // a point off every side's box widened by twice the tolerance needs none.
  bool containsAt(const PointEuclidean2D& p, double& t) const;
  bool isVertexPoint(const PointEuclidean2D& p, int& index) const;
  bool isLyingOn(const LineEuclidean2D& line) const;
  PointEuclidean2D driftTo(const PointEuclidean2D& p, double distance) const;
  LineEuclidean2D tangent(const PointEuclidean2D& p) const;
  LineEuclidean2D tangent(const double& t) const;
  // std::out_of_range outside 0 .. n - 2.
  LineEuclidean2D tractTangent(const int& i) const;

  std::vector<SegmentEuclidean2D> getInterestingSegments(const BoxEuclidean2D& box) const;
  std::vector<SegmentEuclidean2D> getInterestingSegments(const PointEuclidean2D& p) const;
  std::vector<SegmentEuclidean2D> getInterestingSegments(const LineEuclidean2D& line) const;
  std::vector<SegmentEuclidean2D> getNearestSegments(const BoxEuclidean2D& box) const;

  // Ordered along this polyline; a point on a shared vertex once, an overlap by its ends.
  std::vector<PointEuclidean2D> intersectSegment(const SegmentEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectPolyLine(const PolyLineEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectLine(const LineEuclidean2D& line) const;
  int intersectRay(const LineEuclidean2D& ray) const;
  // The kinds below through each one's own crossing with the candidate segments.
  std::vector<PointEuclidean2D> intersectArc(const ArcEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectWindSpiral(const WindSpiralEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectMovingSpiral(const MovingSpiralEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectArcLocus(const ArcLocusEuclidean2D& other, bool flag) const;
  // Each candidate segment's crossing with the buffer curve.
  std::vector<PointEuclidean2D> intersectBufferCurve(const BufferCurveEuclidean2D& other, bool flag) const;
  // The buffer curve's nearest point to a segment, which it does not compute:
  // IncompatibleGeometry, out untouched.
  PointEuclidean2D nearestPointBufferCurve(const BufferCurveEuclidean2D& other, PointEuclidean2D& out) const;

  PointEuclidean2D nearestPointSegment(const SegmentEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointPolyLine(const PolyLineEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointArcLocus(const ArcLocusEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointWindSpiral(const WindSpiralEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointMovingSpiral(const MovingSpiralEuclidean2D& other, PointEuclidean2D& out) const;

  PolyLineEuclidean2D inverse() const;
  PolyLineEuclidean2D rotate(const PointEuclidean2D& centre, double angle) const;
  PolyLineEuclidean2D translate(const LineEuclidean2D& line, double distance) const;
  // InvalidGeometry for a point farther than tolerance from the polyline.
  std::vector<PolyLineEuclidean2D> split(const std::vector<PointEuclidean2D>& points) const;
  // The first piece of split({p0, p1}) running from p0 to p1 (this polyline when
  // nothing cuts it and its ends are p0 and p1), the other pieces never made;
  // InvalidGeometry when there is none.
  PolyLineEuclidean2D splitPart(const PointEuclidean2D& p0, const PointEuclidean2D& p1) const;
  // Cut at every self-intersection.
  std::vector<PolyLineEuclidean2D> selfSplit() const&;
  // The same of a chain no longer wanted: one that comes back whole is this
  // chain moved, not a copy.
  std::vector<PolyLineEuclidean2D> selfSplit() &&;
  // A polyline whose sides from `firstSide` on are those of `polyline`.
  struct Part
  {
    std::size_t firstSide;
    const PolyLineEuclidean2D* polyline;
  };
  // The same of a chain joined from others (parts, in order, none overlapping):
  // a part that came whole out of selfSplit, with the very vertices it has
  // here, has its own pairs of sides asked again only where they met at its
  // ends.
  std::vector<PolyLineEuclidean2D> selfSplit(const std::vector<Part>& parts) const&;
  std::vector<PolyLineEuclidean2D> selfSplit(const std::vector<Part>& parts) &&;
  // From the projection of a to that of b; InvalidGeometry when they coincide.
  PolyLineEuclidean2D polylineBetweenPoints(const PointEuclidean2D& a, const PointEuclidean2D& b) const;
  // Some segment of this polyline overlaps one of the other.
  bool IsSuperposeTo(const PolyLineEuclidean2D& other) const;
  double minimumDistance(const PolyLineEuclidean2D& other, PointEuclidean2D& p1, PointEuclidean2D& p2) const;
  // Every vertex moved by d along the right-hand normal of the segment its nearest
  // point lies on (no mitring).
  Curve2D parallel(double d) const;
  Shape2D bufferize(double d) const;

private:
  // The point at running length s, on side i (vertex i to i + 1).
  PointEuclidean2D pointOnSide(std::size_t i, double s) const;
  friend struct details::ChainAlgorithms<PolyLineEuclidean2D>;
  static double tol() { return tolerance; }
  static constexpr bool planarIndex = true;
  static PointEuclidean2D footOf(const PolyLineEucNearestPoint& r) { return PointEuclidean2D(r.x, r.y); }
  template <class Segments, class Get>
  void join(const Segments& segments, const Get& get, bool trusted);
  PolyLineEucNearestPoint findNearest(const PointEuclidean2D& p) const;
  // What the sides whose boxes come within two tolerances of p tell of
  // findNearest(p): Off where none measures below the tolerance, so neither
  // does the nearest; Nearest where one side alone comes that near and
  // measures below it, its foot (in r) then being findNearest's answer;
  // Unknown where findNearest must be asked.
  enum class NearSides { Off, Nearest, Unknown };
  NearSides nearSides(const PointEuclidean2D& p, PolyLineEucNearestPoint& r) const;
  // findNearest(p), by the sides near p where they tell it.
  PolyLineEucNearestPoint findNearestOnLine(const PointEuclidean2D& p) const;
  // The nearest point of side i, as findNearest measures each candidate.
  PolyLineEucNearestPoint sideFoot(int i, const PointEuclidean2D& p) const;
  int getSegmentIndex(double s) const;
  SegmentEuclidean2D segmentAt(int i) const;
  BoxEuclidean2D segmentBox(int i) const;
  using SidePairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
  // Whether selfSplit cuts the chain anywhere; ends (where given) gets the
  // pairs of sides that meet only where the chain starts or ends.
  bool cutsItself(SidePairs* ends = nullptr) const;
  // What selfSplit found of a chain it left whole, at the tolerance it used.
  struct Whole
  {
    double tolerance;
    SidePairs ends;
  };
  // This chain known not to cut itself, with those pairs.
  PolyLineEuclidean2D whole(SidePairs ends) const&;
  PolyLineEuclidean2D whole(SidePairs ends) &&;
  // What selfSplit makes of this chain: Known (whole already), Whole (with
  // the pairs meeting at its ends in ends) or Cut (the sweep's pieces).
  enum class SplitAnswer { Known, Whole, Cut };
  SplitAnswer splitAnswer(SidePairs& ends) const;
  SplitAnswer splitAnswer(const std::vector<Part>& parts, SidePairs& ends) const;
  // The pieces of that answer, self being this chain or this chain moved.
  template <class Self>
  static std::vector<PolyLineEuclidean2D> piecesOf(Self&& self, SplitAnswer answer, SidePairs&& ends);
  // The record of a chain known whole at the present tolerance, else null.
  const Whole* knownWhole() const;
  std::vector<int> lineCandidates(const LineEuclidean2D& line) const;
  std::vector<PointEuclidean2D> intersectCandidates(const std::vector<int>& candidates,
                                                    const LineEuclidean2D& line) const;

  std::vector<PointEuclidean2D> m_vertices;
  std::vector<double> m_lengths;
  // Queries build the tree lazily under its own lock.
  mutable Tree2D<BoxEuclidean2D, PointEuclidean2D> m_index;
  // Set on a chain selfSplit found whole: the pairs of sides that meet only at
  // its ends (every other pair meets at a shared vertex alone, or not at all).
  std::shared_ptr<const Whole> m_whole;
  // The index with its items made (a ring merged from checked sides defers
  // its boxes until a query needs them).
  Tree2D<BoxEuclidean2D, PointEuclidean2D>& index() const;
};

}  // namespace ShapeKernel
}  // namespace QRN
