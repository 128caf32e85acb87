#pragma once
// The solid bounded by a list of surfaces, in order. The solid owns them:
// copies and assignments copy every surface (and init the copies), the
// destructor destroys them. The transforms reach every surface and refresh
// its box; the solid's own box only grows (computeBoundingBox extends it by
// the surfaces' boxes without resetting it).
//
// Its text record holds the surface count only: a complex solid read back
// has no surfaces.

#include <SurfKit/QRNSolid.h>

#include <ostream>
#include <vector>

class QRNSurface;

class SURFKIT_EXPORT QRNComplexSolid : public QRNSolid
{
public:
  explicit QRNComplexSolid(QRNSkinParameters* parameters);
  // Takes the surfaces as they are (no copies); the caller must not release them.
  QRNComplexSolid(QRNSkinParameters* parameters, std::vector<QRNSurface*>& surfaces);
  // A fresh base with the other's record (no paint settings, an empty box)
  // and an initialised copy of each surface.
  QRNComplexSolid(const QRNComplexSolid& other);
  // The surfaces held before are destroyed, then replaced by copies of the other's.
  QRNComplexSolid& operator=(const QRNComplexSolid& other);
  ~QRNComplexSolid() override;

  std::ostream& getHTMLInfo(std::ostream& out) const override;
  QRNComplexSolid* copy() const override;
  // "\tCOMPLEX_SOLID\t<count>\n" only.
  bool saveGeometry(std::FILE* file) const override;
  void computeBoundingBox() override;
  void move(const QRNReal3D& offset) override;
  void rotate(const QRNMatrix3D& rotation) override;
  void scale(double factor) override;

  // Reads the count and drops it: no surfaces.
  static QRNComplexSolid* readGeometry(std::FILE* file, QRNSkinParameters* parameters);

  std::vector<QRNSurface*> surfaces;

private:
  void copySurfacesOf(const QRNComplexSolid& other);
  void releaseSurfaces();
};
