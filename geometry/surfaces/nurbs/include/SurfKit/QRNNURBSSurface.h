#pragma once
// The rational B-spline surface: the B-spline surface with one weight per
// control point, S = sum N_i N_j w_ij P_ij / sum N_i N_j w_ij. The control
// points stay in space; the weights enter only at evaluation. Knot insertion
// and degree elevation work on the weighted points (a point whose new weight
// is 1e-8 or less in magnitude stays weighted). Constructors don't validate:
// init refuses a weight matrix that is not net rows x net columns and, with
// check, weights that are not finite and positive, where the denominator
// could vanish.

#include <SurfKit/PainterHook.h>
#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/SurfKitExport.h>

#include <cstdio>
#include <ostream>
#include <vector>

class QRNNURBSCurve;

class SURFKIT_EXPORT QRNNURBSSurface : public QRNNUBSSurface
{
public:
  static PainterHook painter;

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
  // The join with the weights of a's rows, then b's, seam weights averaged
  // where the seam points are; null as the plain join.
  static QRNNURBSSurface* stickSurfaces(QRNNURBSSurface* a, QRNNURBSSurface* b, double tol);
  // The pieces are rational, with the weights of the rows they take.
  bool splitSurfaceInU(double t, QRNNUBSSurface*& first, QRNNUBSSurface*& second) override;
  bool splitSurfaceInV(double t, QRNNUBSSurface*& first, QRNNUBSSurface*& second) override;
  // The weights follow the net.
  void removeDegenerateTracts(int nU0, int nU1, int nV0, int nV1) override;
  // The side as a rational curve with the side's weights, never a segment.
  QRNLine* getCanonicalBoundaryTract(int side) override;

  // Canonical shapes as exact rational nets, owned by the caller; null for a
  // refused argument (any that is not finite among them) or a refused init.
  // Nets are laid out in a local frame whose z axis is the shape's axis and
  // placed by orientation . p + centre. The partial shapes keep the wanted
  // part through one rectangular external loop in parameter space.
  // Radius above 0; u over the meridian from the south pole, v around from +x.
  static QRNNURBSSurface* createSphere(const QRNReal3D& center, double radius, QRNSkinParameters* parameters);
  // The whole sphere with both degenerate points moved off the wanted half
  // (upper when `half`), at the pole angle from that half's pole; the angle
  // must lie in (0, pi).
  static QRNNURBSSurface* createHalfSphere(const QRNReal3D& center, double radius, bool half,
                                           QRNSkinParameters* parameters, double poleAngle);
  // u around (counter-clockwise), v from the base circle to the top circle.
  static QRNNURBSSurface* createCone(const QRNReal3D& baseCenter, const QRNMatrix3D& orientation, double height,
                                     double baseRadius, double topRadius, QRNSkinParameters* parameters);
  // u from base to top, v over the half from +x via +y (positive) or from -x via -y.
  static QRNNURBSSurface* createHalfCone(const QRNReal3D& baseCenter, const QRNMatrix3D& orientation,
                                         double height, double baseRadius, double topRadius, bool positiveHalf,
                                         QRNSkinParameters* parameters);
  // u around the tube from the inner equator over the top, v around the axis;
  // the angles form turns by rotationFromAngles(theta, phi, psi).
  static QRNNURBSSurface* createWholeTorus(const QRNReal3D& center, double innerRadius, double tubeRadius,
                                           double theta, double phi, double psi, QRNSkinParameters* parameters);
  static QRNNURBSSurface* createWholeTorus(const QRNReal3D& center, double innerRadius, double tubeRadius,
                                           QRNMatrix3D orientation, QRNSkinParameters* parameters);
  // The upper half tube (tube angles in [0, pi]), cut to both angle ranges.
  static QRNNURBSSurface* createTorus(const QRNReal3D& center, double innerRadius, double tubeRadius,
                                      double vAngleFrom, double vAngleTo, double tubeAngleFrom, double tubeAngleTo,
                                      double yaw, double pitch, double roll, QRNSkinParameters* parameters);

  // Row u = 0 the first curve, u = 1 the second, with their weights; null
  // unless knot and point counts agree and the knots pairwise within 1e-8.
  static QRNNURBSSurface* buildRuledSurface(QRNNURBSCurve* first, QRNNURBSCurve* second);
  // The planar profile turned about an axis in its plane, counter-clockwise
  // about the direction; angles outside [0, 2pi] widen to the full turn, a
  // narrower range is trimmed. The profile's weights are not used.
  static QRNNURBSSurface* createRevolutionSurface(const QRNNURBSCurve* profile, const QRNReal3D& axisPoint,
                                                  const QRNReal3D& axisDirection, double angleFrom,
                                                  double angleTo, QRNSkinParameters* parameters);

  // Quadrics of revolution and their elliptic forms over a quadratic meridian
  // (u, from the apex or pole) and a clockwise rational circle (v), cut to the
  // heights and angles asked for. Each angles form is its matrix form with
  // rotationMatrix(yaw, pitch, roll).
  static QRNNURBSSurface* createParaboloid(const QRNReal3D& apex, double focalDistance, double topHeight,
                                           double angleFrom, double angleTo, double bottomHeight,
                                           const QRNMatrix3D& orientation, QRNSkinParameters* parameters);
  static QRNNURBSSurface* createParaboloid(const QRNReal3D& apex, double focalDistance, double topHeight,
                                           double angleFrom, double angleTo, double bottomHeight, double yaw,
                                           double pitch, double roll, QRNSkinParameters* parameters);
  // (x / a)^2 + (y / b)^2 = z.
  static QRNNURBSSurface* createEllParaboloid(const QRNReal3D& apex, double a, double b, double topHeight,
                                              double angleFrom, double angleTo, double bottomHeight,
                                              const QRNMatrix3D& orientation, QRNSkinParameters* parameters);
  static QRNNURBSSurface* createEllParaboloid(const QRNReal3D& apex, double a, double b, double topHeight,
                                              double angleFrom, double angleTo, double bottomHeight, double yaw,
                                              double pitch, double roll, QRNSkinParameters* parameters);
  // The lower half of the ellipsoid of semi-axes a, b, c standing on its bottom pole.
  static QRNNURBSSurface* createEllipsoid(const QRNReal3D& bottomPole, double a, double b, double c,
                                          double angleFrom, double angleTo, double upperHeight, double lowerHeight,
                                          const QRNMatrix3D& orientation, QRNSkinParameters* parameters);
  static QRNNURBSSurface* createEllipsoid(const QRNReal3D& bottomPole, double a, double b, double c,
                                          double angleFrom, double angleTo, double upperHeight, double lowerHeight,
                                          double yaw, double pitch, double roll, QRNSkinParameters* parameters);
  // One sheet from its vertex; the meridian is the quadratic arc with unit
  // weights tangent to the hyperbola at both ends.
  static QRNNURBSSurface* createHyperboloid(const QRNReal3D& vertex, double focalSpan, double vertexSemiAxis,
                                            double topHeight, double angleFrom, double angleTo, double bottomHeight,
                                            const QRNMatrix3D& orientation, QRNSkinParameters* parameters);
  static QRNNURBSSurface* createHyperboloid(const QRNReal3D& vertex, double focalSpan, double vertexSemiAxis,
                                            double topHeight, double angleFrom, double angleTo, double bottomHeight,
                                            double yaw, double pitch, double roll, QRNSkinParameters* parameters);
  static QRNNURBSSurface* createEllipticalHyperboloid(const QRNReal3D& vertex, double xSemiAxis, double ySemiAxis,
                                                      double vertexSemiAxis, double topHeight, double angleFrom,
                                                      double angleTo, double bottomHeight,
                                                      const QRNMatrix3D& orientation,
                                                      QRNSkinParameters* parameters);
  static QRNNURBSSurface* createEllipticalHyperboloid(const QRNReal3D& vertex, double xSemiAxis, double ySemiAxis,
                                                      double vertexSemiAxis, double topHeight, double angleFrom,
                                                      double angleTo, double bottomHeight, double yaw, double pitch,
                                                      double roll, QRNSkinParameters* parameters);
  // Ruled between two ellipses of similar shape, each end cut by a plane
  // turned about the local y axis by its tilt (below pi/2); untilted ends can
  // be trimmed to an angle range.
  static QRNNURBSSurface* createEllipticalCone(const QRNReal3D& baseCenter, const QRNMatrix3D& orientation,
                                               double height, double a0, double b0, double a1, double b1,
                                               double topTilt, double baseTilt, double angleFrom, double angleTo,
                                               QRNSkinParameters* parameters);
  static QRNNURBSSurface* createHalfEllipticalCone(const QRNReal3D& baseCenter, const QRNReal3D& topCenter,
                                                   const QRNMatrix3D& orientation, double a0, double b0, double a1,
                                                   double b1, bool positiveHalf, QRNSkinParameters* parameters);

  // The body of a "NURBS" record (after the keyword line), not initialised;
  // null when a conversion fails, a count is negative or the net cannot fit
  // in what the file still holds.
  static QRNNURBSSurface* readGeometry(std::FILE* file, QRNSkinParameters* parameters);
  const QRNMatrix& getWeights() const { return weights; }

protected:
  // Also one finite, positive weight per control point (with `check`).
  bool prepareEvaluation(bool check) override;

  QRNMatrix weights;
};
