// Answers line commands on standard input with the planar wind spiral's own
// results, one line each, for the independent model in planar_spiral_model.py.
//   S cx cy azimuth theta0 theta1 radius delay   main constructor
//   F cx cy tx ty finalAzimuth delay clockWise     from a final line
//   Z                  stored theta0 theta1 delay ratio ux uy length chordError
//   P t                point       V                cached polyline's vertices
//   IL ox oy dx dy     line        IS ax ay bx by   segment
//   IC cx cy r         circle      TP px py         tangents through a point
//   PA x y             parameter   CU t             curvature

#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/WindSpiralEuclidean2D.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace QRN::ShapeKernel;

namespace {

void printPoints(const std::vector<PointEuclidean2D>& points)
{
  std::printf("%zu", points.size());
  for (const PointEuclidean2D& p : points)
    std::printf(" %.17g %.17g", p.x(), p.y());
  std::printf("\n");
}

}  // namespace

int main()
{
  std::unique_ptr<WindSpiralEuclidean2D> spiral;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string op;
    in >> op;
    try {
      if (op == "S") {
        double cx, cy, az, t0, t1, r, d;
        in >> cx >> cy >> az >> t0 >> t1 >> r >> d;
        spiral = std::make_unique<WindSpiralEuclidean2D>(LineEuclidean2D(PointEuclidean2D(cx, cy), az), t0, t1, r, d);
        std::printf("ok\n");
      } else if (op == "F") {
        double cx, cy, tx, ty, faz, d;
        int cw;
        in >> cx >> cy >> tx >> ty >> faz >> d >> cw;
        spiral = std::make_unique<WindSpiralEuclidean2D>(PointEuclidean2D(cx, cy), PointEuclidean2D(tx, ty),
                                                         LineEuclidean2D(PointEuclidean2D(0, 0), faz), d, cw != 0);
        std::printf("ok\n");
      } else if (op == "Z") {
        const WindSpiralEuclidean2D& s = *spiral;
        const QRNReal2D u = s.centerDir().direction();
        std::printf("%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", s.storedTheta0(), s.storedTheta1(),
                    -s.delayAngle() * 3.141592653589793 / 180.0, s.windEffectRatio(), u.x, u.y, s.length(),
                    s.getChordApproximationError(100));
      } else if (op == "P") {
        double t;
        in >> t;
        const PointEuclidean2D p = spiral->evaluateAt(t);
        std::printf("%.17g %.17g\n", p.x(), p.y());
      } else if (op == "V") {
        printPoints(spiral->getApproximation().getPoints());
      } else if (op == "IL") {
        double ox, oy, dx, dy;
        in >> ox >> oy >> dx >> dy;
        printPoints(spiral->intersectLine(LineEuclidean2D(PointEuclidean2D(ox, oy), PointEuclidean2D(ox + dx, oy + dy))));
      } else if (op == "IS") {
        double ax, ay, bx, by;
        in >> ax >> ay >> bx >> by;
        printPoints(spiral->intersectSegment(SegmentEuclidean2D(PointEuclidean2D(ax, ay), PointEuclidean2D(bx, by)), false));
      } else if (op == "IC") {
        double cx, cy, r;
        in >> cx >> cy >> r;
        printPoints(spiral->intersectArc(makeCircle(PointEuclidean2D(cx, cy), r, true), false));
      } else if (op == "TP") {
        double px, py;
        in >> px >> py;
        printPoints(spiral->tangentTowardsPoint(PointEuclidean2D(px, py)));
      } else if (op == "PA") {
        double x, y;
        in >> x >> y;
        std::printf("%.17g\n", spiral->parameterAt(PointEuclidean2D(x, y)));
      } else if (op == "CU") {
        double t;
        in >> t;
        std::printf("%.17g\n", spiral->curvatureAt(t));
      } else {
        std::printf("err unknown\n");
      }
    } catch (const QRN::EXCEPTION::Exception& e) {
      std::printf("err %s\n", e.what());
    }
    std::fflush(stdout);
  }
  return 0;
}
