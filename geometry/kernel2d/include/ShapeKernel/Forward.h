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
