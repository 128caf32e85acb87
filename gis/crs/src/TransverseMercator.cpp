/*
 * Holds a transverse Mercator projection as five numbers and converts it to and from text, UTM
 * zones and an OGR reference system. Text and zone input both end in set(), which checks the
 * values, drops the cache and stores them. Comparison first brings a UTM projection to the same
 * five numbers, so objects of the two classes can be equal.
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

const std::wstring TransverseMercator::Name = L"TM";

namespace {

// Angles may differ by 1e-7 degrees, the scale by 1e-8 and the false offsets by 0.01, so small
// rounding differences do not make two projections unequal. Equality is therefore not transitive.
bool tmParametersMatch(double lonA, double latA, double scaleA, double feA, double fnA, double lonB, double latB,
                       double scaleB, double feB, double fnB)
{
  return std::fabs(lonA - lonB) <= 1e-7 && std::fabs(latA - latB) <= 1e-7 && std::fabs(scaleA - scaleB) <= 1e-8 &&
         std::fabs(feA - feB) <= 0.01 && std::fabs(fnA - fnB) <= 0.01;
}

}  // namespace

TransverseMercator::TransverseMercator() { reset(); }

TransverseMercator::TransverseMercator(const TransverseMercator& other)
  : Projection(other),
    lon0(other.lon0),
    lat0(other.lat0),
    scale(other.scale),
    falseEasting(other.falseEasting),
    falseNorthing(other.falseNorthing)
{
}

TransverseMercator::TransverseMercator(const std::string& text) : TransverseMercator(Utility::stringToWString(text)) {}

TransverseMercator::TransverseMercator(const std::wstring& text) { init(text); }

TransverseMercator::TransverseMercator(double lon, double lat, double k, double fe, double fn)
{
  reset();
  set(lon, lat, k, fe, fn);
}

TransverseMercator::TransverseMercator(int zone, bool north)
{
  reset();
  setUTM(zone, north);
}

// The defaults have the scale and offsets of UTM north but no zone: meridian 0 gives (0 + 183) / 6
// = 30.5, so getUTM throws on them.
void TransverseMercator::reset()
{
  invalidateCache();
  lon0 = 0.0;
  lat0 = 0.0;
  scale = 0.9996;
  falseEasting = 500000.0;
  falseNorthing = 0.0;
}

int TransverseMercator::set(double lon, double lat, double k, double fe, double fn)
{
  // The ranges are tested in negated form so that NaN fails too. Nothing is stored before this
  // check, so a throw leaves the old values and their cache in place.
  if (!(lat > -90.0000001 && lat < 90.0000001) || !(k >= 0.3 && k <= 3.0))
    throw GeoFrameException(GeoFrameException::BadDefinition);
  invalidateCache();
  lon0 = normalizeLongitude(lon);
  lat0 = lat;
  scale = k;
  falseEasting = fe;
  falseNorthing = fn;
  return 0;
}

void TransverseMercator::get(double& lon, double& lat, double& k, double& fe, double& fn) const
{
  lon = lon0;
  lat = lat0;
  k = scale;
  fe = falseEasting;
  fn = falseNorthing;
}

int TransverseMercator::setUTM(int zone, bool north)
{
  if (zone < 1 || zone > 60)
    throw GeoFrameException(GeoFrameException::BadDefinition);
  // Zone 31 gives 6 * 31 - 183 = 3 degrees, zone 1 gives -177.
  return set(6.0 * zone - 183.0, 0.0, 0.9996, 500000.0, north ? 0.0 : 10000000.0);
}

int TransverseMercator::getUTM(int& zone, bool& north) const
{
  // Solves the setUTM formula for the zone: 3 degrees gives 186 / 6 = 31, while 4 degrees gives
  // about 31.17, which is no whole zone and is refused.
  const double z = (normalizeLongitude(lon0) + 183.0) / 6.0;
  const double nearestZone = std::floor(z + 0.5);
  // A false northing of 9999999.995 rounds to 10000000 and still counts as south, being within
  // 0.01 of it.
  const double n = std::floor(falseNorthing + 0.5);
  if (std::fabs(z - nearestZone) < 1e-8 && std::fabs(lat0) < 1e-7 && std::fabs(scale - 0.9996) < 1e-8 &&
      std::fabs(falseEasting - 500000.0) < 0.01 && std::fabs(falseNorthing - n) < 0.01 &&
      (n == 0.0 || n == 10000000.0) && nearestZone >= 1.0 && nearestZone <= 60.0) {
    zone = static_cast<int>(nearestZone);
    north = n == 0.0;
    return 0;
  }
  throw GeoFrameException(GeoFrameException::ProjectionFailed);
}

std::wstring TransverseMercator::toStringW() const
{
  return Name + L" " + formatProjectionNumber(lon0) + L" " + formatProjectionNumber(lat0) + L" " +
         formatProjectionNumber(scale) + L" " + formatProjectionNumber(falseEasting) + L" " +
         formatProjectionNumber(falseNorthing);
}

std::wstring TransverseMercator::nameW() const { return Name; }

bool TransverseMercator::operator==(const Projection& other) const
{
  double lon = 0, lat = 0, k = 0, fe = 0, fn = 0;
  if (const auto* tm = dynamic_cast<const TransverseMercator*>(&other))
    tm->get(lon, lat, k, fe, fn);
  else if (const auto* utm = dynamic_cast<const UniversalTransverseMercator*>(&other))
    utm->getTM(lon, lat, k, fe, fn);
  else
    return false;
  return tmParametersMatch(lon0, lat0, scale, falseEasting, falseNorthing, lon, lat, k, fe, fn);
}

int TransverseMercator::copyToSpatialReference(OGRSpatialReference* target) const
{
  // SetTM takes the latitude before the longitude, the reverse of set() and of the text form.
  if (!target || target->SetTM(lat0, lon0, scale, falseEasting, falseNorthing) != OGRERR_NONE)
    throw GeoFrameException(GeoFrameException::ProjectionFailed);
  return 0;
}

void TransverseMercator::init(const std::wstring& text)
{
  reset();
  ProjectionTextReader reader(text);
  double lon = 0, lat = 0, k = 0, fe = 0, fn = 0;
  // The numbers are read in the order toStringW writes them, into locals, so that they reach the
  // members only through the checks in set().
  requireProjectionText(reader.readName(Name) && reader.readNumber(lon) && reader.readNumber(lat) &&
                        reader.readNumber(k) && reader.readNumber(fe) && reader.readNumber(fn));
  set(lon, lat, k, fe, fn);
}

}  // namespace GeoFrame
}  // namespace QRN
