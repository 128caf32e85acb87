#pragma once
// Shapes (closed regions bounded by curves): the shape interface IShape2D, the
// single-loop base SimpleShape2D, the simple shape Shape2D and the read-only view
// IShape2DList. They are declared here, beside the curves, because every curve kind
// returns a Shape2D from bufferize; their bodies live in the shapes area.
// The curve text lines and curve files are Shape2D's statics (bodies in
// shapes/src/text); the exchange format is in <ShapeKernel/Exchange.h>.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Forward.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/Point2D.h>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class Arc2D;
class ComplexShape2D;
class MultiShape2D;
class Shape2DImpl;
class BrokenShape2D;
class Shape2D;

SHAPEKERNEL_EXPORT Shape2D makeEasilySatisfiedShape(const std::vector<Curve2D>& curves);
SHAPEKERNEL_EXPORT std::vector<Shape2D> makeSimplifiedShape(const std::vector<Curve2D>& curves);

namespace details {
class PlaneLoop;
struct LoopOrigins;
// A loop read once for checkBoundary(loop, true) and, where that passes, the
// shape Shape2D(loop, true, true) makes of it (its check not run twice).
class SHAPEKERNEL_EXPORT CheckedLoop
{
public:
  explicit CheckedLoop(std::vector<Curve2D> loop);
  // With where its curves come from: the pairs of curves of one checked loop
  // that its check passed are not asked again (the same outcome).
  CheckedLoop(std::vector<Curve2D> loop, std::unique_ptr<const LoopOrigins> origins);
  // A loop of plane segments held by value: the same check, and the same shape
  // as of their handles, without a handle per segment.
  CheckedLoop(std::vector<SegmentEuclidean2D> segments, std::unique_ptr<const LoopOrigins> origins);
  ~CheckedLoop();
  CheckedLoop(const CheckedLoop&) = delete;
  CheckedLoop& operator=(const CheckedLoop&) = delete;

  // checkBoundary(loop, true).
  bool check();
  // Once, after check() passed.
  Shape2D shape();
  // The loop, as the check may have turned its curves (handles made for
  // segments held by value).
  std::vector<Curve2D> curves() const;

private:
  std::vector<Curve2D> m_loop;
  std::vector<SegmentEuclidean2D> m_segments;
  std::unique_ptr<const LoopOrigins> m_origins;
  std::unique_ptr<PlaneLoop> m_plane;
};
// shape.contains(p) for a shape asked once: the same answer, its boundary
// read for the one question instead of prepared for many.
SHAPEKERNEL_EXPORT bool containsOnce(const Shape2D& shape, const Point2D& p);
// shape.contains(other) for a shape asked few times: until `asked` is set (by
// the first point question) that question reads the boundary, containsOnce.
SHAPEKERNEL_EXPORT bool containsOnce(const Shape2D& shape, const Shape2D& other, bool& asked);
}  // namespace details

// What every region answers; the declaration order is the order of the virtual slots.
class SHAPEKERNEL_EXPORT IShape2D
{
public:
  virtual bool isValid() const = 0;
  virtual bool isEuclidean() const = 0;
  virtual bool isEllipsoidic() const = 0;
  virtual bool isConnected() const = 0;
  virtual bool isSimple() const = 0;
  virtual bool isCircle() const = 0;
  virtual MultiShape2D toMultiShape2D() const = 0;
  virtual Shape2D getFirstExternalShape() const = 0;
  virtual std::vector<Curve2D> getBoundary() const = 0;
  virtual std::vector<std::vector<Curve2D>> getBoundaryLoops() const = 0;
  virtual Box2D getBoundingBox() const = 0;
  virtual std::vector<Point2D> specialPoints() const = 0;
  // The centre of the bounding box.
  virtual Point2D centerPoint() const;
  virtual bool contains(const IShape2D& other) const = 0;
  virtual bool contains(const Curve2D& curve) const;
  virtual bool contains(const Point2D& p) const = 0;
  // Every test point of either shape lies on the other's boundary within tol.
  virtual bool equals(const IShape2D& other, double tol) const;
  virtual bool equals(const IShape2D& other) const;
  virtual bool isEquivalentTo(const IShape2D& other, double tol) const;
  virtual bool isEquivalentTo(const IShape2D& other) const;
  virtual double distance(const IShape2D& other) const;
  virtual double distance(const Curve2D& curve) const;
  virtual double distance(const Point2D& p) const;
  // (point of this shape, point of the other) at the regions' distance.
  virtual std::pair<Point2D, Point2D> nearestPoint(const IShape2D& other) const;
  virtual std::pair<Point2D, Point2D> nearestPoint(const Curve2D& curve) const = 0;
  virtual Point2D nearestPoint(const Point2D& p) const = 0;
  // The nearest boundary point, also for points inside.
  virtual Point2D projectOnBoundary(const Point2D& p) const;
  virtual std::pair<Point2D, Point2D> nearestPointOnBoundary(const Curve2D& curve) const = 0;
  virtual std::pair<Point2D, Point2D> projectOnCurve(const Curve2D& curve, Point2D& p, Point2D& q) const = 0;
  virtual std::vector<Point2D> intersect(const Curve2D& curve) const = 0;
  virtual std::vector<Point2D> intersect(const Line2D& line) const = 0;
  virtual std::vector<Point2D> rayIntersect(const Line2D& line) const = 0;
  // The region and the argument share at least one point.
  virtual bool superpose(const IShape2D& other) const;
  virtual bool superpose(const std::vector<Curve2D>& curves) const;
  virtual bool superpose(const Curve2D& curve) const;
  // The pieces of the curves inside (outside) the region, in order.
  virtual std::vector<Curve2D> getInternalCurve(const std::vector<Curve2D>& curves) const;
  virtual std::vector<Curve2D> getExternalCurve(const std::vector<Curve2D>& curves) const;

  bool isEmpty() const { return !isValid(); }

protected:
  IShape2D() = default;
  IShape2D(const IShape2D&) = default;
  IShape2D& operator=(const IShape2D&) = default;
  virtual ~IShape2D();

  // The loop as it stands: checked, neither reoriented nor repaired.
  static Shape2D makeShape(const std::vector<Curve2D>& curves);
  // Unchecked assemblies of checked parts.
  static ComplexShape2D makeShape(const Shape2D& outer, const std::vector<Shape2D>& holes);
  static MultiShape2D makeShape(const std::vector<ComplexShape2D>& components);
  // One shape per closed loop of the curves (any order and direction), in the
  // order the loops close; InvalidGeometry for curves that close no loop.
  static std::vector<Shape2D> buildShapesFromLoops(const std::vector<Curve2D>& curves);
  // Nests single loops into shapes with holes; InvalidGeometry when the nesting
  // is ambiguous. Islands inside a hole come before the shape with the hole.
  static std::vector<ComplexShape2D> findConnectedComponents(const std::vector<Shape2D>& shapes);
};

// A region bounded by one loop: its shared bodies work on shape().
class SHAPEKERNEL_EXPORT SimpleShape2D : public IShape2D
{
public:
  using IShape2D::contains;
  using IShape2D::distance;
  using IShape2D::nearestPoint;

  bool isConnected() const override;
  bool isSimple() const override;
  MultiShape2D toMultiShape2D() const override;
  Shape2D getFirstExternalShape() const override;
  std::vector<std::vector<Curve2D>> getBoundaryLoops() const override;
  bool contains(const IShape2D& other) const override;
  bool contains(const Point2D& p) const override;
  double distance(const Curve2D& curve) const override;
  double distance(const Point2D& p) const override;
  std::pair<Point2D, Point2D> nearestPoint(const Curve2D& curve) const override;
  Point2D nearestPoint(const Point2D& p) const override;
  std::pair<Point2D, Point2D> nearestPointOnBoundary(const Curve2D& curve) const override;

  virtual Shape2D translate(const Line2D& direction, double distance) const = 0;
  virtual Shape2D rotate(const Point2D& centre, double angle) const = 0;

protected:
  SimpleShape2D() = default;
  SimpleShape2D(const SimpleShape2D&) = default;
  SimpleShape2D& operator=(const SimpleShape2D&) = default;
  ~SimpleShape2D() override;

private:
  virtual const Shape2D& shape() const = 0;
};

// The simple shape: a value handle sharing one read-only record; a default
// shape is empty (isValid false) and most operations throw InvalidGeometry on it.
class SHAPEKERNEL_EXPORT Shape2D : public SimpleShape2D
{
public:
  using SimpleShape2D::contains;
  using SimpleShape2D::distance;
  using SimpleShape2D::equals;
  using SimpleShape2D::nearestPoint;

  Shape2D();
  // The polygon through the points (a closing repeat is dropped); DegenerateGeometry
  // below three points. orient: run counter-clockwise; repair: mend straight runs.
  Shape2D(const std::vector<Point2D>& points, bool orient, bool repair);
  // The shape bounded by the curves, chained in any direction.
  Shape2D(const std::vector<Curve2D>& curves, bool orient, bool repair);
  Shape2D(const Shape2D& other);
  Shape2D& operator=(const Shape2D& other);
  ~Shape2D() override;

  bool isValid() const override;
  bool isEuclidean() const override;
  bool isEllipsoidic() const override;
  bool isCircle() const override;
  std::vector<Curve2D> getBoundary() const override;
  Box2D getBoundingBox() const override;
  std::vector<Point2D> specialPoints() const override;
  bool contains(const Point2D& p) const override;
  std::pair<Point2D, Point2D> projectOnCurve(const Curve2D& curve, Point2D& p, Point2D& q) const override;
  std::vector<Point2D> intersect(const Curve2D& curve) const override;
  std::vector<Point2D> intersect(const Line2D& line) const override;
  std::vector<Point2D> rayIntersect(const Line2D& line) const override;
  // Every boundary curve moved, the shape rebuilt by makeEasilySatisfiedShape.
  Shape2D translate(const Line2D& direction, double distance) const override;
  Shape2D rotate(const Point2D& centre, double angle) const override;

  // The buffer zone of the boundary at the distance.
  Shape2D bufferize(double distance) const;
  // The boundary offset by dInside where it runs inside the circle and by dOutside
  // elsewhere, with discs of the larger distance where it crosses the circle;
  // InvalidGeometry for a negative distance.
  Shape2D bufferizeWithCircle(double dInside, double dOutside, const Arc2D& circle) const;

  // The distance to the curve; onShape and onCurve get the two nearest points.
  double distance(const Curve2D& curve, Point2D& onShape, Point2D& onCurve) const;
  // The distance to p; nearest gets the nearest point of the region.
  double distance(const Point2D& p, Point2D& nearest) const;
  // The boundary point nearest to the curve; onCurve gets the curve's point.
  Point2D nearestPoint(const Curve2D& curve, Point2D& onCurve) const;

  // Containment and equality of simple shapes.
  // A ray test: InvalidIntersection when ten rays all graze a joint or a tangent.
  bool containsDumb(const Point2D& p) const;
  // Every curve's start and midpoint (each polyline segment's too) is contained.
  bool contains(const Shape2D& other) const;
  // The same boundary curves in any order.
  bool equals(const Shape2D& other) const;
  // The same boundary sample points (ends, and midpoints of the round curves).
  bool equalsForTest(const Shape2D& other) const;

  // The nearest boundary point with its distance, curve index and parameter.
  Point2D projectPointOnBoundary(const Point2D& p, double& distance, int& index, double& parameter) const;
  // The nearest point of the closed region (p itself when inside).
  Point2D projectPoint(const Point2D& p, double& distance) const;
  // Boundary to boundary; a shape inside the other is not at distance 0.
  double distance(const Shape2D& other, Point2D& onThis, Point2D& onOther) const;

  // The shapes the line cuts this one into (this one alone when it misses).
  std::vector<Shape2D> split(const Line2D& line) const;
  // The pieces of split on one side: keepRight drops the left ones, and the
  // other way round; pieces centred on the line stay.
  std::vector<Shape2D> trim(const Line2D& line, bool keepRight) const;

  // Extent queries. The narrowest cone from the point (band along the line)
  // holding the boundary, by its bounding points.
  std::vector<Point2D> minimalCone(const Point2D& apex) const;
  std::vector<Point2D> minimalCone(const Line2D& line) const;
  // The boundary curves of other whose start point this shape does not contain.
  int numberOfOutCorners(const Shape2D& other) const;
  // The boundary's first and last meetings along the line; false when they do
  // not differ.
  bool furthestIntersectionPoint(const Line2D& line, std::pair<Point2D, Point2D>& ends) const;
  // The far ends (forward, backward) of the straight boundary stretch through
  // the projection of p.
  std::pair<Point2D, Point2D> getFarestPointsAlongSingleDirectionFromGivenPoint(const Point2D& p) const;

  // Attaches to this handle a polygon of the boundary within the chord tolerance:
  // points farther than that from the boundary are then decided by the polygon.
  void breakShape(double tolerance);

  // The loop is chained (curves running against it are reversed in place),
  // closed and, when asked, free of intersections away from its joints.
  static bool checkBoundary(std::vector<Curve2D>& curves, bool selfIntersectionCheck);

  // Curve text lines and curve files. A parsed line is (keyword, numbers); "#"
  // is a separator, "NONE" a line naming no curve. A known keyword whose numbers
  // cannot all be read throws InvalidGeometry.
  using CurveRecord = std::pair<std::string, std::vector<double>>;
  // The lines of the curves, the last without its newline.
  static void printCurvesOnStream(const std::vector<Curve2D>& curves, std::ostream& out);
  static CurveRecord readCurveFromStream(std::stringstream& line);
  // Every line's record but the "NONE" ones, separators kept.
  static std::vector<CurveRecord> readCurvesFromStream(std::istream& in);
  // euclidean false: the ellipsoidal classes. Other keywords throw GeometricException.
  static Curve2D createCurveFromData(const CurveRecord& record, bool euclidean);
  // The curves between separators, empty groups dropped.
  static std::vector<std::vector<Curve2D>> createCurveFromData(const std::vector<CurveRecord>& records,
                                                               bool euclidean);
  // The boundary as a curve file; InvalidGeometry for an invalid shape and
  // GeometricException "Error: file <path> could not be opened".
  void printOnFile(std::string path) const;
  void printOnFile(std::wstring path) const;
  // The shape as an exchange file.
  void printOnFile(const char* path) const;
  void printOnFile(const wchar_t* path) const;
  static void printOnFile(std::vector<Curve2D> curves, std::string path);
  static void printOnFile(std::vector<Curve2D> curves, std::wstring path);
  // The shapes' boundaries separated by "#" lines.
  static void printOnFile(std::vector<Shape2D> shapes, std::string path);
  static void printOnFile(std::vector<Shape2D> shapes, std::wstring path);
  // metric "euc"/"EUC" or "ell"/"ELL"; an unopenable file or another metric
  // word throws a bare std::exception.
  static std::vector<Curve2D> readCurvesFromFile(std::string path, std::string metric);
  static std::vector<Curve2D> readCurvesFromFile(std::wstring path, std::string metric);
  // One shape of all the curves, oriented counter-clockwise.
  static Shape2D readFromFile(std::string path, std::string metric);
  static Shape2D readFromFile(std::wstring path, std::string metric);
  // One shape per group, oriented counter-clockwise.
  static std::vector<Shape2D> readShapesFromFile(std::string path, std::string metric);
  static std::vector<Shape2D> readShapesFromFile(std::wstring path, std::string metric);

  // The record's vertex sets and circle, for the shape code and its tests.
  const Shape2DImpl* implementation() const { return m_impl.get(); }

private:
  friend Shape2D makeEasilySatisfiedShape(const std::vector<Curve2D>& curves);
  friend std::vector<Shape2D> makeSimplifiedShape(const std::vector<Curve2D>& curves);
  friend class details::CheckedLoop;
  friend bool details::containsOnce(const Shape2D& shape, const Point2D& p);
  friend bool details::containsOnce(const Shape2D& shape, const Shape2D& other, bool& asked);

  // Offset pieces of bufferizeWithCircle: the side of the circle, the piece.
  using MarkedCurves = std::vector<std::pair<std::int32_t, Curve2D>>;
  // Starts the outline at the point farthest along its first tangent.
  void selectStartingCurveExt(MarkedCurves& pieces) const;
  static std::vector<Curve2D> reduce(const MarkedCurves& pieces);

  const Shape2D& shape() const override;
  // The inside test with the nearest boundary point, its distance and curve index.
  bool insideTest(const Point2D& p, Point2D& nearest, double& distance, int& index) const;
  bool circleContains(const Point2D& p) const;
  bool sideTest(const Point2D& p, const Point2D& q, int index, double parameter) const;
  // Validates and normalises the curves and replaces this handle's record; on a
  // failure the handle keeps its previous record.
  void initialize(std::vector<Curve2D>& curves, bool orient, int repairLimit, bool selfIntersectionCheck);
  void initializeRead(std::vector<Curve2D>& curves, const details::PlaneLoop& plane, bool orient, int repairLimit,
                      bool selfIntersectionCheck);
  static void initializeCircle(const std::vector<Curve2D>& curves, Point2D& centre, double& radius);
  static void replaceBoundaryCurves(std::vector<Curve2D>& curves);
  static void simplify(std::vector<Curve2D>& curves);
  const Shape2DImpl& record() const;

  std::shared_ptr<const Shape2DImpl> m_impl;
  std::shared_ptr<const BrokenShape2D> m_broken;
};

// A read-only view over shapes for the n-ary operations. It does not own its
// source, which must outlive it: temporaries are refused.
class SHAPEKERNEL_EXPORT IShape2DList
{
public:
  IShape2DList(const std::vector<Shape2D>& shapes);
  IShape2DList(const std::vector<ComplexShape2D>& shapes);
  IShape2DList(const std::vector<MultiShape2D>& shapes);
  IShape2DList(const IShape2D& shape);
  IShape2DList(std::vector<Shape2D>&&) = delete;
  IShape2DList(std::vector<ComplexShape2D>&&) = delete;
  IShape2DList(std::vector<MultiShape2D>&&) = delete;
  IShape2DList(IShape2D&&) = delete;

  std::uint32_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }
  const IShape2D& at(std::uint32_t i) const { return m_accessor(m_source, i); }
  const IShape2D& operator[](std::uint32_t i) const { return m_accessor(m_source, i); }

private:
  using Accessor = const IShape2D& (*)(const void*, std::uint32_t);
  const void* m_source;
  std::uint32_t m_count;
  Accessor m_accessor;
};

// One curve line: the kind's keyword and its numbers, each after a TAB, then
// std::endl; the stream keeps precision 17. A buffer curve throws a bare
// std::exception, the null curve InvalidGeometry.
SHAPEKERNEL_EXPORT std::ostream& operator<<(std::ostream& out, const Curve2D& curve);

// A cut position of a curve: its parameter and the curve's point there.
struct SplitPosition
{
  double t;
  Point2D point;
};

namespace details {

// The cut positions of a curve at the given points, ascending, with the ends at 0
// and 1 and equal neighbours merged (never below the two ends); InvalidGeometry
// for a point the curve does not contain.
SHAPEKERNEL_EXPORT std::vector<SplitPosition> itemsFromPoints(const std::vector<Point2D>& points, const Curve2D& curve);

// One extreme of a projection: the point on the projected curve, its foot on the
// target and the target parameter of the foot.
struct ExtremePoint
{
  Point2D point;
  Point2D foot;
  double parameter;
};

// Bisection of `piece` towards the smallest (largest false) or largest target
// parameter from `record`, until the piece is shorter than 8 x ellipsoid.tol.
SHAPEKERNEL_EXPORT void refineExtremePoint(const Curve2D& target, const Curve2D& piece, bool largest,
                                           ExtremePoint& record);

// Where a curve meets a line, another curve, a shape's boundary; overlaps
// (Superposition) give the ends and polyline vertices lying on the other.
SHAPEKERNEL_EXPORT std::vector<Point2D> lineIntersectionPoints(const Curve2D& curve, const Line2D& line);
// Points where the two only meet end to end are left out.
SHAPEKERNEL_EXPORT std::vector<Point2D> curveIntersectionPoints(const Curve2D& c1, const Curve2D& c2);
SHAPEKERNEL_EXPORT std::vector<Point2D> shapeIntersectionPoints(const IShape2D& shape, const Curve2D& curve);
// The pieces of the curves cut where they meet the shape, the line, each other.
SHAPEKERNEL_EXPORT std::vector<Curve2D> splitCurvesAtShape(const std::vector<Curve2D>& curves, const IShape2D& shape);
SHAPEKERNEL_EXPORT std::vector<Curve2D> splitLoopAtLine(const std::vector<Curve2D>& curves, const Line2D& line);
SHAPEKERNEL_EXPORT std::vector<Curve2D> splitAtMutualIntersections(const std::vector<Curve2D>& curves);

}  // namespace details

}  // namespace ShapeKernel
}  // namespace QRN
