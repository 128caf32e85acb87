#pragma once
// The datum pair: a horizontal (geodetic) datum with a shared vertical datum;
// every reference system is built on one. Also the conversions between ECEF
// and a local east-north-up (ENU) frame.

#include <GeoFrame/GeoFrameExport.h>
#include <GeoFrame/GeodeticDatum.h>
#include <GeoFrame/VerticalDatum.h>

#include <memory>
#include <string>
#include <vector>

namespace QRN {
namespace GeoFrame {

class GEOFRAME_EXPORT Datum
{
public:
  // Unknown geodetic datum and no vertical datum.
  Datum();
  // The vertical datum is the ellipsoidal one ("ELL").
  explicit Datum(const GeodeticDatum& geodetic);
  Datum(const GeodeticDatum& geodetic, std::shared_ptr<VerticalDatum> vertical);
  // From AIXM codes; unknown codes throw GeoFrameException code 5.
  explicit Datum(const std::string& geodeticCode);
  explicit Datum(const std::wstring& geodeticCode);
  Datum(const std::string& geodeticCode, const std::string& verticalCode);
  Datum(const std::wstring& geodeticCode, const std::wstring& verticalCode);
  Datum(const Datum& other);
  Datum& operator=(const Datum& other);
  ~Datum();

  std::string geodeticCode() const;
  std::wstring geodeticCodeW() const;
  // The vertical datum's code; "UNKNOWNVERTICALDATUM" when there is none.
  std::string verticalCode() const;
  std::wstring verticalCodeW() const;

  // Same geodetic definition (or OGR's IsSame) and the very same vertical
  // datum object.
  bool operator==(const Datum& other) const;
  bool operator!=(const Datum& other) const;

  // WKT of the geographic system on this datum.
  std::wstring getWKTW() const;
  std::string getWKT() const;
  // Undulation (metres) of the vertical datum at longitude x, latitude y
  // (degrees, this datum's geographic system). 0 for ellipsoidal heights,
  // except that NAD27 ("NAS") throws code 4; a missing vertical datum throws
  // code 5.
  double getOndulation(double x, double y) const;

  const GeodeticDatum& getGeodeticDatum() const { return geodeticDatum; }
  std::shared_ptr<VerticalDatum> getVerticalDatum() const { return verticalDatum; }

private:
  GeodeticDatum geodeticDatum;
  std::shared_ptr<VerticalDatum> verticalDatum;
};

// ECEF and local ENU frames. The origin is a WGS84 longitude and latitude
// (degrees; latitude within [-90, 90], else GeoFrameException code 1 before any
// point is touched) and ellipsoidal height (metres). Lists hold x, y, z
// triples converted in place; a trailing incomplete triple is left as it is.
// All return 0.
GEOFRAME_EXPORT int fromECEFToENU(double lon0, double lat0, double h0, std::vector<double>& points);
GEOFRAME_EXPORT int fromENUToECEF(double lon0, double lat0, double h0, std::vector<double>& points);
GEOFRAME_EXPORT int fromECEFToENU(double x, double y, double z, double lon0, double lat0, double h0, double& e,
                                  double& n, double& u);
GEOFRAME_EXPORT int fromENUToECEF(double e, double n, double u, double lon0, double lat0, double h0, double& x,
                                  double& y, double& z);

}  // namespace GeoFrame
}  // namespace QRN
