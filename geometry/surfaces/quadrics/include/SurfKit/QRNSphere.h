#pragma once
// One half (by the global z axis) of the sphere of radius `radius` around
// `center`, parametrised over the disc u² + v² <= R² by inverse stereographic
// projection from the opposite pole: (0, 0) is the half's pole, the circle
// of radius R the equator. The sphere has no frame of its own, so it can only
// hold rotations that keep the z axis on itself (z -> +z or -z); a tilting
// rotation moves the centre but keeps the split along the global z axis, and
// callers that tilt spheres convert them to ellipsoids first. Arrays and
// curves returned by pointer belong to the caller; the tolerance record is
// borrowed.

#include <SurfKit/PainterHook.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/QRNSurface.h>
#include <SurfKit/SurfKitExport.h>

#include <cstdio>
#include <ostream>
#include <vector>

class QRNSegment;

class SURFKIT_EXPORT QRNSphere : public QRNSurface
{
public:
  static PainterHook painter;

  explicit QRNSphere(QRNSkinParameters* parameters);
  QRNSphere(QRNSkinParameters* parameters, const QRNReal3D& center, double radius, bool upperHalf);
  QRNSphere(const QRNSphere& other);
  QRNSphere& operator=(const QRNSphere& other);
  ~QRNSphere() override;

  using QRNSurface::contains;
  using QRNSurface::evaluateAt;
  using QRNSurface::intersects;

  std::ostream& getHTMLInfo(std::ostream& out) const override;
  void draw() override;
  void basicDraw() override;
  QRNSphere* copy() const override;
  // "\tSPHERE\n", "\tR\t+" (or "-"), "\t(centre)".
  bool saveGeometry(std::FILE* file) const override;
  bool buildNURBSRep() override;
  void computeBoundingBox() override;

  bool init(bool check) override;
  bool equals(QRNSurface& other, double tol, bool geometryOnly) override;
  bool equals(QRNSphere& other, double tol, bool geometryOnly);
  bool isPlanar(double) override { return false; }

  QRNReal3D evaluateAt(double u, double v) override;
  QRNReal3D uDerivativeAt(double u, double v) override;
  QRNReal3D vDerivativeAt(double u, double v) override;
  bool firstDerivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv) override;
  bool derivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv, QRNReal3D& suu,
                     QRNReal3D& svv, QRNReal3D& suv) override;
  // Along Su x Sv: away from the centre on the upper half, towards it on the lower.
  QRNReal3D normalAt(double u, double v) override;
  // The projection of the radial projection; true within the tolerance of the sphere.
  bool parametersAt(const QRNReal3D& point, double& u, double& v) override;
  int pointInversionAt(const QRNReal3D& point, std::vector<QRNReal2D>& parameters, double tol) override;
  void addCanonicalHorizontalBoundaryIntersections(double v, std::vector<double>& us) override;
  void getExternalBoundaryBox(QRNReal2D& min, QRNReal2D& max) override;

  bool contains(double u, double v) override;
  int contains(const QRNReal3D& point, double tol) override;
  int contains(double u, double v, double tol) override;
  int computeReflectedRay(const QRNReal3D& origin, const QRNReal3D& direction, QRNReal3D& hit, QRNReal3D& reflected,
                          double tol) override;
  // Eight points of the full circle; returns 8.
  int computeXYShadow(double*& coordinates, bool flag) override;

  // About the global origin; none calls init. A rotation keeping the z axis
  // maps the loops with it; see the class comment for the others.
  void move(const QRNReal3D& offset) override;
  void rotate(const QRNMatrix3D& rotation) override;
  void scale(double factor) override;

  bool thirdVertex(const QRNReal3D& p1, const QRNReal2D& uv1, const QRNReal3D& p2, const QRNReal2D& uv2,
                   QRNReal3D& p3, QRNReal2D& uv3, double distance) override;
  // 0 when a pair of the global points turns the wrong way, 2 on a tie, else 1.
  using QRNSurface::belongs;
  int belongs(QRNReal2D& uv1, QRNReal2D& uv2, QRNReal2D& uv3, QRNReal2D& uv4);
  // Appends the 40 triangles of a geodesic half-sphere slightly outside the surface.
  bool computeGridAdapt(int level) override;

  int intersects(QRNSurface* other, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                 QRNComputation& computation) override;
  int intersects(QRNLine* curve, double tol, QRNReal3D*& points, int flag) override;
  int intersects(QRNSegment* segment, double tol, QRNReal3D*& points, int flag);
  int intersectsStraightLine(const QRNReal3D& origin, const QRNReal3D& direction, double& u, double& v, double& t,
                             double tol) override;
  bool coarseSegmentIntersection(QRNSegment& segment, double& u, double& v) override;

  // The body of a "SPHERE" record; null when a value is missing or malformed.
  static QRNSphere* readGeometry(std::FILE* file, QRNSkinParameters* parameters);

  double tolerance() const;
  double side() const { return upperHalf ? 1.0 : -1.0; }

  QRNReal3D center;
  double radius = 1.0;
  bool upperHalf = true;

protected:
  int planeIntersection(const QRNReal3D& point, const QRNReal3D& normal, QRNSurface* other, double tol,
                        QRNLine**& curves, const std::vector<QRNReal3D>& seeds, QRNComputation& computation) override;
  int intersectsSphere(QRNSphere* sphere, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                       QRNComputation& computation) override;
};
