// Inversion, line and segment crossings, shadows, boundary tracts and cuts of
// the B-spline surface that are still to come: each answers failure without
// touching the surface, so callers take their refusal paths.
#include <SurfKit/QRNNUBSSurface.h>

bool QRNNUBSSurface::parametersAt(const QRNReal3D&, double&, double&)
{
  return false;
}

int QRNNUBSSurface::pointInversionAt(const QRNReal3D&, std::vector<QRNReal2D>&, double)
{
  return 0;
}

void QRNNUBSSurface::addCanonicalHorizontalBoundaryIntersections(double, std::vector<double>&) {}

int QRNNUBSSurface::computeXYShadow(double*& coordinates, bool)
{
  coordinates = nullptr;
  return 0;
}

int QRNNUBSSurface::intersectsStraightLine(const QRNReal3D&, const QRNReal3D&, double&, double&, double&, double)
{
  return 0;
}

bool QRNNUBSSurface::coarseSegmentIntersection(QRNSegment&, double&, double&)
{
  return false;
}

QRNLine* QRNNUBSSurface::getCanonicalBoundaryTract(int)
{
  return nullptr;
}

void QRNNUBSSurface::removeDegenerateTracts(int, int, int, int) {}

bool QRNNUBSSurface::splitSurfaceInU(double, QRNNUBSSurface*& first, QRNNUBSSurface*& second)
{
  first = nullptr;
  second = nullptr;
  return false;
}

bool QRNNUBSSurface::splitSurfaceInV(double, QRNNUBSSurface*& first, QRNNUBSSurface*& second)
{
  first = nullptr;
  second = nullptr;
  return false;
}
