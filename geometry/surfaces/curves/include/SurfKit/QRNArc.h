#pragma once
// A planar elliptic arc in space: semi-axes a (local x) and b (local y), a
// start and a sweep angle about the centre, and a frame whose columns are the
// local x axis, the local y axis and the plane's normal. The angles are polar
// angles about the centre (not eccentric anomalies): the point at angle θ is
// where the ray from the centre at θ meets the ellipse, and the curve point at
// t is the one at θ = start + sweep·t. Constructors store their values as they
// are; init normalises them (a ≥ b, sweep in [0, 2π], start in [0, 2π)).

#include <SurfKit/PainterHook.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/SurfKitExport.h>

#include <cstdio>
#include <ostream>
#include <vector>

class QRNSegment;

class SURFKIT_EXPORT QRNArc : public QRNLine
{
public:
  static PainterHook painter;

  explicit QRNArc(QRNSkinParameters* parameters);
  QRNArc(QRNSkinParameters* parameters, double majorAxis, double minorAxis, double startAngle, double sweepAngle,
         const QRNReal3D& center, const QRNMatrix3D& orientation);
  QRNArc(const QRNArc& other);
  QRNArc& operator=(const QRNArc& other);
  ~QRNArc() override;

  using QRNLine::copy;
  using QRNLine::intersectsStraightLine;
  using QRNLine::minSample;

  std::ostream& getHTMLInfo(std::ostream& out) const override;
  void draw() override;
  void basicDraw() override;
  QRNArc* copy() const override;
  bool saveGeometry(std::FILE* file) const override;
  bool buildNURBSRep() override;
  void computeBoundingBox() override;
  void computeLength() override;
  bool init(bool check) override;
  QRNLine* inverse() const override;
  // Points about `chord` apart (maxChord is not used); the two ends for a chord of 0 or less.
  std::vector<QRNReal3D> sample(double chord, double maxChord) override;
  std::vector<QRNReal3D> sample(int n) override;
  std::vector<QRNReal3D> minSample(double tolerance, double maxChord) override;
  QRNReal3D evaluateAt(double t) override;
  // Exact for a circle, a central difference otherwise.
  QRNReal3D derivativeAt(double t) override;
  // Central differences for every arc.
  bool derivativesAt(double t, QRNReal3D& point, QRNReal3D& first, QRNReal3D& second) override;
  // 0 for an arc of no sweep.
  double parameterAt(const QRNReal3D& p) override;
  bool contains(const QRNReal3D& p, double& t, double tol) override;
  int intersects(QRNLine* other, double tol, QRNReal3D*& points, QRNComputation& computation) override;
  int intersectsPlane(const QRNReal3D& point, const QRNReal3D& normal, double tol, QRNReal3D*& points) override;
  bool liesOnPlaneOrthogonalTo(const QRNReal3D& direction, double tol) override;
  bool isLinear() override;
  QRNLine* stretchTo(const QRNReal3D& p, bool atStart) override;
  bool projectOnPlane(const QRNReal3D& point, const QRNReal3D& normal) override;
  bool splitCurve(const std::vector<double>& parameters, std::vector<QRNLine*>& pieces) override;
  bool splitCurve(double t, QRNLine*& first, QRNLine*& second, bool check) override;
  // At least 1.
  int computeOptimalNumSteps() override;
  int move(const QRNReal3D& translation) override;
  int rotate(const QRNMatrix3D& rotation) override;
  int scale(double factor) override;
  int computeXYShadow(double*& xy) override;
  QRNNUBSCurve* toNURBS() override;
  QRNOrientedBox getOrientedBox() override;

  // The local coordinates of the ellipse point at the polar angle (no placement).
  void ellipseXY(double angle, double* x, double* y) const;
  // The polar angle in [0, 2π) of the point's offset in the arc's plane.
  double angle(const QRNReal3D& p) const;
  // 0 for two arcs of one ellipse, however they overlap.
  int intersects(QRNArc* other, double tol, QRNReal3D*& points, QRNComputation& computation);
  int intersects(QRNSegment* other, double tol, QRNReal3D*& points, QRNComputation& computation);
  // The line point + s·direction against the elliptic cylinder over the arc:
  // the distances s along the unit direction, every root with `wholeEllipse`,
  // otherwise only those on the arc.
  int intersectsStraightLine(const QRNReal3D& point, const QRNReal3D& direction, double tol,
                             std::vector<double>& parameters, bool wholeEllipse);

  // The circular arc from p3 through p2 to p1 (not initialised); null for
  // collinear points.
  static QRNArc* createArcByPoints(const QRNReal3D& p1, const QRNReal3D& p2, const QRNReal3D& p3,
                                   QRNSkinParameters* parameters);
  // The body of an "ARC" record; null when a line falls short.
  static QRNLine* readGeometry(std::FILE* file, QRNSkinParameters* parameters);

  double getMajorAxis() const { return majorAxis; }
  double getMinorAxis() const { return minorAxis; }
  double getStartAngle() const { return startAngle; }
  double getSweepAngle() const { return sweepAngle; }
  const QRNReal3D& getCenter() const { return center; }
  const QRNMatrix3D& getOrientation() const { return orientation; }

private:
  // Points enclosing the arc: its ends and the corners where the tangents of
  // sub-arcs of at most π/4 of eccentric anomaly meet.
  std::vector<QRNReal3D> getCircumPolygon() const;
  double radiusAt(double angle) const;
  bool isCircular() const { return majorAxis - minorAxis < 1e-8; }
  QRNReal3D place(double x, double y) const;
  QRNReal3D pointAtAngle(double angle) const;
  // c = θ − start shifted into the window centred on the arc's middle, over the sweep, in [0, 1].
  double parameterOfAngle(double angle) const;

protected:
  double majorAxis = 0.0;
  double minorAxis = 0.0;
  double startAngle = 0.0;
  double sweepAngle = 0.0;
  QRNReal3D center;
  QRNMatrix3D orientation;
};
