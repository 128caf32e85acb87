#pragma once
// The rational B-spline curve: a B-spline curve whose control points carry
// weights, C(t) = Σ w N P / Σ w N. It is the exact form of the kit's conics
// (arcs convert to it). Knot insertion and degree elevation work on the
// homogeneous points (w x, w y, w z, w); a point whose weight falls to 1e-8 or
// below stays homogeneous. Constructors don't validate: init(true) also
// rejects weights that are not one per control point, not finite, negative
// or above 1e100.

#include <SurfKit/PainterHook.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/SurfKitExport.h>

#include <cstdio>
#include <ostream>
#include <vector>

class QRNArc;

class SURFKIT_EXPORT QRNNURBSCurve : public QRNNUBSCurve
{
public:
  static PainterHook painter;

  explicit QRNNURBSCurve(QRNSkinParameters* parameters);
  // Every weight 1.
  QRNNURBSCurve(QRNSkinParameters* parameters, std::vector<double> knots, std::vector<QRNReal3D> controlPoints);
  QRNNURBSCurve(QRNSkinParameters* parameters, std::vector<double> knots, std::vector<double> weights,
                std::vector<QRNReal3D> controlPoints);
  // The non-rational curve with every weight 1.
  explicit QRNNURBSCurve(const QRNNUBSCurve& curve);
  QRNNURBSCurve(const QRNNURBSCurve& other);
  QRNNURBSCurve& operator=(const QRNNURBSCurve& other);
  ~QRNNURBSCurve() override;

  using QRNNUBSCurve::copy;

  std::ostream& getHTMLInfo(std::ostream& out) const override;
  void draw() override;
  void basicDraw() override;
  QRNNURBSCurve* copy() const override;
  bool saveGeometry(std::FILE* file) const override;
  bool buildNURBSRep() override;
  bool init(bool check) override;
  // Reversed knots, weights and control points, not initialised.
  QRNLine* inverse() const override;
  QRNReal3D evaluateAt(double t) override;
  QRNReal3D derivativeAt(double t) override;
  bool derivativesAt(double t, QRNReal3D& point, QRNReal3D& first, QRNReal3D& second) override;
  // Sorted first; the ends and repeats within 1e-8 are dropped.
  bool splitCurve(const std::vector<double>& parameters, std::vector<QRNLine*>& pieces) override;
  bool splitCurve(double t, QRNLine*& first, QRNLine*& second, bool check) override;
  QRNReal3D secondDerivativeAt(double t) override;
  // Boehm's insertion on homogeneous points; init's result.
  bool insertKnot(double u, bool check) override;
  // Bezier pieces elevated in homogeneous form (they stay Bezier pieces); init's result.
  bool degreeElevation(int newDegree) override;

  // The piece between t1 and t2 as a new curve; a copy of the whole curve when a split fails.
  QRNNURBSCurve* extractSubCurve(double t1, double t2);

  const std::vector<double>& getWeights() const { return weights; }

  // c1's end joined to c2's start (a flag false reverses its curve), the joint
  // knot at c1's share of the length; a plain B-spline curve counts with
  // weights 1. `result` is new on success, null on failure.
  static bool join(QRNNUBSCurve* c1, bool keep1, QRNNUBSCurve* c2, bool keep2, QRNNURBSCurve*& result);
  // The exact curve of the arc (initialised without the size check), or null.
  static QRNNURBSCurve* interpolateArc(QRNArc* arc, QRNSkinParameters* parameters);
  // Whole and half ellipses of degree 2, placed but not initialised.
  static QRNNURBSCurve* createEllipticalNURBS(QRNReal3D center, double a, double b, QRNMatrix3D orientation,
                                              QRNSkinParameters* parameters);
  static QRNNURBSCurve* createHalfEllipseNURBS(QRNReal3D center, double a, double b, QRNMatrix3D orientation,
                                               bool upper, QRNSkinParameters* parameters);
  // The body of a "NURBS" record, not initialised; null when a count or a value cannot be read.
  static QRNLine* readGeometry(std::FILE* file, QRNSkinParameters* parameters);

protected:
  std::vector<double> weights;

private:
  // A new curve of the given knots and the control points and weights from..to.
  QRNNURBSCurve* piece(std::vector<double> knots, int from, int to) const;
};
