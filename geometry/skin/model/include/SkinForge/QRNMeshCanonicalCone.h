#pragma once
// The canonical truncated elliptic cone with independently tilted bases; the
// circular cone and cylinder are its special cases. Lengths are metres,
// angles radians.
//
// Local model: a point (x, y, z) lies at center + O·(x, y, z); Z (the third
// column of O) is the axis. The section at height z is the ellipse of
// semi-axes a(z) = |a1 + (a2 − a1)·z/h| and b(z) = |b1 + (b2 − b1)·z/h|
// centred on the axis. A tilt t turns a base's plane about the line through
// its axis point parallel to Y: the tilted plane has the in-plane direction
// O·(cos t, 0, sin t) and the normal n(t) = O·(−sin t, 0, cos t). The
// physical base is the section of the lateral surface by that plane, given
// exactly by getPhysicalProperties.
//
// The containment and overlap tests work in the cone's own coordinates even
// when it sits in a mesh reference, their box test included; only box()
// applies the reference's placement.

#include <SkinForge/QRNMeshCanonicalObj.h>
#include <SkinForge/SkinForgeExport.h>

#include <utility>
#include <vector>

class QRNArc;
class QRNCone;
class QRNCylinder;
class QRNLine;
class QRNSurface;

class SKINFORGE_EXPORT QRNMeshCanonicalCone : public QRNMeshCanonicalObj
{
public:
  static QRNPainter* painter;

  // One curve of a boundary loop: its index in the curve vector and whether
  // it runs in its own direction.
  using LoopEntry = std::pair<int, bool>;

  // All sizes and tilts 0 at the origin, O the identity.
  explicit QRNMeshCanonicalCone(QRNSkinParameters* parameters);
  QRNMeshCanonicalCone(QRNSkinParameters* parameters, double a1, double b1, double a2, double b2,
                       const QRNReal3D& center, double height, const QRNMatrix3D& orientation, double t1, double t2,
                       int group);
  // The other cone's shape with these parameters and group.
  QRNMeshCanonicalCone(QRNSkinParameters* parameters, const QRNMeshCanonicalCone& other, int group);
  // Circular, untilted: the kit cone's lower and upper radius, base centre, height and frame.
  QRNMeshCanonicalCone(const QRNCone& cone, int group);
  QRNMeshCanonicalCone(const QRNCylinder& cylinder, int group);
  QRNMeshCanonicalCone(const QRNMeshCanonicalCone& other);
  QRNMeshCanonicalCone& operator=(const QRNMeshCanonicalCone& other);
  ~QRNMeshCanonicalCone() override;

  std::ostream& getHTMLInfo(std::ostream& out) const override;
  void draw() override;
  void basicDraw() override;
  QRNMeshCanonicalCone* copy() const override;
  // Semi-axes, height, tilts and centre; the frame and the group take no part.
  bool equals(const QRNMeshCanonicalObj* other, double tol) const override;
  void move(const QRNReal3D& translation) override;
  void rotate(const QRNMatrix3D& rotation) override;
  // Sizes and centre; the tilts stay.
  void scale(double factor) override;
  void symmetrize(const QRNReal3D& point, const QRNReal3D& normal) override;
  // An untilted base adds the corners center + O·(±a, ±b, z); a tilted one
  // the corners of its exact section's rectangle (the tilted plane's
  // O·T(t)·(±a, ±b, z) when the sections cannot be computed).
  QRNBox box() const override;
  // Inside the widened box, above the lower plane and below the upper one
  // (by tol), and inside the section ellipse at its height.
  bool contains(const QRNReal3D& point, double tol) const override;
  // Both vertices within tol of the lower base plane, or both of the upper
  // one; the extent of the bases is not tested.
  bool overlaps(const QRNMeshWire* wire, double tol) const override;
  // Every vertex on the lower base (within tol of its plane and inside its
  // ellipse), or every vertex on the upper base.
  bool overlaps(const QRNMeshElem* element, double tol) const override;
  void saveGeometry(std::FILE* file) const override;
  void saveGeometryAsBin(QRNBinaryStream& stream) const override;
  // "G" always; "P" and "S" only for an untilted circular cylinder (1e-8).
  bool isValid(char letter) const override;

  using QRNMeshCanonicalObj::copy;
  using QRNMeshCanonicalObj::move;

  static QRNMeshCanonicalCone* readGeometry(std::FILE* file, QRNSkinParameters* parameters);
  static QRNMeshCanonicalCone* readGeometryAsBin(QRNBinaryStream& stream, QRNSkinParameters* parameters);

  // The exact tilted bases: per base the semi-axis along the tilt
  // direction, the other one and the section's centre. False, the outputs
  // untouched, for a degenerate cone (h ≤ 0, a negative semi-axis, one zero
  // semi-axis of a base, a1 = a2 = 0), for bases that are not similar
  // ellipses (unless `anyBases`) or for a tilt not below the generatrix
  // angle; false with the outputs written when the two sections cross.
  bool getPhysicalProperties(double& lowerA, double& lowerB, QRNReal3D& lowerCenter, double& upperA, double& upperB,
                             QRNReal3D& upperCenter, bool anyBases) const;
  bool getLowerTiltedBase(double& a, double& b, QRNReal3D& sectionCenter) const;
  bool getUpperTiltedBase(double& a, double& b, QRNReal3D& sectionCenter) const;
  // The whole untilted ellipse at height z along the axis; with `initialise`
  // the result of its init(true), otherwise true.
  bool ellipseAtHeight(double z, bool initialise, QRNArc& arc) const;

  // The cone as kit geometry, all new and owned by the caller: surfaces 0
  // and 1 the lower (facing away from the cone) and upper tilted disks, 2-5
  // the lateral quarters (cylinders, cones or ruled rational patches);
  // curves 0-3 and 4-7 the quarters of the lower and upper sections, 8-11
  // the generatrix segments; one loop per surface. A piece whose init
  // fails stays null and is left out of the loops; everything is empty
  // when the sections cannot be computed.
  void getGeometry(std::vector<QRNSurface*>& surfaces, std::vector<QRNLine*>& curves,
                   std::vector<std::vector<LoopEntry>>& loops, bool anyBases) const;
  // The base that joins `point` (moved into the XZ plane for an elliptic
  // or tilted base) to the nearer base: its axis point, direction,
  // semi-axes and tilt (tilt[1] = 0). False when the sections cannot be
  // computed or a line intersection fails; the outputs are then incomplete.
  bool joinToCone(QRNReal3D& axisPoint, QRNReal3D& point, QRNReal3D& direction, double* axes, double* tilt) const;

  double getLowerA() const { return a1; }
  double getLowerB() const { return b1; }
  double getUpperA() const { return a2; }
  double getUpperB() const { return b2; }
  double getHeight() const { return h; }
  double getLowerTilt() const { return t1; }
  double getUpperTilt() const { return t2; }
  const QRNReal3D& getCenter() const { return center; }
  const QRNMatrix3D& getOrientation() const { return orientation; }

  // The distance from the centre to the ellipse of semi-axes a, b in the
  // polar direction θ: a·b / √(b²cos²θ + a²sin²θ), (a + b)/2 when not finite.
  static double polarRadius(double a, double b, double theta);
  // The tilt matrix: columns (cos t, 0, sin t), (0, 1, 0), (−sin t, 0, cos t).
  static QRNMatrix3D tiltMatrix(double t);

private:
  // The box in the cone's own coordinates, or placed by its mesh reference.
  QRNBox bounds(bool place) const;
  QRNReal3D top() const;
  // n(t) in world directions.
  QRNReal3D planeNormal(double t) const;
  double semiA(double z) const;
  double semiB(double z) const;
  // The point's offset from the axis point in X, Y inside the ellipse (by tol).
  bool insideEllipse(const QRNReal3D& p, const QRNReal3D& axisPoint, double a, double b, double tol) const;
  bool insideWidenedBox(const QRNReal3D& p, const QRNBox& b, double tol) const;

  double a1 = 0.0;
  double b1 = 0.0;
  double a2 = 0.0;
  double b2 = 0.0;
  QRNReal3D center;
  double h = 0.0;
  QRNMatrix3D orientation;
  double t1 = 0.0;
  double t2 = 0.0;
};
