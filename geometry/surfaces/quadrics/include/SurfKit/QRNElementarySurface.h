#pragma once
// The base of the analytic surfaces placed by a frame: the cone, the
// cylinder, the disk and the ellipsoid. `orientation` holds the local frame
// in its columns (the identity unless given); each surface keeps its own
// position (a base centre or a centre) and reaches the frame through it.

#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/QRNSurface.h>
#include <SurfKit/SurfKitExport.h>

class SURFKIT_EXPORT QRNElementarySurface : public QRNSurface
{
public:
  // The tolerance of the surface's record, 0 without one.
  double tolerance() const;
  // The frame's third column.
  QRNReal3D axis() const { return orientation.column(2); }

  QRNMatrix3D orientation;

protected:
  QRNElementarySurface(QRNSkinParameters* parameters, QRNGeometricalObject::Type type);
  QRNElementarySurface(QRNSkinParameters* parameters, QRNGeometricalObject::Type type, const QRNMatrix3D& frame);
  QRNElementarySurface(const QRNElementarySurface& other);
  QRNElementarySurface& operator=(const QRNElementarySurface& other);
  ~QRNElementarySurface() override;

  // A point of space in the frame placed at `origin`, and back.
  QRNReal3D toFrame(const QRNReal3D& point, const QRNReal3D& origin) const
  {
    return orientation.transposed() * (point - origin);
  }
  QRNReal3D fromFrame(const QRNReal3D& origin, const QRNReal3D& local) const { return origin + orientation * local; }
};
