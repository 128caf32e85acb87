// Answers one question per input line for the NumPy checks, in the C locale:
//   fitplane n x0 y0 z0 ...      -> ok cx cy cz nx ny nz
//   quadratic a b c              -> count x1 x2
//   round x digits mode          -> value
//   histogram bins min max n v.. -> bins, then the 2 x bins edges, then the 2 x bins counts
//   orient px py qx qy rx ry     -> -1, 0 or 1
//   cell px py qx qy rx ry       -> 0 or 1
//   cross ax ay bx by cx cy dx dy -> 0, or 1 x y
#include <SurfKit/Fitting.h>
#include <SurfKit/QRNInt2D.h>
#include <SurfKit/QRNMath.h>

#include <cstdio>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

void print(std::ostream& out, double v)
{
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  out << ' ' << text;
}

}  // namespace

int main()
{
  std::cin.imbue(std::locale::classic());
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    in.imbue(std::locale::classic());
    std::string command;
    in >> command;
    std::ostringstream out;
    if (command == "fitplane") {
      int n = 0;
      in >> n;
      std::vector<QRNReal3D> points(n > 0 ? n : 0);
      for (QRNReal3D& p : points)
        in >> p.x >> p.y >> p.z;
      QRNReal3D centroid, normal;
      out << (fitPlane(points, centroid, normal) ? 1 : 0);
      for (double v : {centroid.x, centroid.y, centroid.z, normal.x, normal.y, normal.z})
        print(out, v);
    } else if (command == "quadratic") {
      double a, b, c, x1 = 0.0, x2 = 0.0;
      in >> a >> b >> c;
      out << solveQuadratic(a, b, c, x1, x2);
      print(out, x1);
      print(out, x2);
    } else if (command == "round") {
      double x;
      int digits, mode;
      in >> x >> digits >> mode;
      print(out, QRNMath::roundToSignificant(x, digits, mode));
    } else if (command == "histogram") {
      int bins = 0, n = 0;
      double min, max;
      in >> bins >> min >> max >> n;
      std::vector<float> values(n > 0 ? n : 0);
      for (float& v : values)
        in >> v;
      std::vector<float> edges, counts;
      histogram(values, min, max, edges, counts, bins);
      out << edges.size() / 2;
      for (float v : edges)
        print(out, v);
      for (float v : counts)
        print(out, v);
    } else if (command == "orient" || command == "cell") {
      int c[6] = {};
      for (int& v : c)
        in >> v;
      out << (command == "orient" ? latticeOrientation(c[0], c[1], c[2], c[3], c[4], c[5])
                                  : (QRNMath::boxesOverlapInt(c[0], c[1], c[2], c[3], c[4], c[5]) ? 1 : 0));
    } else if (command == "cross") {
      int c[8] = {};
      for (int& v : c)
        in >> v;
      QRNInt2D result(-1, -1);
      if (QRNMath::segmentsIntersectInt(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], &result))
        out << "1 " << result.x << ' ' << result.y;
      else
        out << "0 " << result.x << ' ' << result.y;
    } else {
      std::cerr << "unknown command: " << command << '\n';
      return 2;
    }
    std::cout << out.str() << '\n';
  }
  return 0;
}
