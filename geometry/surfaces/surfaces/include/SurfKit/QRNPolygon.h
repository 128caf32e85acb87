#pragma once
// The planar polygon: a closed chain of straight edges through 3D vertices
// (edge i runs from vertex i to vertex (i + 1) mod n), parametrised by an
// orthonormal frame of its plane: S(u, v) = origin + u e_u + v e_v, so the
// parameters are lengths in the plane. init(true) fits the plane (origin is
// the first vertex projected onto it, normalVersor makes the vertices run
// counter-clockwise) and takes e_u along the first edge; it rejects a polygon
// without vertices, smaller than the tolerance, or with all vertices on one
// line. Vertices a little off the plane are accepted (computeNormalVersor
// reports 2).
//
// Containment answers 0 outside, 1 inside, 2 on the boundary (within tol).
// The grid (the triangulation of the vertices' parameters) is built on the
// first query that needs it and is not rebuilt when vertices move, so a
// polygon must not be queried from two threads at once. Everything returned
// by pointer (copies, tracts, simplified or stitched polygons, arrays) is
// owned by the caller. The tolerance record is borrowed.

#include <SurfKit/PainterHook.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/QRNSurface.h>
#include <SurfKit/SurfKitExport.h>

#include <cstdio>
#include <ostream>
#include <vector>

class QRNArc;
class QRNNUBSSurface;

class SURFKIT_EXPORT QRNPolygon : public QRNSurface
{
public:
  static PainterHook painter;

  explicit QRNPolygon(QRNSkinParameters* parameters);
  QRNPolygon(QRNSkinParameters* parameters, const std::vector<QRNReal3D>& vertices);
  // n vertices at the coordinate origin.
  QRNPolygon(QRNSkinParameters* parameters, int n);
  QRNPolygon(const QRNPolygon& other);
  QRNPolygon& operator=(const QRNPolygon& other);
  ~QRNPolygon() override;

  using QRNSurface::contains;
  using QRNSurface::evaluateAt;
  using QRNSurface::intersects;

  std::ostream& getHTMLInfo(std::ostream& out) const override;
  void draw() override;
  void basicDraw() override;
  QRNPolygon* copy() const override;
  // "\tPOLYGON\n", the vertex count, one "\t(x,y,z)\n" line per vertex.
  bool saveGeometry(std::FILE* file) const override;
  // A square degree-1 patch of the plane through the box's sphere, with the
  // outline as trim curves in its parameter square; false for a degenerate box.
  bool buildNURBSRep() override;
  void computeBoundingBox() override;

  bool init(bool checkSize) override;
  // Another POLYGON with the same vertices from any start, in either direction.
  bool equals(QRNSurface& other, double tol, bool ignoreLoops) override;
  bool equals(QRNPolygon& other, double tol, bool ignoreLoops);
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
  // The u of every edge crossing of the line v = w0 (a vertex counts for both of its edges).
  void addCanonicalHorizontalBoundaryIntersections(double w0, std::vector<double>& us) override;

  // Without an external trimming loop these answer from the vertices.
  void getExternalBoundaryBox(QRNReal2D& min, QRNReal2D& max) override;
  int getNumExternalBoundaryTracts() override;
  QRNLine* getExternalBoundaryTract(int index) override;
  QRNReal3D getExternalBoundaryNode(int index) override;

  bool contains(double u, double v) override;
  int contains(QRNLine* curve, double tol) override;
  int contains(const QRNReal3D& point, double tol) override;
  int contains(double u, double v, double tol) override;
  int contains(QRNSegment* segment, double tol);
  int contains(QRNArc* arc, double tol);
  // 0 no hit, else the containment class of the hit (1 or 2).
  int computeReflectedRay(const QRNReal3D& start, const QRNReal3D& direction, QRNReal3D& hit, QRNReal3D& reflected,
                          double tol) override;
  // A new array of the x, y of every vertex; returns the vertex count.
  int computeXYShadow(double*& coordinates, bool flag) override;

  void move(const QRNReal3D& offset) override;
  void rotate(const QRNMatrix3D& rotation) override;
  void scale(double factor) override;

  // Curve crossings of the plane whose containment class shares a bit with mask (1 inside, 2 boundary).
  int intersects(QRNSegment* segment, double tol, QRNReal3D*& point, int mask);
  int intersects(QRNLine* curve, double tol, QRNReal3D*& points, int mask) override;
  int intersects(QRNSurface* other, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                 QRNComputation& computation) override;
  int intersectsStraightLine(const QRNReal3D& point, const QRNReal3D& direction, double& u, double& v, double& t,
                             double tol) override;
  bool coarseSegmentIntersection(QRNSegment& segment, double& u, double& v) override;
  // Shrinking search for the curve parameter where it pierces the plane.
  bool refineSearchForCurveIntersection(QRNLine* curve, double& u, double& v, double& t, double step, double tol,
                                        int depth);

  // 0 no plane (fewer than 3 vertices, all on one line), 1 planar, 2 some vertex off the plane.
  int computeNormalVersor();
  bool computeOrientation();
  // Flattens onto the fitted plane: true when nothing moved, false when it did (or no plane).
  bool makePlanar();
  bool isSimplifiable();
  // A new polygon without the vertices between collinear edges, or null.
  QRNPolygon* simplify();
  // Moves the ends of edges lying within tol of the line point + s direction onto it.
  bool stretchOnto(const QRNReal3D& point, const QRNReal3D& direction, double tol);
  void getTriad(QRNReal3D& centre, QRNReal3D& uAxis, QRNReal3D& vAxis, QRNReal3D& normal);
  // A new bilinear patch (knots {0, 0, 1, 1} both ways): through the four
  // vertices of a quadrilateral, else a parallelogram of the plane spanned by
  // the box diagonal projected onto it, trimmed by the outline. Null when the
  // patch fails init or the projected diagonal vanishes.
  QRNNUBSSurface* convertToBSpline();

  // Adjacency repairs, changing the polygons in place.
  static double nearestEdges(const QRNPolygon& P1, const QRNPolygon& P2, int& edge1, int& edge2);
  static bool makePolygonsAdjacent(QRNPolygon& P1, QRNPolygon& P2, double tol);
  // Mode 0 both to the middle, 1 P2 onto P1, 2 P1 onto P2. On false the measure
  // that failed is written into maxDist or maxAngle (degrees); nothing moved.
  static bool makePolygonsAdjacent(QRNPolygon& P1, QRNPolygon& P2, double& maxDist, double& maxAngle, int mode);
  static bool makeCoplanarPolygonsAdjacent(QRNPolygon& P1, QRNPolygon& P2, double tol, int mode);
  // A new polygon merging two that share an edge; null with tol the nearest-edge
  // measure when they share none, 0 when the merged outline is not a polygon.
  static QRNPolygon* stitchPolygons(QRNPolygon& P1, QRNPolygon& P2, double& tol);

  // The body of a "POLYGON" record; null when a line falls short or the count is absurd.
  static QRNSurface* readGeometry(std::FILE* file, QRNSkinParameters* parameters);

  const std::vector<QRNReal3D>& getVertices() const { return vertices; }
  const QRNReal3D& getOrigin() const { return origin; }
  const QRNReal3D& getNormalVersor() const { return normalVersor; }
  const QRNMatrix3D& getOrientation() const { return orientation; }

  std::vector<QRNReal3D> vertices;

protected:
  // The base's Newton search over a parameter range stays reachable beside the plane search.
  using QRNSurface::refineSearchForCurveIntersection;
  bool computeGridAdapt(int n) override;
  // The outline alone; the step is not used.
  void tessellateInterior(Tessellation<PainterVertex>& tessellation, double step, const QRNReal2D& min,
                          const QRNReal2D& max) override;
  int planeIntersection(const QRNReal3D& point, const QRNReal3D& normal, QRNSurface* other, double tol,
                        QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                        QRNComputation& computation) override;
  int genericIntersection(QRNSurface* other, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                          QRNComputation& computation) override;
  // The entry and exit parameters of the line along the unit direction (0, 1 or 2 values).
  std::vector<double> rayBoundaryIntersections(const QRNReal3D& start, const QRNReal3D& direction,
                                               double tol) override;

  QRNReal3D origin;
  QRNReal3D normalVersor;
  QRNMatrix3D orientation;

private:
  QRNReal3D uAxis() const { return orientation.column(0); }
  QRNReal3D vAxis() const { return orientation.column(1); }
  double tolerance() const;
};
