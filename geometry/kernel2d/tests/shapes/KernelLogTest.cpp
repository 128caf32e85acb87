// The kernel log: texts with %.17g numbers, records in the log file.

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/ArcLocus2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/SegLocus2D.h>
#include <ShapeKernel/WindSpiral2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Interface_Curve2D.h>
#include <ShapeKernel/KernelLog.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEuclidean2D.h>

#include <Basics/Log.h>
#include <Basics/LogSettings.h>

#include "StraightTestCurves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace QRN::ShapeKernel;

namespace {

using StraightTestCurves::straight;

std::string readAll(const std::string& path)
{
  // A path that can't be opened adds no characters to the stream, so the result is an empty string
  // and a missing log shows up as a failed comparison, not as an exception.
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(KernelLog, Texts)
{
  EXPECT_EQ(Log::curveText(straight(0, 0, 1, 1, true)), "rhumb\t0\t0\t1\t1\n");
  // Seventeen significant digits are enough to read a double back to the same bits, which is why
  // 0.1 appears as 0.10000000000000001 while 0.5 and 0.25, exact in binary, stay short.
  EXPECT_EQ(Log::curveText(straight(0.1, 0.5, -2, 0.25)), "seg\t0.10000000000000001\t0.5\t-2\t0.25\n");
  EXPECT_EQ(Log::lineText(Line2D(LineEuclidean2D(PointEuclidean2D(0.1, 2), 90.0))), "line\t0.10000000000000001\t2\t90\n");
  // Both kinds of line share one keyword, so the text alone does not tell plane coordinates from
  // longitude and latitude.
  EXPECT_EQ(Log::lineText(Line2D(LineEllipsoidic2D(PointEllipsoidic2D(-170.5, 45), 12.25))),
            "line\t-170.5\t45\t12.25\n");
  // A handle without geometry must throw and not give an empty text.
  EXPECT_THROW(Log::curveText(Curve2D()), QRN::EXCEPTION::InvalidGeometry);
  EXPECT_THROW(Log::lineText(Line2D()), QRN::EXCEPTION::InvalidGeometry);
}

TEST(KernelLog, Records)
{
  // mkdtemp writes the unique name over the six X's, so this has to be a writable array and not a
  // pointer to a literal.
  char folderName[] = "/tmp/kernel_log_XXXXXX";
  ASSERT_NE(mkdtemp(folderName), nullptr);
  const std::string folder = folderName;
  QRN::Lumeno::Log::init(folder);
  QRN::Lumeno::LogSettings settings;
  settings.setHtmlFormat(false);
  settings.setLogTemplate(L"");
  settings.setLevel(QRN::Lumeno::Log::LEVEL_DEBUG);
  QRN::Lumeno::LogSettings::setSettings(settings);
  QRN::Lumeno::Log::getInstance();
  const std::string file = folder + "/Lumenolog.txt";

  // An empty list still gives a record when the call takes a caption; without one, as in the next
  // call, nothing is written.
  Log::debug("", std::vector<Curve2D>());
  Log::info(std::vector<Curve2D>());
  Log::debug("caption", {straight(0, 0, 1, 0), straight(1, 0, 1, 1, true)});
  // Without a caption each curve gets its own record, so two curves give two WARN entries.
  Log::warn({straight(0, 0, 0.5, 0), straight(2, 2, 3, 3)});
  Log::error(Line2D(LineEuclidean2D(PointEuclidean2D(0, 0), 90.0)));
  // The throw comes before any output: the expected file ends with the ERROR record.
  EXPECT_THROW(Log::fatal(Curve2D()), QRN::EXCEPTION::InvalidGeometry);
  const std::string sep = QRN::Lumeno::Log::newLine;
  // A curve's text ends in its own newline and the record adds another, hence the doubled \n; in
  // the captioned record, sep also follows each curve.
  EXPECT_EQ(readAll(file), "DEBUG - \n"
                           "DEBUG - caption" "seg\t0\t0\t1\t0\n" + sep + "rhumb\t1\t0\t1\t1\n" + sep + "\n"
                           "WARN - seg\t0\t0\t0.5\t0\n\n"
                           "WARN - seg\t2\t2\t3\t3\n\n"
                           "ERROR - line\t0\t0\t90\n\n");
  std::filesystem::remove_all(folder);
}

TEST(KernelLog, EveryKindWithItsKeyword)
{
  const Point2D a(PointEuclidean2D(0, 0)), b(PointEuclidean2D(2, 0)), c(PointEuclidean2D(1, 1));
  const Arc2D arc = makeArc(a, c, b);
  struct Case
  {
    Curve2D curve;
    const char* keyword;
    // Each number has a tab before it, so counting tabs counts numbers. The polyline's 7 are its
    // vertex count and three coordinate pairs.
    std::size_t numbers;
  };
  const std::vector<Case> cases = {
    {Curve2D(makeSegment(a, b)), "seg", 4},
    {straight(0, 0, 1, 1, true), "rhumb", 4},
    {Curve2D(arc), "arc", 5},
    {Curve2D(makeSegLocus(a, b, 0.5, 0.25)), "segloc", 6},
    {Curve2D(makeArcLocus(arc, 0.1, 0.2)), "arcloc", 7},
    {Curve2D(makePolyLine(std::vector<Point2D>{a, c, b})), "polyline", 7},
    {Curve2D(makeWindSpiral(a, b, 0.0, 90.0, 1.0)), "wind", 7},
  };
  for (const Case& k : cases) {
    const std::string text = Log::curveText(k.curve);
    ASSERT_EQ(text.back(), '\n') << k.keyword;
    EXPECT_EQ(text.substr(0, text.find('\t')), k.keyword);
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\t')), k.numbers) << k.keyword;
  }
  EXPECT_EQ(Log::curveText(Curve2D(makePolyLine(std::vector<Point2D>{a, c, b}))),
            "polyline\t3\t0\t0\t1\t1\t2\t0\n");
  // The nine characters cover the keyword, centre and radius; the rest of the circle's text is not
  // compared.
  EXPECT_EQ(Log::curveText(Curve2D(makeCircle(a, 2.0, true))).substr(0, 9), "arc\t0\t0\t2");
}
