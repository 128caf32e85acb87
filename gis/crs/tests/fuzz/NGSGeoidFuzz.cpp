// NGS geoid grid files of any content, opened as a model's one file and
// asked for heights inside, on the edges of and around the grid its header
// names, and at longitudes no grid holds. A file that cannot be a grid is
// not opened; a lookup that cannot answer ends in GeoFrameException.
#include <GeoFrame/DataFolder.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/NGSGeoid.h>
#include <GeoFrame/SpatialReferenceSystem.h>

#include <TestSupport/TempFolder.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>

using namespace QRN::GeoFrame;

namespace {

const std::string& folder()
{
  static const TestSupport::TempFolder scratch("NGSGeoidFuzz");
  static const std::string path = scratch.path() + "/";
  return path;
}

void lookup(NGSGeoid& geoid, double lon, double lat)
{
  try {
    geoid.getOndulationNoDefault(builtinNAD83System.get(), lon, lat);
  } catch (const QRN::EXCEPTION::GeoFrameException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  std::filesystem::create_directories(folder());
  setDataFolder(Ngs, std::wstring(folder().begin(), folder().end()));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  // The Hawaii file of the 2012 model: the model's others stay missing.
  const std::string file = folder() + "g2012ah0.bin";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  NGSGeoid geoid(VD_NGS_FIRST);
  // The header's own corner, as the file gives it (little-endian), and a
  // point a little inside it.
  double south = 0, west = 0, dLat = 0, dLon = 0;
  if (size >= 32) {
    std::memcpy(&south, data, 8);
    std::memcpy(&west, data + 8, 8);
    std::memcpy(&dLat, data + 16, 8);
    std::memcpy(&dLon, data + 24, 8);
  }
  const double inf = std::numeric_limits<double>::infinity();
  const double points[][2] = {
      {west, south},
      {west + 2.5 * dLon, south + 2.5 * dLat},
      {west + 0.5 * dLon, south + 0.5 * dLat},
      {199.5, 18.5},
      {-160.5, 18.5},
      {inf, 18.5},
      {-inf, 18.5},
      {std::numeric_limits<double>::quiet_NaN(), 18.5},
      {1e300, 18.5},
      {-3e17, 18.5},
  };
  for (const auto& p : points)
    lookup(geoid, p[0], p[1]);
  std::remove(file.c_str());
  return 0;
}
