#pragma once
// Lines, curves and shape boundaries written as text into the process-wide logger
// (QRN::Lumeno::Log, logger name "ShapeKernel"), for diagnosing geometric failures:
// one text line per object, fields separated by tabs, numbers with 17 significant
// digits (%.17g), points as (x, y) or (longitude, latitude) in degrees.
//   line:  "line" origin-x origin-y azimuth
//   curve: "seg"/"rhumb" start end; "arc" centre radius start-angle sweep;
//          "segloc" nominal-start start-distance nominal-end end-distance;
//          "arcloc" nominal-centre radius start-angle sweep start-distance end-distance;
//          "wind" centre centre-azimuth theta0 theta1 radius delay;
//          "moving" centre centre-azimuth radius wind-ratio theta0 theta1;
//          "polyline" vertex-count vertices.
// An invalid line or curve throws InvalidGeometry, a buffer curve a bare
// std::exception; nothing is logged then. Curves are written by the curve files'
// operator<<.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Forward.h>

#include <string>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace Log {

// The texts the functions below log, each ending in a newline.
SHAPEKERNEL_EXPORT std::string lineText(const Line2D& line);
SHAPEKERNEL_EXPORT std::string curveText(const Curve2D& curve);

// One record: the caption, then for each curve its text and the logger's separator.
SHAPEKERNEL_EXPORT void debug(std::string caption, const std::vector<Curve2D>& curves);
// One record per curve.
SHAPEKERNEL_EXPORT void trace(const std::vector<Curve2D>& curves);
SHAPEKERNEL_EXPORT void info(const std::vector<Curve2D>& curves);
SHAPEKERNEL_EXPORT void warn(const std::vector<Curve2D>& curves);
SHAPEKERNEL_EXPORT void error(const std::vector<Curve2D>& curves);
SHAPEKERNEL_EXPORT void fatal(const std::vector<Curve2D>& curves);

// The shape's boundary: debug with the caption "IShape2D:", the others one record per curve.
SHAPEKERNEL_EXPORT void debug(const IShape2D& shape);
SHAPEKERNEL_EXPORT void trace(const IShape2D& shape);
SHAPEKERNEL_EXPORT void info(const IShape2D& shape);
SHAPEKERNEL_EXPORT void warn(const IShape2D& shape);
SHAPEKERNEL_EXPORT void error(const IShape2D& shape);
SHAPEKERNEL_EXPORT void fatal(const IShape2D& shape);

SHAPEKERNEL_EXPORT void debug(const Line2D& line);
SHAPEKERNEL_EXPORT void trace(const Line2D& line);
SHAPEKERNEL_EXPORT void info(const Line2D& line);
SHAPEKERNEL_EXPORT void warn(const Line2D& line);
SHAPEKERNEL_EXPORT void error(const Line2D& line);
SHAPEKERNEL_EXPORT void fatal(const Line2D& line);

SHAPEKERNEL_EXPORT void debug(const Curve2D& curve);
SHAPEKERNEL_EXPORT void trace(const Curve2D& curve);
SHAPEKERNEL_EXPORT void info(const Curve2D& curve);
SHAPEKERNEL_EXPORT void warn(const Curve2D& curve);
SHAPEKERNEL_EXPORT void error(const Curve2D& curve);
SHAPEKERNEL_EXPORT void fatal(const Curve2D& curve);

}  // namespace Log
}  // namespace ShapeKernel
}  // namespace QRN
