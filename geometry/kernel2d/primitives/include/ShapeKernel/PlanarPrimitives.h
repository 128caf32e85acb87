#pragma once
// The planar primitives that the planar line, segment, arc, locus and spiral
// classes share (kernel-internal).

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Forward.h>
#include <ShapeKernel/QRNReal2D.h>

namespace QRN {
namespace ShapeKernel {

// True when the point lies within `tolerance` of the line (a line without
// direction holds every point, at 0); s gets the signed distance of its foot
// from the origin.
SHAPEKERNEL_EXPORT bool isOnLineEuclidean(const LineEuclidean2D& line, const PointEuclidean2D& p, double& s);
SHAPEKERNEL_EXPORT bool isOnLineEuclidean(const QRNReal2D& p, const QRNReal2D& origin, const QRNReal2D& direction,
                                          double& s);
// 0 or 1 meeting point of lines X and Y; tX and tY are the parameters on X and on
// Y in units of each direction vector, the point the mean of the two.
SHAPEKERNEL_EXPORT int intersectLinesEuclidean(const LineEuclidean2D& x, const LineEuclidean2D& y, double& tX,
                                               double& tY, PointEuclidean2D& point);
SHAPEKERNEL_EXPORT int intersectLinesEuclidean(const QRNReal2D& originX, const QRNReal2D& directionX,
                                               const QRNReal2D& originY, const QRNReal2D& directionY, double& tX,
                                               double& tY, QRNReal2D& point);
// 0, 1 (tangent) or 2 points of the line on the circle: their parameters along
// the line's direction and their polar angles about the centre.
SHAPEKERNEL_EXPORT int intersectLineCircleEuclidean(const LineEuclidean2D& line, const PointEuclidean2D& centre,
                                                    double radius, double parameters[2], double angles[2]);
// 0, 1 or 2 points of two circles as their polar angles on each circle (the point
// left of centre1 -> centre2 first); Superposition for coincident circles.
SHAPEKERNEL_EXPORT int intersectCirclesEuclidean(const PointEuclidean2D& centre1, double radius1,
                                                 const PointEuclidean2D& centre2, double radius2, double angles1[2],
                                                 double angles2[2]);
SHAPEKERNEL_EXPORT double norm(const QRNReal2D& v);
SHAPEKERNEL_EXPORT QRNReal2D normalized(const QRNReal2D& v);
SHAPEKERNEL_EXPORT QRNReal2D& scale(QRNReal2D& destination, double k, const QRNReal2D& source);

}  // namespace ShapeKernel
}  // namespace QRN
