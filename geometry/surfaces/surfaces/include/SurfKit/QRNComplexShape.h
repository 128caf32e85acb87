#pragma once
// The planar region bounded by a closed chain of curves (segments, arcs,
// B-spline curves), the polygon's sibling: the same plane, frame and
// parametrisation S(u, v) = origin + u e_u + v e_v, lengths in the plane.
// The shape owns its curves: it copies what it is given, deep-copies them
// when copied and destroys them with itself. The constructor from curves
// closes every gap with a segment; init(true) fits the plane through samples
// of the curves (at t = 0, 1/3, 2/3) so the outline runs counter-clockwise
// about the normal, and takes e_u along the first curve's start tangent.
//
// Containment answers 0 outside, 1 inside, 2 on the boundary (within tol).
// The grid (the triangulation of the sampled outline's parameters) is built
// on the first query that needs it, so a shape must not be queried from two
// threads at once. Everything returned by pointer is owned by the caller; the
// tolerance record is borrowed.

#include <SurfKit/PainterHook.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/QRNSurface.h>
#include <SurfKit/SurfKitExport.h>

#include <cstdio>
#include <ostream>
#include <vector>

class QRNArc;
class QRNPolygon;

class SURFKIT_EXPORT QRNComplexShape : public QRNSurface
{
public:
  static PainterHook painter;

  explicit QRNComplexShape(QRNSkinParameters* parameters);
  // Copies of the curves that pass init(true), gaps closed by segments; the
  // caller keeps its curves. Not initialised.
  QRNComplexShape(QRNSkinParameters* parameters, const std::vector<QRNLine*>& curves);
  QRNComplexShape(const QRNComplexShape& other);
  QRNComplexShape& operator=(const QRNComplexShape& other);
  ~QRNComplexShape() override;

  using QRNSurface::contains;
  using QRNSurface::evaluateAt;
  using QRNSurface::intersects;

  // "<h3>COMPLEX SHAPE</h3>", the curve count, each curve's own information.
  std::ostream& getHTMLInfo(std::ostream& out) const override;
  void draw() override;
  void basicDraw() override;
  QRNComplexShape* copy() const override;
  // "\tCOMPLEX_SHAPE\n", the curve count, then every curve's whole record.
  bool saveGeometry(std::FILE* file) const override;
  void computeBoundingBox() override;
  // A square degree-1 patch of the plane through the box's sphere, with one
  // trim curve per boundary curve in its square (an arc exactly, as a
  // rational curve), consecutive curves joined exactly; false for a
  // degenerate box or an arc that has no exact form.
  bool buildNURBSRep() override;

  bool init(bool checkSize) override;
  // A POLYGON or another COMPLEX_SHAPE; any other type is not equal.
  bool equals(QRNSurface& other, double tol, bool ignoreLoops) override;
  // Curve i equal to the other's curve i, in order (no cyclic matching).
  bool equals(QRNComplexShape& other, double tol, bool ignoreLoops);
  // Straight curves each joining two neighbouring vertices of the polygon.
  bool equals(QRNPolygon& other, double tol);
  // Every curve on one plane perpendicular to the fitted normal, and every
  // collected point (control points or samples) within tol of that plane.
  bool isPlanar(double tol) override;

  QRNReal3D evaluateAt(double u, double v) override;
  QRNReal3D uDerivativeAt(double u, double v) override;
  QRNReal3D vDerivativeAt(double u, double v) override;
  bool firstDerivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv) override;
  bool derivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv, QRNReal3D& suu,
                     QRNReal3D& svv, QRNReal3D& suv) override;
  bool curvaturesAt(double u, double v, double& mean, double& gauss) override;
  bool principalCurvaturesAt(double u, double v, double& k1, double& k2) override;
  QRNReal3D normalAt(double u, double v) override;
  // True when the point lies within the tolerance of the plane.
  bool parametersAt(const QRNReal3D& point, double& u, double& v) override;
  int pointInversionAt(const QRNReal3D& point, std::vector<QRNReal2D>& parameters, double tol) override;
  // The u of every crossing of the line v = w0 with the curves projected onto the plane.
  void addCanonicalHorizontalBoundaryIntersections(double w0, std::vector<double>& us) override;

  // Without an external trimming loop these answer from the curves.
  void getExternalBoundaryBox(QRNReal2D& min, QRNReal2D& max) override;
  int getNumExternalBoundaryTracts() override;
  QRNLine* getExternalBoundaryTract(int index) override;
  QRNReal3D getExternalBoundaryNode(int index) override;

  bool contains(double u, double v) override;
  int contains(QRNLine* curve, double tol) override;
  int contains(const QRNReal3D& point, double tol) override;
  int contains(double u, double v, double tol) override;
  int contains(QRNSegment* segment, double tol);
  // The polygon's arc test over the boundary curves; slot 31 does not call it.
  int contains(QRNArc* arc, double tol);
  // A new array of the x, y of every curve's shadow, curve after curve.
  int computeXYShadow(double*& coordinates, bool flag) override;

  void move(const QRNReal3D& offset) override;
  void rotate(const QRNMatrix3D& rotation) override;
  void scale(double factor) override;

  // Curve crossings of the plane whose containment class shares a bit with mask (1 inside, 2 boundary).
  int intersects(QRNLine* curve, double tol, QRNReal3D*& points, int mask) override;
  int intersects(QRNSurface* other, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                 QRNComputation& computation) override;
  // 0 no hit, else the containment class of the hit (1 or 2).
  int computeReflectedRay(const QRNReal3D& start, const QRNReal3D& direction, QRNReal3D& hit, QRNReal3D& reflected,
                          double tol) override;
  // Shrinking search for the curve parameter where it pierces the plane.
  bool refineSearchForCurveIntersection(QRNLine* curve, double& u, double& v, double& t, double step, double tol,
                                        int depth);
  int intersectsStraightLine(const QRNReal3D& point, const QRNReal3D& direction, double& u, double& v, double& t,
                             double tol) override;
  bool coarseSegmentIntersection(QRNSegment& segment, double& u, double& v) override;

  // 0 no plane (all samples on a line), 1 planar, 2 some sample off the plane.
  int computeNormalVersor();
  bool computeOrientation();
  // Projects every curve onto the fitted plane; init(true)'s answer.
  bool makePlanar();
  // Every curve straight.
  bool isPolygon();
  // A new polygon through the curves' start points, or null (a curved curve, a refused polygon).
  QRNPolygon* convertToPolygon();

  // Replaces a curve whose neighbours' ends lie within tol of the line point +
  // s direction by a segment on it, the neighbours stretched to meet it;
  // init(true)'s answer when something moved, else false.
  bool stretchOnto(const QRNReal3D& point, const QRNReal3D& direction, double tol);
  // Both shapes stretched onto the line where their planes cross (the complex
  // shape first); true when either changed. False for boxes more than 2 tol
  // apart or parallel planes.
  static bool makeShapesAdjacent(QRNComplexShape& A, QRNComplexShape& B, double tol);
  static bool makeShapesAdjacent(QRNComplexShape& A, QRNPolygon& B, double tol);

  // The body of a "COMPLEX_SHAPE" record: a shape with the curves that could
  // be read (none for a count of 0 or less); null for a keyword longer than
  // 99 characters. Reading stops at the end of the file.
  static QRNSurface* readGeometry(std::FILE* file, QRNSkinParameters* parameters);

  const std::vector<QRNLine*>& getBoundaryCurves() const { return boundaryCurves; }
  const QRNReal3D& getOrigin() const { return origin; }
  const QRNReal3D& getNormalVersor() const { return normalVersor; }
  const QRNMatrix3D& getOrientation() const { return orientation; }

protected:
  using QRNSurface::refineSearchForCurveIntersection;
  bool computeGridAdapt(int n) override;
  int planeIntersection(const QRNReal3D& point, const QRNReal3D& normal, QRNSurface* other, double tol,
                        QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                        QRNComputation& computation) override;
  int genericIntersection(QRNSurface* other, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                          QRNComputation& computation) override;
  // Nothing: a complex shape's tessellation is what its boundary gives.
  void tessellateInterior(Tessellation<PainterVertex>& tessellation, double step, const QRNReal2D& min,
                          const QRNReal2D& max) override;
  // Every curve's crossings with the line, sorted; the first and the last when two or more.
  std::vector<double> rayBoundaryIntersections(const QRNReal3D& start, const QRNReal3D& direction,
                                               double tol) override;

  std::vector<QRNLine*> boundaryCurves;
  QRNReal3D origin;
  QRNReal3D normalVersor;
  QRNMatrix3D orientation;

private:
  QRNReal3D uAxis() const { return orientation.column(0); }
  QRNReal3D vAxis() const { return orientation.column(1); }
  double tolerance() const;
  void destroyCurves();
};
