/*
 * Supplies geoid undulations for two datum values, one from an EGM96 grid held in this file's
 * globals and one from the shared GeoidLibrary. loadGeoTransGrids has to succeed before an EGM96
 * GeoTransGeoid can be constructed, whereas the EGM84 one takes a library instance in its
 * constructor and gives it back in its destructor. A lookup converts the point to the datum's
 * reference system, brings it into range, interpolates in the grid and subtracts the height that
 * the conversion produced.
 */
#include "GeoidLookup.h"
#include "GlobalGridBilinear.h"

#include <Basics/FileUtility.h>
#include <Basics/Lock.h>
#include <Basics/Log.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/GeoTransGeoid.h>
#include <GeoFrame/GeoidLibrary.h>
#include <GeoFrame/SpatialReferenceSystem.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace QRN {
namespace GeoFrame {

using EXCEPTION::GeoFrameException;

namespace {

// The spacing of 0.25 degrees gives 180 / 0.25 + 1 = 721 rows and 360 / 0.25 + 1 = 1441 columns,
// both ends included.
const std::size_t kEGM96Count = 1038961;  // 721 rows x 1441 columns
const std::size_t kEGM84Count = 703;      // 19 x 37
std::vector<float> g_EGM96Grid;
std::vector<float> g_EGM84Grid;
bool g_GeoTransGridsLoaded = false;

// Big-endian 32-bit floats; the count actually read.
std::size_t readBigEndianFloats(std::ifstream& file, float* values, std::size_t count)
{
  std::size_t done = 0;
  unsigned char bytes[4];
  while (done < count && file.read(reinterpret_cast<char*>(bytes), 4)) {
    // Shifting the bytes together gives the same number whatever the byte order of the machine.
    const std::uint32_t bits = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
                               (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
    std::memcpy(&values[done++], &bits, 4);
  }
  // A trailing group of fewer than 4 bytes is not counted, so callers detect a short file by
  // comparing this with the count they asked for.
  return done;
}

// In the grid folder that initialisation named (or GEOTRANS_DATA from the
// program's environment), else directly in `dataFolder`.
std::string geoTransGridPath(const std::wstring& dataFolder, const char* name)
{
  bool named = false;
  const std::string folder = MSP::CCS::GeoidLibrary::gridFolder("GEOTRANS_DATA", named);
  if (named)
    return folder + "/" + name;
  // No separator is added here, so `dataFolder` must already end in one.
  return FileUtility::utf8_encode(dataFolder) + name;
}

// Gives 0 on success, 1 when the file cannot be opened and 2 when it is short or its header
// differs. The header has to match exactly because the row and column counts are fixed in the code
// and not derived from it.
int loadGeoTransEGM96(const std::wstring& dataFolder, std::vector<float>& grid)
{
  std::ifstream file(geoTransGridPath(dataFolder, "egm96.grd"), std::ios::binary);
  if (!file)
    return 1;
  float header[6];
  if (readBigEndianFloats(file, header, 6) != 6)
    return 2;
  const float expected[6] = {-90.0f, 90.0f, 0.0f, 360.0f, 0.25f, 0.25f};
  for (int k = 0; k < 6; ++k)
    if (header[k] != expected[k])
      return 2;
  grid.assign(kEGM96Count, 0.0f);
  return readBigEndianFloats(file, grid.data(), kEGM96Count) == kEGM96Count ? 0 : 2;
}

int loadGeoTransEGM84(const std::wstring& dataFolder, std::vector<float>& grid)
{
  std::ifstream file(geoTransGridPath(dataFolder, "egm84.grd"), std::ios::binary);
  if (!file)
    return 1;
  grid.assign(kEGM84Count, 0.0f);
  return readBigEndianFloats(file, grid.data(), kEGM84Count) == kEGM84Count ? 0 : 2;
}

}  // namespace

// Reads both grids into local vectors and publishes them only when both succeed, so a failure
// leaves the globals as they were and a later call can try again. After a success, further calls
// return 0 without looking at `dataFolder`.
int loadGeoTransGrids(const std::wstring& dataFolder)
{
  if (g_GeoTransGridsLoaded)
    return 0;
  std::vector<float> egm96, egm84;
  int result = loadGeoTransEGM96(dataFolder, egm96);
  if (result == 0)
    result = loadGeoTransEGM84(dataFolder, egm84);
  if (result != 0)
    return result;
  g_EGM96Grid.swap(egm96);
  g_EGM84Grid.swap(egm84);
  g_GeoTransGridsLoaded = true;
  return 0;
}

bool geoTransGridsLoaded() { return g_GeoTransGridsLoaded; }

// Takes radians. The result is 0 or a code: 4 for grids not loaded, 8 for a bad latitude, 16 for a
// bad longitude, and 24 when both are bad. `n` is written on success only.
int geoTransEGM96Height(double latitude, double longitude, double& n)
{
  if (!g_GeoTransGridsLoaded)
    return 4;
  int bits = 0;
  if (!(latitude >= -M_PI / 2 && latitude <= M_PI / 2))
    bits |= 8;
  // Accepts both the -180 to 180 and the 0 to 360 degree convention; the negated form refuses NaN
  // as well.
  if (!(longitude >= -M_PI && longitude <= 2 * M_PI))
    bits |= 16;
  if (bits)
    return bits;
  n = globalGridBilinear(g_EGM96Grid, 0.25, latitude, longitude);
  return 0;
}

GeoTransGeoid::GeoTransGeoid(VerticalDatumEnumerator value)
  : VerticalDatum(builtinWGS84System, value),
    model(value == VD_EGM84_30 ? 3 : value == VD_EGM96_15 ? 4 : 0),
    library(nullptr)
{
  if (model == 4 && !g_GeoTransGridsLoaded)
    throw GeoFrameException(GeoFrameException::BadDefinition);
  if (model == 3) {
    // The EGM84 30-minute grid belongs to the geoid grid library; without
    // any grid of it the model cannot be made.
    try {
      // When this throws, no use has been counted yet, which matters because the destructor does
      // not run for an object whose constructor failed.
      library = MSP::CCS::GeoidLibrary::getInstance();
    } catch (const MSP::CCS::CoordinateConversionException&) {
      throw GeoFrameException(GeoFrameException::BadDefinition);
    }
  }
  if (model == 0)
    throw GeoFrameException(GeoFrameException::BadDefinition);
}

GeoTransGeoid::~GeoTransGeoid()
{
  if (library)
    MSP::CCS::GeoidLibrary::removeInstance();
}

double GeoTransGeoid::getOndulation(const SpatialReferenceSystem* srs, double x, double y)
{
  if (!srs)
    throw GeoFrameException(GeoFrameException::NoUndulation);
  double h = 0.0;
  if (srs->transform2DPointTo(referenceDefinition(), x, y, h) != 0)
    throw GeoFrameException(GeoFrameException::NoUndulation);
  Threads::Lock hold(lock);
  // Brings the longitude into the range above -180 up to 180: 190 becomes -170 and -180 becomes
  // 180. An infinite longitude turns into NaN here, which the range checks of the grid lookups
  // refuse.
  x = std::fmod(x, 360.0);
  if (x > 180.0)
    x -= 360.0;
  else if (x <= -180.0)
    x += 360.0;
  if (!(y > -90.0000001 && y < 90.0000001))
    throw GeoFrameException(GeoFrameException::NoUndulation);
  // Conversion rounding may put a pole slightly beyond 90 degrees; the tolerance above lets it
  // pass and this pulls it back onto the grid.
  y = std::max(-90.0, std::min(90.0, y));
  double n = 0.0;
  if (model == 4) {
    if (geoTransEGM96Height(y * M_PI / 180.0, x * M_PI / 180.0, n) != 0)
      throw GeoFrameException(GeoFrameException::NoUndulation);
  } else if (model == 3 && library) {
    // The grid library's own errors stay inside: callers know GeoFrame's.
    try {
      n = library->egm84ThirtyMinuteBilinearHeight(x * M_PI / 180.0, y * M_PI / 180.0, 0.0);
    } catch (const MSP::CCS::CoordinateConversionException& e) {
      Lumeno::Log::getInstance().warn("GeoFrame", e.getMessage());
      throw GeoFrameException(GeoFrameException::NoUndulation);
    }
  } else {
    throw GeoFrameException(GeoFrameException::NoUndulation);
  }
  // `h` is the height that the conversion gave the point, so the result refers to the ellipsoid of
  // `srs`: with n = 45 and h = 3 it is 42.
  return n - h;
}

// Compares the model only, so separate objects of the same model are equal; an empty pointer gives
// false.
bool GeoTransGeoid::equals(std::shared_ptr<VerticalDatum> other) const
{
  const std::shared_ptr<VerticalDatum> candidate = modelBehindMSL(other);
  const auto geoid = dynamic_cast<GeoTransGeoid*>(candidate.get());
  return geoid && geoid->model == model;
}

std::string GeoTransGeoid::getDescription() const { return "NONE"; }
std::wstring GeoTransGeoid::getDescriptionW() const { return L"NONE"; }
std::string GeoTransGeoid::getDateTime() const { return "UNKNOWN"; }

}  // namespace GeoFrame
}  // namespace QRN
