#pragma once
// The abstract curve of the kit: C(t) for t in [0, 1], C(0) the start. The
// concrete kinds are the segment, the elliptic arc and the B-spline curves; a
// parameter within 1e-8 of an end counts as that end.
//
// A curve is built by a constructor (which does not validate) and made usable
// by init(true), which rejects a curve smaller than the tolerance record's
// tolerance. Every curve, list and array handed out is owned by the caller:
// curves are destroyed through any base pointer, arrays with delete[]. The
// tolerance record is borrowed and read at each use. No locks: one thread at a
// time per curve, even for queries (the length cache and work tables change).

#include <SurfKit/PainterHook.h>
#include <SurfKit/QRNGeometricalObject.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNNURBSCurveRep.h>
#include <SurfKit/QRNOrientedBox.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/SurfKitExport.h>

#include <cstdio>
#include <functional>
#include <vector>

class QRNComputation;
class QRNNUBSCurve;
class QRNPainter;
class QRNSurface;

class SURFKIT_EXPORT QRNLine : public QRNGeometricalObject
{
public:
  static PainterHook painter;

  explicit QRNLine(QRNSkinParameters* parameters);
  QRNLine(QRNSkinParameters* parameters, QRNGeometricalObject::Type type);
  QRNLine(const QRNLine& other);
  QRNLine& operator=(const QRNLine& other);
  ~QRNLine() override;

  // Main-table slots 2-7 (slot 0 and 1 are the bases').
  void draw() override;
  void basicDraw() override;
  QRNLine* copy() const override = 0;
  bool saveGeometry(std::FILE* file) const override = 0;
  void computeBoundingBox() override = 0;

  // Slots 8-43.
  virtual void computeLength() = 0;
  virtual bool init(bool check) = 0;
  virtual QRNLine* inverse() const = 0;
  // 0 different, 1 the same curve, 2 the same curve reversed.
  virtual int equals(QRNLine& other, double tol);
  virtual std::vector<QRNReal3D> sample(double step, double maxStep) = 0;
  virtual std::vector<QRNReal3D> sample(int n) = 0;
  virtual std::vector<QRNReal3D> minSample(double tolerance, double maxStep) = 0;
  // The shared edge of two surfaces, dense where either bends across it; two
  // points for a null or repeated surface.
  virtual std::vector<QRNReal3D> suppressedMinSample(double tolerance, double maxStep, QRNSurface* first,
                                                     QRNSurface* second);
  virtual QRNReal3D evaluateAt(double t) = 0;
  virtual QRNReal3D derivativeAt(double t) = 0;
  virtual bool derivativesAt(double t, QRNReal3D& point, QRNReal3D& first, QRNReal3D& second) = 0;
  // |C' x C''| / |C'|^3; 0 where |C'| < 1e-8.
  virtual double curvatureAt(double t);
  virtual double parameterAt(const QRNReal3D& p) = 0;
  virtual double distanceFrom(const QRNReal3D& p);
  virtual double squaredDistanceFrom(const QRNReal3D& p);
  virtual bool contains(const QRNReal3D& p, double& t, double tol) = 0;
  // Interior crossings only (end points are not reported); `points` receives a
  // new array when the count is above 0 and is left alone otherwise.
  virtual int intersects(QRNLine* other, double tol, QRNReal3D*& points, QRNComputation& computation);
  // Signed distances from `origin` along the unit direction.
  virtual int intersectsStraightLine(const QRNReal3D& origin, const QRNReal3D& direction, double tol,
                                     std::vector<double>& parameters);
  virtual int intersectsPlane(const QRNReal3D& point, const QRNReal3D& normal, double tol, QRNReal3D*& points);
  // Whether the curves overlap along a stretch; `from` and `to` bound it.
  virtual bool isSuperposedTo(QRNLine& other, double tol, QRNReal3D& from, QRNReal3D& to);
  virtual bool liesOnPlaneOrthogonalTo(const QRNReal3D& direction, double tol) = 0;
  virtual bool isLinear() = 0;
  // A new degree-1 B-spline curve with one end replaced by p, or null.
  virtual QRNLine* stretchTo(const QRNReal3D& p, bool atStart);
  virtual bool projectOnPlane(const QRNReal3D& point, const QRNReal3D& normal) = 0;
  // New curves appended to `pieces`, owned by the caller.
  virtual bool splitCurve(const std::vector<double>& parameters, std::vector<QRNLine*>& pieces) = 0;
  virtual bool splitCurve(double t, QRNLine*& first, QRNLine*& second, bool check) = 0;
  virtual int computeOptimalNumSteps() = 0;
  virtual int move(const QRNReal3D& translation) = 0;
  virtual int rotate(const QRNMatrix3D& rotation) = 0;
  virtual int scale(double factor) = 0;
  // A new array of x, y pairs; returns the number of points.
  virtual int computeXYShadow(double*& xy) = 0;
  virtual QRNNUBSCurve* toNURBS() = 0;
  virtual QRNOrientedBox getOrientedBox() = 0;
  virtual bool equidistantPoint(const std::vector<QRNReal3D>& points, QRNReal3D& result, double& t, double unused,
                                bool project);
  // False for an empty list, fewer weights than points or a zero weight sum.
  virtual bool ponderatePoint(const std::vector<QRNReal3D>& points, const std::vector<double>& weights,
                              QRNReal3D& result, double& t, double unused, bool project);
  virtual bool hopePoint(const std::vector<QRNReal3D>& points, const QRNReal3D& target, double distance,
                         std::vector<QRNReal3D>& out, bool project);

  // The cached arc length, computed on first use.
  double getLength();
  // No limit on the chord length.
  std::vector<QRNReal3D> minSample(double tolerance);
  // equals with this curve's tolerance is not 0.
  bool operator==(QRNLine& other);
  bool operator!=(QRNLine& other) { return !(*this == other); }
  // Every point X goes to scale * rotation * (X - center) + center + translation; init(false) runs.
  QRNLine* copy(const QRNReal3D& translation, const QRNMatrix3D& rotation, const QRNReal3D& center,
                double scale) const;
  // a's end joined to b's start (a flag false reverses its curve); result is new.
  static bool join(QRNLine* a, bool aKeepsDirection, QRNLine* b, bool bKeepsDirection, QRNLine*& result);
  // The largest distance from a sample point of one curve to the other.
  static double computeGap(QRNLine& a, QRNLine& b);
  // The curve dispatcher: "ARC", "NUBS", "NURBS", "SEGMENT" (exact); null for
  // any other keyword (nothing read) or a record that fails init(true).
  static QRNLine* readGeometry(std::FILE* file, const char* keyword, QRNSkinParameters* parameters);

  const QRNNURBSCurveRep& getNURBSRep() const { return nurbsRep; }

protected:
  bool refineSearchForStraightLineIntersection(const QRNReal3D& origin, const QRNReal3D& direction, double& s,
                                               double& t, double tMin, double tMax, double tol, int n);
  bool curveIntersectionJacobiIteration(QRNLine* other, double& t, double tMin, double tMax, double& s, double sMin,
                                        double sMax, double tol, int n);
  bool refineSearchForCurveIntersection(QRNLine* other, double& t, double dt, double& s, double ds, double tol, int n,
                                        double maxSquaredDistance);
  // Whether `end` (with its tangent) lies along `curve`: contained and parallel.
  static bool endLiesAlong(QRNLine& curve, const QRNReal3D& end, const QRNReal3D& tangent, double tol);
  // The rule of isSuperposedTo over given ends and tangents.
  static bool superposition(bool a0, bool a1, bool b0, bool b1, const QRNReal3D& pa0, const QRNReal3D& pa1,
                            const QRNReal3D& pb0, const QRNReal3D& pb1, QRNReal3D& from, QRNReal3D& to);
  // The unit normal of a surface at a point of the curve.
  using NormalAt = std::function<QRNReal3D(const QRNReal3D&)>;
  // The sampling of suppressedMinSample, with each surface given by its
  // normals: breakpoints where either surface's accumulated bending across
  // the curve passes sqrt(8 tol), chords at most maxStep long.
  std::vector<QRNReal3D> sampleAlongSurfaces(double tol, double maxStep, const NormalAt& first,
                                             const NormalAt& second);
  // Hands out a new array of the points, or leaves `out` alone for none.
  static int handOut(const std::vector<QRNReal3D>& found, QRNReal3D*& out);

  QRNNURBSCurveRep nurbsRep;
  double length;
};
