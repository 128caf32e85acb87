// Prints the kernel's buffer outlines of fixed cases, one per line, for the
// shapely check beside it: "<case> <kind> <WKT>", kind "area" for a zone and
// "line" for an offset line, coordinates sampled densely and in the C locale.
#include <ShapeKernel/Corridors.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/MultiShape2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Shape2D.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

using namespace QRN::ShapeKernel;

namespace {

Point2D pt(double x, double y)
{
  return Point2D(PointEuclidean2D(x, y));
}

Curve2D seg(double x0, double y0, double x1, double y1)
{
  return Curve2D(makeSegment(pt(x0, y0), pt(x1, y1)));
}

// With close set, p needs at least one point and should not repeat its first point at the end, as
// the closing segment is added here.
std::vector<Curve2D> path(const std::vector<std::pair<double, double>>& p, bool close)
{
  std::vector<Curve2D> out;
  // Written as i + 1 < size because size - 1 would wrap round for an empty list.
  for (std::size_t i = 0; i + 1 < p.size(); ++i)
    out.push_back(seg(p[i].first, p[i].second, p[i + 1].first, p[i + 1].second));
  if (close)
    out.push_back(seg(p.back().first, p.back().second, p.front().first, p.front().second));
  return out;
}

// Joins the sampled curves into one parenthesised coordinate list. Every curve after the first
// drops its first sample, taken to be the previous curve's end, so the curves must come in chain
// order.
std::string ring(const std::vector<Curve2D>& loop)
{
  std::string s = "(";
  // Room enough: %.12g gives at most 19 characters, so the longest piece is 2 + 19 + 1 + 19 = 41
  // and the terminator.
  char buf[64];
  bool first = true;
  for (const Curve2D& c : loop) {
    const std::vector<Point2D> points = c.approxByPoints(1e-5);
    for (std::size_t i = first ? 0 : 1; i < points.size(); ++i) {
      std::snprintf(buf, sizeof buf, "%s%.12g %.12g", first && i == 0 ? "" : ", ", points[i].coord(0),
                    points[i].coord(1));
      s += buf;
    }
    first = false;
  }
  // A WKT polygon ring must end on its first point. Printing the start's own coordinates closes it
  // exactly, even if the last sample differs in a late digit; an open line fails the test and
  // stays open.
  if (!loop.empty() && loop.front().startPoint().equals(loop.back().endPoint())) {
    std::snprintf(buf, sizeof buf, ", %.12g %.12g", loop.front().startPoint().coord(0), loop.front().startPoint().coord(1));
    s += buf;
  }
  return s + ")";
}

// The first ring is the outer boundary and later ones would be holes, as WKT orders them.
void printArea(const char* name, const std::vector<std::vector<Curve2D>>& rings)
{
  std::string s = "POLYGON (";
  for (std::size_t i = 0; i < rings.size(); ++i)
    s += (i ? ", " : "") + ring(rings[i]);
  std::printf("%s area %s)\n", name, s.c_str());
}

void printMulti(const char* name, const MultiShape2D& m)
{
  std::string s = "MULTIPOLYGON (";
  bool firstComponent = true;
  for (const ComplexShape2D& c : m.getComponents()) {
    s += firstComponent ? "(" : ", (";
    s += ring(c.getExternalBoundary().getBoundary());
    for (const Shape2D& hole : c.getInternalBoundaries())
      s += ", " + ring(hole.getBoundary());
    s += ")";
    firstComponent = false;
  }
  std::printf("%s area %s)\n", name, s.c_str());
}

void printLine(const char* name, const std::vector<Curve2D>& line)
{
  std::printf("%s line LINESTRING %s\n", name, ring(line).c_str());
}

// The print functions build their whole text before printing, so a throwing case leaves no partial
// line, just its error line, and the next cases still run. The exit code stays 0 either way. Cases
// must be lambdas without captures to convert to the plain function pointer.
void guarded(const char* name, void (*f)(const char*))
{
  try {
    f(name);
  } catch (const std::exception& e) {
    std::printf("%s error %s\n", name, e.what());
  }
}

}  // namespace

int main()
{
  // A decimal comma would be indistinguishable from the comma between points.
  std::setlocale(LC_ALL, "C");
  guarded("segment_bufferize", [](const char* n) { printArea(n, {seg(0, 0, 4, 0).bufferize(0.5).getBoundary()}); });
  guarded("segment_chain", [](const char* n) { printArea(n, {bufferizeCurveChain({seg(0, 0, 4, 0)}, 0.5)}); });
  guarded("square_out", [](const char* n) {
    printArea(n, {bufferizeCurveChain(path({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true), 0.5)});
  });
  // The square runs counter-clockwise, so its right side is outside and a negative distance goes
  // inward: the side left is 1 - 2 * 0.25 = 0.5.
  guarded("square_in", [](const char* n) {
    printArea(n, {bufferizeCurveChain(path({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true), -0.25)});
  });
  // Each notch is 2 wide and 2 deep. Offsets of 0.3 from its two sides cross at about y = 1.67, so
  // the notches get shallower but stay open.
  guarded("zigzag", [](const char* n) {
    printArea(n, {bufferizeCurveChain(path({{0, 0}, {6, 0}, {6, 3}, {5, 1}, {4, 3}, {3, 1}, {2, 3}, {1, 1}, {0, 3}},
                                           true),
                                      0.3)});
  });
  // Gaps of 0.002 at two corners, bridged by the joins and the tracing.
  guarded("gaps", [](const char* n) {
    printArea(n, {bufferizeCurveChain({seg(0, 0, 2, 0), seg(2.002, 0, 2.002, 2), seg(2.002, 2, 0, 2),
                                       seg(0, 2.002, 0, 0)},
                                      0.25)});
  });
  // Lobes running opposite ways: the zone to the right is the counter-clockwise
  // lobe's, with the sharp corner where the offsets cross.
  guarded("figure_eight", [](const char* n) {
    printArea(n, {bufferizeCurveChain(path({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, true), 0.1)});
  });
  // The curves cross at (1, 1). The left lobe is counter-clockwise with area 4, the right one
  // clockwise with area 1, so the signed areas do not cancel as in the even figure eight.
  guarded("figure_eight_uneven_out", [](const char* n) {
    printArea(n, {bufferizeCurveChain(path({{-1, -1}, {2, 2}, {2, 0}, {-1, 3}}, true), 0.05)});
  });
  guarded("figure_eight_uneven_in", [](const char* n) {
    printArea(n, {bufferizeCurveChain(path({{-1, -1}, {2, 2}, {2, 0}, {-1, 3}}, true), -0.05)});
  });
  guarded("hallway_segment", [](const char* n) { printMulti(n, makeHallWay({seg(0, 0, 4, 0)}, 0.5)); });
  guarded("hallway_corner", [](const char* n) {
    printMulti(n, makeHallWay(path({{0, 0}, {4, 0}, {4, 3}}, false), 0.5));
  });
  // The bands cover y from -0.5 to 0.5 and from 2.5 to 3.5, so two components are expected.
  guarded("hallway_apart", [](const char* n) {
    printMulti(n, makeHallWay({seg(0, 0, 4, 0), seg(0, 3, 4, 3)}, 0.5));
  });
  guarded("hallway_polyline", [](const char* n) {
    printMulti(n, makeHallWay({Curve2D(makePolyLine({pt(0, 0), pt(3, 0), pt(3, 3), pt(6, 4)})), seg(6, 4, 8, 2)}, 0.4));
  });
  // A right turn, then a left one: the offset is cut at (3.5, -0.5) and goes round (4, -3) on an
  // arc.
  guarded("offset_open_right", [](const char* n) {
    printLine(n, bufferizeCurves(path({{0, 0}, {4, 0}, {4, -3}, {7, -3}}, false), 0.5));
  });
  guarded("offset_open_left", [](const char* n) {
    printLine(n, bufferizeCurves(path({{0, 0}, {4, 0}, {4, 3}, {7, 3}}, false), 0.5));
  });
  // Clockwise, so the right side is inside and the 3 by 2 rectangle shrinks to 2 by 1.
  guarded("offset_closed", [](const char* n) {
    printLine(n, bufferizeCurves(path({{0, 0}, {0, 2}, {3, 2}, {3, 0}}, true), 0.5));
  });
  return 0;
}
