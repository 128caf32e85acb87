/*
 * Gives the NGVD29 undulation at a point as the sum of two lookups: the NGS geoid height and the
 * VERTCON shift at the same position. Construction needs both parts ready and throws
 * GeoidComponentFailed otherwise, which is also the outcome in a build without
 * GEOFRAME_HAVE_VERTCON. The four-argument getOndulation does the work and reports failure by
 * exception; the other two lookups wrap it, one with the default datum and one without.
 */
#include "GeoidLookup.h"
#include <Basics/FileUtility.h>
#include <Basics/Lock.h>
#include <GeoFrame/DataFolder.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/NGSGeoid.h>
#include <GeoFrame/SpatialReferenceSystem.h>

#ifdef GEOFRAME_HAVE_VERTCON
#include <Vertcon/Vertcon.h>
#endif

#include <algorithm>
#include <cmath>
#include <vector>

namespace QRN {
namespace GeoFrame {

using EXCEPTION::GeoFrameException;

namespace {

// Vertcon is prepared once per process, by the first construction whichever
// thread makes it; its result holds for every later one.
int initialiseVertcon()
{
  // Stays -1 in a build without VERTCON, so the constructor's test for 0 fails there.
  int result = -1;
#ifdef GEOFRAME_HAVE_VERTCON
  std::string folder = FileUtility::utf8_encode(getDataFolder(Vertcon));
  std::vector<char> buffer(folder.begin(), folder.end());
  // INITIALIZE gets a writable, null-terminated copy, and the length passed leaves the terminator
  // out.
  buffer.push_back('\0');
  result = INITIALIZE(buffer.data(), static_cast<int>(folder.size()));
#endif
  return result;
}

int initialiseVertconOnce()
{
  // A failing code is kept as well, so later constructions throw without a new attempt.
  static const int result = initialiseVertcon();
  return result;
}

}  // namespace

NGSVertconGeoid::NGSVertconGeoid(VerticalDatumEnumerator value) : VerticalDatum(builtinNAD83System, value)
{
  if (VerticalDatum::g_MSLCode != value)
    defaultDatum = std::make_shared<GenericVerticalDatum>(VD_MSL);
  try {
    geoid = std::make_shared<NGSGeoid>(VD_NGS_FIRST);
  } catch (...) {
    throw GeoFrameException(GeoFrameException::GeoidComponentFailed);
  }
  if (initialiseVertconOnce() != 0)
    throw GeoFrameException(GeoFrameException::GeoidComponentFailed);
}

NGSVertconGeoid::~NGSVertconGeoid() = default;

int NGSVertconGeoid::getDeltaOndulationOnNAVD88(double& first, double& second, double& shift)
{
#ifdef GEOFRAME_HAVE_VERTCON
  return VERTCON(&first, &second, &shift);
#else
  (void)first;
  (void)second;
  (void)shift;
  return 1;
#endif
}

int NGSVertconGeoid::getOndulation(const SpatialReferenceSystem* srs, double x, double y, double& n)
{
  // A caller that catches the exception finds -999 in n, whichever step failed.
  n = -999.0;
  double geoidHeight = 0.0;
  const int result = geoid->getOndulation(srs, x, y, geoidHeight);
  if (result != 0)
    throw GeoFrameException(result);
  n = geoidHeight;
  Threads::Lock hold(lock);
  // The shift is asked at the query point's own coordinates.
  while (x < 0.0)
    x += 360.0;
  // Together the two loops bring x into [0, 360): -75.5 becomes 284.5 and 360 becomes 0.
  while (x >= 360.0)
    x -= 360.0;
  // The test is negated so that a NaN latitude is refused too; 90.00000005 passes and is then
  // clamped to 90.
  if (!(y > -90.0000001 && y < 90.0000001)) {
    n = -999.0;
    throw GeoFrameException(GeoFrameException::NoUndulation);
  }
  y = std::max(-90.0, std::min(90.0, y));
  double shift = 0.0;
  if (getDeltaOndulationOnNAVD88(x, y, shift) != 0) {
    n = -999.0;
    throw GeoFrameException(GeoFrameException::NoUndulation);
  }
  n = geoidHeight + shift;
  return 0;
}

double NGSVertconGeoid::getOndulation(const SpatialReferenceSystem* srs, double x, double y)
{
  return undulationOrDefault([&](double& n) { return getOndulation(srs, x, y, n); }, defaultDatum.get(), srs, x, y);
}

double NGSVertconGeoid::getOndulationNoDefault(const SpatialReferenceSystem* srs, double x, double y)
{
  double n = 0.0;
  // The return code needs no test, because failures leave as exceptions.
  getOndulation(srs, x, y, n);
  return n;
}

bool NGSVertconGeoid::equals(std::shared_ptr<VerticalDatum> other) const
{
  const std::shared_ptr<VerticalDatum> candidate = modelBehindMSL(other);
  // An empty candidate casts to null and so compares unequal.
  return dynamic_cast<NGSVertconGeoid*>(candidate.get()) != nullptr;
}

std::string NGSVertconGeoid::getDescription() const { return "NGVD29"; }
std::wstring NGSVertconGeoid::getDescriptionW() const { return L"NGVD29"; }
std::string NGSVertconGeoid::getDateTime() const { return "1929"; }

}  // namespace GeoFrame
}  // namespace QRN
