#pragma once
// Horizontal (geodetic) datums, known by the EPSG code of their geographic
// system (4326) and by their three-letter AIXM datum code (WGE).
//
// The table epsg2aixm.dat relates the two; it is read once by initEPSGCode
// during library initialisation (records "$<epsg> <aixm>", one a line; other
// lines are ignored). Without a usable file, and not strict, the built-in
// pairs 4326 WGE, 4322 WGC, 4267 NAS and 4269 NAW are used.
//
// A GeodeticDatum is a value: copies share one OGR definition through OGR's
// reference count. Failures throw QRN::EXCEPTION::GeoFrameException code 5.

#include <GeoFrame/GeoFrameExport.h>

#include <string>
#include <vector>

class OGRSpatialReference;

namespace QRN {
namespace GeoFrame {

// Reads `folder` joined with "epsg2aixm.dat" into the code maps (earlier pairs
// stay). Returns 0; 6 when a map is still empty and `strict`, else the
// built-in pairs fill the empty maps.
GEOFRAME_EXPORT int initEPSGCode(const std::wstring& folder, bool strict);

// The AIXM codes in ascending EPSG order, each once.
GEOFRAME_EXPORT std::vector<std::wstring> getGeodeticDatumListW();
GEOFRAME_EXPORT std::vector<std::string> getGeodeticDatumList();

class GEOFRAME_EXPORT GeodeticDatum
{
public:
  // The unknown datum: no definition, code "UNKNOWNDATUM".
  GeodeticDatum();
  // From an AIXM code (case-sensitive); an unknown code throws code 5.
  explicit GeodeticDatum(const std::string& aixmCode);
  explicit GeodeticDatum(const std::wstring& aixmCode);
  GeodeticDatum(const GeodeticDatum& other);
  GeodeticDatum& operator=(const GeodeticDatum& other);
  ~GeodeticDatum();

  static GeodeticDatum FromAIXM(const std::string& aixmCode);
  // The AIXM code is the table's for the EPSG code, else "UNKNOWNDATUM".
  static GeodeticDatum FromEPSG(int epsg);
  // Only the geographic part of the text's definition is kept.
  static GeodeticDatum FromWKT(const std::string& wkt);
  static GeodeticDatum FromWKT(const std::wstring& wkt);
  static GeodeticDatum FromESRI(const std::string& esri);
  static GeodeticDatum FromESRI(const std::wstring& esri);

  // Same OGR object, or both defined and OGR's IsSame; codes are not compared.
  bool operator==(const GeodeticDatum& other) const;
  bool operator!=(const GeodeticDatum& other) const;

  std::string code() const;
  std::wstring codeW() const;
  // OGR's WKT of the definition; empty for the unknown datum.
  std::wstring getWKTW() const;
  std::string getWKT() const;
  // The table's EPSG code for the AIXM code, else the authority code of the
  // GEOGCS node, else of the DATUM node; none throws code 5.
  int getEPSG() const;
  // Ellipsoid (metres); the unknown datum gives 0.
  double getSemiMajorAxis() const;
  double getSemiMinorAxis() const;
  double getSphereRadius() const;
  double getFlattening() const;

  // The shared definition itself (may be null); owned by the datum.
  OGRSpatialReference* getOGRSpatialReference() const { return definition; }

private:
  GeodeticDatum(OGRSpatialReference* ownedDefinition, const std::wstring& aixmCode);
  static GeodeticDatum fromImportedText(const std::wstring& text, bool esri);

  OGRSpatialReference* definition;
  std::wstring aixmCode;
};

}  // namespace GeoFrame
}  // namespace QRN
