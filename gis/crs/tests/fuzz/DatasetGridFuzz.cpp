// Grid dataset files of any content: read in grid order and in any order,
// with decimal degrees and with degrees, minutes and seconds. A file that is
// not a grid ends in GeoFrameException; nothing else may happen.
#include <GeoFrame/DatasetGrid.h>
#include <GeoFrame/GeoFrameException.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace QRN::GeoFrame;

namespace {

template <class Grid>
void load(const std::string& path, int type, char separator, int flagColumn)
{
  Grid grid(type);
  try {
    grid.loadDataset(path, separator, 0, type == DatasetGrid::DecimalDegrees ? 1 : 3, 2, flagColumn);
  } catch (const QRN::EXCEPTION::GeoFrameException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const std::string path = "/tmp/DatasetGridFuzz_" + std::to_string(::getpid()) + ".txt";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  for (const int type : {DatasetGrid::DecimalDegrees, DatasetGrid::DegreesMinutesSeconds}) {
    load<TableData>(path, type, ';', -1);
    load<FreeDataset>(path, type, ';', 3);
    load<FreeDataset>(path, type, ' ', -1);
  }
  std::remove(path.c_str());
  return 0;
}
