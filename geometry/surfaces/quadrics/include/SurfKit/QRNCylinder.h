#pragma once
// The right circular cylinder of radius `radius` and height `height`, its
// base circle centred on baseCenter, its axis the third column of
// orientation. u is the arc length on the circle (turn angle u / radius), v
// the height, so parameter distances equal surface distances. The canonical
// (untrimmed) surface is the half on the local -x side, [C/4, 3C/4] x [0, h]
// with C the circumference. Curves and arrays returned by pointer belong to
// the caller. The tolerance record is borrowed.

#include <SurfKit/PainterHook.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/QRNElementarySurface.h>
#include <SurfKit/SurfKitExport.h>

#include <cstdio>
#include <ostream>
#include <vector>

class QRNArc;
class QRNSegment;

class SURFKIT_EXPORT QRNCylinder : public QRNElementarySurface
{
public:
  static PainterHook painter;

  explicit QRNCylinder(QRNSkinParameters* parameters);
  QRNCylinder(QRNSkinParameters* parameters, double radius, double height, const QRNReal3D& baseCenter,
              const QRNMatrix3D& orientation);
  QRNCylinder(const QRNCylinder& other);
  QRNCylinder& operator=(const QRNCylinder& other);
  ~QRNCylinder() override;

  using QRNSurface::contains;
  using QRNSurface::evaluateAt;
  using QRNSurface::intersects;

  std::ostream& getHTMLInfo(std::ostream& out) const override;
  void draw() override;
  void basicDraw() override;
  QRNCylinder* copy() const override;
  // "\tCYLINDER\n", radius and height, "(centre)", the three orientation rows.
  bool saveGeometry(std::FILE* file) const override;
  bool buildNURBSRep() override;
  void computeBoundingBox() override;

  bool init(bool check) override;
  bool equals(QRNSurface& other, double tol, bool geometryOnly) override;
  bool equals(QRNCylinder& other, double tol, bool geometryOnly);
  // Only a cylinder thinner or shorter than tol is flat.
  bool isPlanar(double tol) override;

  QRNReal3D evaluateAt(double u, double v) override;
  QRNReal3D uDerivativeAt(double u, double v) override;
  QRNReal3D vDerivativeAt(double u, double v) override;
  bool firstDerivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv) override;
  bool derivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv, QRNReal3D& suu,
                     QRNReal3D& svv, QRNReal3D& suv) override;
  bool curvaturesAt(double u, double v, double& mean, double& gauss) override;
  bool principalCurvaturesAt(double u, double v, double& k1, double& k2) override;
  // Outward, equal to Su x Sv.
  QRNReal3D normalAt(double u, double v) override;
  bool parametersAt(const QRNReal3D& point, double& u, double& v) override;
  // (0, z) and (C, z) on the seam, else one pair.
  int pointInversionAt(const QRNReal3D& point, std::vector<QRNReal2D>& parameters, double tol) override;
  void addCanonicalHorizontalBoundaryIntersections(double v, std::vector<double>& us) override;

  void getExternalBoundaryBox(QRNReal2D& min, QRNReal2D& max) override;
  int getNumExternalBoundaryTracts() override;
  QRNLine* getExternalBoundaryTract(int index) override;
  QRNReal3D getExternalBoundaryNode(int index) override;

  bool contains(double u, double v) override;
  int contains(const QRNReal3D& point, double tol) override;
  // By height only; the turn angle is not tested.
  int contains(double u, double v, double tol) override;
  int computeReflectedRay(const QRNReal3D& origin, const QRNReal3D& direction, QRNReal3D& hit, QRNReal3D& reflected,
                          double tol) override;
  // x, y of eight points of the base circle, then eight of the top circle; returns 16.
  int computeXYShadow(double*& coordinates, bool flag) override;

  // None of the transforms calls init. A reflecting rotation keeps the frame
  // right-handed and mirrors the trimming loops with it.
  void move(const QRNReal3D& offset) override;
  void rotate(const QRNMatrix3D& rotation) override;
  void scale(double factor) override;
  // A new cylinder cut to the height band the loops use (with a third of it
  // as margin each side), or null when that is the whole height.
  QRNSurface* chop() override;

  // 2 nu nv triangles over the canonical half on a slightly larger radius; false for a count below 1.
  bool computeGridFixed(int nu, int nv) override;
  // computeGridFixed(min(n, 16), 1).
  bool computeGridAdapt(int n) override;

  int intersects(QRNSurface* other, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                 QRNComputation& computation) override;
  int intersects(QRNLine* curve, double tol, QRNReal3D*& points, int flag) override;
  // Crossings between the end planes, ends included.
  int intersects(QRNSegment* segment, double tol, QRNReal3D*& points, int flag);
  // 0 for an arc on an end circle, else the generic curve intersection.
  int intersects(QRNArc* arc, double tol, QRNReal3D*& points, int flag);
  int intersectsStraightLine(const QRNReal3D& origin, const QRNReal3D& direction, double& u, double& v, double& t,
                             double tol) override;
  bool coarseSegmentIntersection(QRNSegment& segment, double& u, double& v) override;

  // The body of a "CYLINDER" record; null when a value is missing or malformed.
  static QRNCylinder* readGeometry(std::FILE* file, QRNSkinParameters* parameters);

  double radius = 0.0;
  double circumference = 0.0;
  double height = 0.0;
  QRNReal3D baseCenter;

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
};
