// EGM2008 grid files of the geoid grid library, of any content: read whole
// and as an area of interest, then asked for bilinear and spline heights at
// the poles, the 0 meridian, inside the grid and at angles no grid holds. A
// file that cannot be a grid is refused with CoordinateConversionException;
// nothing else may happen. (The library's other grids have fixed sizes and a
// fixed header, read once per process: the header is all they parse.)
#include <GeoFrame/GeoidLibrary.h>

#include <TestSupport/TempFolder.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

const std::string& folder()
{
  static const TestSupport::TempFolder scratch("GeoidGridsFuzz");
  return scratch.path();
}

void ask(MSP::Egm2008GeoidGrid& grid)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double points[][2] = {{0.0, 0.0},         {M_PI / 2, 0.0},   {-M_PI / 2, 2 * M_PI}, {0.3, -2.5},
                              {-1.2, 6.2},        {1e-9, 3.14},      {M_PI / 2 + 1e-9, 0.0}, {nan, 1.0},
                              {0.5, nan},         {0.7, 1e300},      {-0.7, -1e300}};
  for (const auto& p : points)
    for (const int window : {0, 3, 6, 20, 1000}) {
      double height = 0.0;
      grid.geoidHeight(window, p[0], p[1], height);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  std::filesystem::create_directories(folder());
  ::setenv("MSPCCS_DATA", folder().c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  {
    std::ofstream out(folder() + "/Und_min2.5x2.5_egm2008_WGS84_TideFree_reformatted",
                      std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    MSP::Egm2008FullGrid full;
    ask(full);
  } catch (const MSP::CCS::CoordinateConversionException&) {
  }
  try {
    MSP::Egm2008AoiGrid area;
    ask(area);
  } catch (const MSP::CCS::CoordinateConversionException&) {
  }
  return 0;
}
