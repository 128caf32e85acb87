/*
 * Holds the parameters of a gnomonic projection: centre longitude and latitude, false easting and
 * false northing. Text, numbers and an OGR definition are its outer forms; text and numeric input
 * both go through set, which checks the latitude. Each change also calls invalidateCache.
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

// toStringW writes this exact spelling and init expects it, so changing it would make texts
// already written unreadable.
const std::wstring Gnomonic::Name = L"Gomonic";

Gnomonic::Gnomonic() { reset(); }

Gnomonic::Gnomonic(const Gnomonic& other)
  : Projection(other),
    lon0(other.lon0),
    lat0(other.lat0),
    falseEasting(other.falseEasting),
    falseNorthing(other.falseNorthing)
{
}

Gnomonic::Gnomonic(const std::string& text) : Gnomonic(Utility::stringToWString(text)) {}

Gnomonic::Gnomonic(const std::wstring& text) { init(text); }

Gnomonic::Gnomonic(double lon, double lat, double fe, double fn)
{
  reset();
  set(lon, lat, fe, fn);
}

void Gnomonic::reset()
{
  invalidateCache();
  lon0 = lat0 = falseEasting = falseNorthing = 0.0;
}

int Gnomonic::set(double lon, double lat, double fe, double fn)
{
  // The negated test also refuses NaN. The small margin lets rounding past a pole through, and the
  // value is stored unclamped. The throw comes before any change, so the old parameters survive.
  if (!(lat > -90.0000001 && lat < 90.0000001))
    throw GeoFrameException(GeoFrameException::BadDefinition);
  invalidateCache();
  lon0 = normalizeLongitude(lon);
  lat0 = lat;
  falseEasting = fe;
  falseNorthing = fn;
  return 0;
}

void Gnomonic::get(double& lon, double& lat, double& fe, double& fn) const
{
  lon = lon0;
  lat = lat0;
  fe = falseEasting;
  fn = falseNorthing;
}

std::wstring Gnomonic::toStringW() const
{
  return Name + L" " + formatProjectionNumber(lon0) + L" " + formatProjectionNumber(lat0) + L" " +
         formatProjectionNumber(falseEasting) + L" " + formatProjectionNumber(falseNorthing);
}

std::wstring Gnomonic::nameW() const { return Name; }

bool Gnomonic::operator==(const Projection& other) const
{
  const auto* g = dynamic_cast<const Gnomonic*>(&other);
  // Angles may differ by 1e-7 and offsets by 0.01. Equality is therefore not transitive: eastings
  // 0, 0.008 and 0.016 match pairwise in order, but the first and last do not.
  return g && std::fabs(lon0 - g->lon0) <= 1e-7 && std::fabs(lat0 - g->lat0) <= 1e-7 &&
         std::fabs(falseEasting - g->falseEasting) <= 0.01 && std::fabs(falseNorthing - g->falseNorthing) <= 0.01;
}

int Gnomonic::copyToSpatialReference(OGRSpatialReference* target) const
{
  // SetGnomonic takes latitude before longitude, the reverse of set and of the text form.
  if (!target || target->SetGnomonic(lat0, lon0, falseEasting, falseNorthing) != OGRERR_NONE)
    throw GeoFrameException(GeoFrameException::ProjectionFailed);
  return 0;
}

void Gnomonic::init(const std::wstring& text)
{
  // Resetting first means that a latitude refused by set leaves zeros, not the earlier values.
  reset();
  ProjectionTextReader reader(text);
  double lon = 0, lat = 0, fe = 0, fn = 0;
  requireProjectionText(reader.readName(Name) && reader.readNumber(lon) && reader.readNumber(lat) &&
                        reader.readNumber(fe) && reader.readNumber(fn));
  set(lon, lat, fe, fn);
}

}  // namespace GeoFrame
}  // namespace QRN
