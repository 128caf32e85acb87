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

#include <SurfKit/PainterHook.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/QRNSurface.h>
#include <SurfKit/QRNTensor.h>
#include <SurfKit/SurfKitExport.h>
#include <SurfKit/SurfaceBasis.h>

#include <cstdio>
#include <ostream>
#include <vector>

class QRNLine;
class QRNNUBSCurve;
class QRNComplexShape;
class QRNPolygon;

class SURFKIT_EXPORT QRNNUBSSurface : public QRNSurface
{
public:
  static PainterHook painter;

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
  // 0 and 1 when 0 <= v <= 1: the square's sides.
  void addCanonicalHorizontalBoundaryIntersections(double v, std::vector<double>& us) override;

  // The external loop's tracts, or the four sides of the square without one.
  int getNumExternalBoundaryTracts() override;
  // The first point of the tract; without a loop the corner control point
  // P(0,0), P(n-1,0), P(n-1,m-1), P(0,m-1) for index 0 .. 3 (modulo 4).
  QRNReal3D getExternalBoundaryNode(int index) override;
  // A degree-1 curve through the resampled loop tract (a segment when
  // straight), or the canonical side without an external loop.
  QRNLine* getExternalBoundaryTract(int index) override;
  // False outside [0, 1] x [0, 1], else the trimming loops' answer.
  bool contains(double u, double v) override;
  // 0 outside the square widened by 1e-8 or outside the trimmed region, 2 on
  // a loop or where S(u, v) meets the nearer parameter edge within tol, else 1.
  int contains(double u, double v, double tol) override;
  // The loops' answer; 2 for an inside triangle touching the square's border.
  int containsTriangle(const QRNReal2D triangle[3]) override;
  // The nearest hit at t >= 0 along the unit direction that the surface
  // contains: the hit point and the direction mirrored in the normal there.
  int computeReflectedRay(const QRNReal3D& origin, const QRNReal3D& direction, QRNReal3D& point,
                          QRNReal3D& reflected, double tol) override;
  // x and y of the control points row by row, or, with the flag, of the
  // external loop (the control points when there is none). The caller
  // deletes the array with delete[].
  int computeXYShadow(double*& coordinates, bool flag) override;

  // The apex of the isosceles triangle of height h over P1 P2, on the side
  // (-Dv, Du) of the edge in parameters (D = w1 - w2): Newton from the
  // geometric guess, else from the best sample. False only when the sampling
  // search found no sample on that side.
  bool thirdVertex(const QRNReal3D& P1, const QRNReal2D& w1, const QRNReal3D& P2, const QRNReal2D& w2, QRNReal3D& P3,
                   QRNReal2D& w3, double h) override;
  // The far corners P3 (over P2) and P4 (over P1) of the rectangle of height h
  // on the side (Dv, -Du), a square of the edge's length when square is set
  // and h reaches it; false when a sampling fallback finds nothing.
  bool verticesForQuad(const QRNReal2D& w1, const QRNReal2D& w2, const QRNReal3D& P1, const QRNReal3D& P2,
                       bool square, double h, QRNReal3D& P3, QRNReal3D& P4, QRNReal2D& w3, QRNReal2D& w4) override;
  // Newton on |S - A|² = a, |S - B|² = b from (u, v), at most n + 1 steps,
  // parameters clamped to the square; false when the steps run out or the
  // Jacobian is singular.
  bool spheresIntersection(const QRNReal3D& A, const QRNReal3D& B, double a, double b, double& u, double& v,
                           double tol, int n);
  // Shrinking sampling searches on the side of direction seen from origin:
  // the apex of height h over P1 P2, or the point at distance h from P1 in
  // the plane normal to the edge. False when a stage samples nothing there.
  bool thirdVertexByBruteForce(const QRNReal3D& P1, const QRNReal3D& P2, const QRNReal2D& origin,
                               const QRNReal2D& direction, QRNReal2D& w, double h, double du, double dv, double tol);
  bool orthogonalVertexByBruteForce(const QRNReal3D& P1, const QRNReal3D& P2, const QRNReal2D& origin,
                                    const QRNReal2D& direction, QRNReal2D& w, double h, double du, double dv,
                                    double tol);

  void move(const QRNReal3D& offset) override;
  // P becomes rotation . P.
  void rotate(const QRNMatrix3D& rotation) override;
  // About the origin.
  void scale(double factor) override;

  // The refined grid candidate nearest to the point, on either side: 1, else 0.
  int intersectsStraightLine(const QRNReal3D& point, const QRNReal3D& direction, double& u, double& v, double& t,
                             double tol) override;
  // The nearest refined candidate with tol <= t: 1, else 0.
  int intersectsRay(const QRNReal3D& point, const QRNReal3D& direction, double& u, double& v, double& t, double tol);
  // The first grid triangle the segment pierces (0.1 of the geometric
  // tolerance), at that triangle's interpolated parameters.
  bool coarseSegmentIntersection(QRNSegment& segment, double& u, double& v) override;
  // Every grid triangle the infinite line meets: parameters and D . (X - P).
  int coarseStraightLineIntersection(const QRNReal3D& point, const QRNReal3D& direction, std::vector<double>& us,
                                     std::vector<double>& vs, std::vector<double>& ts);

  // A polygon of the boundary control points counter-clockwise, for an
  // untrimmed surface of degree 1 both ways; null otherwise or when the
  // polygon's init refuses it. Caller owns it.
  QRNPolygon* convertToPolygon();
  // The planar shape bounded by the external boundary tracts (null tracts
  // skipped), initialised with init(true) whatever it answers. Caller owns it.
  QRNComplexShape* convertToComplexShape();
  // For a net flat within 1e-8: the polygon, else the complex shape of the
  // tracts (a polygon when all are straight), internal loops carried over by
  // inversion; null when the net is bent or nothing planar results.
  QRNSurface* convertToPlanarShape();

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
  // Side index modulo 4 of the square, counter-clockwise from v = 0, from the
  // boundary row or column of the net: a segment when straight; null when the
  // curve's init refuses it.
  virtual QRNLine* getCanonicalBoundaryTract(int side);
  // S'(u, v) = S(1 - u, v) (or S(u, 1 - v)); the trimming loops follow, a
  // reversed loop reversed again to keep its orientation. False for a bad direction.
  virtual bool reverseParametrization(char direction);
  // S'(u, v) = S(1 - v, u); loop points (u, v) become (v, 1 - u).
  virtual bool rotateParametrization();
  // Drops nU0 knots after the first p + 1 and nU1 before the last p + 1 (and
  // the matching rows), the same in v; init(true) is left to the caller.
  virtual void removeDegenerateTracts(int nU0, int nU1, int nV0, int nV1);
  // Refines this surface to multiplicity p + 1 at t, then the pieces u <= t and
  // u >= t, each over [0, 1] and initialised, with their share of the loops
  // (a piece left without loops is deleted when there was an external loop).
  // False, both null, for t outside [1e-8, 1 - 1e-8] or a piece init refuses.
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
  // The surface the profile sweeps when carried along the path, turning
  // with the path's tangent (u along the path, v along the profile): at the
  // anchor (a point of the path, within 10 tolerances) the profile keeps its
  // own position about `center`; elsewhere the centre follows the path's
  // displacement from the anchor. Both curves are sampled at their minSample
  // counts and the grid interpolated. Null without a tolerance record on the
  // path, for an anchor off the path, fewer than two samples on a curve or a
  // refused interpolation.
  static QRNNUBSSurface* sweep(QRNLine* path, QRNLine* profile, const QRNReal3D& anchor, const QRNReal3D& center);

  // 1 when row 0 meets row n-1, 2 when column 0 meets column m-1 (within
  // tol), 3 for both; a direction whose net collapses onto its first row (or
  // has no inner rows) does not count.
  static int checkIfClosed(const QRNTensor<QRNReal3D, 2>& net, double tol);
  // 2 when the v iso-lines at the u knots are half turns (ends level across
  // the patch, mirrored normals), plus 1 for the u iso-lines at the v knots.
  int checkIfHalf();
  // 1 when S00 = S01 and S10 = S11, else 2 when S00 = S10 and S01 = S11, else 0.
  int checkIfSphere();
  // The point and frame at (0.15, 0.15), vectors scaled to 0.15 of the box's largest side.
  void getTriad(QRNReal3D& point, QRNReal3D& du, QRNReal3D& dv, QRNReal3D& normal);

  // Joins two surfaces that share one whole side (exactly two neighbouring
  // corner pairs within tol): a's side u = 1 meets b's side u = 0 at u = 0.5.
  // a and b are reoriented, elevated and refined in place, shapes unchanged.
  // When either is rational the result is a QRNNURBSSurface (a plain partner
  // weighs 1). Null, before any change, for any other corner pairing. The
  // result is new, not initialised.
  static QRNNUBSSurface* stickSurfaces(QRNNUBSSurface* a, QRNNUBSSurface* b, double tol);

  // Removes surplus end knots and cuts away collapsed end rows and columns;
  // false when no range is left or init refuses the result.
  bool fixKnotConsistency();
  // The surface over its external loop's box widened by a third on each
  // side, loops mapped into it; null without a loop, for a box that widens to
  // the whole square or on a refused init. Caller owns it.
  QRNSurface* chop() override;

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

  // Surplus end knots (nU0 .. nV1) and the parameter range left once the
  // collapsed end rows and columns are cut away.
  void getNumDegenerateTracts(int& nU0, int& nU1, int& nV0, int& nV1, double& uLow, double& uHigh, double& vLow,
                              double& vHigh) const;
  // The join of both classes; rational builds a weighted result.
  static QRNNUBSSurface* stickWith(QRNNUBSSurface* a, QRNNUBSSurface* b, double tol, bool rational);
  // The split of both classes; weights (the rational surface's, refined with
  // it) make rational pieces.
  bool splitWith(char direction, double t, QRNNUBSSurface*& first, QRNNUBSSurface*& second, const QRNMatrix* weights);
  // Gives each piece the parts of this surface's loops on its side of the
  // line c = x, rescaled; cut points begin tracts in both pieces.
  void splitSurfaceBoundaries(char direction, double x, QRNNUBSSurface* first, QRNNUBSSurface* second) const;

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
  // init without the sample grid: degrees, tables, clamped end knots and
  // the refusals. For working surfaces whose samples nobody reads.
  virtual bool prepareEvaluation(bool check);
  // (nu + 1) x (nv + 1) points at i / nu, j / nv through the virtual evaluateAt.
  void computeSamples();
  // Two triangles a cell over an nu x nv parameter grid; false below 1.
  bool computeGridFixed(int nu, int nv) override;
  // Spans a direction (times degree + 1 up to 10 spans), capped at n.
  bool computeGridAdapt(int n) override;
  // The boundary row or column of side k (modulo 4) and its knots, in the
  // side's direction; with weights their weights too.
  void canonicalSide(int side, std::vector<QRNReal3D>& points, std::vector<double>& knots, const QRNMatrix* weights,
                     std::vector<double>* sideWeights) const;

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
