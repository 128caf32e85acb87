/*
 * Pairs a geodetic datum with a shared vertical datum and answers codes, WKT and undulations for
 * the pair. Constructors given only a geodetic part take "ELL" heights. The vertical pointer can
 * be empty, after default construction for instance, so methods that use it test it first. WKT and
 * non-ellipsoidal undulations go through a temporary SpatialReferenceSystem built from the pair.
 */
#include <Basics/Utility.h>
#include <GeoFrame/Datum.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/SpatialReferenceSystem.h>

namespace QRN {
namespace GeoFrame {

using EXCEPTION::GeoFrameException;

Datum::Datum() = default;

Datum::Datum(const GeodeticDatum& geodetic) : geodeticDatum(geodetic), verticalDatum(VerticalDatum::FromAIXM("ELL"))
{
}

// The vertical datum is shared, not cloned: copies of this object use the same instance and its
// lock.
Datum::Datum(const GeodeticDatum& geodetic, std::shared_ptr<VerticalDatum> vertical)
  : geodeticDatum(geodetic), verticalDatum(std::move(vertical))
{
}

Datum::Datum(const std::string& geodeticCode) : Datum(Utility::stringToWString(geodeticCode)) {}

Datum::Datum(const std::wstring& geodeticCode)
  : geodeticDatum(geodeticCode), verticalDatum(VerticalDatum::FromAIXM(L"ELL"))
{
}

Datum::Datum(const std::string& geodeticCode, const std::string& verticalCode)
  : Datum(Utility::stringToWString(geodeticCode), Utility::stringToWString(verticalCode))
{
}

Datum::Datum(const std::wstring& geodeticCode, const std::wstring& verticalCode)
  : geodeticDatum(geodeticCode), verticalDatum(VerticalDatum::FromAIXM(verticalCode))
{
}

Datum::Datum(const Datum& other) = default;

Datum& Datum::operator=(const Datum& other)
{
  // Without this test, self-assignment would empty the vertical pointer before copying it from
  // itself.
  if (this != &other) {
    verticalDatum.reset();
    geodeticDatum = other.geodeticDatum;
    verticalDatum = other.verticalDatum;
  }
  return *this;
}

Datum::~Datum() { verticalDatum.reset(); }

std::string Datum::geodeticCode() const { return geodeticDatum.code(); }

std::wstring Datum::geodeticCodeW() const { return geodeticDatum.codeW(); }

std::string Datum::verticalCode() const { return Utility::wstringToString(verticalCodeW()); }

std::wstring Datum::verticalCodeW() const
{
  return verticalDatum ? verticalDatum->codeW() : std::wstring(L"UNKNOWNVERTICALDATUM");
}

bool Datum::operator==(const Datum& other) const
{
  // Vertical datums are compared by pointer, not with VerticalDatum::equals, so two separately
  // made objects of the same kind count as different; two empty pointers are equal.
  return geodeticDatum == other.geodeticDatum && verticalDatum == other.verticalDatum;
}

bool Datum::operator!=(const Datum& other) const { return !(*this == other); }

std::wstring Datum::getWKTW() const { return SpatialReferenceSystem(*this).getWKTW(); }

std::string Datum::getWKT() const { return Utility::wstringToString(getWKTW()); }

double Datum::getOndulation(double x, double y) const
{
  if (!verticalDatum)
    throw GeoFrameException(GeoFrameException::BadDefinition);
  // Ellipsoidal heights are answered here without a transformation.
  // GenericVerticalDatum::getOndulation would instead return minus the height change into WGS84.
  if (verticalDatum->isEllipsoidal()) {
    if (geodeticDatum.codeW() == L"NAS")
      throw GeoFrameException(GeoFrameException::NoUndulation);
    return 0.0;
  }
  // A local object, so the vertical datum may use the pointer during the call only.
  const SpatialReferenceSystem srs(*this);
  return verticalDatum->getOndulation(&srs, x, y);
}

}  // namespace GeoFrame
}  // namespace QRN
