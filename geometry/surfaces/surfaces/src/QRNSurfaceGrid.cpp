/*
 * Holds the triangle grid of a surface and decides when it is built and which triangles stay. The
 * setters record a mode with its settings and drop the old triangles; computeGrid later builds
 * them once and marks the grid computed. Single triangles can map between (u, v) and space,
 * treating the surface as flat across them.
 */
#include <SurfKit/QRNSurfaceGrid.h>

#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <cmath>

// Solves for the weights s and t by Cramer's rule. With corners (0,0), (1,0), (0,1), the input
// (0.25, 0.5) gives s = 0.25 and t = 0.5. Inputs outside the triangle are extrapolated.
QRNReal3D QRNSurfaceGrid::Triangle::evaluateAt(const QRNReal2D& uv) const
{
  const QRNReal2D &A = params[0], &B = params[1], &C = params[2];
  const double w = (B.x - A.x) * (C.y - A.y) - (C.x - A.x) * (B.y - A.y);
  if (!(std::fabs(w) > 0.0))
    return points[0];
  const double s = ((uv.x - A.x) * (C.y - A.y) - (C.x - A.x) * (uv.y - A.y)) / w;
  const double t = ((B.x - A.x) * (uv.y - A.y) - (uv.x - A.x) * (B.y - A.y)) / w;
  return points[0] + s * (points[1] - points[0]) + t * (points[2] - points[0]);
}

// A least-squares solution, which ignores the offset from the triangle's plane. With edges (2,0,0)
// and (0,2,0) and d = (1,0.5,3), D is 16, s is 0.5 and t is 0.25.
QRNReal2D QRNSurfaceGrid::Triangle::parametersAt(const QRNReal3D& p) const
{
  const QRNReal3D e1 = points[1] - points[0], e2 = points[2] - points[0], d = p - points[0];
  const double D = e1.dot(e1) * e2.dot(e2) - e1.dot(e2) * e1.dot(e2);
  if (!(std::fabs(D) > 0.0))
    return params[0];
  const double s = (d.dot(e1) * e2.dot(e2) - d.dot(e2) * e1.dot(e2)) / D;
  const double t = (d.dot(e2) * e1.dot(e1) - d.dot(e1) * e1.dot(e2)) / D;
  return params[0] + (params[1] - params[0]) * s + (params[2] - params[0]) * t;
}

void QRNSurfaceGrid::clear()
{
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<Triangle>().swap(triangles);
  computed = false;
}

void QRNSurfaceGrid::copySettingsFrom(const QRNSurfaceGrid& other)
{
  mode = other.mode;
  uSamples = other.uSamples;
  vSamples = other.vSamples;
  step = other.step;
  filter = other.filter;
  clear();
}

void QRNSurface::setGridFixed(int nu, int nv, int filter)
{
  QRNSurfaceGrid settings;
  settings.mode = QRNSurfaceGrid::Fixed;
  settings.uSamples = nu;
  settings.vSamples = nv;
  settings.step = 0.1;
  settings.filter = filter;
  grid.copySettingsFrom(settings);
}

void QRNSurface::setGridAdapt(int n, int filter)
{
  QRNSurfaceGrid settings;
  settings.mode = QRNSurfaceGrid::Adapt;
  settings.uSamples = n;
  settings.vSamples = n;
  settings.step = 0.1;
  settings.filter = filter;
  grid.copySettingsFrom(settings);
}

void QRNSurface::setGridTess(double step, int filter)
{
  QRNSurfaceGrid settings;
  settings.mode = QRNSurfaceGrid::Tess;
  settings.uSamples = 60;
  settings.vSamples = 60;
  settings.step = step;
  settings.filter = filter;
  grid.copySettingsFrom(settings);
}

void QRNSurface::setGrid(const QRNSurfaceGrid& settings) { grid.copySettingsFrom(settings); }

// The low three bits of filter choose what to keep: 1 inside, 2 outside, 4 crossing a loop. Filter
// 5 thus keeps inside and crossing triangles. With none set nothing is built, yet the grid still
// counts as computed.
void QRNSurface::computeGrid()
{
  if (grid.computed)
    return;
  const int classes = grid.filter & 7;
  if (classes != 0)
  {
    bool built = false;
    switch (grid.mode)
    {
    case QRNSurfaceGrid::Fixed: built = computeGridFixed(grid.uSamples, grid.vSamples); break;
    case QRNSurfaceGrid::Adapt: built = computeGridAdapt(grid.uSamples); break;
    case QRNSurfaceGrid::Tess: built = computeGridTess(grid.step); break;
    default: break;
    }
    if (!built)
      computeGridAdapt(30);
    // With all three bits set no triangle can be dropped, so the costly classification is skipped
    // and containment is not filled in.
    if (classes != 7)
    {
      for (QRNSurfaceGrid::Triangle& triangle : grid.triangles)
      {
        const int r = containsTriangle(triangle.params);
        triangle.containment = r == 1 ? 1 : (r == 0 ? 2 : 4);
      }
      grid.triangles.erase(std::remove_if(grid.triangles.begin(), grid.triangles.end(),
                                          [this](const QRNSurfaceGrid::Triangle& triangle)
                                          { return (triangle.containment & grid.filter) == 0; }),
                           grid.triangles.end());
    }
  }
  grid.computed = true;
}
