/*
 * Answers geoid undulations by bilinear interpolation in one grid shared by the whole process.
 * Callers set a folder, load the grid from it, then query; each entry point holds the grid's mutex
 * while it works on that shared state. Setting a folder loads nothing, and a failed load leaves
 * the earlier grid in place, so queries go on answering from the last grid that loaded.
 */
#include <Meridiax/Meridiax.h>
#include <Meridiax/MeridiaxExport.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct MeridiaxGrid
{
  std::mutex guard;
  std::string folder;
  double south = 0, west = 0, dlat = 0, dlon = 0;
  int rows = 0, columns = 0;
  std::vector<double> values;
};

MeridiaxGrid& meridiaxGrid()
{
  static MeridiaxGrid grid;
  return grid;
}

// The most undulations a grid may hold (128 MB of doubles).
constexpr std::size_t kMaxNodes = std::size_t(1) << 24;

// Returns -1 without a folder, -2 when the file does not open and -3 when its content is refused.
// The caller must hold the guard.
int loadGrid(MeridiaxGrid& grid)
{
  if (grid.folder.empty())
    return -1;
  std::ifstream file(grid.folder + "/meridiax.grid");
  if (!file)
    return -2;
  double south = 0, west = 0, dlat = 0, dlon = 0;
  int rows = 0, columns = 0;
  if (!(file >> south >> west >> dlat >> dlon >> rows >> columns) || rows < 2 || columns < 2 || rows > 100000 ||
      columns > 100000 || !(dlat > 0) || !(dlon > 0))
    return -3;
  // Each undulation takes at least a digit and a separator: a header asking
  // for more than the rest of the file holds is refused before allocating.
  const std::size_t nodes = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  const std::streamoff start = file.tellg();
  file.seekg(0, std::ios::end);
  const std::streamoff end = file.tellg();
  file.seekg(start);
  // The + 1 allows for a last undulation without a separator: 5 bytes "1 2 3" give (5 + 1) / 2 =
  // 3. A header of 4000 x 4000 names 16000000 nodes, which passes kMaxNodes but fails here in a
  // short file.
  if (start < 0 || end < start || nodes > kMaxNodes || nodes > static_cast<std::size_t>(end - start + 1) / 2)
    return -3;
  // Filled apart from the grid and swapped in only once every value has been read.
  std::vector<double> values(nodes);
  for (double& value : values)
    if (!(file >> value))
      return -3;
  grid.south = south;
  grid.west = west;
  grid.dlat = dlat;
  grid.dlon = dlon;
  grid.rows = rows;
  grid.columns = columns;
  grid.values.swap(values);
  return 1;
}

}  // namespace

extern "C" {

// Every entry point answers with its failure value rather than let an
// exception (no memory) leave the library.
MERIDIAX_EXPORT int Meridiax_SET_PATH_GRI(const char* path)
{
  try {
    struct stat info;
    if (!path || ::stat(path, &info) != 0 || !S_ISDIR(info.st_mode))
      return 0;
    MeridiaxGrid& grid = meridiaxGrid();
    std::lock_guard<std::mutex> hold(grid.guard);
    grid.folder = path;
    return 1;
  } catch (...) {
    return 0;
  }
}

MERIDIAX_EXPORT int Meridiax_LOAD_NOEGM()
{
  try {
    MeridiaxGrid& grid = meridiaxGrid();
    std::lock_guard<std::mutex> hold(grid.guard);
    return loadGrid(grid);
  } catch (...) {
    return -3;
  }
}

MERIDIAX_EXPORT int Meridiax_QSLM_HELL_G(double latitude, double longitude, double height, int kind, int option,
                                         double* result)
{
  (void)height;
  (void)kind;
  (void)option;
  try {
    MeridiaxGrid& grid = meridiaxGrid();
    std::lock_guard<std::mutex> hold(grid.guard);
    if (!result || grid.values.empty())
      return 0;
    // Position in grid steps from the south-west corner; row 0 is the southernmost.
    const double qy = (latitude - grid.south) / grid.dlat, qx = (longitude - grid.west) / grid.dlon;
    // Written as a negated conjunction so that NaN, which fails every comparison, is answered with
    // 1 before it reaches the integer casts.
    if (!(qy >= 0 && qx >= 0 && qy <= grid.rows - 1 && qx <= grid.columns - 1))
      return 1;
    // On the north or east edge the cell index is held back by one so that j + 1 and i + 1 exist:
    // with 2 rows and qy = 1, j is 0 and fy is 1, which puts all the weight on row 1.
    const int j = std::min(static_cast<int>(qy), grid.rows - 2), i = std::min(static_cast<int>(qx), grid.columns - 2);
    const double fy = qy - j, fx = qx - i;
    // With rows 40 41 42 and 44 45 46, qy = 0.5 and qx = 0.25 give 40.25 on the south side, 44.25
    // on the north side and 42.25 between them.
    auto at = [&grid](int row, int column) { return grid.values[static_cast<std::size_t>(row) * grid.columns + column]; };
    *result = at(j, i) * (1 - fx) * (1 - fy) + at(j, i + 1) * fx * (1 - fy) + at(j + 1, i) * (1 - fx) * fy +
              at(j + 1, i + 1) * fx * fy;
    return 2;
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
