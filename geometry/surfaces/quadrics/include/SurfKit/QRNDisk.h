#pragma once
// The elliptic disk of semi-axes majorAxis (along the frame's first column)
// and minorAxis (along its second) around `center`, in the plane whose normal
// is the frame's third column; (u, v) are plane lengths from the centre along
// the two axes. init orders the axes (a quarter turn when the minor one is
// longer) and sets `normal`. The disk meets another surface by handing it the
// disk's plane. Arrays and curves returned by pointer belong to the caller;
// the tolerance record is borrowed.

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

class SURFKIT_EXPORT QRNDisk : public QRNElementarySurface
{
public:
  static PainterHook painter;

  explicit QRNDisk(QRNSkinParameters* parameters);
  QRNDisk(QRNSkinParameters* parameters, double majorAxis, double minorAxis, const QRNReal3D& center,
          const QRNMatrix3D& orientation);
  QRNDisk(const QRNDisk& other);
  QRNDisk& operator=(const QRNDisk& other);
  ~QRNDisk() override;

  using QRNSurface::contains;
  using QRNSurface::evaluateAt;
  using QRNSurface::intersects;

  std::ostream& getHTMLInfo(std::ostream& out) const override;
  void draw() override;
  void basicDraw() override;
  QRNDisk* copy() const override;
  // "\tDISK\n", "A,B", "(centre)", the three frame rows.
  bool saveGeometry(std::FILE* file) const override;
  bool buildNURBSRep() override;
  // The box of the bounding rectangle's corners.
  void computeBoundingBox() override;

  bool init(bool check) override;
  // Opposite normals count as equal.
  bool equals(QRNSurface& other, double tol, bool geometryOnly) override;
  bool isPlanar(double) override { return true; }

  QRNReal3D evaluateAt(double u, double v) override;
  QRNReal3D uDerivativeAt(double u, double v) override;
  QRNReal3D vDerivativeAt(double u, double v) override;
  bool firstDerivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv) override;
  bool derivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv, QRNReal3D& suu,
                     QRNReal3D& svv, QRNReal3D& suv) override;
  bool curvaturesAt(double u, double v, double& mean, double& gauss) override;
  bool principalCurvaturesAt(double u, double v, double& k1, double& k2) override;
  QRNReal3D normalAt(double u, double v) override;
  // The orthogonal projection; true within the tolerance of the plane.
  bool parametersAt(const QRNReal3D& point, double& u, double& v) override;
  // The projection, always one pair.
  int pointInversionAt(const QRNReal3D& point, std::vector<QRNReal2D>& parameters, double tol) override;
  void addCanonicalHorizontalBoundaryIntersections(double v, std::vector<double>& us) override;

  void getExternalBoundaryBox(QRNReal2D& min, QRNReal2D& max) override;
  int getNumExternalBoundaryTracts() override;
  QRNLine* getExternalBoundaryTract(int index) override;
  QRNReal3D getExternalBoundaryNode(int index) override;

  // The boundary radius in a polar direction; the centre counts as inside.
  double ellipseR(double angle) const;
  double ellipseR(double x, double y) const;
  // The boundary's length between two polar angles, by `count` chords.
  double arcLength(double startAngle, double sweep, int count) const;

  bool contains(double u, double v) override;
  int contains(QRNLine* line, double tol) override;
  int contains(const QRNReal3D& point, double tol) override;
  int contains(double u, double v, double tol) override;
  // Both ends inside.
  int contains(QRNSegment* segment, double tol);
  // In the plane, not crossing the boundary, four samples inside.
  int contains(QRNArc* arc, double tol);
  // 0, or the containment code of the hit.
  int computeReflectedRay(const QRNReal3D& origin, const QRNReal3D& direction, QRNReal3D& hit, QRNReal3D& reflected,
                          double tol) override;
  // Eight boundary points; returns 8.
  int computeXYShadow(double*& coordinates, bool flag) override;

  // About the global origin; none calls init. A reflecting rotation negates
  // the normal so that the frame stays right-handed.
  void move(const QRNReal3D& offset) override;
  void rotate(const QRNMatrix3D& rotation) override;
  void scale(double factor) override;

  // A fan of n triangles from the centre to the boundary ellipse.
  bool computeGridFixed(int n, int m) override;
  bool computeGridAdapt(int n) override;

  int intersects(QRNSurface* other, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                 QRNComputation& computation) override;
  // mask 1 keeps interior points, 2 boundary points, 3 both.
  int intersects(QRNLine* curve, double tol, QRNReal3D*& points, int mask) override;
  int intersectsStraightLine(const QRNReal3D& origin, const QRNReal3D& direction, double& u, double& v, double& t,
                             double tol) override;
  // Tested against the bounding box only.
  bool coarseSegmentIntersection(QRNSegment& segment, double& u, double& v) override;

  // The body of a "DISK" record; null when a value is missing or malformed.
  static QRNDisk* readGeometry(std::FILE* file, QRNSkinParameters* parameters);

  double minorAxis = 0.0;
  double majorAxis = 0.0;
  QRNReal3D center;
  QRNReal3D normal;

protected:
  void tessellateInterior(Tessellation<PainterVertex>&, double, const QRNReal2D&, const QRNReal2D&) override {}
  int planeIntersection(const QRNReal3D& point, const QRNReal3D& normal, QRNSurface* other, double tol,
                        QRNLine**& curves, const std::vector<QRNReal3D>& seeds, QRNComputation& computation) override;
  int genericIntersection(QRNSurface* other, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                          QRNComputation& computation) override;
  std::vector<double> rayBoundaryIntersections(const QRNReal3D& origin, const QRNReal3D& direction,
                                               double tol) override;

private:
  QRNArc* boundary() const;
};
