#pragma once
// The cached sample grid of a surface: triangles with corners in parameter
// space and on the surface, built once per settings change.

#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/SurfKitExport.h>

#include <vector>

class SURFKIT_EXPORT QRNSurfaceGrid
{
public:
  enum Mode { Fixed = 0, Adapt = 1, Tess = 2 };

  struct SURFKIT_EXPORT Triangle
  {
    QRNReal3D points[3];
    QRNReal2D params[3];
    int containment = 0;

    // Linear maps between the two triangles; a degenerate triangle answers its first corner.
    QRNReal3D evaluateAt(const QRNReal2D& uv) const;
    QRNReal2D parametersAt(const QRNReal3D& p) const;
  };

  void clear();
  void copySettingsFrom(const QRNSurfaceGrid& other);

  int mode = Adapt;
  int uSamples = 60;
  int vSamples = 60;
  double step = 0.1;
  int filter = 5;
  std::vector<Triangle> triangles;
  bool computed = false;
};
