#pragma once
// Converts between a local system and a working reference system. The local
// system is either a second reference system or a metric east-north-up frame
// at a WGS 84 origin, turned so that its x axis follows an origin line. Local
// objects are the surface kit's surfaces, lines and points, and 2D kernel
// curves and shapes read in local coordinates; results are 2D kernel objects
// in the working system with working heights.
//
// Conversions leave the converter unchanged. Failed GeoFrame calls throw
// GeoFrameException with their status.
//
// Threads and process-wide state: a converter owns its reference systems
// (its WGS 84 system too, built when it first needs one); converters that
// share systems (the shared-pointer constructor) are used from one thread at
// a time, copies may go to other threads. The library holds no process-wide
// state and takes no lock: surface meshes on several threads meet only in
// the surface kit's node pools, which lock themselves; a surface is meshed
// by one thread at a time.

#include <ShapeBridge/ShapeBridgeException.h>
#include <ShapeBridge/ShapeBridgeExport.h>
#include <ShapeBridge/ShapeBridgeTypes.h>

#include <GeoFrame/SpatialReferenceSystem.h>
#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/MultiShape2D.h>
#include <ShapeKernel/Point2D.h>
#include <SurfKit/QRNBox.h>
#include <SurfKit/QRNReal3D.h>

#include <memory>
#include <vector>

class QRNLine;
class QRNSurface;

namespace QRN {
namespace ShapeBridge {

struct ShapeBridgeState;
struct CurveSource;

class SHAPEBRIDGE_EXPORT ShapeBridge
{
public:
  ShapeBridge(const GeoFrame::SpatialReferenceSystem& working, const GeoFrame::SpatialReferenceSystem& local,
              double approx);
  // Shares the two systems, and so their cached transformations, with every
  // other converter built from them: one converter per curve then costs no
  // copy of a definition and no new OGR transformation. OGR definitions are
  // not safe to use from two threads at once, so converters sharing systems
  // are used from one thread at a time. A null system is the unknown one.
  ShapeBridge(std::shared_ptr<const GeoFrame::SpatialReferenceSystem> working,
              std::shared_ptr<const GeoFrame::SpatialReferenceSystem> local, double approx);
  // The local frame of setLocalSystem(origin, height); its failures pass on.
  ShapeBridge(const GeoFrame::SpatialReferenceSystem& working, const ShapeKernel::Line2D& origin, double height,
              double approx);
  // A copy holds systems of its own, so it may go to another thread.
  ShapeBridge(const ShapeBridge& other);
  ShapeBridge& operator=(const ShapeBridge& other);
  ~ShapeBridge();

  // Copies `local`.
  void setLocalSystem(const GeoFrame::SpatialReferenceSystem& local);
  // The frame at the line's origin (working coordinates, `height` a working
  // height) with x along the line. A Euclidean line needs a projected working
  // system. On failure the previous local system stays.
  void setLocalSystem(const ShapeKernel::Line2D& origin, double height);
  // A step that is not above 0 asks for one derived from each object's extent.
  void setApprox(double approx);
  double getApprox() const;

  // Curves: sampled until every converted midpoint lies within the step of
  // its chord. The line stays the caller's.
  ShapeKernel::Curve2D getCurve(QRNLine* line) const;
  ShapeKernel::Curve2D getCurve(const ShapeKernel::Curve2D& curve) const;
  ShapeKernel::Curve2D getCurveObstacle(QRNLine* line, double& minHeight, double& maxHeight) const;
  std::vector<QRNReal3D> getCurvePoints(QRNLine* line) const;
  std::vector<QRNReal3D> getCurvePoints(const ShapeKernel::Curve2D& curve, double height) const;
  // Many curves, each with the points (or the exception) of getCurvePoints
  // of its line, or of its curve at its height when the line is null and
  // the curve valid (else the null line's refusal); their samples are
  // converted together, a level of halving of all of them at a time.
  std::vector<CurvePoints> getCurvePoints(const std::vector<CurveRequest>& curves) const;

  // Shapes and footprints; only the external boundary of a surface counts.
  ShapeKernel::CompatibleShape2D getShape(QRNSurface* surface) const;
  ShapeKernel::CompatibleShape2D getShape(const ShapeKernel::IShape2D& shape) const;
  ShapeKernel::CompatibleShape2D getShapeObstacle(QRNSurface* surface, double zLow, double zHigh,
                                                  double& minHeight, double& maxHeight) const;
  // External ring first, then one ring per internal trimming loop; tract
  // joints appear twice, rings are not closed.
  std::vector<std::vector<QRNReal3D>> getShapePoints(QRNSurface* surface) const;
  std::vector<std::vector<QRNReal3D>> getShapePoints(const ShapeKernel::IShape2D& shape, double height) const;

  Shape2DMesh getShapeMesh(QRNSurface* surface) const;
  // The surface cut at horizontal planes about `step` apart, one obstacle per
  // slice; slices whose conversion fails are left out.
  std::vector<Shape2DObstacle> breakSurface(QRNSurface* surface, double step) const;
  // A new polygon (the caller's) over the points brought into the local
  // system and lifted onto the plane; null when the kit refuses the ring.
  QRNSurface* getPolygon(const std::vector<ShapeKernel::Point2D>& points, const PlaneParameters& plane,
                         double tolerance);

  // Point services under the conversions.
  ShapeKernel::Point2D toWorking(const QRNReal3D& local, double& height) const;
  // Local x, y, z triples to working x, y and height, in place, in one
  // transformation; each point as toWorking converts it.
  void toWorkingPoints(std::vector<double>& points) const;
  // The working point taken at height 0.
  QRNReal3D toLocal(const ShapeKernel::Point2D& working) const;
  // Around the 8 converted corners of a local box.
  ShapeKernel::Box2D workingBox(const QRNBox& box) const;
  double effectiveStep(const QRNBox& box) const;
  // Geographic WGS 84 with ellipsoidal heights, a new system on each call
  // (the caller's own, to use on its thread).
  static GeoFrame::SpatialReferenceSystem wgs84System();

private:
  // wantCurve false: the curve is not built, but a refusal of it still throws.
  ShapeKernel::Curve2D sampleCurve(const CurveSource& source, double& minHeight, double& maxHeight,
                                   std::vector<QRNReal3D>* points3D, bool wantCurve) const;
  std::vector<QRNReal3D> curvePoints(const CurveSource& source) const;

  ShapeBridgeState* state;
};

}  // namespace ShapeBridge
}  // namespace QRN
