/*
 * Loads a grid of height shifts from a text file and interpolates in it for the two C entry
 * points, which share one grid object. INITIALIZE has to succeed once before VERTCON can answer.
 * Result codes pass straight through from the grid's methods, and exceptions are turned into codes
 * so that none leaves a C function.
 */
#include <Vertcon/Vertcon.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The shift grid, replaced as a whole by INITIALIZE and read under the lock.
class VertconShiftGrid
{
public:
  static VertconShiftGrid& instance()
  {
    static VertconShiftGrid grid;
    return grid;
  }

  int load(const std::string& folder)
  {
    std::ifstream in(folder + (folder.empty() || folder.back() == '/' ? "" : "/") + "vertcon.grid");
    if (!in)
      return 1;
    Layout layout;
    if (!(in >> layout.south >> layout.west >> layout.dLat >> layout.dLon >> layout.rows >> layout.columns))
      return 2;
    // Interpolation needs two rows and two columns. The negated comparisons also refuse a step
    // that is NaN.
    if (layout.rows < 2 || layout.columns < 2 || layout.rows > 20000 || layout.columns > 20000 ||
        !(layout.dLat > 0) || !(layout.dLon > 0))
      return 2;
    // Each shift takes at least a digit and a separator: a header asking for
    // more than the rest of the file holds, or for more than maxNodes, is
    // refused before anything is allocated.
    const std::size_t nodes = static_cast<std::size_t>(layout.rows) * static_cast<std::size_t>(layout.columns);
    const std::streamoff start = in.tellg();
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    in.seekg(start);
    // The last shift needs no separator after it, hence the + 1: the 7 bytes "1 2 3 4" have room
    // for (7 + 1) / 2 = 4.
    if (start < 0 || end < start || nodes > maxNodes || nodes > static_cast<std::size_t>(end - start + 1) / 2)
      return 2;
    std::vector<double> shifts(nodes);
    for (double& shift : shifts)
      if (!(in >> shift))
        return 3;
    // Taken only once the file has been read in full: lookups do not wait for the disk, and a
    // failed load has already returned with the old grid intact. Layout and values must change
    // under the same lock.
    std::lock_guard<std::mutex> hold(guard);
    current = layout;
    values.swap(shifts);
    return 0;
  }

  int shiftAt(double longitude, double latitude, double& shift)
  {
    std::lock_guard<std::mutex> hold(guard);
    if (values.empty())
      return 1;
    const double row = (latitude - current.south) / current.dLat;
    const double column = (longitude - current.west) / current.dLon;
    // Written so that NaN fails too, and placed before the casts to int, which are undefined for
    // values out of range.
    if (!(row >= 0 && row <= current.rows - 1 && column >= 0 && column <= current.columns - 1))
      return 2;
    // A point on the last row or column uses the cell before it: with 2 rows, row 1 gives r = 0
    // and v = 1, so the reads below stay inside the grid.
    const int r = std::min(static_cast<int>(row), current.rows - 2);
    const int c = std::min(static_cast<int>(column), current.columns - 2);
    const double v = row - r, u = column - c;
    const std::size_t base = static_cast<std::size_t>(r) * current.columns + c;
    // Rows run northwards, each stored west to east. With rows 0.1 0.2 0.3 and 0.5 0.6 0.7, v =
    // 0.5 and u = 0.25 give south 0.125, north 0.525 and shift 0.325.
    const double south = values[base] + u * (values[base + 1] - values[base]);
    const double north = values[base + current.columns] + u * (values[base + current.columns + 1] - values[base + current.columns]);
    shift = south + v * (north - south);
    return 0;
  }

private:
  static constexpr std::size_t maxNodes = std::size_t(1) << 24;
  struct Layout
  {
    double south = 0, west = 0, dLat = 0, dLon = 0;
    int rows = 0, columns = 0;
  };
  std::mutex guard;
  Layout current;
  std::vector<double> values;
};

}  // namespace

extern "C" {

int INITIALIZE(char* folder, int length)
{
  if (!folder || length < 0)
    return 1;
  try {
    return VertconShiftGrid::instance().load(std::string(folder, static_cast<std::size_t>(length)));
  } catch (...) {
    return 4;
  }
}

int VERTCON(double* longitude, double* latitude, double* shift)
{
  if (!longitude || !latitude || !shift)
    return 1;
  try {
    return VertconShiftGrid::instance().shiftAt(*longitude, *latitude, *shift);
  } catch (...) {
    return 1;
  }
}

}  // extern "C"
