// The spiral strips: one planar region bounded by the outer spiral, the end
// segment, the inner spiral run backwards and the start segment.
#include <SurfKit/QRNFastModeler.h>

#include <SurfKit/QRNComplexShape.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const double kSpiralPi = 3.141592653589793;

using CurveBuilder = QRNNUBSCurve* (*)(double, double, double, double, QRNReal3D&, QRNMatrix3D&,
                                       QRNSkinParameters*);

// The point of the spiral's plane at this radius and angle in degrees, placed in space: radius 10
// at 90 degrees is local (0, 10, 0) before orientation and center apply.
QRNReal3D spiralPoint(const QRNReal3D& center, const QRNMatrix3D& orientation, double radius, double angle)
{
  const double a = angle * kSpiralPi / 180.0;
  return center + orientation * QRNReal3D(radius * std::cos(a), radius * std::sin(a), 0.0);
}

// The curve as the loop runs it: the curve itself when its point at
// `parameter` matching `point` is what `keepOnMatch` says, else its reversed
// copy. Its samples are appended in loop order.
std::unique_ptr<QRNLine> orientedCurve(std::unique_ptr<QRNNUBSCurve> curve, const QRNReal3D& point, double parameter,
                                  bool keepOnMatch, double tolerance, double sagitta, double maxStep,
                                  std::vector<QRNReal3D>& samples)
{
  // Sampled before the direction is decided, so the points follow the curve's own parameter and
  // may need reversing below.
  std::vector<QRNReal3D> points = curve->minSample(sagitta, maxStep);
  // The outer spiral is tested at parameter 1 against its end with keepOnMatch true, so a match
  // keeps it. The inner one is tested at 0 against its start with keepOnMatch false, so a match
  // reverses it. There is no third outcome: a point further off than the tolerance counts as the
  // opposite direction.
  if (curve->evaluateAt(parameter).isEqual(point, tolerance) == keepOnMatch) {
    samples.insert(samples.end(), points.begin(), points.end());
    return std::unique_ptr<QRNLine>(curve.release());
  }
  // Points and curve have to be reversed together, or the sampled boundary would run against the
  // curve loop.
  samples.insert(samples.end(), points.rbegin(), points.rend());
  // The reversed curve is a separate object; the original is freed when this function returns.
  return std::unique_ptr<QRNLine>(curve->inverse());
}

// Common to both kinds of spiral, which differ only in the builder passed in. The radii r0 at a0
// and r1 at a1 describe the middle of the strip, and the result is one surface, or none when a
// builder returns null.
std::vector<QRNSurface*> spiralStrip(CurveBuilder build, double r0, double r1, double a0, double a1, double width,
                                     const QRNReal3D& center, const QRNMatrix3D& orientation,
                                     QRNSkinParameters* parameters)
{
  // Half the width goes to each side: width 2 with radii 5 to 10 gives an outer edge from 6 to 11
  // and an inner edge from 4 to 9.
  const double d = width / 2.0;
  // Used both as the floor of the sagitta and as the matching distance in orientedCurve. With a
  // tolerance of 0.001, r0 = 50 gives a sagitta of 0.5 and r0 = 0 gives 0.001.
  const double tolerance = parameters ? parameters->tolerance : 0.0;
  // A start radius of 0 would ask for sagittas of 0.
  const double sagitta = std::max(r0 / 100.0, tolerance);
  // The builders take non-const references, so they get local copies; the corner points below use
  // the caller's own center and orientation, whatever a builder does to its arguments.
  QRNReal3D origin = center;
  QRNMatrix3D frame = orientation;
  std::unique_ptr<QRNNUBSCurve> outer(build(r0 + d, r1 + d, a0, a1, origin, frame, parameters));
  std::unique_ptr<QRNNUBSCurve> inner(build(r0 - d, r1 - d, a0, a1, origin, frame, parameters));
  if (!outer || !inner)
    return {};

  // The four corners are worked out from radius and angle, independently of the curves, so they
  // can both reveal a curve's direction and serve as the ends of the closing segments.
  const QRNReal3D outerEnd = spiralPoint(center, orientation, r1 + d, a1);
  const QRNReal3D innerEnd = spiralPoint(center, orientation, r1 - d, a1);
  const QRNReal3D innerStart = spiralPoint(center, orientation, r0 - d, a0);
  const QRNReal3D outerStart = spiralPoint(center, orientation, r0 + d, a0);

  // Only the two spirals add samples. The segments are straight, so the step from the last outer
  // sample to the first inner one already stands for the end segment. The order of the calls below
  // is therefore the order of the boundary.
  std::vector<QRNReal3D> samples;
  std::vector<std::unique_ptr<QRNLine>> loop;
  // Outer spiral from start to end, then the end segment outwards in.
  loop.push_back(orientedCurve(std::move(outer), outerEnd, 1.0, true, tolerance, sagitta, r1, samples));
  loop.emplace_back(new QRNSegment(parameters, outerEnd, innerEnd));
  // Inner spiral from end to start: reversed when it starts at the inner start.
  loop.push_back(orientedCurve(std::move(inner), innerStart, 0.0, false, tolerance, sagitta, r1, samples));
  loop.emplace_back(new QRNSegment(parameters, innerStart, outerStart));

  // Borrowed pointers: loop still owns the curves and destroys them when this function returns.
  std::vector<QRNLine*> curves;
  for (const std::unique_ptr<QRNLine>& curve : loop)
    curves.push_back(curve.get());
  std::unique_ptr<QRNComplexShape> shape(new QRNComplexShape(parameters, curves));
  shape->init(true);
  std::vector<QRNReal2D> points;
  points.reserve(samples.size());
  // The boundary loop takes the shape's own two-dimensional parameters, so each space point is
  // mapped through the initialised shape first.
  for (const QRNReal3D& sample : samples)
    points.push_back(shape->parametricPointAt(sample));
  shape->insBoundaryLoop(points);
  return {shape.release()};
}

}  // namespace

// The radii are those of the strip's middle line and the angles are in degrees.
std::vector<QRNSurface*> QRNFastModeler::createArchimedesSpiral(double startRadius, double endRadius,
                                                                double startAngle, double endAngle, double width,
                                                                const QRNReal3D& center,
                                                                const QRNMatrix3D& orientation,
                                                                QRNSkinParameters* parameters)
{
  return spiralStrip(&QRNNUBSCurve::createArchimedesSpiral, startRadius, endRadius, startAngle, endAngle, width,
                     center, orientation, parameters);
}

// A logarithmic spiral never reaches radius 0, so the inner edge matters: with width 2, a radius
// of 1 at either end puts that edge at 0. Keep both radii above half the width.
std::vector<QRNSurface*> QRNFastModeler::createLogarithmicSpiral(double startRadius, double endRadius,
                                                                 double startAngle, double endAngle, double width,
                                                                 const QRNReal3D& center,
                                                                 const QRNMatrix3D& orientation,
                                                                 QRNSkinParameters* parameters)
{
  return spiralStrip(&QRNNUBSCurve::createLogarithmicSpiral, startRadius, endRadius, startAngle, endAngle, width,
                     center, orientation, parameters);
}
