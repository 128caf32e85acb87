#pragma once
// The five projection kinds and the library's own UTM conversion.
//   TM        "TM" lon0 lat0 scale falseEasting falseNorthing  (0 0 0.9996 500000 0)
//   UTM       "UTM" zone N|S                                    (1 N)
//   LAMBERT2  "LAMBERT2" lat1 lat2 lon0 latOrigin fE fN         (49 77 -95 49 0 0)
//   VDG       "VDG" lon0 fE fN                                  (140 0 0)
//   Gnomonic  "Gomonic" lon0 lat0 fE fN                         (0 0 0 0)
// Central longitudes are kept in (-180, 180]. Refused parameters or texts
// throw GeoFrameException code 5.

#include <GeoFrame/Projection.h>

namespace QRN {
namespace GeoFrame {

class GEOFRAME_EXPORT TransverseMercator : public Projection
{
public:
  static const std::wstring Name;
  TransverseMercator();
  TransverseMercator(const TransverseMercator& other);
  explicit TransverseMercator(const std::string& text);
  explicit TransverseMercator(const std::wstring& text);
  TransverseMercator(double lon0, double lat0, double scale, double falseEasting, double falseNorthing);
  // The zone's parameters; a zone outside 1..60 throws code 5.
  TransverseMercator(int zone, bool north);

  void reset();
  // Origin latitude within (-90.0000001, 90.0000001), scale within [0.3, 3].
  int set(double lon0, double lat0, double scale, double falseEasting, double falseNorthing);
  void get(double& lon0, double& lat0, double& scale, double& falseEasting, double& falseNorthing) const;
  int setUTM(int zone, bool north);
  // The UTM zone these parameters are; code 2 when they are none.
  int getUTM(int& zone, bool& north) const;

  std::wstring toStringW() const override;
  std::wstring nameW() const override;
  bool operator==(const Projection& other) const override;
  int copyToSpatialReference(OGRSpatialReference* target) const override;

private:
  void init(const std::wstring& text);
  double lon0, lat0, scale, falseEasting, falseNorthing;
};

class GEOFRAME_EXPORT UniversalTransverseMercator : public Projection
{
public:
  static const std::wstring Name;
  UniversalTransverseMercator();
  UniversalTransverseMercator(const UniversalTransverseMercator& other);
  explicit UniversalTransverseMercator(const std::string& text);
  explicit UniversalTransverseMercator(const std::wstring& text);
  UniversalTransverseMercator(int zone, bool north);

  void reset();
  int set(int zone, bool north);
  void get(int& zone, bool& north) const;
  void getTM(double& lon0, double& lat0, double& scale, double& falseEasting, double& falseNorthing) const;

  std::wstring toStringW() const override;
  std::wstring nameW() const override;
  bool operator==(const Projection& other) const override;
  int copyToSpatialReference(OGRSpatialReference* target) const override;

private:
  void init(const std::wstring& text);
  int zone;
  bool north;
};

class GEOFRAME_EXPORT LambertConformalConic : public Projection
{
public:
  static const std::wstring Name;
  LambertConformalConic();
  LambertConformalConic(const LambertConformalConic& other);
  explicit LambertConformalConic(const std::string& text);
  explicit LambertConformalConic(const std::wstring& text);
  LambertConformalConic(double lat1, double lat2, double lon0, double latOrigin, double falseEasting,
                        double falseNorthing);

  void reset();
  // Angles within [-89.99973, 89.99973]; the parallels neither both 0, equal,
  // nor opposite.
  int set(double lat1, double lat2, double lon0, double latOrigin, double falseEasting, double falseNorthing);
  void get(double& lat1, double& lat2, double& lon0, double& latOrigin, double& falseEasting,
           double& falseNorthing) const;

  std::wstring toStringW() const override;
  std::wstring nameW() const override;
  bool operator==(const Projection& other) const override;
  int copyToSpatialReference(OGRSpatialReference* target) const override;

private:
  void init(const std::wstring& text);
  double lat1, lat2, lon0, latOrigin, falseEasting, falseNorthing;
};

class GEOFRAME_EXPORT VanDerGrinten : public Projection
{
public:
  static const std::wstring Name;
  VanDerGrinten();
  VanDerGrinten(const VanDerGrinten& other);
  explicit VanDerGrinten(const std::string& text);
  explicit VanDerGrinten(const std::wstring& text);
  VanDerGrinten(double lon0, double falseEasting, double falseNorthing);

  void reset();
  int set(double lon0, double falseEasting, double falseNorthing);
  void get(double& lon0, double& falseEasting, double& falseNorthing) const;

  std::wstring toStringW() const override;
  std::wstring nameW() const override;
  bool operator==(const Projection& other) const override;
  int copyToSpatialReference(OGRSpatialReference* target) const override;

private:
  void init(const std::wstring& text);
  double lon0, falseEasting, falseNorthing;
};

class GEOFRAME_EXPORT Gnomonic : public Projection
{
public:
  static const std::wstring Name;
  Gnomonic();
  Gnomonic(const Gnomonic& other);
  explicit Gnomonic(const std::string& text);
  explicit Gnomonic(const std::wstring& text);
  Gnomonic(double lon0, double lat0, double falseEasting, double falseNorthing);

  void reset();
  int set(double lon0, double lat0, double falseEasting, double falseNorthing);
  void get(double& lon0, double& lat0, double& falseEasting, double& falseNorthing) const;

  std::wstring toStringW() const override;
  std::wstring nameW() const override;
  bool operator==(const Projection& other) const override;
  int copyToSpatialReference(OGRSpatialReference* target) const override;

private:
  void init(const std::wstring& text);
  double lon0, lat0, falseEasting, falseNorthing;
};

// The library's own UTM conversion of a geodetic position, with the zone rules
// (Norway, Svalbard, a forced zone). A value: each caller has its own
// parameters, so conversions on several threads never disturb one another.
class GEOFRAME_EXPORT UTMConversion
{
public:
  enum Error
  {
    LatitudeOutOfRange = 0x1,
    LongitudeOutOfRange = 0x2,
    EastingOutOfRange = 0x4,
    NorthingOutOfRange = 0x8,
    BadForcedZone = 0x40,
    BadSemiMajorAxis = 0x80,
    BadInverseFlattening = 0x100
  };

  // WGS84, no forced zone.
  UTMConversion();
  // Error bits; nothing changes when any is set.
  int setParameters(double semiMajorAxis, double flattening, int forcedZone);
  // Latitude and longitude in radians (latitude -80.5..84.5 degrees,
  // longitude -pi..2pi). Returns error bits: 0x1, 0x2 and 0x40 end the
  // conversion; 0x4 and 0x8 are reported with the result written.
  int convert(double latitude, double longitude, int& zone, char& hemisphere, double& easting,
              double& northing) const;

private:
  double semiMajorAxis;
  double flattening;
  int forcedZone;
};

// The UTM zone of a WGS84 position (degrees, any longitude); a point the
// conversion refuses throws code 1.
GEOFRAME_EXPORT int getUTMZone(double longitude, double latitude, int& zone, bool& north);

}  // namespace GeoFrame
}  // namespace QRN
