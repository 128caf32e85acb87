/*
 * Holds a Van der Grinten projection as a central longitude and two false offsets, with conversion
 * to and from text and to an OGR reference system. Each way of setting values goes through reset()
 * or set(), which drop the cache before they change the members.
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

const std::wstring VanDerGrinten::Name = L"VDG";

VanDerGrinten::VanDerGrinten() { reset(); }

VanDerGrinten::VanDerGrinten(const VanDerGrinten& other)
  : Projection(other), lon0(other.lon0), falseEasting(other.falseEasting), falseNorthing(other.falseNorthing)
{
}

VanDerGrinten::VanDerGrinten(const std::string& text) : VanDerGrinten(Utility::stringToWString(text)) {}

VanDerGrinten::VanDerGrinten(const std::wstring& text) { init(text); }

VanDerGrinten::VanDerGrinten(double lon, double fe, double fn)
{
  reset();
  set(lon, fe, fn);
}

void VanDerGrinten::reset()
{
  invalidateCache();
  lon0 = 140.0;
  falseEasting = 0.0;
  falseNorthing = 0.0;
}

// The longitude is normalized before it is stored, so get() and toStringW can return another
// number than the one given. The offsets are taken without a range check.
int VanDerGrinten::set(double lon, double fe, double fn)
{
  invalidateCache();
  lon0 = normalizeLongitude(lon);
  falseEasting = fe;
  falseNorthing = fn;
  return 0;
}

void VanDerGrinten::get(double& lon, double& fe, double& fn) const
{
  lon = lon0;
  fe = falseEasting;
  fn = falseNorthing;
}

std::wstring VanDerGrinten::toStringW() const
{
  return Name + L" " + formatProjectionNumber(lon0) + L" " + formatProjectionNumber(falseEasting) + L" " +
         formatProjectionNumber(falseNorthing);
}

std::wstring VanDerGrinten::nameW() const { return Name; }

bool VanDerGrinten::operator==(const Projection& other) const
{
  // Another projection class gives null here, which ends the comparison as unequal before any
  // member is read. Otherwise a longitude difference of 1e-7 degrees and offset differences of
  // 0.01 still count as equal.
  const auto* vdg = dynamic_cast<const VanDerGrinten*>(&other);
  return vdg && std::fabs(lon0 - vdg->lon0) <= 1e-7 && std::fabs(falseEasting - vdg->falseEasting) <= 0.01 &&
         std::fabs(falseNorthing - vdg->falseNorthing) <= 0.01;
}

int VanDerGrinten::copyToSpatialReference(OGRSpatialReference* target) const
{
  if (!target || target->SetVDG(lon0, falseEasting, falseNorthing) != OGRERR_NONE)
    throw GeoFrameException(GeoFrameException::ProjectionFailed);
  return 0;
}

void VanDerGrinten::init(const std::wstring& text)
{
  reset();
  ProjectionTextReader reader(text);
  double lon = 0, fe = 0, fn = 0;
  // Expects the name, longitude, false easting and false northing in the order toStringW writes
  // them. The members keep the defaults from reset() until all three numbers are read.
  requireProjectionText(reader.readName(Name) && reader.readNumber(lon) && reader.readNumber(fe) &&
                        reader.readNumber(fn));
  set(lon, fe, fn);
}

}  // namespace GeoFrame
}  // namespace QRN
