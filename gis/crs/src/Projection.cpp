/*
 * Turns text into concrete projections and projects points and boxes through a pair of OGR
 * transformations cached for one datum at a time. Point and box calls take the lock, let
 * createCache build or reuse the pair, and run the forward or inverse transformation while still
 * holding it. Directions, bearings and the domain are left to a temporary SpatialReferenceSystem
 * made from the datum and this projection. Point calls report failure by exception, while box
 * calls turn a GeoFrameException or a failed transformation into a return code.
 */
#include "EpsgImport.h"

#include <Basics/Lock.h>
#include <Basics/Utility.h>
#include <GeoFrame/Datum.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/ProjectionKinds.h>
#include <GeoFrame/SpatialReferenceSystem.h>

#include <ogr_spatialref.h>

#include <algorithm>
#include <cwctype>

namespace QRN {
namespace GeoFrame {

using EXCEPTION::GeoFrameException;

namespace {

bool textStartsWithName(const std::wstring& text, const std::wstring& name)
{
  if (text.size() < name.size())
    return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (std::towupper(static_cast<wint_t>(text[i])) != std::towupper(static_cast<wint_t>(name[i])))
      return false;
  return true;
}

}  // namespace

Projection::Projection()
  : projectedDefinition(nullptr),
    geographicDefinition(nullptr),
    forwardTransformation(nullptr),
    inverseTransformation(nullptr)
{
}

// A copy starts with an empty cache. The cached pointers are owned, so sharing them would make two
// destructors free the same objects.
Projection::Projection(const Projection&) : Projection() {}

Projection::~Projection() { invalidateCache(); }

std::string Projection::toString() const { return Utility::wstringToString(toStringW()); }

std::string Projection::name() const { return Utility::wstringToString(nameW()); }

bool Projection::operator!=(const Projection& other) const { return !(*this == other); }

Projection* Projection::FromString(const std::string& text) { return FromString(Utility::stringToWString(text)); }

// The names are compared as case-insensitive prefixes and the first match decides the class, which
// then receives the whole text, name included. The caller owns the returned object.
Projection* Projection::FromString(const std::wstring& text)
{
  if (textStartsWithName(text, TransverseMercator::Name))
    return new TransverseMercator(text);
  if (textStartsWithName(text, UniversalTransverseMercator::Name))
    return new UniversalTransverseMercator(text);
  if (textStartsWithName(text, LambertConformalConic::Name))
    return new LambertConformalConic(text);
  throw GeoFrameException(GeoFrameException::BadDefinition);
}

// Takes no lock itself; createCache runs it under the lock of its caller. Nulling the pointers
// allows repeated calls, such as the destructor after a failed createCache.
void Projection::invalidateCache()
{
  delete forwardTransformation;
  delete inverseTransformation;
  forwardTransformation = inverseTransformation = nullptr;
  releaseSpatialReference(projectedDefinition);
  releaseSpatialReference(geographicDefinition);
  projectedDefinition = geographicDefinition = nullptr;
}

// The caller must hold the lock. The cache is keyed on the address of the datum's OGR object, so
// another object rebuilds it even if its content is the same.
void Projection::createCache(const GeodeticDatum& datum)
{
  OGRSpatialReference* geographic = datum.getOGRSpatialReference();
  if (geographic && geographic == geographicDefinition && forwardTransformation && inverseTransformation)
    return;
  invalidateCache();
  if (!geographic)
    throw GeoFrameException(GeoFrameException::ProjectionFailed);
  // The datum's object is kept as the key only; the transformations are made
  // from clones, since the datum's definition may be in use on other threads.
  geographic->Reference();
  // The reference taken above keeps this object alive as long as it is the key, so a new
  // definition can't get the same address and be taken for the cached one.
  geographicDefinition = geographic;
  OGRSpatialReference* geographicCopy = cloneSpatialReference(geographic);
  projectedDefinition = cloneSpatialReference(geographicCopy);
  try {
    copyToSpatialReference(projectedDefinition);
  } catch (...) {
    // The clone is held only by a local pointer, so invalidateCache would not reach it.
    geographicCopy->Release();
    invalidateCache();
    throw;
  }
  forwardTransformation = OGRCreateCoordinateTransformation(geographicCopy, projectedDefinition);
  inverseTransformation = OGRCreateCoordinateTransformation(projectedDefinition, geographicCopy);
  geographicCopy->Release();  // the transformations hold their own copies
  if (!forwardTransformation || !inverseTransformation) {
    invalidateCache();
    throw GeoFrameException(GeoFrameException::ProjectionFailed);
  }
}

int Projection::transformPairs(const GeodeticDatum& datum, std::vector<double>& points, bool forward)
{
  // Held until the end, because a call with another datum would delete the transformation in use
  // here.
  Threads::Lock hold(lock);
  if (points.size() % 2 != 0)
    throw GeoFrameException(GeoFrameException::ProjectionFailed);
  if (points.empty())
    return 0;
  createCache(datum);
  const std::size_t count = points.size() / 2;
  std::vector<double> xs(count);
  std::vector<double> ys(count);
  // OGR takes x and y in separate arrays: {1, 2, 3, 4} becomes xs {1, 3} and ys {2, 4}. They are
  // copied back only after a successful transformation, so a failure leaves points unchanged.
  for (std::size_t i = 0; i < count; ++i) {
    xs[i] = points[2 * i];
    ys[i] = points[2 * i + 1];
  }
  OGRCoordinateTransformation* transformation = forward ? forwardTransformation : inverseTransformation;
  if (!transformation->Transform(static_cast<int>(count), xs.data(), ys.data()))
    throw GeoFrameException(GeoFrameException::ProjectionFailed);
  for (std::size_t i = 0; i < count; ++i) {
    points[2 * i] = xs[i];
    points[2 * i + 1] = ys[i];
  }
  return 0;
}

int Projection::project(const GeodeticDatum& datum, std::vector<double>& points)
{
  return transformPairs(datum, points, true);
}

int Projection::unProject(const GeodeticDatum& datum, std::vector<double>& points)
{
  return transformPairs(datum, points, false);
}

int Projection::project(const GeodeticDatum& datum, double lon, double lat, double& x, double& y)
{
  std::vector<double> point{lon, lat};
  const int result = project(datum, point);
  x = point[0];
  y = point[1];
  return result;
}

int Projection::unProject(const GeodeticDatum& datum, double x, double y, double& lon, double& lat)
{
  std::vector<double> point{x, y};
  const int result = unProject(datum, point);
  lon = point[0];
  lat = point[1];
  return result;
}

int Projection::transformBox(const GeodeticDatum& datum, double& xMin, double& yMin, double& xMax, double& yMax,
                             bool forward)
{
  // Forward and inverse failures have their own codes, 2 and 3, and leave the box unchanged.
  const int failure = forward ? 2 : 3;
  Threads::Lock hold(lock);
  try {
    createCache(datum);
  } catch (const GeoFrameException&) {
    return failure;
  }
  double xs[4] = {xMin, xMax, xMin, xMax};
  double ys[4] = {yMin, yMin, yMax, yMax};
  double zs[4] = {0, 0, 0, 0};
  OGRCoordinateTransformation* transformation = forward ? forwardTransformation : inverseTransformation;
  if (!transformation->Transform(4, xs, ys, zs))
    return failure;
  // Each bound is taken over all four corners, since a corner that was lowest or leftmost need not
  // stay so. Bulges of the edges between corners are not measured.
  xMin = *std::min_element(xs, xs + 4);
  xMax = *std::max_element(xs, xs + 4);
  yMin = *std::min_element(ys, ys + 4);
  yMax = *std::max_element(ys, ys + 4);
  return 0;
}

int Projection::projectBBox(const GeodeticDatum& datum, double& xMin, double& yMin, double& xMax, double& yMax)
{
  return transformBox(datum, xMin, yMin, xMax, yMax, true);
}

int Projection::unProjectBBox(const GeodeticDatum& datum, double& xMin, double& yMin, double& xMax, double& yMax)
{
  return transformBox(datum, xMin, yMin, xMax, yMax, false);
}

int Projection::getDirectionFromProjPoint(const GeodeticDatum& datum, double x, double y, double azimuth, double& ux,
                                          double& uy)
{
  const SpatialReferenceSystem srs = SpatialReferenceSystem::FromDatumPrj(Datum(datum), this);
  return srs.getDirectionAtPoint(x, y, azimuth, ux, uy);
}

int Projection::getDirectionFromGeoPoint(const GeodeticDatum& datum, double lon, double lat, double azimuth,
                                         double& ux, double& uy)
{
  double x = 0.0;
  double y = 0.0;
  // The direction is worked out in projected coordinates, so the point is projected first; an
  // exception thrown by project passes through unchanged.
  if (project(datum, lon, lat, x, y) != 0)
    throw GeoFrameException(GeoFrameException::DirectionFailed);
  return getDirectionFromProjPoint(datum, x, y, azimuth, ux, uy);
}

int Projection::getBearing(const GeodeticDatum& datum, double x, double y, double dx, double dy, double& bearing)
{
  const SpatialReferenceSystem srs = SpatialReferenceSystem::FromDatumPrj(Datum(datum), this);
  return srs.getBearing(x, y, dx, dy, bearing);
}

int Projection::getDomain(const GeodeticDatum& datum, double& xMin, double& yMin, double& xMax, double& yMax)
{
  const SpatialReferenceSystem srs = SpatialReferenceSystem::FromDatumPrj(Datum(datum), this);
  return srs.getDomain(xMin, yMin, xMax, yMax);
}

}  // namespace GeoFrame
}  // namespace QRN
