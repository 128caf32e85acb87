/*
 * Converts points and boxes between a working reference system and a local one, which is either a
 * second reference system or an east-north-up frame turned about an origin on the Earth. The flag
 * localIsSystem picks the path: a single transformation, or a chain through east-north-up,
 * Earth-centred and WGS 84 coordinates, run backwards for the other direction. The constructors
 * and setLocalSystem fill the state that the conversions read, and the working system has to be in
 * place before a frame is set from an origin line. A GeoFrame status other than 0 leaves these
 * functions as an exception.
 */
#include "BoxCorner.h"
#include "GeoStatus.h"
#include "ShapeBridgeState.h"

#include <ShapeBridge/ShapeBridge.h>

#include <GeoFrame/Conversions.h>
#include <GeoFrame/Datum.h>
#include <GeoFrame/GeodeticDatum.h>
#include <GeoFrame/VerticalDatum.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>

#include <cmath>
#include <memory>

namespace QRN {
namespace ShapeBridge {

using GeoFrame::SpatialReferenceSystem;

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// 90 degrees minus the azimuth, in [-180, 180], as the kernel folds it.
double rotationOfAzimuth(double longitude, double latitude, double azimuth)
{
  const ShapeKernel::PointEllipsoidic2D origin(longitude, latitude);
  // Measured against the line of azimuth 90, which points east: azimuth 0 gives 90, 90 gives 0,
  // and 300 gives -210, folded to 150.
  return ShapeKernel::LineEllipsoidic2D(origin, azimuth).angleBetween(ShapeKernel::LineEllipsoidic2D(origin, 90.0));
}

}  // namespace

ShapeBridge::ShapeBridge(const SpatialReferenceSystem& working, const SpatialReferenceSystem& local, double approx)
  : ShapeBridge(std::make_shared<const SpatialReferenceSystem>(working),
                std::make_shared<const SpatialReferenceSystem>(local), approx)
{
}

ShapeBridge::ShapeBridge(SharedSystem working, SharedSystem local, double approx) : state(new ShapeBridgeState)
{
  // The destructor does not run when this constructor throws, so the guard frees the state until
  // release hands it over to the object.
  std::unique_ptr<ShapeBridgeState> guard(state);
  // A missing system is the unknown one, which every transformation refuses.
  state->setWorking(working ? std::move(working) : std::make_shared<const SpatialReferenceSystem>());
  state->localSystem = local ? std::move(local) : std::make_shared<const SpatialReferenceSystem>();
  state->localIsSystem = true;
  state->approxStep = approx;
  guard.release();
}

ShapeBridge::ShapeBridge(const SpatialReferenceSystem& working, const ShapeKernel::Line2D& origin, double height,
                         double approx)
  : state(new ShapeBridgeState)
{
  std::unique_ptr<ShapeBridgeState> guard(state);
  state->setWorking(std::make_shared<const SpatialReferenceSystem>(working));
  // Reads the working system to place the origin, so it must follow setWorking.
  setLocalSystem(origin, height);
  state->approxStep = approx;
  guard.release();
}

ShapeBridge::ShapeBridge(const ShapeBridge& other) : state(new ShapeBridgeState(other.state->ownCopy())) {}

ShapeBridge& ShapeBridge::operator=(const ShapeBridge& other)
{
  // The copy is complete before anything is assigned, so this object is unchanged if ownCopy
  // throws.
  if (this != &other)
    *state = other.state->ownCopy();
  return *this;
}

ShapeBridge::~ShapeBridge()
{
  delete state;
}

void ShapeBridge::setLocalSystem(const SpatialReferenceSystem& local)
{
  // The values of an earlier origin frame stay in the state, but the conversions stop reading them
  // once the flag is true.
  state->localSystem = std::make_shared<const SpatialReferenceSystem>(local);
  state->localIsSystem = true;
}

void ShapeBridge::setLocalSystem(const ShapeKernel::Line2D& origin, double height)
{
  // Results are gathered in locals and stored only after the last call that can throw, so a
  // refused origin leaves the previous local system in force.
  double longitude = 0.0;
  double latitude = 0.0;
  double originHeight = 0.0;
  double rotation = 0.0;
  const SharedSystem shared84 =
    state->wgs84 ? state->wgs84 : std::make_shared<const SpatialReferenceSystem>(wgs84System());
  const SpatialReferenceSystem& wgs84 = *shared84;
  const SpatialReferenceSystem& working = *state->workingSystem;
  if (origin.isEllipsoidic()) {
    const ShapeKernel::LineEllipsoidic2D& line = origin.toEllipsoidic();
    const ShapeKernel::PointEllipsoidic2D& p = line.origin();
    // An ellipsoidic origin holds longitude and latitude even when the working system is
    // projected, so it is read in that system's geographic part.
    checkGeoStatus(GeoFrame::SRSTransformation(working.copyGeogCS(), wgs84, p.longitude(),
                                               p.latitude(), height, longitude, latitude, originHeight));
    rotation = line.angleBetween(ShapeKernel::LineEllipsoidic2D(p, 90.0));
  } else {
    if (!working.isProjected())
      throw EXCEPTION::ShapeBridgeException(
          std::wstring(L"The working reference system is not projected and the origin is euclidean"));
    const ShapeKernel::LineEuclidean2D& line = origin.toEuclidean();
    const auto p = line.origin().coord();
    const auto d = line.direction();
    checkGeoStatus(
        GeoFrame::SRSTransformation(working, wgs84, p.x, p.y, height, longitude, latitude, originHeight));
    double bearing = 0.0;
    // The direction is given in the working plane, whose north can differ from true north at the
    // point, so it is turned into a bearing before the rotation is taken.
    checkGeoStatus(working.getBearing(p.x, p.y, d.x, d.y, bearing));
    rotation = rotationOfAzimuth(longitude, latitude, bearing);
  }
  state->localIsSystem = false;
  state->originLongitude = longitude;
  state->originLatitude = latitude;
  state->originHeight = originHeight;
  state->frameRotation = rotation;
  state->wgs84 = shared84;
}

void ShapeBridge::setApprox(double approx)
{
  state->approxStep = approx;
}

double ShapeBridge::getApprox() const
{
  return state->approxStep;
}

ShapeKernel::Point2D ShapeBridge::toWorking(const QRNReal3D& local, double& height) const
{
  double X = 0.0;
  double Y = 0.0;
  double H = 0.0;
  if (state->localIsSystem) {
    checkGeoStatus(
        GeoFrame::SRSTransformation(*state->localSystem, *state->workingSystem, local.x, local.y, local.z, X, Y, H));
  } else {
    const double t = state->frameRotation * kDegree;
    // Turns the local axes counterclockwise into east and north: with a rotation of 90, local (1,
    // 0) becomes east 0, north 1.
    const double east = local.x * std::cos(t) - local.y * std::sin(t);
    const double north = local.x * std::sin(t) + local.y * std::cos(t);
    double ex = 0.0;
    double ey = 0.0;
    double ez = 0.0;
    checkGeoStatus(GeoFrame::fromENUToECEF(east, north, local.z, state->originLongitude, state->originLatitude,
                                           state->originHeight, ex, ey, ez));
    double longitude = 0.0;
    double latitude = 0.0;
    double h = 0.0;
    checkGeoStatus(GeoFrame::fromECEFToWGS84(ex, ey, ez, longitude, latitude, h));
    checkGeoStatus(
        GeoFrame::SRSTransformation(*state->wgs84, *state->workingSystem, longitude, latitude, h, X, Y, H));
  }
  height = H;
  // The kind of point must match the working system, since the kernel measures on the ellipsoid
  // for one kind and in the plane for the other.
  if (state->workingIsGeographic)
    return ShapeKernel::Point2D(ShapeKernel::PointEllipsoidic2D(X, Y));
  return ShapeKernel::Point2D(ShapeKernel::PointEuclidean2D(X, Y));
}

void ShapeBridge::toWorkingPoints(std::vector<double>& points) const
{
  // The vector holds x, y, z triples and is overwritten in place. A length that is not a multiple
  // of 3 is refused before any value changes, while an empty vector passes.
  if (points.size() % 3 != 0)
    throw EXCEPTION::GeoFrameException(EXCEPTION::GeoFrameException::ConversionFailed);
  if (state->localIsSystem) {
    checkGeoStatus(GeoFrame::SRSTransformation(*state->localSystem, *state->workingSystem, points));
    return;
  }
  const double t = state->frameRotation * kDegree;
  // After this loop each triple holds WGS 84 longitude, latitude and height, so one call can take
  // the whole batch to the working system. An exception midway leaves the earlier triples already
  // converted.
  for (std::size_t i = 0; i < points.size(); i += 3) {
    const double x = points[i];
    const double y = points[i + 1];
    const double east = x * std::cos(t) - y * std::sin(t);
    const double north = x * std::sin(t) + y * std::cos(t);
    double ex = 0.0;
    double ey = 0.0;
    double ez = 0.0;
    checkGeoStatus(GeoFrame::fromENUToECEF(east, north, points[i + 2], state->originLongitude, state->originLatitude,
                                           state->originHeight, ex, ey, ez));
    checkGeoStatus(GeoFrame::fromECEFToWGS84(ex, ey, ez, points[i], points[i + 1], points[i + 2]));
  }
  checkGeoStatus(GeoFrame::SRSTransformation(*state->wgs84, *state->workingSystem, points));
}

QRNReal3D ShapeBridge::toLocal(const ShapeKernel::Point2D& working) const
{
  const double px = working[0];
  const double py = working[1];
  if (state->localIsSystem) {
    QRNReal3D out;
    // The 2D point carries no height, so it is taken at height 0 of the working system; the z
    // returned is where that lands locally.
    checkGeoStatus(
        GeoFrame::SRSTransformation(*state->workingSystem, *state->localSystem, px, py, 0.0, out.x, out.y, out.z));
    return out;
  }
  double longitude = 0.0;
  double latitude = 0.0;
  double h = 0.0;
  checkGeoStatus(
      GeoFrame::SRSTransformation(*state->workingSystem, *state->wgs84, px, py, 0.0, longitude, latitude, h));
  double ex = 0.0;
  double ey = 0.0;
  double ez = 0.0;
  checkGeoStatus(GeoFrame::fromWGS84ToECEF(longitude, latitude, h, ex, ey, ez));
  double east = 0.0;
  double north = 0.0;
  double up = 0.0;
  checkGeoStatus(GeoFrame::fromECEFToENU(ex, ey, ez, state->originLongitude, state->originLatitude,
                                         state->originHeight, east, north, up));
  const double t = state->frameRotation * kDegree;
  // The inverse of the rotation in toWorking: with a rotation of 90, east 0, north 1 comes back as
  // local (1, 0).
  return QRNReal3D(east * std::cos(t) + north * std::sin(t), north * std::cos(t) - east * std::sin(t), up);
}

ShapeKernel::Box2D ShapeBridge::workingBox(const QRNBox& box) const
{
  ShapeKernel::Box2D result;
  // A conversion can turn or bend the box, so two opposite corners would not be enough to bound
  // it. All eight are converted, the first one starts the result, and their heights are dropped.
  for (int k = 0; k < 8; ++k) {
    const QRNReal3D corner = boxCorner(box, k);
    double height = 0.0;
    const ShapeKernel::Point2D p = toWorking(corner, height);
    if (k == 0)
      result = ShapeKernel::makeBoundingBox(p);
    else
      result.extend(p);
  }
  return result;
}

double ShapeBridge::effectiveStep(const QRNBox& box) const
{
  // A positive step set by the caller wins. Zero or a negative value means a thousandth of the
  // working box's diagonal, but at least 0.1: a diagonal of 500 gives 0.5, while 20 gives 0.02 and
  // so 0.1.
  if (state->approxStep > 0.0)
    return state->approxStep;
  const ShapeKernel::Box2D working = workingBox(box);
  const double derived = 0.001 * working.maxCoord().distance(working.minCoord());
  return derived > 0.1 ? derived : 0.1;
}

SpatialReferenceSystem ShapeBridge::wgs84System()
{
  // Built for each caller, so that no OGR definition is shared between
  // threads; a converter builds it once and keeps it with its local frame.
  return SpatialReferenceSystem(
      GeoFrame::Datum(GeoFrame::GeodeticDatum("WGE"), GeoFrame::VerticalDatum::FromAIXM("ELL")), nullptr);
}

}  // namespace ShapeBridge
}  // namespace QRN
