#pragma once
// The non-rational tensor-product B-spline surface over [0, 1] x [0, 1]: a
// net of control points (rows along u) with one clamped knot vector per
// direction, trimmed like every surface by the loops of its base.
//
// Constructors don't validate and a copy carries no degrees or tables:
// init(true) derives the degrees (knots minus control points minus one),
// clamps the end knots, sizes the basis tables once and builds the sample
// grid. Evaluation writes those tables: one thread at a time per surface,
// even for queries. move, rotate and scale leave the box and the samples
// stale until init runs again.

#include <SurfKit/QRNReal3D.h>
#include <SurfKit/QRNSurface.h>
#include <SurfKit/QRNTensor.h>
#include <SurfKit/SurfKitExport.h>
#include <SurfKit/SurfaceBasis.h>

#include <cstdio>
#include <ostream>
#include <vector>

class QRNNUBSCurve;

class SURFKIT_EXPORT QRNNUBSSurface : public QRNSurface
{
public:
  static QRNPainter* painter;

  // All counts 0, empty knots, net and tables.
  QRNNUBSSurface(QRNSkinParameters* parameters, QRNGeometricalObject::Type type);
  // Counts from the vector sizes and the net's two dimensions.
  QRNNUBSSurface(QRNSkinParameters* parameters, const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                 const QRNTensor<QRNReal3D, 2>& controlPoints, QRNGeometricalObject::Type type);
  // Counts, knots and net only: the copy needs init before use.
  QRNNUBSSurface(const QRNNUBSSurface& other);
  // Every field, derived ones included.
  QRNNUBSSurface& operator=(const QRNNUBSSurface& other);
  ~QRNNUBSSurface() override;

  using QRNSurface::contains;
  using QRNSurface::evaluateAt;

  // Slots of the object model.
  std::ostream& getHTMLInfo(std::ostream& out) const override;
  void draw() override;
  void basicDraw() override;
  QRNNUBSSurface* copy() const override;
  // The "NUBS" record, keyword line included.
  bool saveGeometry(std::FILE* file) const override;
  // Fills nurbsRep: float knots and net, net normals, then the trim loops
  // (the whole square first when every loop is a hole).
  bool buildNURBSRep() override;
  // The box of the control points; inverted for an empty net.
  void computeBoundingBox() override;

  // False, before any table is sized, when a count is below 1 or a degree
  // below 0; false when a direction has fewer than degree + 1 points or, with
  // check, when the net is smaller than the tolerance.
  bool init(bool check) override;
  // False unless `other` is a B-spline surface (plain or rational).
  bool equals(QRNSurface& other, double tol, bool ignoreBoundary) override;
  // Boxes within 2 tol, the same loop count unless ignored, control points
  // pairwise within tol, then 25 containment answers alike; knots and weights
  // are not compared.
  bool equals(QRNNUBSSurface& other, double tol, bool ignoreBoundary);
  // Every control point within tol of the best-fit plane of the net.
  bool isPlanar(double tol) override;

  // Evaluation; parameters below 1e-8 count as 0, above 1 - 1e-8 as 1.
  QRNReal3D evaluateAt(double u, double v) override;
  QRNReal3D uDerivativeAt(double u, double v) override;
  QRNReal3D vDerivativeAt(double u, double v) override;
  bool firstDerivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv) override;
  bool derivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv, QRNReal3D& suu,
                     QRNReal3D& svv, QRNReal3D& suv) override;

  // From the nearest interior sample ((0.5, 0.5) on a grid of fewer than three
  // rows or columns) through parametersAtNew; true when S(u, v) lies within
  // the geometric tolerance. u and v are written in every case.
  bool parametersAt(const QRNReal3D& point, double& u, double& v) override;
  // Newton on the tangent frame alternated with a shrinking 5 x 5 pattern
  // search, from (u, v) as given; (u, v) gets the best point found, in the
  // unit square. Ends on an exact hit, the second foot or blocked-border
  // event, a pattern step below 1e-16 or 5000 evaluations.
  void parametersAtNew(const QRNReal3D& point, double& u, double& v);
  // Every parameter pair of the point within tol: corners, the four border
  // curves, the interior, near-copies within 1e-8 dropped. A non-empty list
  // only has its first entry refined.
  int pointInversionAt(const QRNReal3D& point, std::vector<QRNReal2D>& parameters, double tol) override;
  // Not built yet: nothing added.
  void addCanonicalHorizontalBoundaryIntersections(double v, std::vector<double>& us) override;

  // 0 outside the square widened by 1e-8 or outside the trimmed region, 2 on
  // a loop or where S(u, v) meets the nearer parameter edge within tol, else 1.
  int contains(double u, double v, double tol) override;
  // Not built yet: no array, 0.
  int computeXYShadow(double*& coordinates, bool flag) override;

  void move(const QRNReal3D& offset) override;
  // P becomes rotation . P.
  void rotate(const QRNMatrix3D& rotation) override;
  // About the origin.
  void scale(double factor) override;

  // Not built yet: 0 and false.
  int intersectsStraightLine(const QRNReal3D& point, const QRNReal3D& direction, double& u, double& v, double& t,
                             double tol) override;
  bool coarseSegmentIntersection(QRNSegment& segment, double& u, double& v) override;

  // Slots this class adds, in this order.
  // The curve of the points at u (or v) over the other direction's knots, or
  // null for a parameter outside [0, 1] or a curve init refuses.
  virtual QRNNUBSCurve* extractIsoParametricCurveAtU(double u, bool check);
  virtual QRNNUBSCurve* extractIsoParametricCurveAtV(double v, bool check);
  // Boehm's insertion, the new knot after the equal old ones; false without
  // change for a direction other than 'u'/'v' or a knot outside [0, 1], else
  // init(true)'s answer.
  virtual bool insertKnot(char direction, double knot);
  // By Bezier decomposition through the virtual insertKnot; false without
  // change for a bad direction or a degree not above the current one, else
  // init(true)'s answer. The decomposition's insertions stay on failure.
  virtual bool degreeElevation(char direction, int degree);
  // Not built yet: null.
  virtual QRNLine* getCanonicalBoundaryTract(int side);
  // S'(u, v) = S(1 - u, v) (or S(u, 1 - v)); the trimming loops follow, a
  // reversed loop reversed again to keep its orientation. False for a bad direction.
  virtual bool reverseParametrization(char direction);
  // S'(u, v) = S(1 - v, u); loop points (u, v) become (v, 1 - u).
  virtual bool rotateParametrization();
  // Not built yet: nothing changes.
  virtual void removeDegenerateTracts(int nU0, int nU1, int nV0, int nV1);
  // Not built yet: false, both pieces null.
  virtual bool splitSurfaceInU(double t, QRNNUBSSurface*& first, QRNNUBSSurface*& second);
  virtual bool splitSurfaceInV(double t, QRNNUBSSurface*& first, QRNNUBSSurface*& second);

  // The body of a "NUBS" record (after the keyword line), not initialised;
  // null when a conversion fails, a count is negative or the net cannot fit
  // in what the file still holds.
  static QRNNUBSSurface* readGeometry(std::FILE* file, QRNSkinParameters* parameters);
  // Through the m x n grid at uniform parameters with averaged knots,
  // initialised; null for a degree below 1, too few points or a refused init.
  static QRNNUBSSurface* interpolate(QRNTensor<QRNReal3D, 2> points, int uDegree, int vDegree,
                                     QRNSkinParameters* parameters);

  int getNumUKnots() const { return numUKnots; }
  int getNumVKnots() const { return numVKnots; }
  int getNumUControlPoints() const { return numUControlPoints; }
  int getNumVControlPoints() const { return numVControlPoints; }
  int getUDegree() const { return uDegree; }
  int getVDegree() const { return vDegree; }
  const std::vector<double>& getUKnots() const { return uKnots; }
  const std::vector<double>& getVKnots() const { return vKnots; }
  const QRNTensor<QRNReal3D, 2>& getControlPoints() const { return controlPoints; }
  const QRNTensor<QRNReal3D, 2>& getSamples() const { return samples; }

protected:
  // The knot lines of full multiplicity, then each knot cell refined.
  void tessellateInterior(Tessellation<PainterVertex>& tessellation, double step, const QRNReal2D& min,
                          const QRNReal2D& max) override;
  // Newton with second derivatives, one recursion a step (k divides the
  // determinant); true on a hit within tol or at a foot point.
  bool parameterAtNewtonIteration(const QRNReal3D& point, double& u, double& v, int k, double tol, int iterations);
  // Recursive search on windows ten times finer than du, dv around (u, v).
  bool parameterAtByBruteForce(const QRNReal3D& point, double& u, double& v, double du, double dv, double tol);

  int uTract(double u) const;
  int vTract(double v) const;
  // Knots within 1e-8 of the parameter.
  int uMultiplicity(double u) const;
  int vMultiplicity(double v) const;
  bool computeuBlending(double u, int span);
  bool computevBlending(double v, int span);
  bool computeuBlendingPrime(double u, int span);
  bool computevBlendingPrime(double v, int span);
  bool computeuBlendingSecond(double u, int span);
  bool computevBlendingSecond(double v, int span);
  // (nu + 1) x (nv + 1) points at i / nu, j / nv through the virtual evaluateAt.
  void computeSamples();

  // The basis kernel's view of one direction's knots and tables.
  SurfaceBasis::Direction uDirection();
  SurfaceBasis::Direction vDirection();
  // Installs knots and net, the counts following their sizes.
  void replaceNet(std::vector<double> newUKnots, std::vector<double> newVKnots, QRNTensor<QRNReal3D, 2> net);
  // Maps every loop point, (u, v) to (1 - u, v), (u, 1 - v) or (v, 1 - u),
  // each loop reversed after a mirror so that it keeps its orientation.
  void mapLoops(char map);
  // The editing steps with the rational surface's weights beside the net (null: none).
  bool insertKnotWith(char direction, double knot, QRNMatrix* weights);
  bool degreeElevationWith(char direction, int degree, QRNMatrix* weights);
  bool reverseParametrizationWith(char direction, QRNMatrix* weights);
  bool rotateParametrizationWith(QRNMatrix* weights);
  // The iso line's points at u (atU) or v, and with weights their weights too.
  void isoPoints(bool atU, double t, std::vector<QRNReal3D>& points, const QRNMatrix* weights,
                 std::vector<double>* isoWeights);

  int numUKnots;
  int numVKnots;
  int numUControlPoints;
  int numVControlPoints;
  std::vector<double> uKnots;
  std::vector<double> vKnots;
  QRNTensor<QRNReal3D, 2> controlPoints;
  int uDegree;
  int vDegree;
  QRNTensor<double, 2> uBlending;
  QRNTensor<double, 2> vBlending;
  std::vector<double> uBlendingPrime;
  std::vector<double> vBlendingPrime;
  std::vector<double> uBlendingSecond;
  std::vector<double> vBlendingSecond;
  QRNTensor<QRNReal3D, 2> samples;
};
