#pragma once
// The ellipsoid of semi-axes `axes` along the columns of `orientation` O
// around `center`, parametrised by inverse stereographic projection onto the
// unit sphere turned by `projectionOrientation` S (whose third column is the
// pole), then T = O·D·S with D = diag(axes): (0, 0) is the point opposite the
// pole and the unit circle the "equator" of the projection. Without loops
// the whole plane is the domain. Arrays returned by pointer belong to the
// caller; the tolerance record is borrowed.

#include <SurfKit/PainterHook.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/QRNElementarySurface.h>
#include <SurfKit/SurfKitExport.h>

#include <cstdio>
#include <ostream>
#include <vector>

class QRNSegment;

class SURFKIT_EXPORT QRNEllipsoid : public QRNElementarySurface
{
public:
  static PainterHook painter;

  explicit QRNEllipsoid(QRNSkinParameters* parameters);
  QRNEllipsoid(QRNSkinParameters* parameters, const QRNReal3D& center, const QRNReal3D& axes,
               const QRNMatrix3D& orientation, const QRNMatrix3D& projectionOrientation);
  // The projection's pole on the ray from the centre through `pole`.
  QRNEllipsoid(QRNSkinParameters* parameters, const QRNReal3D& center, const QRNReal3D& axes,
               const QRNMatrix3D& orientation, const QRNReal3D& pole);
  // The pole straight below (or above) the centre along the global z axis.
  QRNEllipsoid(QRNSkinParameters* parameters, const QRNReal3D& center, const QRNReal3D& axes,
               const QRNMatrix3D& orientation, bool poleDown);
  QRNEllipsoid(const QRNEllipsoid& other);
  QRNEllipsoid& operator=(const QRNEllipsoid& other);
  ~QRNEllipsoid() override;

  using QRNSurface::contains;
  using QRNSurface::evaluateAt;

  // The same half-sphere: its loops carried over, else the unit circle.
  static QRNEllipsoid* createFromSphere(QRNSphere& sphere);
  // A mirror frame (determinant -1) whose third column is w normalised; the identity for zero.
  static QRNMatrix3D poleFrame(const QRNReal3D& w);

  std::ostream& getHTMLInfo(std::ostream& out) const override;
  void draw() override;
  void basicDraw() override;
  QRNEllipsoid* copy() const override;
  // "\tELLIPSOID\n", "(centre)", "(axes)", the rows of O, then of S.
  bool saveGeometry(std::FILE* file) const override;
  bool buildNURBSRep() override;
  // The box of the oriented box's corners.
  void computeBoundingBox() override;

  bool init(bool check) override;
  bool equals(QRNSurface& other, double tol, bool geometryOnly) override;
  // Permuted or reversed axes compare equal; S is not compared.
  bool equals(QRNEllipsoid& other, double tol, bool geometryOnly);
  bool equals(QRNSphere& sphere, double tol, bool geometryOnly);
  bool isPlanar(double) override { return false; }

  QRNReal3D evaluateAt(double u, double v) override;
  QRNReal3D uDerivativeAt(double u, double v) override;
  QRNReal3D vDerivativeAt(double u, double v) override;
  bool firstDerivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv) override;
  bool derivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv, QRNReal3D& suu,
                     QRNReal3D& svv, QRNReal3D& suv) override;
  // Central projection then stereographic; false off the surface and in the pole's direction.
  bool parametersAt(const QRNReal3D& point, double& u, double& v) override;
  int pointInversionAt(const QRNReal3D& point, std::vector<QRNReal2D>& parameters, double tol) override;
  void addCanonicalHorizontalBoundaryIntersections(double v, std::vector<double>& us) override;
  void getExternalBoundaryBox(QRNReal2D& min, QRNReal2D& max) override;
  int contains(double u, double v, double tol) override;
  // The four corners of the box; returns 4.
  int computeXYShadow(double*& coordinates, bool flag) override;

  // About the global origin; none calls init. A reflecting rotation keeps O
  // a rotation and each parameter on the image of its own point.
  void move(const QRNReal3D& offset) override;
  void rotate(const QRNMatrix3D& rotation) override;
  void scale(double factor) override;

  // The unit sphere's grid and its mirror image, mapped onto the ellipsoid.
  bool computeGridAdapt(int n) override;

  // The nearer crossing kept by the loops, else the farther one.
  int intersectsStraightLine(const QRNReal3D& origin, const QRNReal3D& direction, double& u, double& v, double& t,
                             double tol) override;
  bool coarseSegmentIntersection(QRNSegment& segment, double& u, double& v) override;

  // The body of an "ELLIPSOID" record; null when a value is missing or malformed.
  static QRNEllipsoid* readGeometry(std::FILE* file, QRNSkinParameters* parameters);

  QRNReal3D getOrigin() const { return center; }
  QRNReal3D getAxes() const { return axes; }

  QRNReal3D center;
  QRNReal3D axes;
  QRNMatrix3D projectionOrientation;

private:
  QRNMatrix3D transform() const;
  // D⁻¹·Oᵀ·v
  QRNReal3D normalised(const QRNReal3D& v) const;
};
