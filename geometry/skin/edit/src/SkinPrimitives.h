#pragma once
// Cylinders and cones inserted in two halves with their caps and seams, and
// tilted cones from their canonical geometry or their axes and tilts, as
// separate patches whose shared boundaries the next sewing merges.

#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal3D.h>

class QRNMeshCanonicalCone;
class QRNSkin;

class SkinPrimitives
{
public:
  explicit SkinPrimitives(QRNSkin& skin);

  // A radius below the tolerance gives the axis segment (false), a height
  // below it one disk.
  bool cylinder(double radius, double height, const QRNReal3D& base, const QRNMatrix3D& orientation, int group);
  // Radii a (bottom) and b (top); equal within the tolerance, a cylinder.
  bool cone(double a, double b, double h, const QRNReal3D& base, const QRNMatrix3D& orientation, int group);
  bool tiltedCone(QRNMeshCanonicalCone* cone, bool upperCap, bool lowerCap, int group, bool relaxed);
  bool tiltedCone(QRNMeshCanonicalCone* cone, bool caps, int group, bool relaxed);
  bool tiltedCone(double lowerAxisX, double lowerAxisY, double upperAxisX, double upperAxisY,
                  const QRNReal3D& lowerCentre, double height, const QRNMatrix3D& orientation, double lowerTilt,
                  double upperTilt, bool upperCap, bool lowerCap, int group, bool relaxed);
  bool tiltedCone(double lowerAxisX, double lowerAxisY, double upperAxisX, double upperAxisY,
                  const QRNReal3D& lowerCentre, double height, const QRNMatrix3D& orientation, double lowerTilt,
                  double upperTilt, bool caps, int group, bool relaxed);

private:
  QRNSkin& skin;
};
