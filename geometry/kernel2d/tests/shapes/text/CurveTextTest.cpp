// Curve text lines and curve files: byte-exact lines, the parser's reads, the
// groups, the metric words and the file forms.
#include <ShapeKernel/BufferCurveEuclidean2D.h>
#include <ShapeKernel/Exchange.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/KernelLog.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Shape2D.h>

#include "../ShapeTestSupport.h"
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

using namespace QRN::ShapeKernel;
using namespace ShapeTestSupport;
using namespace TextTestSupport;

namespace {

// Checks the tab-separated text form of curves by writing curves, parsing the text back and
// comparing exact strings, numbers and exception types. Small helpers turn a curve into its line
// and the line back into a curve, and one list of sample curves feeds both the round-trip test and
// the cross-check in Python. A line holds a keyword and numbers but no metric, so whoever turns
// records into curves must name the metric. The file tests write into a ScratchFolder and at times
// reuse a path, so there the order of writes and reads matters.
Point2D ell(double lon, double lat)
{
  return Point2D(PointEllipsoidic2D(lon, lat));
}

std::string lineOf(const Curve2D& c)
{
  std::ostringstream out;
  out << c;
  return out.str();
}

// Goes back in two steps: the line becomes a record of keyword and numbers, then the record
// becomes a curve. The record does not say which metric it came from, so euclidean must match the
// metric of c, or the same numbers are taken for the other kind of coordinates.
Curve2D reread(const Curve2D& c, bool euclidean)
{
  std::stringstream line(lineOf(c));
  return Shape2D::createCurveFromData(Shape2D::readCurveFromStream(line), euclidean);
}

// Every curve kind of one metric.
std::vector<Curve2D> everyKind(bool euclidean)
{
  // One set of small coordinates serves both metrics: p(1, 0.1) is the point (1000, 100) in the
  // plane, but longitude 0.01 and latitude 0.001 on the ellipsoid.
  const auto p = [euclidean](double x, double y) { return euclidean ? pt(x * 1000, y * 1000) : ell(x / 100, y / 100); };
  const Arc2D arc = makeArc(makeLine(p(0, 0), 30.0), euclidean ? 500.0 : 800.0, 75.0);
  std::vector<Curve2D> curves = {
    Curve2D(makeSegment(p(0, 0), p(1, 0.1))),
    Curve2D(makeRhumbLine(p(0, 0), p(1, 1))),
    Curve2D(arc),
    Curve2D(makeSegLocus(p(0, 0), p(2, 0), 50.0, 80.0)),
    Curve2D(makeArcLocus(makeLine(p(0, 0), 30.0), 900.0, 60.0, 40.0, 70.0)),
    Curve2D(makePolyLine(std::vector<Point2D>{p(0, 0), p(1, 0), p(1, 2)})),
    Curve2D(makeWindSpiral(makeLine(p(0, 0), 10.0), 0.0, 90.0, 700.0, 0.0)),
  };
  // A Euclidean moving spiral is refused with NotImplemented, as ParserRecordsAndRefusals checks,
  // so the Euclidean list has seven curves and the ellipsoidic one eight.
  if (!euclidean)
    curves.push_back(Curve2D(makeMovingSpiral(makeLine(p(0, 0), 10.0), 900.0, 0.3, 0.0, 120.0)));
  return curves;
}

}  // namespace

TEST(CurveText, ExactLines)
{
  // A polyline starts with its point count, here 3, and then gives x and y of each point, so the
  // line carries 1 + 2 * 3 numbers.
  EXPECT_EQ(lineOf(Curve2D(makePolyLine(points({{0, 0}, {1, 0}, {1, 2}})))), "polyline\t3\t0\t0\t1\t0\t1\t2\n");
  char expected[64];
  // Seventeen significant digits bring any double back exactly. This string must be built before
  // CommaLocale is set up below, because snprintf follows the decimal sign of the current locale.
  std::snprintf(expected, sizeof expected, "seg\t%.17g\t0\t1\t-2.5\n", 0.1);
  EXPECT_EQ(lineOf(seg(0.1, 0, 1, -2.5)), expected);
  // The literal pins the digits themselves, so the check does not rest on snprintf alone.
  EXPECT_EQ(lineOf(seg(0.1, 0, 1, -2.5)), "seg\t0.10000000000000001\t0\t1\t-2.5\n");
  EXPECT_EQ(lineOf(Curve2D(makeRhumbLine(ell(1, 2), ell(3, 4)))), "rhumb\t1\t2\t3\t4\n");
  // The log writes the same text.
  EXPECT_EQ(Log::curveText(seg(0.1, 0, 1, -2.5)), expected);

  // Writing a curve has a lasting effect on the stream: the precision of 3 becomes 17 and stays
  // so. Numbers that a caller prints afterwards come out with 17 digits.
  std::ostringstream out;
  out.precision(3);
  out << seg(0, 0, 1, 1);
  EXPECT_EQ(out.precision(), 17);
  // Emptying the buffer leaves the formatting state alone, so the next number still shows the
  // precision left by the curve.
  out.str("");
  out << 1.0 / 3;
  EXPECT_EQ(out.str(), "0.33333333333333331");

  // A comma-decimal locale reaches neither the text nor the parser.
  {
    CommaLocale comma;
    ASSERT_TRUE(comma.active());
    EXPECT_EQ(lineOf(seg(0.1, 0, 1, -2.5)), expected);
    std::stringstream line("arc\t0.5\t1e-3\t2.25\t0\t90");
    EXPECT_EQ(Shape2D::readCurveFromStream(line).second, (std::vector<double>{0.5, 1e-3, 2.25, 0, 90}));
  }

  EXPECT_THROW(lineOf(Curve2D()), QRN::EXCEPTION::InvalidGeometry);
  const Curve2D buffer{BufferCurveEuclidean2D()};
  // Handlers are tried in order, so the GeometricException one has to come first to turn that type
  // into a failure. Other standard exceptions reach the empty handler and pass.
  try {
    lineOf(buffer);
    ADD_FAILURE() << "a buffer curve has no line";
  } catch (const QRN::EXCEPTION::GeometricException&) {
    ADD_FAILURE() << "a bare std::exception is expected";
  } catch (const std::exception&) {
  }
}

TEST(CurveText, EveryKindRoundTripsInBothMetrics)
{
  for (bool euclidean : {true, false}) {
    for (const Curve2D& c : everyKind(euclidean)) {
      const std::string line = lineOf(c);
      const Curve2D back = reread(c, euclidean);
      // The text must match byte for byte, which ties down the stored numbers, while the end
      // points go through a distance computation and get a tolerance of 1e-6.
      EXPECT_EQ(lineOf(back), line) << line;
      EXPECT_EQ(back.isEllipsoidic(), !euclidean) << line;
      EXPECT_NEAR(back.startPoint().distance(c.startPoint()), 0.0, 1e-6) << line;
      EXPECT_NEAR(back.endPoint().distance(c.endPoint()), 0.0, 1e-6) << line;
    }
  }
  // Euclidean rhumb lines come back as rhumb lines.
  EXPECT_TRUE(reread(Curve2D(makeRhumbLine(pt(0, 0), pt(1, 1))), true).isRhumbLine());
}

TEST(CurveText, EveryFieldReadsBackInPython)
{
  ScratchFolder folder;
  const std::string path = folder.file("curves.txt");
  const std::vector<Curve2D> curves = everyKind(false);
  Shape2D::printOnFile(curves, path);
  // The script keeps the first field as the keyword and prints the others as hexadecimal floats.
  // That notation is exact, so no second decimal rounding can hide or cause a difference.
  const std::string script =
    "import sys\n"
    "for line in open(sys.argv[1]).read().split('\\n'):\n"
    "    f = line.split('\\t')\n"
    "    print(' '.join([f[0]] + [float(x).hex() for x in f[1:]]))\n";
  writeAll(folder.file("fields.py"), script);
  std::istringstream python(run({"/usr/bin/python3", folder.file("fields.py"), path}));
  std::istringstream file(readAll(path));
  std::string pyLine, fileLine;
  std::size_t lines = 0;
  while (std::getline(file, fileLine)) {
    // Both outputs are read in step, one Python line per file line. If the script fails or stops
    // early, the test ends here instead of comparing stale words.
    ASSERT_TRUE(static_cast<bool>(std::getline(python, pyLine)));
    std::stringstream parsed(fileLine);
    const Shape2D::CurveRecord record = Shape2D::readCurveFromStream(parsed);
    std::istringstream words(pyLine);
    std::string keyword, hex;
    words >> keyword;
    EXPECT_EQ(keyword, record.first);
    for (double v : record.second) {
      ASSERT_TRUE(static_cast<bool>(words >> hex));
      // Exact equality is intended: both sides come from the same decimal text, and strtod reads
      // the hexadecimal form without loss.
      EXPECT_EQ(std::strtod(hex.c_str(), nullptr), v) << fileLine;
    }
    ++lines;
  }
  // An empty file would skip the loop and pass, so the count shows that each curve was compared.
  EXPECT_EQ(lines, curves.size());
}

TEST(CurveText, ParserRecordsAndRefusals)
{
  const auto parse = [](const std::string& text) {
    std::stringstream line(text);
    return Shape2D::readCurveFromStream(line);
  };
  // Empty and comment lines give the keyword NONE, whereas a lone # keeps its own keyword because
  // it separates groups.
  EXPECT_EQ(parse("").first, "NONE");
  EXPECT_EQ(parse("// a comment").first, "NONE");
  EXPECT_EQ(parse("#").first, "#");
  // A seg takes four numbers, and what follows them on the line is ignored.
  EXPECT_EQ(parse("seg\t1\t2\t3\t4\textra").second, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(parse("polyline\t0").second, (std::vector<double>{0}));
  // Reads that fail no longer make up numbers.
  for (const char* bad : {"seg\t1\t2\t3", "arc\t1\t2\tx\t4\t5", "seg\t1\t2\t3\t4,5", "polyline\t2\t0\t0\t1",
                          "polyline\t1000000000000\t0\t0", "polyline\t2.5\t0\t0\t1\t1", "seg\t1\tnan\t3\t4"})
    EXPECT_THROW(parse(bad), QRN::EXCEPTION::InvalidGeometry) << bad;

  // Sweeps of more than a turn (a file's 1e21 degrees once kept the arc loci busy for good).
  for (bool euclidean : {true, false}) {
    // The fifth number is the sweep. The limit is tried with a positive value here and a negative
    // one for arcloc, while a full turn of 360 is accepted by the tests below.
    EXPECT_THROW(Shape2D::createCurveFromData(Shape2D::CurveRecord{"arc", {0, 0, 900, 30, 1e21}}, euclidean),
                 QRN::EXCEPTION::InvalidGeometry);
    EXPECT_THROW(Shape2D::createCurveFromData(Shape2D::CurveRecord{"arcloc", {0, 0, 900, 30, -1e9, 40, 70}}, euclidean),
                 QRN::EXCEPTION::InvalidGeometry);
  }
  // A separator is no curve, so converting it alone throws, while the list form in ListsAndGroups
  // passes over it.
  EXPECT_THROW(Shape2D::createCurveFromData(Shape2D::CurveRecord{"#", {}}, true), QRN::EXCEPTION::GeometricException);
  // A record built by hand has not been through the parser, so the conversion has to check the
  // number of values itself: a seg needs four and gets two.
  EXPECT_THROW(Shape2D::createCurveFromData(Shape2D::CurveRecord{"seg", {1, 2}}, true), QRN::EXCEPTION::InvalidGeometry);
  try {
    Shape2D::createCurveFromData(Shape2D::CurveRecord{"moving", {0, 0, 10, 900, 0.3, 0, 120}}, true);
    ADD_FAILURE();
  } catch (const QRN::EXCEPTION::NotImplemented& e) {
    EXPECT_STREQ(e.what(), "Not implemented: makeMovingSpiral Euclidean");
  }
  // The same seven numbers work on the ellipsoid, so the refusal above depends on the metric
  // alone.
  EXPECT_TRUE(Shape2D::createCurveFromData(Shape2D::CurveRecord{"moving", {0, 0, 10, 900, 0.3, 0, 120}}, false).isMovingSpiral());
}

TEST(CurveText, ListsAndGroups)
{
  std::ostringstream out;
  Shape2D::printCurvesOnStream({seg(0, 0, 1, 0), seg(1, 0, 1, 1)}, out);
  // Here line feeds stand only between curves, unlike the stream operator, which ends each line
  // with one.
  EXPECT_EQ(out.str(), "seg\t0\t0\t1\t0\nseg\t1\t0\t1\t1");
  std::ostringstream none;
  Shape2D::printCurvesOnStream({}, none);
  EXPECT_EQ(none.str(), "");

  std::istringstream in("seg\t0\t0\t1\t0\n#\n#\nnote\narc\t0\t0\t1\t0\t360\n");
  const std::vector<Shape2D::CurveRecord> records = Shape2D::readCurvesFromStream(in);
  // Five input lines give four records, and these give two curves, the seg and the arc.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(Shape2D::createCurveFromData(records, true).size(), 2u);
}

TEST(CurveText, Files)
{
  ScratchFolder folder;
  const std::string grouped = folder.file("grouped.txt");
  // The last line has no line feed and must still be read. The file names no metric, so the same
  // text can be loaded as either one.
  writeAll(grouped, "seg\t0\t0\t1\t0\n#\n#\narc\t5\t5\t1\t0\t360");
  EXPECT_EQ(Shape2D::readCurvesFromFile(grouped, "euc").size(), 2u);
  EXPECT_EQ(Shape2D::readCurvesFromFile(grouped, "EUC").front().isEuclidean(), true);
  EXPECT_EQ(Shape2D::readCurvesFromFile(grouped, "ELL").front().isEllipsoidic(), true);
  // The metric word may be euc or EUC, but mixed case is refused.
  EXPECT_THROW(Shape2D::readCurvesFromFile(grouped, "Euc"), std::exception);
  EXPECT_THROW(Shape2D::readCurvesFromFile(folder.file("missing.txt"), "euc"), std::exception);

  const std::string circleFile = folder.file("circle.txt");
  writeAll(circleFile, "arc\t5\t5\t1\t0\t360");
  // An arc of 360 degrees closes on itself, so a single line is a whole boundary.
  EXPECT_EQ(Shape2D::readShapesFromFile(circleFile, "euc").size(), 1u);

  // Three shapes: two "#" lines, no final newline; read back in order.
  const Shape2D a(points({{0, 0}, {1, 0}, {1, 1}}), true, true);
  const Shape2D b(points({{3, 0}, {4, 0}, {4, 1}, {3, 1}}), true, true);
  const Shape2D c(points({{6, 0}, {7, 0}, {7, 2}}), true, true);
  const std::string three = folder.file("three.txt");
  Shape2D::printOnFile(std::vector<Shape2D>{a, b, c}, three);
  const std::string text = readAll(three);
  // Separators stand between shapes and not after the last, so three shapes need two.
  EXPECT_EQ(std::count(text.begin(), text.end(), '#'), 2);
  EXPECT_NE(text.back(), '\n');
  EXPECT_NE(text.find("\n#\n"), std::string::npos);
  // od's last line of characters (before the closing offset) ends with no line feed.
  const std::string dump = run({"od", "-c", three});
  // The dump ends with a line feed after the closing offset. Searching from size - 2 skips that
  // one and finds the line feed before the offset line, so the cut text ends with the last
  // characters shown.
  const std::size_t lastOffset = dump.rfind('\n', dump.size() - 2);
  const std::string lastChars = dump.substr(0, lastOffset);
  EXPECT_NE(lastChars.substr(lastChars.size() - 2), "\\n") << dump;
  const std::vector<Shape2D> back = Shape2D::readShapesFromFile(three, "euc");
  ASSERT_EQ(back.size(), 3u);
  EXPECT_TRUE(back[1].equals(b));

  // A clockwise file gives the same region as its counter-clockwise twin.
  const std::string cw = folder.file("cw.txt");
  writeAll(cw, "seg\t0\t0\t0\t1\nseg\t0\t1\t1\t1\nseg\t1\t1\t1\t0\nseg\t1\t0\t0\t0");
  // The edges run (0,0), (0,1), (1,1), (1,0), which is clockwise. Testing a point inside and one
  // far outside shows that the region was not turned inside out.
  const Shape2D square = Shape2D::readFromFile(cw, "euc");
  EXPECT_TRUE(square.contains(pt(0.5, 0.5)));
  EXPECT_FALSE(square.contains(pt(5, 5)));
  const std::string ccw = folder.file("ccw.txt");
  Shape2D::printOnFile(b.getBoundary(), ccw);
  EXPECT_EQ(Shape2D::readFromFile(ccw, "euc").getBoundary().front().startPoint().distance(
              b.getBoundary().front().startPoint()),
            0.0);

  // Member forms: a wide C string writes the exchange format, a std::wstring curve lines.
  const std::string member = folder.file("member.txt");
  b.printOnFile(std::wstring(member.begin(), member.end()));
  EXPECT_EQ(readAll(member).substr(0, 4), "seg\t");
  const std::wstring wide(member.begin(), member.end());
  b.printOnFile(wide.c_str());
  // The file held curve lines a moment ago and now starts with the header, so writing replaces the
  // old content instead of appending.
  EXPECT_EQ(run({"head", "-1", member}), "ShapeKernel 1.0.0\n");

  EXPECT_THROW(Shape2D().printOnFile(std::string(member)), QRN::EXCEPTION::InvalidGeometry);
  // One null shape among valid ones is enough to refuse the whole list.
  EXPECT_THROW(Shape2D::printOnFile(std::vector<Shape2D>{a, Shape2D()}, member), QRN::EXCEPTION::InvalidGeometry);
  try {
    Shape2D::printOnFile(std::vector<Curve2D>{seg(0, 0, 1, 0)}, std::string("/nonexistent/dir/x.txt"));
    ADD_FAILURE();
  } catch (const QRN::EXCEPTION::GeometricException& e) {
    EXPECT_EQ(std::string(e.what()), "Error: file /nonexistent/dir/x.txt could not be opened");
  }
}
