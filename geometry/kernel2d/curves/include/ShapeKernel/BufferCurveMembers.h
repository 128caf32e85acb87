/*
 * Generates, for each metric, a complete value class from a single list, so the two interfaces
 * cannot drift apart. SK_BUFFER_CURVE_MEMBERS pastes the metric name into the type names and in
 * turn expands SK_BUFFER_CURVE_PAIR_MEMBERS once for each of the nine partner kinds. The only
 * state an object holds is one shared pointer to a const implementation, so copying shares that
 * implementation, and the operations that change a curve are const and return a new object.
 * Neither macro is undefined at the end, so both stay visible to whatever includes this header.
 */
#pragma once
// The members of the two buffer-curve classes, which differ only in their metric
// types: M is Euclidean or Ellipsoidic. Every operation is carried out by the
// shared Abs_BufferCurve; an empty (default-constructed) curve throws
// InvalidGeometry from every operation but copy, assignment and destruction.

#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Forward.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/QRNReal2D.h>
#include <ShapeKernel/Shape2D.h>

#include <memory>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

// The declaration alone is enough here because the class body uses this type only as a reference
// result and inside a std::shared_ptr. A shared_ptr takes its deleter when it is first given the
// object, so the implicit copy, assignment and destructor of the buffer curves compile where the
// type is still incomplete. A std::unique_ptr with its default deleter would need the full
// definition wherever a curve is destroyed. Keeping the definition out of this header also means
// that its layout can change without altering that of the curve classes.
class Abs_BufferCurve;

// The four operations against one partner kind K in metric M. For K = Arc and M = Ellipsoidic the
// first line becomes intersectArc(const ArcEllipsoidic2D& other, bool flag), and the others
// nearestPointArc, projectArc and projectOnArc. The names follow the pattern that
// SK_DEFAULT_PER_KIND uses in CurveDefaults.h, so a rename has to be made in both. PointPair is
// the alias declared by the enclosing class, so this can expand only after it. A partner is taken
// in the same metric M, and by reference, so its class need only be declared, not defined.
#define SK_BUFFER_CURVE_PAIR_MEMBERS(K, M)                                                      \
  std::vector<Point##M##2D> intersect##K(const K##M##2D& other, bool flag) const;               \
  Point##M##2D nearestPoint##K(const K##M##2D& other, Point##M##2D& onOther) const;             \
  PointPair project##K(const K##M##2D& other, Point##M##2D& a, Point##M##2D& b) const;          \
  PointPair projectOn##K(const K##M##2D& other, Point##M##2D& a, Point##M##2D& b) const;

// Must be expanded in a class named exactly BufferCurve, then M, then 2D, because it declares that
// class's constructors. With M = Ellipsoidic, className joins its wide literal to the two narrow
// ones and gives L"BufferCurveEllipsoidic2D". Comments within the body have to be block comments:
// lines are spliced before comments are removed, so a double slash would swallow the rest of the
// macro. The expansion ends in the private section, so members added after it are private unless a
// new access label is given. A moved-from curve has a null m_impl, just like a default-constructed
// one.
#define SK_BUFFER_CURVE_MEMBERS(M)                                                               \
public:                                                                                          \
  using Point = Point##M##2D;                                                                    \
  using PointPair = std::pair<Point##M##2D, Point##M##2D>;                                       \
  static const wchar_t* className() { return L"BufferCurve" #M "2D"; }                           \
                                                                                                 \
  /* The empty curve: a target of assignment only. */                                            \
  BufferCurve##M##2D() = default;                                                                \
  /* Nothing is checked: a base of the other metric fails in each converting operation. */      \
  BufferCurve##M##2D(const Curve2D& base, const double& distance);                               \
                                                                                                 \
  Curve2D getCurve() const;                                                                      \
  double getBuffer() const;                                                                      \
                                                                                                 \
  Point##M##2D startPoint() const;                                                               \
  Point##M##2D midPoint() const;                                                                 \
  Point##M##2D endPoint() const;                                                                 \
  Point##M##2D evaluateAt(double t) const;                                                       \
  double parameterAt(const Point##M##2D& p) const;                                               \
  /* The base's curvature, without an offset correction. */                                      \
  double curvatureAt(double t) const;                                                            \
  /* Of the approximation polyline, built once for all copies. */                                \
  double length() const;                                                                         \
  Box##M##2D getBoundingBox() const;                                                             \
  std::vector<BufferCurve##M##2D> split(const std::vector<Point##M##2D>& points) const;          \
  BufferCurve##M##2D inverse() const;                                                            \
  bool contains(const Point##M##2D& p) const;                                                    \
  bool isLyingOn(const Line##M##2D& line) const;                                                 \
  Line##M##2D tangent(const Point##M##2D& p) const;                                              \
  Line##M##2D tangent(const double& t) const;                                                    \
  std::vector<Point##M##2D> tangentTowardsPoint(const Point##M##2D& p) const;                    \
  Point##M##2D projectPoint(const Point##M##2D& p, double& t) const;                             \
  Point##M##2D nearestPoint(const Point##M##2D& p, double& t) const;                             \
  /* Not computed: IncompatibleGeometry. */                                                      \
  Point##M##2D driftTo(const Point##M##2D& p, double distance) const;                            \
  int intersectRay(const Line##M##2D& line) const;                                               \
  std::vector<Point##M##2D> intersectLine(const Line##M##2D& line) const;                        \
  /* Intersections are computed; nearest points and projections throw */                        \
  /* IncompatibleGeometry and leave the out-points as they were. */                              \
  SK_BUFFER_CURVE_PAIR_MEMBERS(Arc, M)                                                           \
  SK_BUFFER_CURVE_PAIR_MEMBERS(Segment, M)                                                       \
  SK_BUFFER_CURVE_PAIR_MEMBERS(WindSpiral, M)                                                    \
  SK_BUFFER_CURVE_PAIR_MEMBERS(SegLocus, M)                                                      \
  SK_BUFFER_CURVE_PAIR_MEMBERS(ArcLocus, M)                                                      \
  SK_BUFFER_CURVE_PAIR_MEMBERS(MovingSpiral, M)                                                  \
  SK_BUFFER_CURVE_PAIR_MEMBERS(PolyLine, M)                                                      \
  SK_BUFFER_CURVE_PAIR_MEMBERS(RhumbLine, M)                                                     \
  SK_BUFFER_CURVE_PAIR_MEMBERS(BufferCurve, M)                                                   \
  std::vector<QRNReal2D> approxBySegment(double maxDist) const;                                  \
  std::vector<Segment##M##2D> segmentize(double maxDist) const;                                  \
  BufferCurve##M##2D rotate(const Point##M##2D& centre, double angle) const;                     \
  BufferCurve##M##2D translate(const Line##M##2D& direction, double distance) const;             \
  /* The zone of the curve followed by itself reversed. */                                       \
  Shape2D bufferize(double distance) const;                                                      \
  /* A buffer curve over this one: the offsets nest, they are not added. */                      \
  Curve2D parallel(double distance) const;                                                       \
  /* Start, middle and end, never merged. */                                                     \
  std::vector<Point##M##2D> specialPoints() const;                                               \
  std::vector<Point##M##2D> specialPointsOnCurve() const;                                        \
  double getChordApproximationError(int chords) const;                                           \
                                                                                                 \
private:                                                                                         \
  const Abs_BufferCurve& impl() const;                                                           \
  std::shared_ptr<const Abs_BufferCurve> m_impl;

}  // namespace ShapeKernel
}  // namespace QRN
