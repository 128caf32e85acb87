/*
 * Loads the EGM96, EGM84 and EGM2008 geoid grids from big-endian files and interpolates heights in
 * them. GeoidLibrary is a counted process-wide instance whose first getInstance call runs the
 * loaders, each of which may fail without stopping the others. The EGM2008 classes share header
 * reading, window placement and interpolation; one keeps the whole grid in memory, the other an
 * area that it reloads when a query falls outside it. Angles are in radians, and rows in memory
 * run from south to north for EGM2008, the reverse of the file.
 */
#include "GlobalGridBilinear.h"
#include "NaturalSpline.h"

#include <GeoFrame/GeoidLibrary.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace MSP {

using CCS::CoordinateConversionException;

namespace {

const std::size_t kLibraryEGM96Count = 1038961;   // 721 x 1441
const std::size_t kLibraryEGM84Count = 703;       // 19 x 37
// Half-degree spacing with both ends included: 180 / 0.5 + 1 = 361 rows and 360 / 0.5 + 1 = 721
// columns.
const std::size_t kLibraryEGM84ThirtyCount = 260281;  // 361 x 721
// Three 32-bit counts followed by two doubles, 28 bytes in all; the nodes start right after them.
const int kEgm2008HeaderBytes = 3 * 4 + 2 * 8;
const long long kEgm2008MaxNodes = 500000000LL;
const char* const kEgm2008FileName = "/Und_min2.5x2.5_egm2008_WGS84_TideFree_reformatted";

// Guards the instance, every loader and the grid folder; the same thread
// re-enters it while loading.
std::recursive_mutex g_GeoidLibraryMutex;
std::unique_ptr<CCS::GeoidLibrary> g_GeoidLibrary;
// Named by GeoFrame's initialisation; empty until then.
std::string g_GridFolder;

// Reads `count` big-endian numbers of type T; the count actually read.
template <class T>
std::size_t readBigEndian(std::istream& in, T* values, std::size_t count)
{
  std::size_t done = 0;
  unsigned char bytes[sizeof(T)];
  while (done < count && in.read(reinterpret_cast<char*>(bytes), sizeof bytes)) {
    // Reversing turns big-endian bytes into the order of a little-endian machine.
    std::reverse(bytes, bytes + sizeof bytes);
    std::memcpy(&values[done++], bytes, sizeof(T));
  }
  return done;
}

// Throws unless the file opens. Without a named folder it tries a path relative to the working
// directory, and a failure there is reported as the undefined variable.
void openGeoidFile(std::ifstream& file, const char* name)
{
  bool named = false;
  const std::string folder = CCS::GeoidLibrary::gridFolder("MSPCCS_DATA", named);
  file.open((named ? folder + "/" : std::string("../../data/")) + name, std::ios::binary);
  if (!file) {
    if (!named)
      throw CoordinateConversionException("Environment variable undefined: MSPCCS_DATA.");
    throw CoordinateConversionException(("Unable to locate geoid data file\n: " + std::string(name) + "\n").c_str());
  }
}

std::string egm2008FileName()
{
  bool named = false;
  const std::string folder = CCS::GeoidLibrary::gridFolder("MSPCCS_DATA", named);
  return (named ? folder : std::string("../../data")) + kEgm2008FileName;
}

// Into [0, 2 pi]; a remainder, not steps of 2 pi, so that a far longitude
// ends (a step is lost in its rounding).
double wrapTwoPi(double longitude)
{
  const double twoPi = 2.0 * M_PI;
  // Exactly 2 pi is kept and not turned into 0, so the eastern edge stays addressable. Outside the
  // range, 5 pi becomes pi and -pi / 2 becomes 3 pi / 2.
  if (longitude >= 0.0 && longitude <= twoPi)
    return longitude;
  longitude = std::fmod(longitude, twoPi);
  return longitude < 0.0 ? longitude + twoPi : longitude;
}

// The whole part of a quotient of an angle and a spacing, at most `limit`: a
// spacing too fine for the angle (the header's own) gives a quotient beyond
// every node, or infinity.
int wholeSteps(double quotient, int limit)
{
  // Comparing before the cast matters, since converting an infinite or oversized double to int is
  // undefined; NaN fails the comparison and gives `limit` too.
  return quotient < limit ? static_cast<int>(quotient) : limit;
}

}  // namespace

namespace CCS {

CoordinateConversionException::CoordinateConversionException(const char* text)
{
  // strncpy writes no terminator when the text fills the space, hence the explicit one below;
  // longer messages are cut off.
  std::strncpy(message, text ? text : "", sizeof message - 1);
  message[sizeof message - 1] = '\0';
}

CoordinateConversionException::~CoordinateConversionException() = default;

}  // namespace CCS

// --- EGM2008 grids ----------------------------------------------------------

Egm2008GeoidGrid::Egm2008GeoidGrid() : gridFileName(egm2008FileName()) {}

Egm2008GeoidGrid::~Egm2008GeoidGrid() = default;

// Fills in the layout fields and returns false if the file cannot hold the grid it announces.
// Fields may already be overwritten by then, which is why both constructors throw on false.
bool Egm2008GeoidGrid::readHeader(const std::string& fileName)
{
  std::ifstream file(fileName, std::ios::binary);
  if (!file)
    return false;
  std::int32_t counts[3];
  double spacings[2];
  if (readBigEndian(file, counts, 3) != 3 || readBigEndian(file, spacings, 2) != 2)
    return false;
  padNodes = counts[0];
  baseRows = counts[1];
  baseColumns = counts[2];
  // A header that cannot be a grid would make every seek go astray.
  if (padNodes < 0 || padNodes > 1000 || baseRows < 2 || baseColumns < 2 || baseRows > kEgm2008MaxNodes ||
      baseColumns > kEgm2008MaxNodes || !(spacings[0] > 0) ||
      !(spacings[1] > 0) || spacings[0] > 90 || spacings[1] > 90)
    return false;
  // The padding surrounds the base grid, so windows near the poles or the 0 meridian need no
  // wrapping; one more column closes the circle. With a pad of 2, 5 base rows and 8 base columns
  // at 45 degrees there are 9 rows from -180 to 180 and 13 columns from -90 to 450 degrees.
  rows = baseRows + 2 * padNodes;
  columns = baseColumns + 2 * padNodes + 1;
  // Widened before multiplying, since each factor alone may be as large as the node limit.
  const long long nodes = static_cast<long long>(rows) * columns;
  if (nodes > kEgm2008MaxNodes)
    return false;
  // Every node the header names must be in the file: the grids (the whole
  // one, an area's window) are sized from these counts before they are read.
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  if (size < 0 || size < kEgm2008HeaderBytes + 4 * nodes)
    return false;
  latitudeSpacing = spacings[0] * M_PI / 180.0;
  longitudeSpacing = spacings[1] * M_PI / 180.0;
  baseLatitude = -M_PI / 2 - padNodes * latitudeSpacing;
  baseLongitude = -padNodes * longitudeSpacing;
  return true;
}

// Byte position of a node whose row counts from the south. With 9 rows and 13 columns, row 8,
// column 0 is at byte 28, and row 7, column 2 is at 28 + 4 * (13 + 2) = 88.
long long Egm2008GeoidGrid::nodeOffset(int row, int column) const
{
  // The file holds the northernmost row first.
  const long long fileRow = rows - 1 - row;
  return kEgm2008HeaderBytes + 4LL * (fileRow * columns + column);
}

// Places a square window around the point and gives the point's position inside it, in nodes.
// Returns false if the window would leave the padded grid.
bool Egm2008GeoidGrid::splineWindow(int windowSize, double latitude, double longitude, int& windowRow,
                                    int& windowColumn, double& rowPosition, double& columnPosition) const
{
  const double row = (latitude - baseLatitude) / latitudeSpacing;
  const double column = (longitude - baseLongitude) / longitudeSpacing;
  if (!(row >= 0 && row <= rows && column >= 0 && column <= columns))
    return false;
  // An odd window centres on the nearest node, an even one puts the point between its two middle
  // nodes. At row 10.3, size 5 covers rows 8 to 12 with position 2.3, and size 4 covers rows 9 to
  // 12 with position 1.3.
  if (windowSize % 2) {
    windowRow = static_cast<int>(std::floor(row + 0.5)) - windowSize / 2;
    windowColumn = static_cast<int>(std::floor(column + 0.5)) - windowSize / 2;
  } else {
    windowRow = static_cast<int>(std::floor(row)) - (windowSize / 2 - 1);
    windowColumn = static_cast<int>(std::floor(column)) - (windowSize / 2 - 1);
  }
  rowPosition = row - windowRow;
  columnPosition = column - windowColumn;
  return windowRow >= 0 && windowColumn >= 0 && windowRow + windowSize <= rows && windowColumn + windowSize <= columns;
}

template <class NodeReader>
int Egm2008GeoidGrid::bilinearHeight(double latitude, double longitude, NodeReader node, double& height) const
{
  // Steps are counted from the south pole and the 0 meridian, then shifted by the padding to get
  // grid indices.
  int row = padNodes + wholeSteps((latitude + M_PI / 2) / latitudeSpacing, rows);
  int column = padNodes + wholeSteps(longitude / longitudeSpacing, columns);
  // Leaves room for the neighbour at row + 1 and column + 1. Because the fractions below are taken
  // from the clamped cell, a point on the last row gets fy = 1 and still reads that row's values.
  row = std::min(row, rows - 2);
  column = std::min(column, columns - 2);
  double ll, lr, ul, ur;
  if (!node(row, column, ll) || !node(row, column + 1, lr) || !node(row + 1, column, ul) ||
      !node(row + 1, column + 1, ur))
    return 1;
  const double fy = (latitude - (baseLatitude + row * latitudeSpacing)) / latitudeSpacing;
  const double fx = (longitude - (baseLongitude + column * longitudeSpacing)) / longitudeSpacing;
  height = (1 - fx) * (1 - fy) * ll + fx * (1 - fy) * lr + (1 - fx) * fy * ul + fx * fy * ur;
  return 0;
}

template <class NodeReader>
void Egm2008GeoidGrid::splineHeight(int windowSize, int windowRow, int windowColumn, double rowPosition,
                                    double columnPosition, NodeReader node, double& height) const
{
  // These arrays limit windowSize to kMaxWindowSize; the callers cap the size before they come
  // here.
  double values[kMaxWindowSize], results[kMaxWindowSize];
  for (int k = 0; k < windowSize; ++k) {  // rows from south to north
    for (int m = 0; m < windowSize; ++m)
      node(windowRow + k, windowColumn + m, values[m]);
    // Splines run along each row first, at the point's column position; the final spline then runs
    // across those row results at its row position.
    results[k] = QRN::GeoFrame::naturalSplineAt(values, windowSize, columnPosition);
  }
  height = QRN::GeoFrame::naturalSplineAt(results, windowSize, rowPosition);
}

Egm2008FullGrid::Egm2008FullGrid()
{
  std::ifstream file(gridFileName, std::ios::binary);
  if (!readHeader(gridFileName) || !file.seekg(kEgm2008HeaderBytes))
    throw CoordinateConversionException("Error: Egm2008GeoidGrid: constructor failed.");
  try {
    // The header check bounds the size, but the allocation can still fail; turning that into the
    // library's own exception lets callers handle one type.
    heights.assign(static_cast<std::size_t>(rows) * columns, 0.0f);
  } catch (const std::bad_alloc&) {
    throw CoordinateConversionException("Error: Egm2008GeoidGrid: constructor failed.");
  }
  for (int fileRow = 0; fileRow < rows; ++fileRow) {
    // The file's first row is the northernmost and goes to the end of the array, so that row 0 is
    // the southernmost.
    float* row = &heights[static_cast<std::size_t>(rows - 1 - fileRow) * columns];
    if (readBigEndian(file, row, static_cast<std::size_t>(columns)) != static_cast<std::size_t>(columns))
      throw CoordinateConversionException("Error: Egm2008GeoidGrid: constructor failed.");
  }
}

int Egm2008FullGrid::geoidHeight(double latitude, double longitude, double& height)
{
  std::lock_guard<std::mutex> hold(mutex);
  // Written in the negated form so that a latitude of NaN is refused.
  if (!(latitude >= -M_PI / 2 && latitude <= M_PI / 2) || !std::isfinite(longitude))
    return 1;
  longitude = wrapTwoPi(longitude);
  auto node = [this](int row, int column, double& value) {
    value = heights[static_cast<std::size_t>(row) * columns + column];
    return true;
  };
  return bilinearHeight(latitude, longitude, node, height);
}

int Egm2008FullGrid::geoidHeight(int windowSize, double latitude, double longitude, double& height)
{
  // Too few nodes for a spline, so the bilinear version answers. The call comes before the lock
  // because it takes the same non-recursive mutex itself.
  if (windowSize < 3)
    return geoidHeight(latitude, longitude, height);
  std::lock_guard<std::mutex> hold(mutex);
  if (!(latitude >= -M_PI / 2 && latitude <= M_PI / 2) || !std::isfinite(longitude))
    return 1;
  longitude = wrapTwoPi(longitude);
  windowSize = std::min(windowSize, maxWindowSize);
  int windowRow, windowColumn;
  double rowPosition, columnPosition;
  if (!splineWindow(windowSize, latitude, longitude, windowRow, windowColumn, rowPosition, columnPosition))
    return 1;
  auto node = [this](int row, int column, double& value) {
    value = heights[static_cast<std::size_t>(row) * columns + column];
    return true;
  };
  splineHeight(windowSize, windowRow, windowColumn, rowPosition, columnPosition, node, height);
  return 0;
}

Egm2008AoiGrid::Egm2008AoiGrid()
{
  if (!readHeader(gridFileName))
    throw CoordinateConversionException("Error: Egm2008AoiGrid: constructor failed.");
  // Chooses as many columns as span 277800 m at the equator. A spacing of 2.5 minutes is about
  // 4638 m there, so 59 whole steps fit and the window size is 60.
  windowSize = 1 + wholeSteps(277800.0 / (longitudeSpacing * 6378137.0), baseColumns);
  windowSize = std::max(windowSize, 25);
  // Applied last, so this cap wins over the minimum of 25: a grid of 800 base columns gets 20.
  windowSize = std::min(windowSize, baseColumns / 40);
}

bool Egm2008AoiGrid::windowHolds(int rowFrom, int rowTo, int columnFrom, int columnTo) const
{
  return rowFrom >= firstRow && rowTo <= lastRow && columnFrom >= firstColumn && columnTo <= lastColumn;
}

// Reads a block of nodes around the given one and makes it the current window. On failure the old
// window and its bounds stay as they were, because they are replaced only after every row has been
// read.
bool Egm2008AoiGrid::loadWindow(int row, int column)
{
  const double e2 = 0.0066943799901413165, a = 6378137.0;
  const double latitude = baseLatitude + row * latitudeSpacing;
  const double sine = std::sin(latitude);
  const double radius = a / std::sqrt(1.0 - e2 * sine * sine);
  int rowCount = windowSize - windowSize % 2;
  // Columns draw together toward the poles, so the count grows to cover a similar width on the
  // ground. At 60 degrees a size of 60 becomes 60 / 0.501 = 119, made even as 118. The floor of
  // 0.05 limits the growth to 20 times and also covers padded rows beyond a pole, where the cosine
  // is negative.
  int columnCount = static_cast<int>(windowSize / std::max(0.05, std::cos(latitude) * radius / a));
  columnCount -= columnCount % 2;
  rowCount = std::min(rowCount, rows);
  columnCount = std::min(columnCount, columns);
  if (rowCount < 2 || columnCount < 2)
    return false;
  // Near an edge the block is moved inwards and keeps its size: with 60 rows around row 3 it
  // starts at row 0 instead of -27.
  const int rowFrom = std::max(0, std::min(row - rowCount / 2, rows - rowCount));
  const int columnFrom = std::max(0, std::min(column - columnCount / 2, columns - columnCount));
  std::vector<float> values(static_cast<std::size_t>(rowCount) * columnCount);
  std::ifstream file(gridFileName, std::ios::binary);
  for (int k = 0; k < rowCount && file; ++k) {
    // Each row needs its own seek, since going one row north means going back in the file.
    file.seekg(nodeOffset(rowFrom + k, columnFrom));
    if (readBigEndian(file, &values[static_cast<std::size_t>(k) * columnCount], columnCount) !=
        static_cast<std::size_t>(columnCount))
      return false;
  }
  if (!file)
    return false;
  window.swap(values);
  firstRow = rowFrom;
  lastRow = rowFrom + rowCount - 1;
  firstColumn = columnFrom;
  lastColumn = columnFrom + columnCount - 1;
  aoiRows = rowCount;
  aoiColumns = columnCount;
  return true;
}

int Egm2008AoiGrid::geoidHeight(double latitude, double longitude, double& height)
{
  std::lock_guard<std::mutex> hold(mutex);
  if (!(latitude >= -M_PI / 2 && latitude <= M_PI / 2) || !std::isfinite(longitude))
    return 1;
  longitude = wrapTwoPi(longitude);
  // This must select the same cell as bilinearHeight, because the node reader below indexes the
  // window without a check of its own.
  const int row = std::min(padNodes + wholeSteps((latitude + M_PI / 2) / latitudeSpacing, rows), rows - 2);
  const int column = std::min(padNodes + wholeSteps(longitude / longitudeSpacing, columns), columns - 2);
  // The window is checked again after loading, because a small one need not hold the whole cell: 2
  // rows centred on `row` cover row - 1 and `row`, but not row + 1.
  if (!windowHolds(row, row + 1, column, column + 1) && (!loadWindow(row, column) || !windowHolds(row, row + 1, column, column + 1)))
    return 1;
  auto node = [this](int r, int c, double& value) {
    value = window[static_cast<std::size_t>(r - firstRow) * aoiColumns + (c - firstColumn)];
    return true;
  };
  return bilinearHeight(latitude, longitude, node, height);
}

int Egm2008AoiGrid::geoidHeight(int size, double latitude, double longitude, double& height)
{
  // Forwarded before the lock is taken, since the bilinear version locks the same mutex.
  if (size < 3)
    return geoidHeight(latitude, longitude, height);
  std::lock_guard<std::mutex> hold(mutex);
  if (!(latitude >= -M_PI / 2 && latitude <= M_PI / 2) || !std::isfinite(longitude))
    return 1;
  longitude = wrapTwoPi(longitude);
  size = std::min(size, maxWindowSize);
  int windowRow, windowColumn;
  double rowPosition, columnPosition;
  if (!splineWindow(size, latitude, longitude, windowRow, windowColumn, rowPosition, columnPosition))
    return 1;
  const int rowTo = windowRow + size - 1, columnTo = windowColumn + size - 1;
  // The whole spline window has to be in memory, not just the cell around the point. If it is not,
  // the area is reloaded around the nearest node, and a spline window that still does not fit
  // gives 1.
  if (!windowHolds(windowRow, rowTo, windowColumn, columnTo)) {
    const int nodeRow = static_cast<int>(std::floor((latitude - baseLatitude) / latitudeSpacing + 0.5));
    const int nodeColumn = static_cast<int>(std::floor((longitude - baseLongitude) / longitudeSpacing + 0.5));
    if (!loadWindow(nodeRow, nodeColumn) || !windowHolds(windowRow, rowTo, windowColumn, columnTo))
      return 1;
  }
  auto node = [this](int r, int c, double& value) {
    value = window[static_cast<std::size_t>(r - firstRow) * aoiColumns + (c - firstColumn)];
    return true;
  };
  splineHeight(size, windowRow, windowColumn, rowPosition, columnPosition, node, height);
  return 0;
}

// --- The geoid library -------------------------------------------------------

namespace CCS {

GeoidLibrary::GeoidLibrary() = default;
GeoidLibrary::~GeoidLibrary() = default;

// Each successful call counts one user, to be matched by removeInstance. The lock is held during
// loading, so other threads wait for a complete library.
GeoidLibrary* GeoidLibrary::getInstance()
{
  std::lock_guard<std::recursive_mutex> hold(g_GeoidLibraryMutex);
  if (!g_GeoidLibrary) {
    // Stored in the global only after loading, so if loadGeoids throws there is no instance and
    // the next call tries again.
    std::unique_ptr<GeoidLibrary> library(new GeoidLibrary());
    library->loadGeoids();
    g_GeoidLibrary = std::move(library);
  }
  ++g_GeoidLibrary->users;
  return g_GeoidLibrary.get();
}

// Affects files opened from now on; grids already loaded stay, and an EGM2008 grid keeps the file
// name it was built with.
void GeoidLibrary::setGridFolder(const std::string& folder)
{
  std::lock_guard<std::recursive_mutex> hold(g_GeoidLibraryMutex);
  g_GridFolder = folder;
}

// A folder set through setGridFolder takes precedence over the environment variable. `named` tells
// the caller whether either was found, as the returned string alone cannot.
std::string GeoidLibrary::gridFolder(const char* variable, bool& named)
{
  std::lock_guard<std::recursive_mutex> hold(g_GeoidLibraryMutex);
  if (!g_GridFolder.empty()) {
    named = true;
    return g_GridFolder;
  }
  const char* value = std::getenv(variable);
  named = value != nullptr;
  return named ? std::string(value) : std::string();
}

// Lowers the count without destroying the library, so its grids stay loaded for the next user;
// extra calls stop at 0.
void GeoidLibrary::removeInstance()
{
  std::lock_guard<std::recursive_mutex> hold(g_GeoidLibraryMutex);
  if (g_GeoidLibrary && g_GeoidLibrary->users > 0)
    --g_GeoidLibrary->users;
}

void GeoidLibrary::loadGeoids()
{
  std::lock_guard<std::recursive_mutex> hold(g_GeoidLibraryMutex);
  int failed = 0;
  // A loader that fails leaves its own grid empty and the rest go on, so one grid is enough for a
  // usable library. Lookups therefore have to check that their grid is there.
  for (void (GeoidLibrary::*loader)() : {&GeoidLibrary::loadEGM96, &GeoidLibrary::loadEGM84TenDegree,
                                         &GeoidLibrary::loadEGM84ThirtyMinute, &GeoidLibrary::loadEGM2008}) {
    try {
      (this->*loader)();
    } catch (const CoordinateConversionException&) {
      ++failed;
    } catch (const std::bad_alloc&) {
      ++failed;
    }
  }
  if (failed == 4)
    throw CoordinateConversionException("Error: GeoidLibrary::LoadGeoids: All geoid height buffer initialization failed.");
}

void GeoidLibrary::loadEGM96()
{
  std::lock_guard<std::recursive_mutex> hold(g_GeoidLibraryMutex);
  // Cleared first and filled by the swap at the end, so a failed load leaves an empty grid and not
  // a partial one.
  egm96.clear();
  std::ifstream file;
  openGeoidFile(file, "egm96.grd");
  float header[6];
  if (readBigEndian(file, header, 6) != 6)
    throw CoordinateConversionException("Error reading binary file.");
  // The counts are fixed constants, so a file with other bounds or spacing would be read at wrong
  // positions.
  const float expected[6] = {-90.0f, 90.0f, 0.0f, 360.0f, 0.25f, 0.25f};
  if (!std::equal(header, header + 6, expected))
    throw CoordinateConversionException("Unable to read geoid file\n: egm96.grd\n");
  std::vector<float> values(kLibraryEGM96Count);
  if (readBigEndian(file, values.data(), values.size()) != values.size())
    throw CoordinateConversionException("Error reading binary file.");
  egm96.swap(values);
}

void GeoidLibrary::loadEGM84TenDegree()
{
  std::lock_guard<std::recursive_mutex> hold(g_GeoidLibraryMutex);
  egm84.clear();
  std::ifstream file;
  openGeoidFile(file, "egm84.grd");
  std::vector<float> values(kLibraryEGM84Count);
  if (readBigEndian(file, values.data(), values.size()) != values.size())
    throw CoordinateConversionException("Error reading binary file.");
  egm84.swap(values);
}

void GeoidLibrary::loadEGM84ThirtyMinute()
{
  std::lock_guard<std::recursive_mutex> hold(g_GeoidLibraryMutex);
  egm84ThirtyMinute.clear();
  std::ifstream file;
  openGeoidFile(file, "wwgrid.bin");
  // This file holds doubles, unlike the float grids above, so its elements take 8 bytes each.
  std::vector<double> values(kLibraryEGM84ThirtyCount);
  if (readBigEndian(file, values.data(), values.size()) != values.size())
    throw CoordinateConversionException("Error reading binary file.");
  egm84ThirtyMinute.swap(values);
}

void GeoidLibrary::loadEGM2008()
{
  std::lock_guard<std::recursive_mutex> hold(g_GeoidLibraryMutex);
  egm2008Grid.reset();
  // Only the exact value FULL keeps the whole grid in memory; an unset variable or another value
  // selects the windowed grid, which uses less memory but goes back to the file when a query
  // leaves its area.
  const char* usage = std::getenv("EGM2008_GRID_USAGE");
  if (usage && std::strcmp(usage, "FULL") == 0)
    egm2008Grid = std::make_unique<Egm2008FullGrid>();
  else
    egm2008Grid = std::make_unique<Egm2008AoiGrid>();
}

// Takes longitude before latitude, the reverse of globalGridBilinear below. The undulation is
// added to `height`, so passing 0 returns the undulation itself.
double GeoidLibrary::egm84ThirtyMinuteBilinearHeight(double longitude, double latitude, double height) const
{
  if (egm84ThirtyMinute.empty())
    throw CoordinateConversionException("Error: EGM84 Geoid height buffer is NULL");
  if (!(latitude >= -M_PI / 2 && latitude <= M_PI / 2))
    throw CoordinateConversionException("Latitude out of range\n");
  if (!(longitude >= -M_PI && longitude <= 2 * M_PI))
    throw CoordinateConversionException("Longitude out of range\n");
  return QRN::GeoFrame::globalGridBilinear(egm84ThirtyMinute, 0.5, latitude, longitude) + height;
}

}  // namespace CCS
}  // namespace MSP
