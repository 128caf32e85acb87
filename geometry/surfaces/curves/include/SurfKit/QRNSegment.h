#pragma once
// The straight curve C(t) = start + (end - start) t, the kit's most used
// curve. Constructors don't run init: callers run init(true) and drop a
// segment shorter than the tolerance record's tolerance. move, rotate and
// scale change the points only; the caller runs init afterwards.

#include <SurfKit/PainterHook.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/SurfKitExport.h>

class QRNArc;

class SURFKIT_EXPORT QRNSegment : public QRNLine
{
public:
  static PainterHook painter;

  explicit QRNSegment(QRNSkinParameters* parameters);
  QRNSegment(QRNSkinParameters* parameters, const QRNReal3D& start, const QRNReal3D& end);
  QRNSegment(const QRNSegment& other);
  QRNSegment& operator=(const QRNSegment& other);
  ~QRNSegment() override;

  using QRNLine::copy;
  using QRNLine::equals;
  using QRNLine::intersects;
  using QRNLine::minSample;
  using QRNLine::operator==;
  using QRNLine::operator!=;

  std::ostream& getHTMLInfo(std::ostream& out) const override;
  void draw() override;
  void basicDraw() override;
  QRNSegment* copy() const override;
  bool saveGeometry(std::FILE* file) const override;
  void computeBoundingBox() override;
  void computeLength() override;
  bool init(bool check) override;
  QRNLine* inverse() const override;
  int equals(QRNLine& other, double tol) override;
  std::vector<QRNReal3D> sample(double step, double maxStep) override;
  std::vector<QRNReal3D> sample(int n) override;
  // The tolerance plays no part: chords of at most maxStep.
  std::vector<QRNReal3D> minSample(double tolerance, double maxStep) override;
  QRNReal3D evaluateAt(double t) override;
  QRNReal3D derivativeAt(double t) override;
  bool derivativesAt(double t, QRNReal3D& point, QRNReal3D& first, QRNReal3D& second) override;
  double curvatureAt(double t) override;
  // Clamped to [0, 1]; 0 for a segment of length 0.
  double parameterAt(const QRNReal3D& p) override;
  bool contains(const QRNReal3D& p, double& t, double tol) override;
  // A point reached from two samples is listed once (points within tol of one found are dropped).
  int intersects(QRNLine* other, double tol, QRNReal3D*& points, QRNComputation& computation) override;
  int intersectsStraightLine(const QRNReal3D& origin, const QRNReal3D& direction, double tol,
                             std::vector<double>& parameters) override;
  // Unlike the general curve, meetings at the end points are reported.
  int intersectsPlane(const QRNReal3D& point, const QRNReal3D& normal, double tol, QRNReal3D*& points) override;
  bool isSuperposedTo(QRNLine& other, double tol, QRNReal3D& from, QRNReal3D& to) override;
  bool liesOnPlaneOrthogonalTo(const QRNReal3D& direction, double tol) override;
  bool isLinear() override;
  QRNLine* stretchTo(const QRNReal3D& p, bool atStart) override;
  bool projectOnPlane(const QRNReal3D& point, const QRNReal3D& normal) override;
  bool splitCurve(const std::vector<double>& parameters, std::vector<QRNLine*>& pieces) override;
  bool splitCurve(double t, QRNLine*& first, QRNLine*& second, bool check) override;
  int computeOptimalNumSteps() override;
  int move(const QRNReal3D& translation) override;
  int rotate(const QRNMatrix3D& rotation) override;
  int scale(double factor) override;
  int computeXYShadow(double*& xy) override;
  QRNNUBSCurve* toNURBS() override;
  QRNOrientedBox getOrientedBox() override;

  // 1 same ends, 2 swapped ends (within tol), else 0.
  int equals(QRNSegment& other, double tol);
  // The same two ends in either order, each coordinate within 1e-8.
  bool operator==(QRNSegment& other);
  bool operator!=(QRNSegment& other) { return !(*this == other); }
  // The distance to the nearest point of the segment, which q receives when given.
  double nearestPoint(const QRNReal3D& p, QRNReal3D* q);
  // The crossing of two segments away from their ends.
  int intersects(QRNSegment* other, double tol, QRNReal3D*& points, QRNComputation& computation);
  // The general curve intersection with the arc.
  int intersects(QRNArc* arc, double tol, QRNReal3D*& points, QRNComputation& computation);
  // Whether the segment's line passes through the triangle or its edges within the segment.
  bool intersectsTriangle(const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c);
  // The ray from p along direction: 0 misses, 1 meets the interior, 2 meets an end.
  int isCrossedBy(QRNReal3D p, QRNReal3D direction, double tol);
  // The body of a "SEGMENT" record; null when a point line falls short.
  static QRNLine* readGeometry(std::FILE* file, QRNSkinParameters* parameters);

  const QRNReal3D& getStart() const { return start; }
  const QRNReal3D& getEnd() const { return end; }

protected:
  bool refineSearchForCurveIntersection(QRNLine* other, double& s, double h, double tol, int n, double maxDistance,
                                        double* distance);

  QRNReal3D start;
  QRNReal3D end;
};
