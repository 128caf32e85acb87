// Answers line commands on standard input with the ellipsoidic spirals' own
// results, one line each, for the independent model in
// ellipsoidic_spiral_model.py. Angles in degrees unless named radians.
//   W lon lat azimuth theta0 theta1 radius delay   wind spiral
//     -> centreLon centreLat centreDir radius delayAngle ratio theta0 theta1 length (radians for angles)
//   M lon lat azimuth radius ratio theta0 theta1   moving spiral
//     -> centreLon centreLat centreDir radius ratio theta0 theta1 length
//   P t                                            the current spiral's point: lon lat

#include <ShapeKernel/EllipsoidicSpirals.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

using namespace QRN::ShapeKernel;
namespace engine = QRN::ShapeKernel::EllipsoidicEngine;

int main()
{
  std::unique_ptr<WindSpiralEllipsoidic2D> wind;
  std::unique_ptr<MovingSpiralEllipsoidic2D> moving;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    in.imbue(std::locale::classic());
    std::string op;
    in >> op;
    try {
      if (op == "W") {
        double lon, lat, az, t0, t1, r, d;
        in >> lon >> lat >> az >> t0 >> t1 >> r >> d;
        moving.reset();
        const LineEllipsoidic2D centreLine(PointEllipsoidic2D(lon, lat), az);
        wind = std::make_unique<WindSpiralEllipsoidic2D>(centreLine, t0, t1, r, d);
        engine::WindSpiral W;
        wind->fm_fillStructure(&W, 0, false);
        std::printf("%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", W.center.lon, W.center.lat, W.centerDir,
                    W.radius, W.delayAngle, W.windEffectRatio, W.theta0, W.theta1, wind->length());
      } else if (op == "M") {
        double lon, lat, az, r, k, t0, t1;
        in >> lon >> lat >> az >> r >> k >> t0 >> t1;
        wind.reset();
        const LineEllipsoidic2D centreLine(PointEllipsoidic2D(lon, lat), az);
        moving = std::make_unique<MovingSpiralEllipsoidic2D>(centreLine, r, k, t0, t1);
        engine::MovingSpiral M;
        moving->fm_fillStructure(&M, 0);
        std::printf("%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", M.center.lon, M.center.lat, M.centerDir,
                    M.radius, M.windEffectRatio, M.theta0, M.theta1, moving->length());
      } else if (op == "P") {
        double t;
        in >> t;
        if (!wind && !moving) {
          std::printf("error no spiral\n");
        } else {
          const PointEllipsoidic2D p = wind ? wind->evaluateAt(t) : moving->evaluateAt(t);
          std::printf("%.17g %.17g\n", p.longitude(), p.latitude());
        }
      } else {
        std::printf("error unknown command\n");
      }
    } catch (const std::exception& e) {
      std::printf("error %s\n", e.what());
    }
    std::fflush(stdout);
  }
  return 0;
}
