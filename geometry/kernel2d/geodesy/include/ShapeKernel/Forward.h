#pragma once
// Forward declarations of the kernel's handles and concrete classes.

namespace QRN {
namespace ShapeKernel {

class Point2D;
class Line2D;
class Box2D;
class Curve2D;
class Segment2D;
class Arc2D;
class WindSpiral2D;
class SegLocus2D;
class ArcLocus2D;
class MovingSpiral2D;
class PolyLine2D;
class RhumbLine2D;
class BufferCurve2D;
class IShape2D;
class Shape2D;

class PointEuclidean2D;
class PointEllipsoidic2D;
class LineEuclidean2D;
class LineEllipsoidic2D;
class BoxEuclidean2D;
class BoxEllipsoidic2D;
#define SK_FORWARD_CONCRETE_CURVES(K) \
  class K##Euclidean2D;               \
  class K##Ellipsoidic2D;
SK_FORWARD_CONCRETE_CURVES(Segment)
SK_FORWARD_CONCRETE_CURVES(Arc)
SK_FORWARD_CONCRETE_CURVES(WindSpiral)
SK_FORWARD_CONCRETE_CURVES(SegLocus)
SK_FORWARD_CONCRETE_CURVES(ArcLocus)
SK_FORWARD_CONCRETE_CURVES(MovingSpiral)
SK_FORWARD_CONCRETE_CURVES(PolyLine)
SK_FORWARD_CONCRETE_CURVES(RhumbLine)
SK_FORWARD_CONCRETE_CURVES(BufferCurve)
#undef SK_FORWARD_CONCRETE_CURVES

class Interface_Point2D;
class Interface_Line2D;
class Interface_Box2D;
class Interface_Curve2D;

namespace details {

// The deleter of a handle on a process-wide null object: it deletes nothing.
struct null_deleter
{
  template <class T>
  void operator()(T*) const noexcept
  {
  }
};

}  // namespace details

}  // namespace ShapeKernel
}  // namespace QRN
