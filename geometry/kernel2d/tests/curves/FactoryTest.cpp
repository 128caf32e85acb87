// The factories: one row per factory and metric, with the metric of the result or
// the kind and message of the failure.

#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace QRN::ShapeKernel;

namespace {

// "planar" or "ellipsoidal" for a built result, else the failure's kind and message.
using Outcome = std::function<std::string()>;

// Works for any handle with the two metric questions, so points, lines, curves and boxes share it.
template <class Handle>
std::string metricOf(const Handle& h)
{
  // A handle that answers no to both gives "invalid". That differs from the text of a thrown
  // InvalidGeometry, so a factory that returned an empty handle instead of throwing would not
  // match its row.
  return h.isEuclidean() ? "planar" : h.isEllipsoidic() ? "ellipsoidal" : "invalid";
}

// Turns a call into one string, so that success and failure can stand in the same column of a
// table. An exception of a type not listed here passes through and ends the test at that row.
std::string outcome(const Outcome& call)
{
  try {
    return call();
  } catch (const QRN::EXCEPTION::NotImplemented& e) {
    // The prefix is written here and the rest comes from the exception, so a row fixes both the
    // type and the exact message.
    return "NotImplemented: " + e.getMessage();
  } catch (const QRN::EXCEPTION::InvalidGeometry& e) {
    return "InvalidGeometry: " + e.getMessage();
  } catch (const QRN::EXCEPTION::IncompatibleGeometry& e) {
    return "IncompatibleGeometry: " + e.getMessage();
  } catch (const QRN::EXCEPTION::OutofRange& e) {
    return "OutofRange: " + e.getMessage();
  } catch (const QRN::EXCEPTION::DegenerateGeometry& e) {
    return "DegenerateGeometry: " + e.getMessage();
  }
}

// A table entry that can hold a result or a refusal, because both have been reduced to text.
struct Row
{
  // Printed when the row fails. Labels need not be unique, as nothing looks a row up by name.
  const char* name;
  // A closure, so building the table runs no factory and cannot throw on their behalf; the call
  // happens inside outcome(). The closures refer to the test's locals, which therefore have to be
  // declared before the table and outlive it.
  Outcome call;
  // Compared as a whole, so a changed word in a message fails the row.
  std::string expected;
};

}  // namespace

TEST(Factories, PointBasedRows)
{
  // Three planar points that are not on one line, as the arc through all three needs. From p to q
  // is a distance of 5, so the arc of length 7 in the table is longer than its chord and can
  // exist.
  const Point2D p(PointEuclidean2D(0, 0)), q(PointEuclidean2D(3, 4)), r(PointEuclidean2D(6, 0));
  const Line2D l(LineEuclidean2D(PointEuclidean2D(0, 0), 30.0)), l2(LineEuclidean2D(PointEuclidean2D(5, 5), 120.0));
  // Longitude comes first, then latitude, in degrees: e is at 10 east and 45 north.
  const Point2D e(PointEllipsoidic2D(10, 45)), f(PointEllipsoidic2D(11, 46)), g(PointEllipsoidic2D(12, 45));
  // Starts at the same position as e. The arc locus on m that begins at e therefore begins at its
  // own centre, which is what makes that row degenerate.
  const Line2D m(LineEllipsoidic2D(PointEllipsoidic2D(10, 45), 30.0));
  // Its origin lies a little to the north-east of m's and its direction differs by 90 degrees (120
  // against 30), so the two lines are not parallel and a fillet of radius 500 can join them.
  const Line2D m2(LineEllipsoidic2D(PointEllipsoidic2D(10.1, 45.05), 120.0));
  const std::string planar = "NotImplemented: PointEuclidean2D::";
  const std::string ell = "NotImplemented: PointEllipsoidic2D::";
  // Expected where planar and ellipsoidal arguments are mixed, and also for the two locus
  // factories that are given a default segment or arc together with points.
  const std::string incompatible = "IncompatibleGeometry: Incompatible geometry";
  // Expected for default arguments in the other rows, and for one case with good arguments: an arc
  // tangent at the first origin of a line to that very line.
  const std::string invalid = "InvalidGeometry: Invalid geometric object";
  // A call with arguments of one metric should give a result of that metric, unless the row
  // expects NotImplemented or a degenerate shape. In the mixed rows the odd argument stands in
  // different places, such as the third point of an arc or the second of two lines, so checking
  // the first argument alone would not be enough.
  const std::vector<Row> rows = {
    {"1 segment", [&] { return metricOf(makeSegment(p, q)); }, "planar"},
    {"1 segment ell", [&] { return metricOf(makeSegment(e, f)); }, "ellipsoidal"},
    {"2 segment by length", [&] { return metricOf(makeSegmentByLength(l, 2.0)); }, "planar"},
    {"3 segment by length", [&] { return metricOf(makeSegmentByLength(2.0, e, f)); }, "ellipsoidal"},
    {"4 arc on a line", [&] { return metricOf(makeArc(m, 100.0, 30.0)); }, "ellipsoidal"},
    {"5 arc of three points", [&] { return metricOf(makeArc(p, q, r)); }, "planar"},
    {"5 arc of mixed points", [&] { return metricOf(makeArc(p, q, e)); }, incompatible},
    {"9 arc line and point", [&] { return metricOf(makeArc(m, p)); }, incompatible},
    {"11 circle", [&] { return metricOf(makeCircle(e, 10.0, true)); }, "ellipsoidal"},
    {"12 fillet ell", [&] { return metricOf(makeArc(m, m2, 500.0, true)); }, "ellipsoidal"},
    {"12 fillet of mixed lines", [&] { return metricOf(makeArc(m, l, 500.0, true)); }, incompatible},
    {"14 arc between lines about a planar centre", [&] { return metricOf(makeArc(m, m2, p)); }, incompatible},
    {"16 tangent at the first origin, mixed", [&] { return metricOf(makeArcFromFirstOrigin(m, l)); }, incompatible},
    {"16 tangent at the first origin of one line", [&] { return metricOf(makeArcFromFirstOrigin(m, m)); }, invalid},
    {"17 tangent to the second origin", [&] { return metricOf(makeArcToSecondOrigin(m, m2)); }, "ellipsoidal"},
    {"17 tangent to the second origin, mixed", [&] { return metricOf(makeArcToSecondOrigin(m, l2)); }, incompatible},
    {"19 arc to a parallel", [&] { return metricOf(makeArc(e, f, true, m2)); }, "ellipsoidal"},
    {"19 arc to a planar parallel", [&] { return metricOf(makeArc(e, f, true, l)); }, incompatible},
    {"20 arc from a planar line to a point", [&] { return metricOf(makeArc(l, e, 1.0, 2.0, true)); }, incompatible},
    {"13 arc of invalid loci", [&] { return metricOf(makeArc(SegLocus2D(), SegLocus2D(), 1.0, true)); }, invalid},
    {"20 arc by length", [&] { return metricOf(makeArcByLength(p, q, 7.0)); }, "planar"},
    {"21 wind spiral planar", [&] { return metricOf(makeWindSpiral(p, q, l, 1.0, true)); }, "planar"},
    {"21 wind spiral ell", [&] { return metricOf(makeWindSpiral(e, f, m, 1.0, true)); },
     "NotImplemented: WindSpiralEllipsoidic2D::WindSpiralEllipsoidic2D outDir"},
    {"22 wind spiral ell", [&] { return metricOf(makeWindSpiral(m, 0.0, 90.0, 100.0, 10.0)); }, "ellipsoidal"},
    {"23 wind spiral ell", [&] { return metricOf(makeWindSpiral(e, f, 0.0, 90.0, 10.0)); }, "ellipsoidal"},
    {"24 segment locus", [&] { return metricOf(makeSegLocus(e, f, 1.0, 2.0)); }, "ellipsoidal"},
    {"30 locus of an invalid segment", [&] { return metricOf(makeSegLocus(Segment2D(), p, q)); }, incompatible},
    {"34 arc locus planar", [&] { return metricOf(makeArcLocus(l, 1.0, 2.0, p, q)); },
     "NotImplemented: ArcLocusEuclidean2D makeArcLocus"},
    {"34 arc locus ell", [&] { return metricOf(makeArcLocus(m, 100000.0, 90.0, f, g)); }, "ellipsoidal"},
    {"34 arc locus ell starting at its centre", [&] { return metricOf(makeArcLocus(m, 1.0, 2.0, e, f)); },
     "DegenerateGeometry: Geometric object is degenerate"},
    {"36 arc locus of an invalid arc", [&] { return metricOf(makeArcLocus(Arc2D(), p, q)); }, incompatible},
    {"37 moving spiral planar", [&] { return metricOf(makeMovingSpiral(l, 1.0, 2.0, 3.0, 4.0)); },
     "NotImplemented: Not implemented: makeMovingSpiral Euclidean"},
    {"40 moving spiral ell", [&] { return metricOf(makeMovingSpiral(e, f, 1.0, 2.0, true)); }, "ellipsoidal"},
    {"37 moving spiral ell", [&] { return metricOf(makeMovingSpiral(m, 100.0, 1.0, 0.0, 90.0)); }, "ellipsoidal"},
    {"41 line planar", [&] { return metricOf(makeLine(p, 90.0)); }, "planar"},
    {"41 line ell", [&] { return metricOf(makeLine(e, 90.0)); }, "ellipsoidal"},
    {"42 tangent of an invalid arc", [&] { return metricOf(makeLine(Arc2D(), l)); }, invalid},
    {"43 polyline", [&] { return metricOf(makePolyLine(std::vector<Point2D>{e, f, g})); }, "ellipsoidal"},
    {"44 polyline of invalid segments",
     [&] { return metricOf(makePolyLine(std::vector<Segment2D>(2), true)); }, invalid},
    {"45 box planar", [&] { return metricOf(makeBoundingBox(p)); }, "planar"},
    {"46 box ell", [&] { return metricOf(makeBoundingBox(e, f)); }, "ellipsoidal"},
    {"47 buffer of an invalid curve", [&] { return metricOf(makeBufferCurve(Curve2D(), 1.0)); }, invalid},
    {"48 rhumb line", [&] { return metricOf(makeRhumbLine(p, q)); }, "planar"},
    {"49 rhumb line ell", [&] { return metricOf(makeRhumbLine(e, 1.0, 2.0)); }, "ellipsoidal"},
    {"50 degenerate curve", [&] { return metricOf(makeDegenerateCurve(p)); }, "planar"},
    {"invalid dispatching point", [&] { return metricOf(makeArc(Point2D(), q, r)); }, invalid},
    {"invalid line", [&] { return metricOf(makeCircle(Line2D(), 1.0, true)); }, invalid},
  };
  // EXPECT lets the loop go on after a mismatch, so one run lists every row that differs. The name
  // is needed in the output because all rows fail at the same source line.
  for (const Row& row : rows)
    EXPECT_EQ(outcome(row.call), row.expected) << row.name;
}

// These factories take bare coordinates and a metric type, so the metric has to come from that
// argument, or from the line when there is one.
TEST(Factories, ByMetricType)
{
  // The two lines differ in metric, so the rows that ask for the line's metric must give a planar
  // arc for one and an ellipsoidal arc for the other.
  const Line2D planarLine(LineEuclidean2D(PointEuclidean2D(0, 0), 30.0));
  const Line2D ellLine(LineEllipsoidic2D(PointEllipsoidic2D(10, 45), 30.0));
  // The longitude of a is beyond 180 and is brought back into range: 190 - 360 = -170. Both b and
  // c are valid in either metric.
  const QRNReal2D a(190, 10), b(3, 4), c(5, 5);
  const std::string invalid = "InvalidGeometry: Invalid geometric object";
  // METRIC_OF_LINE makes sense only beside a line; without one it is refused like the cast values
  // 3 and 5. Naming a metric other than the line's own gives the mismatch error instead. A
  // latitude is not wrapped as a longitude is, so 91 is out of range. The wrapped point is
  // compared through std::to_string, which prints six decimals. A shape is not asked for its
  // metric, so its row can pass only by throwing.
  const std::vector<Row> rows = {
    {"point ell", [&] { return metricOf(makePoint(a, METRIC_ELLIPSOIDIC)); }, "ellipsoidal"},
    {"point wrapped", [&] { return std::to_string(makePoint(a, METRIC_ELLIPSOIDIC).coord().x); }, "-170.000000"},
    {"point planar", [&] { return metricOf(makePoint(b, METRIC_EUCLIDEAN)); }, "planar"},
    {"point metric 2", [&] { return metricOf(makePoint(b, METRIC_OF_LINE)); }, invalid},
    {"point metric 5", [&] { return metricOf(makePoint(b, static_cast<MetricType>(5))); }, invalid},
    {"line planar", [&] { return metricOf(makeLine(b, c, METRIC_EUCLIDEAN)); }, "planar"},
    {"line ell", [&] { return metricOf(makeLine(b, c, METRIC_ELLIPSOIDIC)); }, "ellipsoidal"},
    {"segment latitude 91", [&] { return metricOf(makeSegment(b, QRNReal2D(0, 91), METRIC_ELLIPSOIDIC)); },
     "OutofRange: Latitude is out of range"},
    {"arc on the line's metric, planar", [&] { return metricOf(makeArc(planarLine, b, METRIC_OF_LINE)); },
     "planar"},
    {"arc on the line's metric, ell", [&] { return metricOf(makeArc(ellLine, b, METRIC_OF_LINE)); },
     "ellipsoidal"},
    {"arc on an invalid line", [&] { return metricOf(makeArc(Line2D(), b, METRIC_OF_LINE)); }, invalid},
    {"arc of another metric than the line", [&] { return metricOf(makeArc(ellLine, b, METRIC_EUCLIDEAN)); },
     "IncompatibleGeometry: Incompatible geometry"},
    {"arc by radius and azimuth", [&] { return metricOf(makeArc(b, 10.0, 45.0, 90.0, METRIC_EUCLIDEAN)); },
     "planar"},
    {"rhumb line metric 2", [&] { return metricOf(makeRhumbLine(b, c, METRIC_OF_LINE)); }, invalid},
    {"moving spiral planar", [&] { return metricOf(makeMovingSpiral(b, c, 1.0, 2.0, 3.0, METRIC_EUCLIDEAN)); },
     "NotImplemented: Not implemented: makeMovingSpiral Euclidean"},
    {"circle metric 3", [&] { return metricOf(makeCircle(b, 1.0, true, static_cast<MetricType>(3))); }, invalid},
    {"shape metric 2", [&] { makeShape({b, c, a}, METRIC_OF_LINE); return std::string(); }, invalid},
  };
  // Each closure runs once, here, while the lines and coordinates it refers to are still in scope.
  for (const Row& row : rows)
    EXPECT_EQ(outcome(row.call), row.expected) << row.name;
}
