/*
 * Writes lines, curves and shapes as text records to the logging singleton, under one logger name
 * and at six levels. Shapes are reduced to their boundary curves, and curves and lines to text by
 * curveText and lineText. Everything ends in logRecord, which takes the level as a pointer to a
 * member function, so the overloads of one kind differ mainly in that pointer. Several curves give
 * one record each, except at debug, where they are joined into one.
 */
#include <ShapeKernel/KernelLog.h>

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/ArcLocus2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/MovingSpiral2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/SegLocus2D.h>
#include <ShapeKernel/WindSpiral2D.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/Shape2D.h>

#include <Basics/Log.h>

#include "HandleSupport.h"

#include <cstdio>
#include <sstream>

namespace QRN {
namespace ShapeKernel {
namespace Log {

namespace {

const char* const kKernelLoggerName = "ShapeKernel";

// One tab and the number in the C library's general notation, 17 significant digits.
void appendField(std::string& text, double value)
{
  // The longest result, with tab, sign, 17 digits, point and a three-digit exponent, takes 25
  // characters. Seventeen digits bring back the same double when read again, at the price of 0.1
  // showing as 0.10000000000000001.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "\t%.17g", value);
  text += buffer;
}

void appendPoint(std::string& text, const Point2D& p)
{
  const QRNReal2D c = p.coord();
  appendField(text, c.x);
  appendField(text, c.y);
}

using LevelFunction = void (QRN::Lumeno::Log::*)(std::string, std::string);

void logRecord(LevelFunction level, const std::string& text)
{
  (QRN::Lumeno::Log::getInstance().*level)(kKernelLoggerName, text);
}

void eachCurve(LevelFunction level, const std::vector<Curve2D>& curves)
{
  // All texts are made before the first is logged, so an exception while writing one curve leaves
  // no half-logged list.
  std::vector<std::string> texts;
  for (const Curve2D& c : curves)
    texts.push_back(curveText(c));
  for (const std::string& t : texts)
    logRecord(level, t);
}

}  // namespace

// Fields are separated by tabs and the record ends its own line: origin (1, 2) with azimuth 90
// gives "line", 1, 2, 90 and a line feed.
std::string lineText(const Line2D& line)
{
  std::string text = "line";
  appendPoint(text, line.origin());
  appendField(text, line.azimuth());
  return text + "\n";
}

std::string curveText(const Curve2D& curve)
{
  // The curve files' writer, so the log and the files agree byte for byte.
  std::ostringstream text;
  text << curve;
  return text.str();
}

// The caption is taken by value and grows into the whole record. With no curves it is still logged
// alone, while the other levels then log nothing.
void debug(std::string caption, const std::vector<Curve2D>& curves)
{
  for (const Curve2D& c : curves)
    caption += curveText(c) + QRN::Lumeno::Log::newLine;
  logRecord(&QRN::Lumeno::Log::debug, caption);
}

void trace(const std::vector<Curve2D>& curves) { eachCurve(&QRN::Lumeno::Log::trace, curves); }
void info(const std::vector<Curve2D>& curves) { eachCurve(&QRN::Lumeno::Log::info, curves); }
void warn(const std::vector<Curve2D>& curves) { eachCurve(&QRN::Lumeno::Log::warn, curves); }
void error(const std::vector<Curve2D>& curves) { eachCurve(&QRN::Lumeno::Log::error, curves); }
void fatal(const std::vector<Curve2D>& curves) { eachCurve(&QRN::Lumeno::Log::fatal, curves); }

void debug(const IShape2D& shape) { debug("IShape2D:", shape.getBoundary()); }
void trace(const IShape2D& shape) { trace(shape.getBoundary()); }
void info(const IShape2D& shape) { info(shape.getBoundary()); }
void warn(const IShape2D& shape) { warn(shape.getBoundary()); }
void error(const IShape2D& shape) { error(shape.getBoundary()); }
void fatal(const IShape2D& shape) { fatal(shape.getBoundary()); }

void debug(const Line2D& line) { logRecord(&QRN::Lumeno::Log::debug, lineText(line)); }
void trace(const Line2D& line) { logRecord(&QRN::Lumeno::Log::trace, lineText(line)); }
void info(const Line2D& line) { logRecord(&QRN::Lumeno::Log::info, lineText(line)); }
void warn(const Line2D& line) { logRecord(&QRN::Lumeno::Log::warn, lineText(line)); }
void error(const Line2D& line) { logRecord(&QRN::Lumeno::Log::error, lineText(line)); }
void fatal(const Line2D& line) { logRecord(&QRN::Lumeno::Log::fatal, lineText(line)); }

// A single curve is logged bare at debug too, without the caption and the added newLine of the
// list form.
void debug(const Curve2D& curve) { logRecord(&QRN::Lumeno::Log::debug, curveText(curve)); }
void trace(const Curve2D& curve) { logRecord(&QRN::Lumeno::Log::trace, curveText(curve)); }
void info(const Curve2D& curve) { logRecord(&QRN::Lumeno::Log::info, curveText(curve)); }
void warn(const Curve2D& curve) { logRecord(&QRN::Lumeno::Log::warn, curveText(curve)); }
void error(const Curve2D& curve) { logRecord(&QRN::Lumeno::Log::error, curveText(curve)); }
void fatal(const Curve2D& curve) { logRecord(&QRN::Lumeno::Log::fatal, curveText(curve)); }

}  // namespace Log
}  // namespace ShapeKernel
}  // namespace QRN
