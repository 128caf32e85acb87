#pragma once
// The value type that names a coordinate reference system: a horizontal
// definition (geographic, projected or geocentric; an OGR spatial reference with
// x = longitude or easting), a vertical datum (the meaning of z) and an
// optional local east-north-up frame tied to a geographic origin.
//
// Copies share the OGR definition (OGR's reference count) and the vertical
// datum. Each system has its own re-entrant lock around its transformation
// caches, so one system may be transformed from several threads. The built-in
// WGS84 and NAD83 systems are made by initSRS during library initialisation
// (and again when the effective time changes).
//
// Failures throw QRN::EXCEPTION::GeoFrameException with the code given at each
// operation (1 transformation failed, 4 no undulation, 5 no usable definition).

#include <Basics/CriticalSection.h>
#include <GeoFrame/Datum.h>
#include <GeoFrame/GeoFrameExport.h>
#include <GeoFrame/VerticalDatum.h>

#include <memory>
#include <string>

class OGRSpatialReference;
class OGRCoordinateTransformation;

namespace QRN {
namespace GeoFrame {

class GEOFRAME_EXPORT SpatialReferenceSystem
{
public:
  // The unknown system: no definition, no vertical datum.
  SpatialReferenceSystem();
  // The geographic system on the datum. Its vertical datum is the datum's, or
  // ellipsoidal heights when the datum has none; a datum without a definition
  // throws code 5. The datum's definition is shared, not copied.
  explicit SpatialReferenceSystem(const Datum& datum);
  // From an EPSG code (the library's own cases for 4267, 4269, 4322, 4326, 4922,
  // 4923); ellipsoidal heights, or the vertical datum of `verticalEpsg`.
  explicit SpatialReferenceSystem(int epsg);
  SpatialReferenceSystem(int epsg, int verticalEpsg);
  // A clone of `definition` (null: no definition); `vertical` empty means
  // ellipsoidal heights.
  SpatialReferenceSystem(OGRSpatialReference* definition, std::shared_ptr<VerticalDatum> vertical);
  SpatialReferenceSystem(const SpatialReferenceSystem& other);
  SpatialReferenceSystem& operator=(const SpatialReferenceSystem& other);
  ~SpatialReferenceSystem();

  static SpatialReferenceSystem FromDatum(const Datum& datum);
  static SpatialReferenceSystem FromEPSG(int epsg);
  static SpatialReferenceSystem FromEPSG(int epsg, int verticalEpsg);

  bool operator==(const SpatialReferenceSystem& other) const;
  bool operator!=(const SpatialReferenceSystem& other) const;
  // Horizontal definitions only (whole comparison for local systems).
  bool horizontalEquals(const SpatialReferenceSystem& other) const;

  bool isGeographic() const;
  bool isProjected() const;
  bool isLocal() const { return local; }
  bool isGeocentric() const { return false; }

  // The definition itself (not a copy; may be null).
  OGRSpatialReference* getOGRSpatialReference() const { return definition; }
  std::shared_ptr<VerticalDatum> getVerticalDatum() const { return verticalDatum; }
  // This system with ellipsoidal heights and without the local frame.
  SpatialReferenceSystem getEllipsoid() const;
  // The geographic part with the same vertical datum, not local.
  SpatialReferenceSystem copyGeogCS() const;

  // Ellipsoid in metres; no definition throws code 5.
  double getSemiMajorAxis() const;
  double getSemiMinorAxis() const;
  double getSphereRadius() const;
  double getFlattening() const;
  // Degrees per unit for geographic systems, metres per unit otherwise.
  double getHorizontalUnit() const;
  double getVerticalUnit() const;
  // Undulation (metres) at (x, y) in this system; 0 for ellipsoidal heights;
  // the unknown system throws code 5.
  double getOndulation(double x, double y) const;

  std::wstring getNameW() const;
  std::string getName() const;
  // The whole system's WKT: the horizontal WKT, or a COMPD_CS with the vertical
  // datum's VERT_CS when it has one. Local systems throw code 7.
  std::wstring getWKTW() const;
  std::string getWKT() const;
  std::wstring getHorizontalWKTW() const;
  std::string getHorizontalWKT() const;

  // One point into a bare definition, through the single-point cache; z is an
  // ellipsoidal height and comes back changed. Code 1 on failure.
  int transform2DPointTo(OGRSpatialReference* target, double& x, double& y, double& z) const;

protected:
  void init();
  int setVerticalAxis(const char* node, bool up);
  void createVerticalCache(OGRSpatialReference* target) const;
  void invalidateVerticalCache() const;
  void invalidateCache() const;
  void localToGeographic(double& x, double& y, double& z) const;

  OGRSpatialReference* definition;
  std::shared_ptr<VerticalDatum> verticalDatum;
  bool local;
  double localLongitude;
  double localLatitude;
  double localHeight;
  double localAzimuth;
  mutable OGRCoordinateTransformation* cacheTransformation;
  mutable OGRSpatialReference* cacheTarget;
  mutable OGRCoordinateTransformation* verticalCacheTransformation;
  mutable OGRSpatialReference* verticalCacheTarget;
  mutable Threads::CriticalSection lock;
};

// Makes the built-in NAD27 definition and the WGS84 and NAD83 systems; a
// failure throws code 6. Returns 0.
GEOFRAME_EXPORT int initSRS();

GEOFRAME_EXPORT extern OGRSpatialReference* builtinNAD27Definition;
GEOFRAME_EXPORT extern std::shared_ptr<SpatialReferenceSystem> builtinWGS84System;
GEOFRAME_EXPORT extern std::shared_ptr<SpatialReferenceSystem> builtinNAD83System;

}  // namespace GeoFrame
}  // namespace QRN
