// The reflector from a grid file of heights. The file is untrusted: every
// value is checked and the grid must fit in what the file still holds before
// anything is allocated.
#include <SurfKit/QRNFastModeler.h>

#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNTensor.h>
#include <SurfKit/RecordGrammar.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <locale>
#include <memory>
#include <sstream>
#include <string>

namespace {

struct GridFileCloser
{
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using GridFile = std::unique_ptr<std::FILE, GridFileCloser>;

// A whole line, however long, without its end; false at the end of the file.
bool readWholeLine(std::FILE* file, std::string& line)
{
  line.clear();
  int c;
  while ((c = std::fgetc(file)) != EOF && c != '\n')
    line.push_back(static_cast<char>(c));
  return c != EOF || !line.empty();
}

// The first `count` numbers of the line, in the C locale.
template <class T>
bool scanNumbers(const std::string& line, T* values, int count)
{
  std::istringstream in(line);
  in.imbue(std::locale::classic());
  for (int i = 0; i < count; ++i)
    if (!(in >> values[i]))
      return false;
  return true;
}

long remainingBytes(std::FILE* file)
{
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
    return -1;
  const long end = std::ftell(file);
  if (std::fseek(file, here, SEEK_SET) != 0)
    return -1;
  return end - here;
}

struct HeightGrid
{
  double bounds[4] = {0.0, 0.0, 0.0, 0.0};  // x start, y start, x end, y end
  QRNTensor<QRNReal3D, 2> net;
};

bool readHeightGrid(std::FILE* file, HeightGrid& grid)
{
  std::string line;
  int counts[2] = {0, 0};
  // The title line, then the bounds line and the counts line.
  if (!readWholeLine(file, line) || !readWholeLine(file, line) || !scanNumbers(line, grid.bounds, 4) ||
      !readWholeLine(file, line) || !scanNumbers(line, counts, 2))
    return false;
  for (double bound : grid.bounds)
    if (!std::isfinite(bound))
      return false;
  const int nx = counts[0], ny = counts[1];
  if (nx < 2 || ny < 2)
    return false;
  // Each height takes a digit and a separator (the last one none).
  const long available = remainingBytes(file);
  const long long heights = static_cast<long long>(nx) * ny;
  if (available < 0 || heights > (static_cast<long long>(available) + 1) / 2)
    return false;
  // The last node lies on the end bounds, where the interpolation puts
  // parameter 1 and the ellipse mapping puts its u = 1 (and v = 1).
  const double dx = (grid.bounds[2] - grid.bounds[0]) / (nx - 1);
  const double dy = (grid.bounds[3] - grid.bounds[1]) / (ny - 1);
  grid.net.allocate(nx, ny);
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      double z = 0.0;
      if (RecordGrammar::scanC(file, "%lf", &z) != 1 || !std::isfinite(z))
        return false;
      grid.net(i, j) = QRNReal3D(grid.bounds[0] + i * dx, grid.bounds[1] + j * dy, z);
    }
  return true;
}

}  // namespace

QRNNUBSSurface* QRNFastModeler::createGraspReflector(const char* path, bool trim, bool keepInside,
                                                     const double* ellipse, const QRNReal3D& center,
                                                     const QRNMatrix3D& orientation, QRNSkinParameters* parameters)
{
  if (!path)
    return nullptr;
  HeightGrid grid;
  {
    GridFile file(std::fopen(path, "r"));
    if (!file || !readHeightGrid(file.get(), grid))
      return nullptr;
  }
  std::unique_ptr<QRNNUBSSurface> surface(QRNNUBSSurface::interpolate(grid.net, 1, 1, parameters));
  if (!surface || !surface->init(true))
    return nullptr;

  if (trim && ellipse) {
    const double xs = grid.bounds[0], ys = grid.bounds[1], xe = grid.bounds[2], ye = grid.bounds[3];
    const int nx = grid.net.size(0), ny = grid.net.size(1);
    const double dx = (xe - xs) / (nx - 1), dy = (ye - ys) / (ny - 1);
    const QRNReal3D middle(ellipse[0], ellipse[1], 0.0);
    const double twoPi = 6.283185307179586;
    // The arc's first semi-axis is the larger one: along y when the y one is larger.
    std::unique_ptr<QRNArc> arc(ellipse[2] >= ellipse[3]
                                    ? new QRNArc(parameters, ellipse[2], ellipse[3], 0.0, twoPi, middle, QRNMatrix3D())
                                    : new QRNArc(parameters, ellipse[3], ellipse[2], 0.0, twoPi, middle,
                                                 QRNMatrix3D(0.0, -1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0)));
    arc->init(true);
    const double step = (std::fabs(dx) + std::fabs(dy)) / 10.0;
    const std::vector<QRNReal3D> samples = arc->sample(step, step);
    std::vector<QRNReal2D> points;
    points.reserve(samples.size());
    for (const QRNReal3D& p : samples)
      points.emplace_back((p.x - xs) / (xe - xs), (p.y - ys) / (ye - ys));
    // The ellipse's own box, bounds included.
    const double ax = std::fabs(ellipse[2]), ay = std::fabs(ellipse[3]);
    const bool fits = points.size() >= 3 && ellipse[0] - ax >= std::min(xs, xe) &&
                      ellipse[0] + ax <= std::max(xs, xe) && ellipse[1] - ay >= std::min(ys, ye) &&
                      ellipse[1] + ay <= std::max(ys, ye);
    if (fits) {
      surface->insBoundaryLoop(points, keepInside);
      surface->init(true);
    }
  }
  surface->rotate(orientation);
  surface->move(center);
  // The box and the sample grid that inversion starts from follow the net.
  surface->init(true);
  return surface.release();
}
