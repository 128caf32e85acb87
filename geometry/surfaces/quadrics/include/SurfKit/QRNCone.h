#pragma once
// The right circular cone frustum: a base circle of radius lowerBaseRadius at
// baseCenter, an upper circle of radius upperBaseRadius at `height` along the
// axis (the third column of orientation, pointing towards the apex).
//
// init chooses the parametrisation. Developed mode (the radii differ by more
// than the tolerance): (u, v) are Cartesian coordinates in the plane
// development with the apex at the origin, so parameter distances equal
// surface distances; the frustum is the annular sector between the slant
// radii upper/sinAlpha and lower/sinAlpha and the angles 0 and 2pi sinAlpha.
// Equal-radii mode: u is the arc length on the base circle, v the height.
//
// `half` (set by the caller before init) limits the canonical tracts to the
// half on the local -x side; box, containment and nodes always describe the
// whole sector. Curves and arrays returned by pointer belong to the caller.
// The tolerance record is borrowed.

#include <SurfKit/PainterHook.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/QRNElementarySurface.h>
#include <SurfKit/SurfKitExport.h>

#include <cstdio>
#include <ostream>
#include <vector>

class QRNCylinder;
class QRNSegment;

class SURFKIT_EXPORT QRNCone : public QRNElementarySurface
{
public:
  static PainterHook painter;

  explicit QRNCone(QRNSkinParameters* parameters);
  QRNCone(QRNSkinParameters* parameters, double upperRadius, double lowerRadius, double height,
          const QRNReal3D& baseCenter, const QRNMatrix3D& orientation);
  QRNCone(const QRNCone& other);
  QRNCone& operator=(const QRNCone& other);
  ~QRNCone() override;

  using QRNSurface::contains;
  using QRNSurface::evaluateAt;
  using QRNSurface::intersects;

  std::ostream& getHTMLInfo(std::ostream& out) const override;
  void draw() override;
  void basicDraw() override;
  QRNCone* copy() const override;
  // "\tCONE\n", lower and upper radius and height, "(centre)", the three orientation rows.
  bool saveGeometry(std::FILE* file) const override;
  bool buildNURBSRep() override;
  void computeBoundingBox() override;

  bool init(bool check) override;
  bool equals(QRNSurface& other, double tol, bool geometryOnly) override;
  bool equals(QRNCone& other, double tol, bool geometryOnly);
  bool isPlanar(double tol) override;

  QRNReal3D evaluateAt(double u, double v) override;
  // Central differences with the step lowerBaseRadius 1e-4, in both modes.
  QRNReal3D uDerivativeAt(double u, double v) override;
  QRNReal3D vDerivativeAt(double u, double v) override;
  bool firstDerivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv) override;
  bool derivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv, QRNReal3D& suu,
                     QRNReal3D& svv, QRNReal3D& suv) override;
  // At the apex of the development the normal of the base point at local -x.
  QRNReal3D normalAt(double u, double v) override;
  // The foot on the generatrix of the point's nappe; u, v written in every case.
  bool parametersAt(const QRNReal3D& point, double& u, double& v) override;
  // Two pairs on the seam (angle 0 first), else one.
  int pointInversionAt(const QRNReal3D& point, std::vector<QRNReal2D>& parameters, double tol) override;
  void addCanonicalHorizontalBoundaryIntersections(double v, std::vector<double>& us) override;

  void getExternalBoundaryBox(QRNReal2D& min, QRNReal2D& max) override;
  int getNumExternalBoundaryTracts() override;
  QRNLine* getExternalBoundaryTract(int index) override;
  QRNReal3D getExternalBoundaryNode(int index) override;

  bool contains(double u, double v) override;
  int contains(const QRNReal3D& point, double tol) override;
  int contains(double u, double v, double tol) override;
  // 0 no hit, 1 hit between the end planes, 2 within tol of one.
  int computeReflectedRay(const QRNReal3D& origin, const QRNReal3D& direction, QRNReal3D& hit, QRNReal3D& reflected,
                          double tol) override;
  // x, y of eight points of the upper circle, then eight of the base circle; returns 16.
  int computeXYShadow(double*& coordinates, bool flag) override;

  // None of the transforms calls init. A reflecting rotation keeps the frame
  // right-handed and mirrors the trimming loops with it.
  void move(const QRNReal3D& offset) override;
  void rotate(const QRNMatrix3D& rotation) override;
  void scale(double factor) override;

  int intersects(QRNSurface* other, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                 QRNComputation& computation) override;
  int intersects(QRNLine* curve, double tol, QRNReal3D*& points, int flag) override;
  // Both nappes, no height limit; the ends of the segment do not count.
  int intersects(QRNSegment* segment, double tol, QRNReal3D*& points, int flag);
  int intersectsStraightLine(const QRNReal3D& origin, const QRNReal3D& direction, double& u, double& v, double& t,
                             double tol) override;
  bool coarseSegmentIntersection(QRNSegment& segment, double& u, double& v) override;

  // The coaxial circle where the cone meets a thinner cylinder, else the generic intersection.
  static int computeConeCylinderIntersection(QRNCone* cone, QRNCylinder* cylinder, double tol, QRNLine**& curves,
                                             const std::vector<QRNReal3D>& seeds, QRNComputation& computation);

  // The body of a "CONE" record; null when a value is missing or malformed.
  static QRNCone* readGeometry(std::FILE* file, QRNSkinParameters* parameters);

  // The axis, the third column of orientation.
  bool isDeveloped() const { return sinAlpha != 0.0; }

  double upperBaseRadius = 0.0;
  double lowerBaseRadius = 0.0;
  double height = 0.0;
  double apexHeight = 0.0;
  QRNReal3D baseCenter;
  double slope = 0.0;
  double sinAlpha = 0.0;
  double cosAlpha = 1.0;
  int half = 0;

  // 2 nu nv grid triangles over the sector (the -x half when `half` is set); false for a count below 1.
  bool computeGridFixed(int nu, int nv) override;
  // computeGridFixed(min(n, 16), 1).
  bool computeGridAdapt(int n) override;

protected:
  // Straight generators, or for a developed cone an annular sector with
  // rulings in the development plane; no refinement is needed.
  void tessellateInterior(Tessellation<PainterVertex>& tessellation, double step, const QRNReal2D& min,
                          const QRNReal2D& max) override;
  int planeIntersection(const QRNReal3D& point, const QRNReal3D& normal, QRNSurface* other, double tol,
                        QRNLine**& curves, const std::vector<QRNReal3D>& seeds, QRNComputation& computation) override;
  int intersectsCylinder(QRNCylinder* cylinder, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                         QRNComputation& computation) override;
  int intersectsCone(QRNCone* cone, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                     QRNComputation& computation) override;

private:
  QRNReal3D local(const QRNReal3D& point) const;
  QRNReal3D place(double x, double y, double z) const;
  // Coefficients of the double cone's quadratic along P + t d.
  void quadratic(const QRNReal3D& P, const QRNReal3D& d, double& a2, double& a1, double& a0) const;
};
