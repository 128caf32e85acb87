/*
 * Limits a surface to the rectangle [u0, u1] x [v0, v1] and triangulates it on an even grid. The
 * constructor sets the cell counts, computeGridFixed fills the grid with triangles that carry both
 * parameters and points, and coarseSegmentIntersection searches those triangles. Its answer is
 * therefore a point on the flat grid, near the surface but not refined onto it.
 */
#pragma once
// The analytic test surfaces over a chosen parameter rectangle, with a fixed
// grid of two triangles per cell and the coarse segment crossing through that
// grid, so the general intersections run on them.

#include "AnalyticSurfaces.h"

#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNSegment.h>

template <class Base>
class Gridded : public Base
{
public:
  template <class... Args>
  Gridded(QRNSkinParameters* parameters, double u0, double u1, double v0, double v1, int nu, int nv, Args... args)
      : Base(parameters, args...), u0(u0), u1(u1), v0(v0), v1(v1)
  {
    this->setGridFixed(nu, nv, 7);
  }
  Gridded* copy() const override { return new Gridded(*this); }

  using QRNSurface::contains;
  int contains(double u, double v, double tol) override
  {
    // The edges count as inside, widened by tol on every side.
    return u >= u0 - tol && u <= u1 + tol && v >= v0 - tol && v <= v1 + tol ? 1 : 0;
  }
  void getExternalBoundaryBox(QRNReal2D& min, QRNReal2D& max) override
  {
    min = QRNReal2D(u0, v0);
    max = QRNReal2D(u1, v1);
  }
  bool coarseSegmentIntersection(QRNSegment& segment, double& u, double& v) override
  {
    // The triangles have to exist before the search. The first one hit in storage order decides
    // the answer, and on a miss u and v keep their values.
    this->computeGrid();
    const QRNReal3D ends[2] = {segment.getStart(), segment.getEnd()};
    for (const QRNSurfaceGrid::Triangle& t : this->grid.triangles)
    {
      QRNReal3D p;
      if (QRNMath::segmentIntersection(t.points, ends, p, 1e-12))
      {
        const QRNReal2D uv = t.parametersAt(p);
        u = uv.x;
        v = uv.y;
        return true;
      }
    }
    return false;
  }
  using QRNSurface::computeGenericIntersection;

protected:
  bool computeGridFixed(int nu, int nv) override
  {
    for (int i = 0; i < nu; ++i)
      for (int j = 0; j < nv; ++j)
      {
        const auto at = [&](int a, int b)
        { return QRNReal2D(u0 + (u1 - u0) * a / nu, v0 + (v1 - v0) * b / nv); };
        // Corners run round the cell, and both triangles share the diagonal from a to c with the
        // same orientation. For u from -1.2 to 1.2 and nu = 24 a cell is 0.1 wide.
        const QRNReal2D a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
        for (const auto& corners : {std::array<QRNReal2D, 3>{a, b, c}, std::array<QRNReal2D, 3>{a, c, d}})
        {
          QRNSurfaceGrid::Triangle t;
          for (int k = 0; k < 3; ++k)
          {
            t.params[k] = corners[k];
            t.points[k] = this->evaluateAt(corners[k]);
          }
          this->grid.triangles.push_back(t);
        }
      }
    return true;
  }

  double u0, u1, v0, v1;
};

using GridCylinder = Gridded<CylinderPatch>;
using GridParaboloid = Gridded<Paraboloid>;
