#pragma once
// The canonical elliptic disk: semi-axes a (local x) and b (local y), a
// centre and a frame O whose columns are the local axes; the disk lies in
// the plane of the first two, the third is its normal. Metres.

#include <SkinForge/QRNMeshCanonicalObj.h>
#include <SkinForge/SkinForgeExport.h>

class QRNDisk;

class SKINFORGE_EXPORT QRNMeshCanonicalEllipse : public QRNMeshCanonicalObj
{
public:
  static QRNPainter* painter;

  // a = b = 0 at the origin, O the identity.
  explicit QRNMeshCanonicalEllipse(QRNSkinParameters* parameters);
  QRNMeshCanonicalEllipse(QRNSkinParameters* parameters, double a, double b, const QRNReal3D& center,
                          const QRNMatrix3D& orientation, int group);
  // The disk's parameters, major and minor axis, centre and frame.
  QRNMeshCanonicalEllipse(const QRNDisk& disk, int group);
  QRNMeshCanonicalEllipse(const QRNMeshCanonicalEllipse& other);
  QRNMeshCanonicalEllipse& operator=(const QRNMeshCanonicalEllipse& other);
  ~QRNMeshCanonicalEllipse() override;

  std::ostream& getHTMLInfo(std::ostream& out) const override;
  void draw() override;
  void basicDraw() override;
  QRNMeshCanonicalEllipse* copy() const override;
  // Semi-axes and centre; the frame and the group take no part.
  bool equals(const QRNMeshCanonicalObj* other, double tol) const override;
  void move(const QRNReal3D& translation) override;
  void rotate(const QRNMatrix3D& rotation) override;
  void scale(double factor) override;
  // The frame stays right-handed: its second column is negated after the mirror.
  void symmetrize(const QRNReal3D& point, const QRNReal3D& normal) override;
  // The box of the four corners centre + O·(±a, ±b, 0).
  QRNBox box() const override;
  void saveGeometry(std::FILE* file) const override;
  void saveGeometryAsBin(QRNBinaryStream& stream) const override;
  // "G" always; "P" and "S" for a circle, |a − b| < 1e-8.
  bool isValid(char letter) const override;

  using QRNMeshCanonicalObj::copy;
  using QRNMeshCanonicalObj::move;

  static QRNMeshCanonicalEllipse* readGeometry(std::FILE* file, QRNSkinParameters* parameters);
  static QRNMeshCanonicalEllipse* readGeometryAsBin(QRNBinaryStream& stream, QRNSkinParameters* parameters);

  double getA() const { return a; }
  double getB() const { return b; }
  const QRNReal3D& getCenter() const { return center; }
  const QRNMatrix3D& getOrientation() const { return orientation; }

private:
  double a = 0.0;
  double b = 0.0;
  QRNReal3D center;
  QRNMatrix3D orientation;
};
