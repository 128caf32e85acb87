/*
 * Holds a Lambert conformal conic projection defined by two standard parallels, an origin and
 * false offsets. Numbers and text both pass through set, which refuses parallels that do not
 * define a usable cone; copyToSpatialReference then hands the stored values to OGR. The text form
 * lists the name, both parallels, longitude, latitude, easting and northing, and init reads them
 * in that same order.
 */
#include "ProjectionText.h"

#include <Basics/Utility.h>
#include <GeoFrame/Conversions.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/ProjectionKinds.h>

#include <ogr_spatialref.h>

#include <cmath>

namespace QRN {
namespace GeoFrame {

using EXCEPTION::GeoFrameException;

const std::wstring LambertConformalConic::Name = L"LAMBERT2";

namespace {
// Keeps latitudes about one arc second (0.00027 degrees) away from the poles, where the cone
// degenerates. NaN fails both comparisons and is refused.
bool lccLatitudeUsable(double latitude) { return latitude >= -89.99973 && latitude <= 89.99973; }
}  // namespace

LambertConformalConic::LambertConformalConic() { reset(); }

LambertConformalConic::LambertConformalConic(const LambertConformalConic& other)
  : Projection(other),
    lat1(other.lat1),
    lat2(other.lat2),
    lon0(other.lon0),
    latOrigin(other.latOrigin),
    falseEasting(other.falseEasting),
    falseNorthing(other.falseNorthing)
{
}

LambertConformalConic::LambertConformalConic(const std::string& text)
  : LambertConformalConic(Utility::stringToWString(text))
{
}

LambertConformalConic::LambertConformalConic(const std::wstring& text) { init(text); }

LambertConformalConic::LambertConformalConic(double a, double b, double lon, double lat, double fe, double fn)
{
  reset();
  set(a, b, lon, lat, fe, fn);
}

// The starting values are themselves a valid projection, so an object built without arguments can
// be used at once.
void LambertConformalConic::reset()
{
  invalidateCache();
  lat1 = 49.0;
  lat2 = 77.0;
  lon0 = -95.0;
  latOrigin = 49.0;
  falseEasting = 0.0;
  falseNorthing = 0.0;
}

int LambertConformalConic::set(double a, double b, double lon, double lat, double fe, double fn)
{
  // Equal parallels are refused, so the form with a single parallel cannot be given this way.
  // Opposite ones, such as 30 and -30, lie symmetrically about the equator and flatten the cone
  // into a cylinder. The comparisons are exact, so 30 and -30.001 pass. Nothing has been changed
  // when this throws.
  if (!lccLatitudeUsable(a) || !lccLatitudeUsable(b) || !lccLatitudeUsable(lat) || (a == 0.0 && b == 0.0) || a == b ||
      a == -b)
    throw GeoFrameException(GeoFrameException::BadDefinition);
  invalidateCache();
  lat1 = a;
  lat2 = b;
  lon0 = normalizeLongitude(lon);
  latOrigin = lat;
  falseEasting = fe;
  falseNorthing = fn;
  return 0;
}

void LambertConformalConic::get(double& a, double& b, double& lon, double& lat, double& fe, double& fn) const
{
  a = lat1;
  b = lat2;
  lon = lon0;
  lat = latOrigin;
  fe = falseEasting;
  fn = falseNorthing;
}

std::wstring LambertConformalConic::toStringW() const
{
  return Name + L" " + formatProjectionNumber(lat1) + L" " + formatProjectionNumber(lat2) + L" " +
         formatProjectionNumber(lon0) + L" " + formatProjectionNumber(latOrigin) + L" " +
         formatProjectionNumber(falseEasting) + L" " + formatProjectionNumber(falseNorthing);
}

std::wstring LambertConformalConic::nameW() const { return Name; }

bool LambertConformalConic::operator==(const Projection& other) const
{
  const auto* lcc = dynamic_cast<const LambertConformalConic*>(&other);
  // The parallels are compared by position, so 49 and 77 do not equal 77 and 49, although both
  // orders describe the same cone. Angles may differ by 1e-7 and offsets by 0.01.
  return lcc && std::fabs(lat1 - lcc->lat1) <= 1e-7 && std::fabs(lat2 - lcc->lat2) <= 1e-7 &&
         std::fabs(lon0 - lcc->lon0) <= 1e-7 && std::fabs(latOrigin - lcc->latOrigin) <= 1e-7 &&
         std::fabs(falseEasting - lcc->falseEasting) <= 0.01 && std::fabs(falseNorthing - lcc->falseNorthing) <= 0.01;
}

int LambertConformalConic::copyToSpatialReference(OGRSpatialReference* target) const
{
  // SetLCC expects the origin's latitude before its longitude, while set and the text form have
  // the longitude first.
  if (!target || target->SetLCC(lat1, lat2, latOrigin, lon0, falseEasting, falseNorthing) != OGRERR_NONE)
    throw GeoFrameException(GeoFrameException::ProjectionFailed);
  return 0;
}

void LambertConformalConic::init(const std::wstring& text)
{
  // Values refused by set leave the defaults in place, not the previous parameters. The text
  // "LAMBERT2 49 77 -95 49 0 0" describes those same defaults.
  reset();
  ProjectionTextReader reader(text);
  double a = 0, b = 0, lon = 0, lat = 0, fe = 0, fn = 0;
  requireProjectionText(reader.readName(Name) && reader.readNumber(a) && reader.readNumber(b) &&
                        reader.readNumber(lon) && reader.readNumber(lat) && reader.readNumber(fe) &&
                        reader.readNumber(fn));
  set(a, b, lon, lat, fe, fn);
}

}  // namespace GeoFrame
}  // namespace QRN
