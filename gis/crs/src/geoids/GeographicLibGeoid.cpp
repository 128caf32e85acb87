/*
 * Wraps a GeographicLib geoid model as a vertical datum. The enumerator value selects a model
 * name, the constructor opens that model from the Geographic data folder, and getOndulation
 * converts a point to the reference system before evaluating the model under a lock.
 */
#include <Basics/FileUtility.h>
#include <Basics/Lock.h>
#include <Basics/Utility.h>
#include <GeoFrame/DataFolder.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/GeographicLibGeoid.h>
#include <GeoFrame/SpatialReferenceSystem.h>

#include <GeographicLib/Geoid.hpp>

#include <map>

namespace QRN {
namespace GeoFrame {

using EXCEPTION::GeoFrameException;

// An enumerator without an entry gives an empty name, which the constructor refuses as
// BadDefinition.
std::string GeographicLibGeoid::modelName(VerticalDatumEnumerator value)
{
  static const std::map<int, std::string> names = {
      {5, "egm84-30"},  {6, "egm84-15"},    {7, "egm96-15"},  {8, "egm96-5"},
      {9, "egm2008-5"}, {10, "egm2008-2_5"}, {11, "egm2008-1"},
  };
  const auto found = names.find(value);
  return found == names.end() ? std::string() : found->second;
}

GeographicLibGeoid::GeographicLibGeoid(VerticalDatumEnumerator value) : VerticalDatum(builtinWGS84System, value)
{
  const std::string name = modelName(value);
  if (name.empty())
    throw GeoFrameException(GeoFrameException::BadDefinition);
  // The last two arguments ask for cubic interpolation and no thread-safe mode. In that mode the
  // model caches the cell it read last, even in const calls, so evaluations have to be serialised
  // by the lock in getOndulation. GeographicLib throws its own exception when the model file
  // cannot be read, and it passes through here unchanged.
  geoid = std::make_shared<GeographicLib::Geoid>(name, FileUtility::utf8_encode(getDataFolder(Geographic)), true,
                                                 false);
}

GeographicLibGeoid::~GeographicLibGeoid() { geoid.reset(); }

double GeographicLibGeoid::getOndulation(const SpatialReferenceSystem* srs, double x, double y)
{
  if (!srs)
    throw GeoFrameException(GeoFrameException::NoUndulation);
  double z = 0.0;
  // A failed conversion would evaluate the model at the query system's
  // coordinates.
  if (srs->transform2DPointTo(referenceDefinition(), x, y, z) != 0)
    throw GeoFrameException(GeoFrameException::NoUndulation);
  Threads::Lock hold(lock);
  if (!(y > -90.0000001 && y < 90.0000001))
    throw GeoFrameException(GeoFrameException::NoUndulation);
  // The tolerance above admits a pole that rounding moved just past 90 degrees; the model itself
  // gets a latitude within range.
  const double latitude = std::max(-90.0, std::min(90.0, y));
  const double h = (*geoid)(latitude, x);
  // The model gives the geoid's height above the reference ellipsoid; taking off `z`, the
  // converted point's height, refers it to the ellipsoid of `srs`.
  return h - z;
}

bool GeographicLibGeoid::equals(std::shared_ptr<VerticalDatum> other) const
{
  std::shared_ptr<VerticalDatum> candidate = other;
  // A generic datum is unwrapped one level, to its mean sea level, so that a model compares equal
  // to a datum built on it.
  if (!dynamic_cast<GeographicLibGeoid*>(candidate.get())) {
    if (auto generic = dynamic_cast<GenericVerticalDatum*>(candidate.get()))
      candidate = generic->getMSL();
  }
  const auto model = dynamic_cast<GeographicLibGeoid*>(candidate.get());
  // Names are compared, not pointers, so two separately loaded copies of one model are equal.
  return model && model->geoid && geoid && model->geoid->GeoidName() == geoid->GeoidName();
}

std::string GeographicLibGeoid::getDescription() const { return geoid->Description(); }

std::wstring GeographicLibGeoid::getDescriptionW() const { return Utility::stringToWString(geoid->Description()); }

std::string GeographicLibGeoid::getDateTime() const { return geoid->DateTime(); }

}  // namespace GeoFrame
}  // namespace QRN
