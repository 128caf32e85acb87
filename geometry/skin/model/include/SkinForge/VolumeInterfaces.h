#pragma once
// What the host sees of the volumes rebuilt from the surface mesh.

#include <SurfKit/QRNReal3D.h>

namespace QRN::CompGeom::Mesher {

class Volume
{
public:
  virtual ~Volume() = default;
  // 1 inside, 0 outside, -1 undecided.
  virtual int containsPoint(const QRNReal3D& point) const = 0;
  virtual void getBoundingBox(QRNReal3D& min, QRNReal3D& max) const = 0;
  virtual QRNReal3D getCenter() const = 0;
};

class VolumeList
{
public:
  virtual ~VolumeList() = default;
  virtual Volume* getVolume(int id) const = 0;
};

} // namespace QRN::CompGeom::Mesher
