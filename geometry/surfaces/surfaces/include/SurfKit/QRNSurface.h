#pragma once
// The abstract parametric surface of the kit: S(u, v) trimmed by loops in
// parameter space. Without loops the base domain is the unit square. normalAt
// is the unit parametric normal Su x Sv; only getNormal applies the logical
// orientation. No locks: one thread at a time per surface (the grid is built
// lazily inside queries).

#include <SurfKit/PainterHook.h>
#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNGeometricalObject.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNNURBSCurveRep.h>
#include <SurfKit/QRNNURBSSurfRep.h>
#include <SurfKit/PainterVertexList.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/QRNSurfaceDetails.h>
#include <SurfKit/QRNSurfaceGrid.h>
#include <SurfKit/SurfKitExport.h>

#include <cstdio>
#include <list>
#include <utility>
#include <vector>

class QRNComputation;
class QRNCone;
class QRNCylinder;
class QRNLine;
class QRNPainter;
class QRNSegment;
class QRNSphere;
struct PainterVertex;
template <class Vertex> class Tessellation;

class SURFKIT_EXPORT QRNSurface : public QRNGeometricalObject
{
public:
  static PainterHook painter;
  using details = QRNSurfaceDetails;

  // A point of a surface/surface intersection with its parameters on the
  // surface running the operation (This) and on the other surface.
  struct SURFKIT_EXPORT IntersectionPoint
  {
    QRNReal3D point;
    double uThis = 0.0, vThis = 0.0, uOther = 0.0, vOther = 0.0;

    // Onto both surfaces from the point's parameters; the remaining distance.
    double project(QRNSurface* self, QRNSurface* other, double precision);
    // A step along the intersection tangent (the side of direction), then project.
    double march(QRNSurface* self, QRNSurface* other, double step, const QRNReal3D& direction, double precision);
    // 1 degenerate (point set to the nearest seed), 2 the segment to it lies on
    // both surfaces (point set to it), 3 marched closer, 0 no progress.
    int extendTowardSeed(QRNSurface* self, QRNSurface* other, const std::vector<QRNReal3D>& seeds, double step,
                         double tol);
  };

  explicit QRNSurface(QRNSkinParameters* parameters);
  QRNSurface(QRNSkinParameters* parameters, QRNGeometricalObject::Type type);
  QRNSurface(const QRNSurface& other);
  QRNSurface& operator=(const QRNSurface& other);
  ~QRNSurface() override;

  // Slots 2-7.
  void draw() override;
  void basicDraw() override;
  QRNSurface* copy() const override = 0;
  bool saveGeometry(std::FILE* file) const override = 0;
  void computeBoundingBox() override = 0;

  // Slots 8-12.
  virtual bool init(bool check) = 0;
  virtual bool equals(QRNSurface& other, double tol, bool flag) = 0;
  virtual bool isPlanar(double tol) = 0;
  virtual bool buildTrimNURBSRep(QRNSurface* target);
  virtual void buildTractsFromBoundaryLoop(QRNBoundaryLoop* loop, std::vector<QRNNURBSCurveRep>& out,
                                           QRNSurface* target);

  // Slots 13-25: evaluation and inversion. derivativesAt fills Svv before Suv.
  virtual QRNReal3D evaluateAt(double u, double v) = 0;
  virtual QRNReal3D uDerivativeAt(double u, double v) = 0;
  virtual QRNReal3D vDerivativeAt(double u, double v) = 0;
  virtual bool firstDerivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv) = 0;
  virtual bool derivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv, QRNReal3D& suu,
                             QRNReal3D& svv, QRNReal3D& suv) = 0;
  // False at a singular point (EG - F^2 = 0) or where a value is not finite.
  virtual bool curvaturesAt(double u, double v, double& mean, double& gauss);
  virtual bool principalCurvaturesAt(double u, double v, double& k1, double& k2);
  // The zero vector where |Su x Sv| is not above 1e-16.
  virtual QRNReal3D normalAt(double u, double v);
  // The point returned is always S(uv) of the uv returned.
  virtual void getInternalPoint(QRNReal2D& uv, QRNReal3D& point);
  virtual void getNormal(QRNReal3D& point, QRNReal3D& vector);
  virtual bool parametersAt(const QRNReal3D& point, double& u, double& v) = 0;
  virtual int pointInversionAt(const QRNReal3D& point, std::vector<QRNReal2D>& parameters, double tol) = 0;
  virtual void addCanonicalHorizontalBoundaryIntersections(double v, std::vector<double>& us) = 0;

  // Slots 26-37: trimmed domain.
  virtual void getExternalBoundaryBox(QRNReal2D& min, QRNReal2D& max);
  virtual int getNumExternalBoundaryTracts();
  virtual QRNLine* getExternalBoundaryTract(int index);
  // (0, 0, 0) without an external loop or without tracts.
  virtual QRNReal3D getExternalBoundaryNode(int index);
  virtual bool contains(double u, double v);
  virtual int contains(QRNLine* curve, double tol);
  virtual int contains(const QRNReal3D& point, double tol);
  virtual int contains(double x, double y, double z, double tol);
  virtual int contains(double u, double v, double tol) = 0;
  virtual int containsTriangle(const QRNReal2D triangle[3]);
  virtual int computeReflectedRay(const QRNReal3D& origin, const QRNReal3D& direction, QRNReal3D& point,
                                  QRNReal3D& reflected, double tol);
  virtual int computeXYShadow(double*& coordinates, bool flag) = 0;

  // Slots 38-40, about the origin.
  virtual void move(const QRNReal3D& offset) = 0;
  virtual void rotate(const QRNMatrix3D& rotation) = 0;
  virtual void scale(double factor) = 0;

  // Slots 41-44: smoothing points. The double before the flag is not used.
  virtual bool equidistantPoint(std::vector<QRNReal3D> points, QRNReal3D& out, double& u, double& v, double unused,
                                bool project);
  // False for no points, a weight count that differs from the point count or a zero weight sum.
  virtual bool ponderatePoint(std::vector<QRNReal3D> points, std::vector<double> weights, QRNReal3D& out, double& u,
                              double& v, double unused, bool project);
  virtual bool laplacianPoint(std::vector<QRNReal3D> neighbours, QRNReal3D centre, QRNReal3D& out, double& u,
                              double& v, double unused, double targetLength, bool project);
  virtual bool hopePoint(std::vector<QRNReal3D> ring, QRNReal3D centre, double unused, std::vector<QRNReal3D>& points,
                         std::vector<double>& shares,
                         std::vector<std::pair<QRNReal3D, std::pair<QRNReal3D, QRNReal3D>>>& pairs, bool flag,
                         bool unusedFlag);

  // Slots 45-49: mesh front helpers.
  virtual bool thirdVertex(const QRNReal3D& A, const QRNReal2D& a, const QRNReal3D& B, const QRNReal2D& b,
                           QRNReal3D& C, QRNReal2D& c, double h);
  // False for a zero-length edge without cap (the corners would not be numbers).
  virtual bool verticesForQuad(const QRNReal2D& a, const QRNReal2D& b, const QRNReal3D& A, const QRNReal3D& B,
                               bool cap, double h, QRNReal3D& C, QRNReal3D& D, QRNReal2D& c, QRNReal2D& d);
  virtual int belongs(const QRNReal2D& p, const QRNReal2D& apex, const QRNReal2D& first, const QRNReal2D& second);
  virtual QRNSurface* chop();
  virtual QRNReal2D getCenter();

protected:
  // Slots 50-52.
  virtual bool computeGridFixed(int nu, int nv);
  virtual bool computeGridAdapt(int n);
  virtual bool computeGridTess(double step);

public:
  // Slots 53-56.
  virtual int intersects(QRNSurface* other, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                         QRNComputation& computation);
  virtual int intersects(QRNLine* curve, double tol, QRNReal3D*& points, int accept);
  virtual int intersectsStraightLine(const QRNReal3D& point, const QRNReal3D& direction, double& u, double& v,
                                     double& t, double tol) = 0;
  virtual bool coarseSegmentIntersection(QRNSegment& segment, double& u, double& v) = 0;

protected:
  // Slots 57-66. The searches leave u, v, t at the last step taken.
  virtual bool refineSearchForCurveIntersection(QRNLine* curve, double& u, double& v, double& t, double tMin,
                                                double tMax, double tol, int depth);
  virtual bool refineSearchForStraightLineIntersection(const QRNReal3D& origin, const QRNReal3D& direction, double& u,
                                                       double& v, double& t, double tol, int depth);
  virtual int planeIntersection(const QRNReal3D& point, const QRNReal3D& normal, QRNSurface* other, double tol,
                                QRNLine**& curves, const std::vector<QRNReal3D>& seeds, QRNComputation& computation);
  virtual int intersectsCylinder(QRNCylinder* cylinder, double tol, QRNLine**& curves,
                                 const std::vector<QRNReal3D>& seeds, QRNComputation& computation);
  virtual int intersectsCone(QRNCone* cone, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                             QRNComputation& computation);
  virtual int intersectsSphere(QRNSphere* sphere, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                               QRNComputation& computation);
  virtual int genericIntersection(QRNSurface* other, double tol, QRNLine**& curves,
                                  const std::vector<QRNReal3D>& seeds, QRNComputation& computation);
  virtual std::vector<double> rayBoundaryIntersections(const QRNReal3D& point, const QRNReal3D& direction,
                                                       double tol);
  virtual void tessellateBoundary(Tessellation<PainterVertex>& tessellation, double step, const QRNReal2D& min,
                                  const QRNReal2D& max);
  virtual void tessellateInterior(Tessellation<PainterVertex>& tessellation, double step, const QRNReal2D& min,
                                  const QRNReal2D& max);

public:
  // Appends counter-clockwise triangles (three vertex references each) within
  // the chord step of the surface; the vertices live in the tessellation,
  // which is expected empty. Nothing for a step that is not positive or a
  // parameter box the lattice cannot map.
  void tessellateSurface(Tessellation<PainterVertex>& tessellation, double step, bool withNormals,
                         PainterVertexList& triangles);
  QRNReal3D evaluateAt(const QRNReal2D& uv) { return evaluateAt(uv.x, uv.y); }
  QRNReal2D parametricPointAt(const QRNReal3D& point);
  // The first point of tract index modulo the tract count; (0, 0, 0) for a loop without tracts.
  QRNReal3D getBoundaryNode(QRNBoundaryLoop* loop, int index);
  bool transform(const QRNReal3D& center, double factor, const QRNMatrix3D& rotation, const QRNReal3D& offset,
                 bool reinit);
  QRNSurface* copy_transform(const QRNReal3D& offset, const QRNMatrix3D& rotation, const QRNReal3D& center,
                             double factor) const;
  bool isCoOriented() const { return coOriented; }
  void setCoOriented(bool value) { coOriented = value; }
  void reverseLogicalOrientation() { coOriented = !coOriented; }
  static QRNSurface* readGeometry(std::FILE* file, const char* keyword, QRNSkinParameters* parameters);
  // A Coons patch (B-spline, rational when a curve is) whose four sides come
  // from the loop: curve k run forwards when directions[k] is set, else
  // backwards. The caller's curves are not changed; the result is new and not
  // initialised; null for an empty loop, lists of different lengths or a step
  // that fails (nothing it made is kept).
  // A complex shape bounded by the loop's curves (each run as its flag says)
  // projected onto the plane; curves that fail init or projection are left
  // out. New, not initialised; null when no curve is usable or the lists
  // differ in length.
  static QRNSurface* createComplexShapeFromLoop(const std::vector<QRNLine*>& curves,
                                                const std::vector<bool>& directions, const QRNReal3D& point,
                                                const QRNReal3D& normal);
  static QRNSurface* createBSplineSurfaceFromLoop(const std::vector<QRNLine*>& curves,
                                                  const std::vector<bool>& directions);
  void saveBoundary(std::FILE* file) const;
  bool equalsEvaluate(QRNSurface& other, double tol);
  // The sorted crossings of the parameter line v = uv.y with the trimming
  // loops, and with the natural boundary when there is no external loop.
  void computeHorizontalBoundaryIntersections(const QRNReal2D& uv, std::vector<QRNReal2D>& out);

  // Trimming loops. The pointers returned stay valid until the loop is removed.
  QRNBoundaryLoop* insBoundaryLoop(const std::vector<int>& sizes, const std::vector<QRNReal2D>& points,
                                   bool external);
  // Orients the loop by its signed area: external counter-clockwise, internal clockwise.
  QRNBoundaryLoop* insBoundaryLoop(const std::vector<QRNReal2D>& points, bool external);
  QRNBoundaryLoop* insBoundaryLoop(const std::vector<QRNReal2D>& points);
  void elimBoundary(QRNBoundaryLoop*& loop);
  QRNBoundaryLoop* getExternalBoundaryLoop();
  QRNLine* getBoundaryTract(QRNBoundaryLoop* loop, int index);
  std::vector<QRNReal3D> resampleParametricCurve(const std::vector<QRNReal2D>& points, double tol);

  // Grid settings; each discards a built grid.
  void setGridFixed(int nu, int nv, int filter);
  void setGridAdapt(int n, int filter);
  void setGridTess(double step, int filter);
  void setGrid(const QRNSurfaceGrid& settings);
  void computeGrid();

  std::list<QRNBoundaryLoop> boundaryLoops;
  QRNSurfaceGrid grid;
  QRNNURBSSurfRep nurbsRep;

protected:
  // The general surface/surface intersection: grid triangle soup, chains
  // refined onto both surfaces, open ends extended toward the seeds, seeds
  // snapped in, zig-zags removed, cut at corners into segments and degree-2
  // curves. 0 (curves untouched) for none, a null other, too noisy a soup or a
  // cancel (every curve made is deleted).
  int computeGenericIntersection(QRNSurface* other, double tol, QRNLine**& curves,
                                 const std::vector<QRNReal3D>& seeds, QRNComputation& computation);
  // The segments of two planar surfaces' common line inside both boundaries;
  // curves gets a new array, or null when none.
  static int planarSurfaceIntersection(const QRNReal3D& point1, const QRNReal3D& normal1, QRNSurface* surface1,
                                       const QRNReal3D& point2, const QRNReal3D& normal2, QRNSurface* surface2,
                                       double tol, QRNLine**& curves);
  // Hands this surface's plane to the other surface's typed intersection.
  static int dispatchPlaneIntersection(QRNSurface* target, const QRNReal3D& point, const QRNReal3D& normal,
                                       QRNSurface* planar, double tol, QRNLine**& curves,
                                       const std::vector<QRNReal3D>& seeds, QRNComputation& computation);
  // The soup of the general intersection: the segments where the two grids'
  // triangles cross, every triangle of this grid against every triangle of
  // the other in their order, with the seeds' short pairs and splits.
  int coarseSurfaceIntersection(QRNSurface* other, std::vector<QRNReal3D>& segments,
                                const std::vector<QRNReal3D>& seeds, double tol, QRNComputation& computation);

private:
  std::vector<QRNReal3D> refineIntersection(QRNSurface* other, int n, const QRNReal3D* points, bool extendStart,
                                            bool extendEnd, const std::vector<QRNReal3D>& seeds, double tol,
                                            QRNComputation& computation);
  double refineSearchForSurfaceIntersection(QRNSurface* other, double& uA, double& vA, double& uB, double& vB,
                                            double tol);
  void repointLoops();

  bool coOriented = true;
};

// Moves both parameter pairs toward a point where the tangent planes meet;
// stops after 100 steps, on a gap within tol, or on a zero or non-finite gap.
// Returns the remaining distance.
SURFKIT_EXPORT double surfaceIntersectionIteration(QRNSurface* first, QRNSurface* second, double& uA, double& vA,
                                                   double& uB, double& vB, double tol);
SURFKIT_EXPORT void tangentPlaneStep(const QRNReal3D& PA, const QRNReal3D& PB, const QRNReal3D& SAu,
                                     const QRNReal3D& SAv, const QRNReal3D& SBu, const QRNReal3D& SBv, double& duA,
                                     double& dvA, double& duB, double& dvB);
