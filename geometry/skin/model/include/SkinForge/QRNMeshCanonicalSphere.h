#pragma once
// The canonical sphere: centre and radius (metres). It also stands for a
// scatterer, a sphere with a second, electromagnetic radius that is stored
// as given and never derived from the geometry. In the skin file the
// scatterer state travels as the attribute "SCATTERER" (the EM radius at 12
// significant digits), which saveGeometry keeps up to date.

#include <SkinForge/QRNMeshCanonicalObj.h>
#include <SkinForge/SkinForgeExport.h>

class QRNSphere;

class SKINFORGE_EXPORT QRNMeshCanonicalSphere : public QRNMeshCanonicalObj
{
public:
  static QRNPainter* painter;

  explicit QRNMeshCanonicalSphere(QRNSkinParameters* parameters);
  QRNMeshCanonicalSphere(QRNSkinParameters* parameters, double radius, QRNReal3D center, int group, bool scatterer,
                         double emRadius);
  // The kit sphere's parameters, radius and centre (its half flag is not used).
  QRNMeshCanonicalSphere(const QRNSphere& sphere, int group, bool scatterer, double emRadius);
  QRNMeshCanonicalSphere(const QRNMeshCanonicalSphere& other);
  QRNMeshCanonicalSphere& operator=(const QRNMeshCanonicalSphere& other);
  ~QRNMeshCanonicalSphere() override;

  std::ostream& getHTMLInfo(std::ostream& out) const override;
  void draw() override;
  void basicDraw() override;
  QRNMeshCanonicalSphere* copy() const override;
  // Radius and centre; group, scatterer flag and EM radius take no part.
  bool equals(const QRNMeshCanonicalObj* other, double tol) const override;
  void move(const QRNReal3D& translation) override;
  void rotate(const QRNMatrix3D& rotation) override;
  // The EM radius is not scaled.
  void scale(double factor) override;
  void symmetrize(const QRNReal3D& point, const QRNReal3D& normal) override;
  QRNBox box() const override;
  // |p − centre| − tol ≤ radius.
  bool contains(const QRNReal3D& point, double tol) const override;
  // Also sets (scatterer) or removes the attribute "SCATTERER".
  void saveGeometry(std::FILE* file) const override;
  // Code, group, radius, centre, then a scatterer flag (int) and the EM
  // radius for every sphere, so that a stream of records stays aligned.
  void saveGeometryAsBin(QRNBinaryStream& stream) const override;
  // "P" and "S".
  bool isValid(char letter) const override;

  using QRNMeshCanonicalObj::copy;
  using QRNMeshCanonicalObj::move;

  // The record after its keyword line; null when a line falls short. The
  // result is no scatterer: the skin reader restores that from the attributes.
  static QRNMeshCanonicalSphere* readGeometry(std::FILE* file, QRNSkinParameters* parameters);
  static QRNMeshCanonicalSphere* readGeometryAsBin(QRNBinaryStream& stream, QRNSkinParameters* parameters);

  const QRNReal3D& getCenter() const { return center; }
  double getRadius() const { return radius; }
  bool isScatterer() const { return scatterer; }
  double getEMRadius() const { return emRadius; }
  void setScatterer(bool value, double radiusEM)
  {
    scatterer = value;
    emRadius = radiusEM;
  }

private:
  QRNReal3D center;
  double radius = 0.0;
  bool scatterer = false;
  double emRadius = 0.0;
};
