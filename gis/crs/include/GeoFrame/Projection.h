#pragma once
// The system's own map-projection descriptions (transverse Mercator, UTM,
// Lambert conformal conic with two standard parallels, Van der Grinten,
// gnomonic): a small parameter record that writes itself into an OGR spatial
// reference, has a one-line text form ("TM 9 0 0.9996 500000 0", "UTM 32 N"),
// compares with tolerances and is applied to longitude/latitude on a geodetic
// datum through OGR transformations cached for the last datum used.
//
// The cache is dropped whenever a parameter changes, so a projection never
// applies the transformation of its old parameters. project, unProject and
// the box forms hold the projection's lock; one projection may be used from
// several threads (parameter changes are not locked).
//
// Angles are degrees, lengths metres. Failures throw GeoFrameException:
// code 2 when a projection cannot be set up or applied, 5 for refused
// parameters or text, 7 for directions and bearings.

#include <Basics/CriticalSection.h>
#include <GeoFrame/GeoFrameExport.h>
#include <GeoFrame/GeodeticDatum.h>

#include <string>
#include <vector>

class OGRSpatialReference;
class OGRCoordinateTransformation;

namespace QRN {
namespace GeoFrame {

class GEOFRAME_EXPORT Projection
{
public:
  virtual std::string toString() const;
  virtual std::wstring toStringW() const = 0;
  virtual std::string name() const;
  virtual std::wstring nameW() const = 0;
  virtual bool operator==(const Projection& other) const = 0;
  // Writes this projection into `target`; OGR refusing it throws code 2.
  virtual int copyToSpatialReference(OGRSpatialReference* target) const = 0;
  // Longitude, latitude pairs on `datum` replaced by easting, northing pairs.
  // An odd length or a failing transformation throws code 2.
  virtual int project(const GeodeticDatum& datum, std::vector<double>& points);
  virtual int unProject(const GeodeticDatum& datum, std::vector<double>& points);
  virtual ~Projection();

  bool operator!=(const Projection& other) const;
  int project(const GeodeticDatum& datum, double lon, double lat, double& x, double& y);
  int unProject(const GeodeticDatum& datum, double x, double y, double& lon, double& lat);
  // The box of the four transformed corners; 2 (3 for unProjectBBox) without
  // throwing when the transformation fails, the box then unchanged.
  int projectBBox(const GeodeticDatum& datum, double& xMin, double& yMin, double& xMax, double& yMax);
  int unProjectBBox(const GeodeticDatum& datum, double& xMin, double& yMin, double& xMax, double& yMax);

  // Unit vector in projected coordinates along `azimuth` at a point.
  int getDirectionFromGeoPoint(const GeodeticDatum& datum, double lon, double lat, double azimuth, double& ux,
                               double& uy);
  int getDirectionFromProjPoint(const GeodeticDatum& datum, double x, double y, double azimuth, double& ux,
                                double& uy);
  int getBearing(const GeodeticDatum& datum, double x, double y, double dx, double dy, double& bearing);
  int getDomain(const GeodeticDatum& datum, double& xMin, double& yMin, double& xMax, double& yMax);

  // A new projection of the kind the text names ("TM", "UTM", "LAMBERT2",
  // compared without regard to case); owned by the caller. Code 5 otherwise.
  static Projection* FromString(const std::wstring& text);
  static Projection* FromString(const std::string& text);

protected:
  Projection();
  Projection(const Projection& other);
  Projection& operator=(const Projection&) = delete;

  void createCache(const GeodeticDatum& datum);
  void invalidateCache();

private:
  int transformPairs(const GeodeticDatum& datum, std::vector<double>& points, bool forward);
  int transformBox(const GeodeticDatum& datum, double& xMin, double& yMin, double& xMax, double& yMax, bool forward);

  OGRSpatialReference* projectedDefinition;
  OGRSpatialReference* geographicDefinition;
  OGRCoordinateTransformation* forwardTransformation;
  OGRCoordinateTransformation* inverseTransformation;
  Threads::CriticalSection lock;
};

}  // namespace GeoFrame
}  // namespace QRN
