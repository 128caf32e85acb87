#pragma once
// The kit's general free-form curve: a non-rational B-spline over [0, 1] with
// a clamped knot vector, so it starts at its first control point and ends at
// its last. Every join, split, fit and conversion of the kit produces one.
//
// Constructors don't validate; init(true) sets the degree (knots minus control
// points minus one), clamps the end knots and rejects a curve smaller than the
// tolerance. Evaluation sizes the work tables it needs on first use and writes
// them in the curve: one thread at a time per curve, even for queries.

#include <SurfKit/PainterHook.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNTensor.h>
#include <SurfKit/SurfKitExport.h>

#include <vector>

class QRNSegment;

class SURFKIT_EXPORT QRNNUBSCurve : public QRNLine
{
public:
  static PainterHook painter;

  QRNNUBSCurve(QRNSkinParameters* parameters, QRNGeometricalObject::Type type);
  QRNNUBSCurve(QRNSkinParameters* parameters, std::vector<double> knots, std::vector<QRNReal3D> controlPoints,
               QRNGeometricalObject::Type type);
  QRNNUBSCurve(const QRNNUBSCurve& other);
  QRNNUBSCurve& operator=(const QRNNUBSCurve& other);
  ~QRNNUBSCurve() override;

  using QRNLine::copy;
  using QRNLine::minSample;
  using QRNLine::operator==;
  using QRNLine::operator!=;

  std::ostream& getHTMLInfo(std::ostream& out) const override;
  void draw() override;
  void basicDraw() override;
  QRNNUBSCurve* copy() const override;
  bool saveGeometry(std::FILE* file) const override;
  bool buildNURBSRep() override;
  // The box of the control points, which holds the curve.
  void computeBoundingBox() override;
  // Midpoint rule over 100 x computeOptimalNumSteps() spans.
  void computeLength() override;
  // False also for interior knots that decrease, leave [0, 1] or are not
  // finite: the span search would index outside the tables.
  bool init(bool check) override;
  // Reversed knots and control points, not initialised.
  QRNLine* inverse() const override;
  // Points about `chord` apart, no gap above maxChord (maxChord <= 1e-8: no limit).
  std::vector<QRNReal3D> sample(double chord, double maxChord) override;
  // n + 1 points of about equal chords when the search meets n; n < 1 counts as 1.
  std::vector<QRNReal3D> sample(int n) override;
  // The fewest points whose polygon stays within `tolerance` of the curve, no
  // chord above maxChord (<= 1e-8: no limit), at most maxNumTriPerPatch records
  // grown by refinement and gap filling.
  std::vector<QRNReal3D> minSample(double tolerance, double maxChord) override;
  QRNReal3D evaluateAt(double t) override;
  QRNReal3D derivativeAt(double t) override;
  bool derivativesAt(double t, QRNReal3D& point, QRNReal3D& first, QRNReal3D& second) override;
  // Always in [0, 1].
  double parameterAt(const QRNReal3D& p) override;
  bool contains(const QRNReal3D& p, double& t, double tol) override;
  bool liesOnPlaneOrthogonalTo(const QRNReal3D& direction, double tol) override;
  bool isLinear() override;
  bool projectOnPlane(const QRNReal3D& point, const QRNReal3D& normal) override;
  // The parameters are sorted first; pieces that fail init(true) are dropped.
  bool splitCurve(const std::vector<double>& parameters, std::vector<QRNLine*>& pieces) override;
  bool splitCurve(double t, QRNLine*& first, QRNLine*& second, bool check) override;
  int computeOptimalNumSteps() override;
  int move(const QRNReal3D& translation) override;
  int rotate(const QRNMatrix3D& rotation) override;
  int scale(double factor) override;
  int computeXYShadow(double*& xy) override;
  QRNNUBSCurve* toNURBS() override;
  QRNOrientedBox getOrientedBox() override;

  // Slots 44-46.
  virtual QRNReal3D secondDerivativeAt(double t);
  // Boehm's insertion; false and the curve unchanged for u outside [0, 1].
  virtual bool insertKnot(double u, bool check);
  // To the target degree by Bezier decomposition; false when not above the current one.
  virtual bool degreeElevation(int newDegree);

  // The knot span holding t, between degree and numControlPoints - 1.
  int tract(double t) const;
  // A new segment from the first to the last control point when the control
  // points are collinear and in order, else null.
  QRNSegment* convertToSegment();
  // The piece between t0 and t1 as a new curve, or this curve itself when it
  // cannot split (compare the pointer).
  QRNNUBSCurve* extractSubCurve(double t0, double t1);

  // c1's end joined to c2's start (a flag false reverses its curve) with the
  // joint knot at c1's share of the length; out is new and set only on success.
  static bool join(QRNNUBSCurve* c1, bool keep1, QRNNUBSCurve* c2, bool keep2, QRNNUBSCurve*& out);
  // The body of a "NUBS" record, not initialised; null when a count or a value
  // cannot be read.
  static QRNLine* readGeometry(std::FILE* file, QRNSkinParameters* parameters);
  // Power-basis coefficients [basis][power][span] of the basis functions of a clamped knot vector.
  static QRNTensor<double, 3> computeBlending(const std::vector<double>& knots, int numBasis);

  // One parameter per point: |Pi - Pi-1|^exponent accumulated; i / n when all increments are 0.
  static std::vector<double> chooseParametersForInterpolation(const std::vector<QRNReal3D>& points, double exponent);
  // Through the points at the given parameters (de Boor's knot averaging).
  static QRNNUBSCurve* interpolate(const std::vector<QRNReal3D>& points, const std::vector<double>& parameters,
                                   int degree, QRNSkinParameters* record);
  // Repeated points dropped, centripetal parameters, the degree lowered to fit.
  static QRNNUBSCurve* interpolate(const std::vector<QRNReal3D>& points, int degree, QRNSkinParameters* parameters);
  // Least squares with the end points fixed, uniform interior knots.
  static QRNNUBSCurve* approximate(std::vector<QRNReal3D> points, int degree, int numControlPoints,
                                   QRNSkinParameters* parameters);
  // Angles in degrees; null for non-finite input.
  static QRNNUBSCurve* createHelix(double radiusAtEnd, double radiusAtStart, double turns, double pitch,
                                   double startAngle, QRNReal3D& origin, QRNMatrix3D& orientation,
                                   QRNSkinParameters* parameters);
  // Null also for a zero sweep.
  static QRNNUBSCurve* createArchimedesSpiral(double radiusAtStart, double radiusAtEnd, double startAngle,
                                              double endAngle, QRNReal3D& origin, QRNMatrix3D& orientation,
                                              QRNSkinParameters* parameters);
  // Null also for a zero sweep or radii that are not both positive.
  static QRNNUBSCurve* createLogarithmicSpiral(double radiusAtStart, double radiusAtEnd, double startAngle,
                                               double endAngle, QRNReal3D& origin, QRNMatrix3D& orientation,
                                               QRNSkinParameters* parameters);

  int getDegree() const { return degree; }
  int getNumKnots() const { return numKnots; }
  int getNumControlPoints() const { return numControlPoints; }
  const std::vector<double>& getKnots() const { return knots; }
  const std::vector<QRNReal3D>& getControlPoints() const { return controlPoints; }

protected:
  bool computeBlending(double t, int span);
  bool computeBlendingPrime(double t, int span);
  bool computeBlendingSecond(double t, int span);
  double parameterAtNew(const QRNReal3D& p, double t0, double step);
  bool parameterAtNewtonIteration(const QRNReal3D& p, double& t, double tolerance, int iterationsLeft);
  // The number of points a chord walk from start to end keeps; `rest` receives
  // the distance left after the last one.
  int coarseSampling(double chord, double step, double* rest, double start, double end);
  // count + 1 points from C(start) to C(end), relaxed to equal chords.
  std::vector<QRNReal3D> fineSampling(double chord, double step, int count, double start, double end);

  int numKnots;
  int numControlPoints;
  std::vector<double> knots;
  std::vector<QRNReal3D> controlPoints;
  int degree;
  QRNMatrix blending;
  std::vector<double> blendingPrime;
  std::vector<double> blendingSecond;

private:
  // The walk of coarseSampling, storing at most `wanted` kept points (in
  // walking order) with their parameters; the step may be negative.
  int walk(double chord, double step, double start, double end, int wanted, std::vector<double>* params,
           std::vector<QRNReal3D>* points, QRNReal3D* last);
  void replace(std::vector<double> newKnots, std::vector<QRNReal3D> newPoints);
  // Whether minSample's gap filling needs the curve's length to choose its step.
  bool lengthMayMatter(double step, double maxChord) const;
};
