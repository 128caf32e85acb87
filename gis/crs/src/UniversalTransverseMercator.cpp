/*
 * Holds a UTM projection as a zone from 1 to 60 and a hemisphere flag. Constructors and text input
 * pass through reset() and then, when values are given, through set(), which checks the zone and
 * drops the cache. getTM expands the pair to transverse Mercator parameters, which the comparison
 * with that class relies on.
 */
#include "ProjectionText.h"

#include <Basics/Utility.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/ProjectionKinds.h>

#include <ogr_spatialref.h>

namespace QRN {
namespace GeoFrame {

using EXCEPTION::GeoFrameException;

const std::wstring UniversalTransverseMercator::Name = L"UTM";

UniversalTransverseMercator::UniversalTransverseMercator() { reset(); }

UniversalTransverseMercator::UniversalTransverseMercator(const UniversalTransverseMercator& other)
  : Projection(other), zone(other.zone), north(other.north)
{
}

UniversalTransverseMercator::UniversalTransverseMercator(const std::string& text)
  : UniversalTransverseMercator(Utility::stringToWString(text))
{
}

UniversalTransverseMercator::UniversalTransverseMercator(const std::wstring& text) { init(text); }

UniversalTransverseMercator::UniversalTransverseMercator(int z, bool n)
{
  reset();
  set(z, n);
}

void UniversalTransverseMercator::reset()
{
  invalidateCache();
  zone = 1;
  north = true;
}

int UniversalTransverseMercator::set(int z, bool n)
{
  // The check comes first, so a throw leaves the zone, the hemisphere and the cache as they were.
  if (z < 1 || z > 60)
    throw GeoFrameException(GeoFrameException::BadDefinition);
  invalidateCache();
  zone = z;
  north = n;
  return 0;
}

void UniversalTransverseMercator::get(int& z, bool& n) const
{
  z = zone;
  n = north;
}

void UniversalTransverseMercator::getTM(double& lon0, double& lat0, double& scale, double& falseEasting,
                                        double& falseNorthing) const
{
  // Zone 31 gives 3 degrees. These values must stay in step with TransverseMercator::setUTM, or a
  // projection set there by zone would no longer equal this one.
  lon0 = 6.0 * zone - 183.0;
  lat0 = 0.0;
  scale = 0.9996;
  falseEasting = 500000.0;
  falseNorthing = north ? 0.0 : 10000000.0;
}

std::wstring UniversalTransverseMercator::toStringW() const
{
  return Name + L" " + std::to_wstring(zone) + (north ? L" N" : L" S");
}

std::wstring UniversalTransverseMercator::nameW() const { return Name; }

bool UniversalTransverseMercator::operator==(const Projection& other) const
{
  if (const auto* utm = dynamic_cast<const UniversalTransverseMercator*>(&other))
    return utm->zone == zone && utm->north == north;
  // Hands over to the tolerant comparison in TransverseMercator, which reads this object through
  // getTM and does not call back, so there is no endless recursion.
  if (dynamic_cast<const TransverseMercator*>(&other))
    return other == *this;
  return false;
}

int UniversalTransverseMercator::copyToSpatialReference(OGRSpatialReference* target) const
{
  if (!target || target->SetUTM(zone, north ? TRUE : FALSE) != OGRERR_NONE)
    throw GeoFrameException(GeoFrameException::ProjectionFailed);
  return 0;
}

void UniversalTransverseMercator::init(const std::wstring& text)
{
  reset();
  ProjectionTextReader reader(text);
  int z = 0;
  std::wstring hemisphere;
  requireProjectionText(reader.readName(Name) && reader.readInteger(z) && reader.readToken(hemisphere));
  // Checked before set(), because the flag passed there would turn any other word into south.
  // Lower case is accepted, while toStringW writes upper case.
  requireProjectionText(hemisphere == L"N" || hemisphere == L"n" || hemisphere == L"S" || hemisphere == L"s");
  set(z, hemisphere == L"N" || hemisphere == L"n");
}

}  // namespace GeoFrame
}  // namespace QRN
