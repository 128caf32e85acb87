#pragma once
// The value type that names a coordinate reference system: a horizontal
// definition (geographic, projected or geocentric; an OGR spatial reference with
// x = longitude or easting), a vertical datum (the meaning of z) and an
// optional local east-north-up frame tied to a geographic origin.
//
// Copies hold clones of the OGR definition (OGR objects are not safe to use
// from two threads) and share the vertical datum. Each system has its own
// re-entrant lock around its transformation caches, so one system may also be
// transformed from several threads. The caches keep one transformation for
// the last target, found again by content, so transforming many lists between
// the same two systems (or copies of them) creates it once. The built-in
// WGS84 and NAD83 systems are made by initSRS during library initialisation
// (and again when the effective time changes).
//
// Failures throw QRN::EXCEPTION::GeoFrameException with the code given at each
// operation (1 transformation failed, 4 no undulation, 5 no usable definition).

#include <Basics/CriticalSection.h>
#include <GeoFrame/Datum.h>
#include <GeoFrame/GeoFrameExport.h>
#include <GeoFrame/VerticalDatum.h>

#include <atomic>
#include <memory>
#include <string>

#include <vector>

class OGRSpatialReference;
class OGRCoordinateTransformation;

namespace QRN {
namespace GeoFrame {

class Projection;

// One named OGR projection parameter of SetProjection.
struct ProjectionParameter
{
  const char* parameterName;
  double parameterValue;
};

class GEOFRAME_EXPORT SpatialReferenceSystem
{
public:
  // The unknown system: no definition, no vertical datum.
  SpatialReferenceSystem();
  // The system on the datum, projected when a projection is given. Its vertical
  // datum is the datum's, or ellipsoidal heights when the datum has none; a
  // datum without a definition throws code 5. Without a projection the datum's
  // definition is shared, not copied.
  explicit SpatialReferenceSystem(const Datum& datum, const Projection* projection = nullptr);
  // From WKT, a COMPD_CS included (its VERT_CS names the vertical datum). An
  // empty or unreadable text, or a vertical datum that cannot be made, throws 5.
  explicit SpatialReferenceSystem(const std::wstring& wkt);
  explicit SpatialReferenceSystem(const std::string& wkt);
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
  static SpatialReferenceSystem FromDatumPrj(const Datum& datum, const Projection* projection);
  static SpatialReferenceSystem FromEPSG(int epsg);
  static SpatialReferenceSystem FromEPSG(int epsg, int verticalEpsg);
  static SpatialReferenceSystem FromWKT(const std::wstring& wkt);
  static SpatialReferenceSystem FromWKT(const std::string& wkt);
  // An OGC URN ("urn:ogc:def:crs:EPSG::4326"); heights above mean sea level.
  static SpatialReferenceSystem FromURN(const std::wstring& urn);
  static SpatialReferenceSystem FromURN(const std::string& urn);

  // Projected systems on a datum from the kinds' parameters (degrees, metres).
  static SpatialReferenceSystem SetTM(const Datum& datum, double lon0, double lat0, double scale,
                                      double falseEasting, double falseNorthing);
  static SpatialReferenceSystem SetUTM(const Datum& datum, int zone, bool north);
  static SpatialReferenceSystem SetLambert(const Datum& datum, double lat1, double lat2, double lon0,
                                           double latOrigin, double falseEasting, double falseNorthing);
  static SpatialReferenceSystem SetVDG(const Datum& datum, double lon0, double falseEasting, double falseNorthing);
  static SpatialReferenceSystem SetGnomonic(const Datum& datum, double lon0, double lat0, double falseEasting,
                                            double falseNorthing);
  // Any OGR projection by name ("GEOS" is OGR's "Geostationary_Satellite").
  static SpatialReferenceSystem SetProjection(const Datum& datum, const char* projectionName,
                                              const std::vector<ProjectionParameter>& parameters);
  // A local east-north-up frame at a WGS84 origin (degrees, metres), its x axis
  // along `azimuth` (degrees clockwise from north), y 90 degrees to its left.
  static SpatialReferenceSystem SetLocalSystem(double lon0, double lat0, double h0, double azimuth);
  // The same with the origin given in `base`'s coordinates; when the origin
  // cannot be transformed the result is the unknown system.
  static SpatialReferenceSystem SetLocalSystem(const SpatialReferenceSystem& base, double x0, double y0, double z0,
                                               double azimuth);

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

  // OGR's USGS export; false for local systems and without a definition. The
  // caller frees *parameters with CPLFree.
  bool exportToUSGS(long* projectionSystem, long* zone, double** parameters, long* datum) const;

  std::wstring getNameW() const;
  std::string getName() const;
  // The whole system's WKT: the horizontal WKT, or a COMPD_CS with the vertical
  // datum's VERT_CS when it has one. Local systems throw code 7.
  std::wstring getWKTW() const;
  std::string getWKT() const;
  std::wstring getHorizontalWKTW() const;
  std::string getHorizontalWKT() const;

  // x, y, z triples (system units; geographic: longitude, latitude in
  // degrees) moved in place into `target`, heights between vertical datums
  // included. Code 1 when a definition is missing, the length is not a
  // multiple of 3, the vertical datums cannot be related or OGR fails; code 4
  // for ellipsoidal heights on NAD27.
  int transformPointsTo(const SpatialReferenceSystem& target, std::vector<double>& points) const;
  // x, y pairs; vertical datums play no part.
  int transform2DPointsTo(const SpatialReferenceSystem& target, std::vector<double>& points) const;
  // One point into a bare definition, through the single-point cache; z is an
  // ellipsoidal height and comes back changed. Code 1 on failure.
  int transform2DPointTo(OGRSpatialReference* target, double& x, double& y, double& z) const;
  // n points at once, each as transform2DPointTo moves it, in one OGR call;
  // code 1 when one of them fails (the arrays are then left as they were).
  int transform2DPointsTo(OGRSpatialReference* target, double* x, double* y, double* z, std::size_t n) const;

  // Azimuth (degrees, [0, 360)) at (x, y) of the geodesic towards
  // (x + dx, y + dy). Code 5 without a definition, 7 when it cannot be found.
  int getBearing(double x, double y, double dx, double dy, double& bearing) const;
  // Unit vector in this system's coordinates along `azimuth` at (x, y).
  int getDirectionAtPoint(double x, double y, double azimuth, double& ux, double& uy) const;
  // Longitude/latitude box (degrees) over which the round trip to geographic
  // coordinates holds to 100 m, probed in 2-degree steps.
  int getDomain(double& xMin, double& yMin, double& xMax, double& yMax) const;
  int getCenterDomain(double& lonCentre, double& latCentre, double& halfWidth, double& halfHeight) const;

protected:
  // One pass of Vincenty's inverse and direct formulas on this ellipsoid.
  int getBearingOnSphere(double lon1, double lat1, double lon2, double lat2, double& azimuth,
                         double& distance) const;
  int throwPointOnSphere(double lon1, double lat1, double distance, double azimuth, double& lon2,
                         double& lat2) const;

  void init();
  void init(const std::wstring& wkt);
  void importFromWkt(const std::wstring& wkt);
  void importFromWkt(const std::string& wkt);
  void importFromURN(const std::wstring& urn);
  void importFromURN(const std::string& urn);
  void createCache(const SpatialReferenceSystem& target) const;
  void geographicToLocal(double& x, double& y, double& z) const;
  int setVerticalAxis(const char* node, bool up);
  OGRSpatialReference* transformationSource() const;
  void createVerticalCache(OGRSpatialReference* target) const;
  void invalidateVerticalCache() const;
  void invalidateCache() const;
  void localToGeographic(double& x, double& y, double& z) const;

  OGRSpatialReference* definition;
  std::shared_ptr<VerticalDatum> verticalDatum;
  bool local;
  // The ellipsoidal height is a third axis (setVerticalAxis): transformations
  // move it with the datum shift.
  bool heightAxis = false;
  double localLongitude;
  double localLatitude;
  double localHeight;
  double localAzimuth;
  mutable OGRCoordinateTransformation* cacheTransformation;
  mutable OGRSpatialReference* cacheTarget;
  mutable bool cacheTargetHeightAxis = false;
  mutable OGRCoordinateTransformation* verticalCacheTransformation;
  mutable OGRSpatialReference* verticalCacheTarget;
  mutable Threads::CriticalSection lock;

private:
  // Whether the definition is the built-in NAD27 one: every transformation
  // asks, and OGR's comparison costs more than many transformed points, so
  // the answer is kept until the definition is replaced (-1: not known yet).
  bool isNAD27Definition() const;
  // Forgets the answers kept about the definition when it is replaced.
  void forgetDefinitionChecks()
  {
    nad27Definition.store(-1, std::memory_order_relaxed);
    minusZeroDatum.reset();
  }
  mutable std::atomic<int> nad27Definition{-1};
  // Whether the vertical datum is generic and its undulations are all -0 from
  // the definition (GenericVerticalDatum::undulationIsMinusZeroFrom), asked of OGR by
  // transformations to geographic systems; kept with the datum it was asked
  // of (held, so that its address is not reused) until the definition or the
  // datum is replaced. Under `lock`.
  bool undulationIsMinusZero() const;
  mutable std::shared_ptr<VerticalDatum> minusZeroDatum;
  mutable bool minusZero = false;
};

// The free forms of the transformations.
GEOFRAME_EXPORT int SRSTransformation(const SpatialReferenceSystem& source, const SpatialReferenceSystem& target,
                                      std::vector<double>& points);
GEOFRAME_EXPORT int SRSTransformation(const SpatialReferenceSystem& source, const SpatialReferenceSystem& target,
                                      double x, double y, double z, double& outX, double& outY, double& outZ);

enum Interpolation
{
  INTERPOLATION_SAMPLED = 0,
  INTERPOLATION_SAMPLED_CHECKED = 1  // also refuses a source without definition with code 5
};

// The box of the 116-point sample (8 corners, 9 points on each of the 12
// edges) of a 3D box, transformed.
GEOFRAME_EXPORT int SRSTransformationBBox(const SpatialReferenceSystem& source, const SpatialReferenceSystem& target,
                                          double& xMin, double& yMin, double& zMin, double& xMax, double& yMax,
                                          double& zMax, const Interpolation& interpolation);
// Appends that sample to `points` and transforms the whole list.
GEOFRAME_EXPORT int SRSTransformationApproxBBox(const SpatialReferenceSystem& source,
                                                const SpatialReferenceSystem& target, double xMin, double yMin,
                                                double zMin, double xMax, double yMax, double zMax,
                                                std::vector<double>& points);

struct Grid2D
{
  int columns = 0;
  int rows = 0;
  std::vector<double> sourcePoints;  // x, y pairs, rows by increasing y
  std::vector<double> targetX;
  std::vector<double> targetY;
};

// A regular source grid fine enough that linear interpolation between its
// points errs by less than `tolerance` (target units), and its image. The
// steps are halved at most 8 times (at most 1025 points a row or column); a
// box of zero width or height gives one column or row; a tolerance that is
// not positive throws code 1.
GEOFRAME_EXPORT int SRSTransformationApproxGrid(const SpatialReferenceSystem& source,
                                                const SpatialReferenceSystem& target, double xMin, double yMin,
                                                double xMax, double yMax, double tolerance, Grid2D& grid);

// Between the geographic systems on two datums.
GEOFRAME_EXPORT int datumTransformation(const Datum& from, const Datum& to, std::vector<double>& points);
GEOFRAME_EXPORT int datumTransformation(const Datum& from, const Datum& to, double x, double y, double z,
                                        double& xOut, double& yOut, double& zOut);

// Makes the built-in NAD27 definition and the WGS84 and NAD83 systems; a
// failure throws code 6. Returns 0.
GEOFRAME_EXPORT int initSRS();

GEOFRAME_EXPORT extern OGRSpatialReference* builtinNAD27Definition;
// Emptied by shutdownGeoFrame (<GeoFrame/InitGeoFrame.h>).
GEOFRAME_EXPORT extern std::shared_ptr<SpatialReferenceSystem>& builtinWGS84System;
GEOFRAME_EXPORT extern std::shared_ptr<SpatialReferenceSystem>& builtinNAD83System;

}  // namespace GeoFrame
}  // namespace QRN
