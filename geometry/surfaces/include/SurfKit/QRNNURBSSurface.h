#pragma once
// The rational B-spline surface: the B-spline surface with one weight per
// control point, S = sum N_i N_j w_ij P_ij / sum N_i N_j w_ij. The control
// points stay in space; the weights enter only at evaluation. Knot insertion
// and degree elevation work on the weighted points (a point whose new weight
// is 1e-8 or less in magnitude stays weighted). Constructors don't validate:
// init refuses a weight matrix that is not net rows x net columns and, with
// check, weights that are not finite and positive, where the denominator
// could vanish.

#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/SurfKitExport.h>

#include <cstdio>
#include <ostream>
#include <vector>

class SURFKIT_EXPORT QRNNURBSSurface : public QRNNUBSSurface
{
public:
  static QRNPainter* painter;

  // An empty surface whose weights are the 3 x 3 identity until replaced.
  explicit QRNNURBSSurface(QRNSkinParameters* parameters);
  // Every weight 1.
  QRNNURBSSurface(QRNSkinParameters* parameters, const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                  const QRNTensor<QRNReal3D, 2>& controlPoints);
  // The weights copied as given, one row per u index.
  QRNNURBSSurface(QRNSkinParameters* parameters, const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                  const QRNTensor<QRNReal3D, 2>& controlPoints, const QRNMatrix& weights);
  // Counts, knots, net and weights: the copy needs init before use.
  QRNNURBSSurface(const QRNNURBSSurface& other);
  QRNNURBSSurface& operator=(const QRNNURBSSurface& other);
  ~QRNNURBSSurface() override;

  using QRNNUBSSurface::evaluateAt;

  std::ostream& getHTMLInfo(std::ostream& out) const override;
  void draw() override;
  void basicDraw() override;
  QRNNURBSSurface* copy() const override;
  // The "NURBS" record, keyword line included.
  bool saveGeometry(std::FILE* file) const override;
  bool init(bool check) override;

  QRNReal3D evaluateAt(double u, double v) override;
  QRNReal3D uDerivativeAt(double u, double v) override;
  QRNReal3D vDerivativeAt(double u, double v) override;
  bool firstDerivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv) override;
  bool derivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv, QRNReal3D& suu,
                     QRNReal3D& svv, QRNReal3D& suv) override;

  // A rational curve (QRNNURBSCurve) with the summed weights.
  QRNNUBSCurve* extractIsoParametricCurveAtU(double u, bool check) override;
  QRNNUBSCurve* extractIsoParametricCurveAtV(double v, bool check) override;
  bool insertKnot(char direction, double knot) override;
  // init(true)'s answer, as for the plain surface.
  bool degreeElevation(char direction, int degree) override;
  bool reverseParametrization(char direction) override;
  bool rotateParametrization() override;


  // The body of a "NURBS" record (after the keyword line), not initialised;
  // null when a conversion fails, a count is negative or the net cannot fit
  // in what the file still holds.
  static QRNNURBSSurface* readGeometry(std::FILE* file, QRNSkinParameters* parameters);
  const QRNMatrix& getWeights() const { return weights; }

protected:
  QRNMatrix weights;
};
