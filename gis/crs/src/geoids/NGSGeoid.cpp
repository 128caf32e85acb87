/*
 * Interpolates undulations from binary grid files, of which one model may have several.
 * Construction turns the datum value into a model number, lists that model's files and opens those
 * that are present and valid; a missing file is reported but is not an error. A lookup transforms
 * the point, picks the best open grid with chooseFile and interpolates in it, reading nodes from
 * disk each time. The file streams are shared state, so choosing and reading happen under the
 * lock. Failures inside a lookup are thrown, and only the three-argument getOndulation turns them
 * into the default datum's value.
 */
#include "GeoidLookup.h"
#include "NaturalSpline.h"

#include <Basics/FileUtility.h>
#include <Basics/Lock.h>
#include <GeoFrame/DataFolder.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/NGSGeoid.h>
#include <GeoFrame/SpatialReferenceSystem.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

namespace QRN {
namespace GeoFrame {

using EXCEPTION::GeoFrameException;

namespace {

const std::size_t kNgsNameLimit = 1023;
// Four doubles (32 bytes) and three 32-bit integers (12 bytes); the grid nodes follow directly.
const int kNgsHeaderBytes = 44;

[[noreturn]] void throwNgsNoUndulation() { throw GeoFrameException(GeoFrameException::NoUndulation); }

// Maps datum values to model numbers. Several values may share a model: 12, 13 and 18 all give 12,
// so they use the same files and compare equal.
const std::map<int, int>& ngsModelMap()
{
  static const std::map<int, int> map = {{12, 12}, {13, 12}, {14, 1}, {15, 3}, {16, 5}, {17, 7},
                                         {18, 12}, {19, 2},  {20, 4}, {21, 6}, {22, 11}};
  return map;
}

// One group of a model's file set: a single whole file tried first (when
// named), else `count` numbered tiles prefix + number + ".bin".
struct NgsFileGroup
{
  // Null when the group has no whole-file form.
  const char* single;
  const char* prefix;
  int count;
  // The printf format of the tile number. When null, the group is the one file prefix + ".bin" and
  // count is not used.
  const char* format;
};

// The order of groups sets the slot order, and chooseFile prefers the earlier slot among equally
// good grids. An unknown model yields no groups, hence no files, and its lookups find no grid.
std::vector<NgsFileGroup> ngsFileGroups(int model)
{
  switch (model) {
  case 1:
    return {{nullptr, "g1999u", 8, "%02d"}, {nullptr, "g1999a", 4, "%02d"}, {nullptr, "g1999h", 1, "%02d"},
            {nullptr, "g1999p", 1, "%02d"}};
  case 2:
    return {{nullptr, "s1999u", 8, "%02d"}};
  case 3:
    return {{nullptr, "g2003u", 8, "%02d"}, {nullptr, "g2003a", 4, "%02d"}, {nullptr, "g2003h", 1, "%02d"},
            {nullptr, "g2003p", 1, "%02d"}};
  case 4:
    return {{nullptr, "s2003u", 8, "%02d"}, {nullptr, "s2003a", 4, "%02d"}, {nullptr, "s2003h", 1, "%02d"},
            {nullptr, "s2003p", 1, "%02d"}};
  case 5:
    return {{nullptr, "g2006a", 4, "%02d"}};
  case 6:
    return {{nullptr, "s2009u", 8, "%02d"}, {nullptr, "s2009a", 4, "%02d"}, {nullptr, "s2009h", 1, "%02d"},
            {nullptr, "s2009g", 1, "%02d"}, {nullptr, "s2009s", 1, "%02d"}, {nullptr, "s2009p", 1, "%02d"}};
  case 7:
    return {{"GEOID09_conus.bin", "g2009u", 8, "%02d"}, {"GEOID09_ak.bin", "g2009a", 4, "%02d"},
            {nullptr, "g2009h", 1, "%02d"},            {nullptr, "g2009g", 1, "%02d"},
            {nullptr, "g2009s", 1, "%02d"},            {nullptr, "g2009p", 1, "%02d"}};
  case 11:
    return {{"s2012u00.bin", "s2012u", 8, "%02d"}, {"s2012a00.bin", "s2012a", 4, "%02d"},
            {nullptr, "s2012h00", 1, nullptr},    {nullptr, "s2012g00", 1, nullptr},
            {nullptr, "s2012s00", 1, nullptr},    {nullptr, "s2012p00", 1, nullptr}};
  case 12:
    return {{"g2012au0.bin", "g2012au", 8, "%01d"}, {"g2012aa0.bin", "g2012aa", 4, "%01d"},
            {nullptr, "g2012ah0", 1, nullptr},     {nullptr, "g2012ag0", 1, nullptr},
            {nullptr, "g2012as0", 1, nullptr},     {nullptr, "g2012ap0", 1, nullptr}};
  default:
    return {};
  }
}

// An empty result means that the folder or the name is too long; callers treat it as a file that
// cannot be opened.
std::string ngsPath(const std::string& name)
{
  const std::string folder = FileUtility::utf8_encode(getDataFolder(Ngs));
  if (name.size() > kNgsNameLimit || folder.size() > kNgsNameLimit)
    return std::string();
  return folder + name;  // the folder ends with its separator
}

// Reads one number in the file's byte order and throws on a short read. The bytes are reversed
// before they are copied into T, so a swapped pattern is never handled as a floating-point value.
template <class T>
T ngsReadNumber(std::istream& in, bool reversed)
{
  unsigned char bytes[sizeof(T)];
  if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes))
    throwNgsNoUndulation();
  if (reversed)
    std::reverse(bytes, bytes + sizeof bytes);
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// Into [0, 360) in one step for any finite longitude; no grid holds any
// other.
double ngsLongitude360(double longitude)
{
  if (!std::isfinite(longitude))
    throwNgsNoUndulation();
  longitude = std::fmod(longitude, 360.0);
  if (longitude < 0.0)
    longitude += 360.0;
  // Adding 360 to a tiny negative number such as -1e-20 rounds to exactly 360, which must become 0
  // to stay inside the half-open range.
  if (longitude >= 360.0)
    longitude -= 360.0;
  return longitude;
}

}  // namespace

// Returns 0 for a value that has no model.
int NGSGeoid::modelNumber(VerticalDatumEnumerator value)
{
  const auto found = ngsModelMap().find(value);
  return found == ngsModelMap().end() ? 0 : found->second;
}

NGSGeoid::NGSGeoid(VerticalDatumEnumerator value)
  : VerticalDatum(value == 20 || value == 21 || value == 22 ? builtinWGS84System : builtinNAD83System, value),
    model(modelNumber(value)),
    quiet(0),
    fileCount(0),
    openCount(0)
{
  // The fallback stays empty when the mean-sea-level code is this very value, so the model does
  // not get a fallback configured to stand for itself.
  if (VerticalDatum::g_MSLCode != value)
    defaultDatum = std::make_shared<GenericVerticalDatum>(VD_MSL);
  buildFileList();
  // A slot that fails to open keeps its name but has a null stream, which the search functions
  // skip. Slot numbers therefore stay aligned across fileNames, headers and files.
  for (int slot = 0; slot < fileCount; ++slot) {
    if (openSlot(slot)) {
      ++openCount;
      std::printf(" *** Opening File: %s\n", fileNames[slot].c_str());
    } else {
      std::printf("Open file failed for %s\n", fileNames[slot].c_str());
    }
  }
  std::fflush(stdout);
}

NGSGeoid::~NGSGeoid() = default;  // the streams close their files

// Fills fileNames from the model's groups. Names beyond kMaxFiles are dropped silently, so a new
// group must fit within that limit.
void NGSGeoid::buildFileList()
{
  auto add = [this](const std::string& name) {
    if (fileCount < kMaxFiles)
      fileNames[fileCount++] = name;
  };
  for (const NgsFileGroup& group : ngsFileGroups(model)) {
    if (group.single) {
      const std::string path = ngsPath(group.single);
      // Existence is tested by opening the file. If the whole file is there, its tiles are not
      // listed at all, even if it later proves invalid in openSlot.
      if (!path.empty() && std::ifstream(path, std::ios::binary)) {
        add(group.single);
        continue;
      }
    }
    if (!group.format) {
      add(std::string(group.prefix) + ".bin");
      continue;
    }
    // Tile numbers start at 1: prefix "g2003u" with "%02d" gives g2003u01.bin to g2003u08.bin.
    for (int k = 1; k <= group.count; ++k) {
      char number[16];
      std::snprintf(number, sizeof number, group.format, k);
      add(std::string(group.prefix) + number + ".bin");
    }
  }
}

// Opens and validates one file. The stream is stored in files[slot] only after every check has
// passed, so a non-null stream guarantees a usable header.
bool NGSGeoid::openSlot(int slot)
{
  const std::string path = ngsPath(fileNames[slot]);
  if (path.empty())
    return false;
  auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*file)
    return false;
  try {
    file->seekg(0);
    unsigned char raw[kNgsHeaderBytes];
    if (!file->read(reinterpret_cast<char*>(raw), sizeof raw))
      return false;
    std::int32_t marker;
    // The last header integer reads as 1 when the file has the host's byte order; anything else
    // makes all numbers be read reversed. The marker is stored as read, because readRow repeats
    // this test.
    std::memcpy(&marker, raw + 40, 4);
    const bool reversed = marker != 1;
    file->seekg(0);
    GridHeader& header = headers[slot];
    header.south = ngsReadNumber<double>(*file, reversed);
    header.west = ngsReadNumber<double>(*file, reversed);
    header.latitudeSpacing = ngsReadNumber<double>(*file, reversed);
    header.longitudeSpacing = ngsReadNumber<double>(*file, reversed);
    header.nla = ngsReadNumber<std::int32_t>(*file, reversed);
    header.nlo = ngsReadNumber<std::int32_t>(*file, reversed);
    header.marker = marker;
  } catch (const GeoFrameException&) {
    return false;
  }
  const GridHeader& header = headers[slot];
  // A header that cannot describe a grid would make every lookup misread:
  // bounds and spacings finite (so are the grid's far edges), and no more
  // nodes than the file holds.
  file->clear();
  file->seekg(0, std::ios::end);
  const long long size = static_cast<long long>(file->tellg());
  const bool finite = std::isfinite(header.south) && std::isfinite(header.west) &&
                      std::isfinite(header.south + (header.nla - 1.0) * header.latitudeSpacing) &&
                      std::isfinite(header.west + (header.nlo - 1.0) * header.longitudeSpacing);
  // The test for nla below 2 must come before the division by nla. Dividing the size also avoids
  // overflow in nla * nlo. For a 3 by 4 grid, 92 bytes give 48 / 4 / 3 = 4 columns and pass, while
  // 91 bytes give 3 and fail.
  if (!finite || !(header.latitudeSpacing > 0) || !(header.longitudeSpacing > 0) || header.nla < 2 ||
      header.nlo < 2 || size < kNgsHeaderBytes || (size - kNgsHeaderBytes) / 4 / header.nla < header.nlo) {
    headers[slot] = GridHeader();
    return false;
  }
  files[slot] = std::move(file);
  return true;
}

std::string NGSGeoid::getFileName(int slot) const
{
  return slot >= 0 && slot < fileCount ? fileNames[slot] : std::string();
}

// Rates how far inside a grid the point lies; 0 means outside or not open. With a spacing of 1
// degree, a point over 2 degrees from all edges gets 4, and one 1.5 degrees from its nearest edge
// gets 3. Within 1 degree of an edge in one direction it gets 2, and in both directions, near a
// corner, 1.
int NGSGeoid::rankOf(int slot, double latitude, double longitude) const
{
  if (!files[slot])
    return 0;
  const GridHeader& h = headers[slot];
  const double north = h.south + (h.nla - 1) * h.latitudeSpacing;
  const double east = h.west + (h.nlo - 1) * h.longitudeSpacing;
  if (latitude < h.south || latitude > north || longitude < h.west || longitude > east)
    return 0;
  const double dS = latitude - h.south, dN = north - latitude, dW = longitude - h.west, dE = east - longitude;
  const double sLat = h.latitudeSpacing, sLon = h.longitudeSpacing;
  if (dS > 2 * sLat && dN > 2 * sLat && dW > 2 * sLon && dE > 2 * sLon)
    return 4;
  if (dS > sLat && dN > sLat && dW > sLon && dE > sLon)
    return 3;
  const bool nearLatitudeEdge = dS <= sLat || dN <= sLat;
  const bool nearLongitudeEdge = dW <= sLon || dE <= sLon;
  return nearLatitudeEdge && nearLongitudeEdge ? 1 : 2;
}

// Returns the slot to interpolate in, or -1. Outside the special region below, the highest rank
// wins and ties go to the lowest slot.
int NGSGeoid::chooseFile(double latitude, double longitude) const
{
  static const int alaskaModels[] = {1, 3, 4, 6, 7, 11, 12};
  // In this box the listed models use a fixed Alaska grid instead of the ranking. If none is open
  // the result is -1, even when another open grid covers the point.
  if (std::find(std::begin(alaskaModels), std::end(alaskaModels), model) != std::end(alaskaModels) &&
      latitude >= 49 && latitude <= 58 && longitude >= 230 && longitude <= 234) {
    for (int slot = 0; slot < fileCount; ++slot)
      if (files[slot] && (fileNames[slot] == "GEOID09_ak.bin" || fileNames[slot] == "g2012aa0.bin" ||
                          fileNames[slot] == "s2012a00.bin"))
        return slot;
    // Looks for the fourth Alaska tile after a five-character stem, as in g2003a04.bin. The length
    // test keeps compare from throwing on a short name.
    for (int slot = 0; slot < fileCount; ++slot)
      if (files[slot] && fileNames[slot].size() > 5 && fileNames[slot].compare(5, 7, "a04.bin") == 0)
        return slot;
    std::fprintf(stderr, "Error: In Alaska overlap region.\n");
    std::fprintf(stderr, "       SouthEast Alaska grid not open.\n");
    std::fprintf(stderr, "       Get SouthEast Alaska grid.\n");
    return -1;
  }
  int firstOfRank[4] = {-1, -1, -1, -1};
  for (int slot = 0; slot < fileCount; ++slot) {
    const int rank = rankOf(slot, latitude, longitude);
    // No later slot can beat rank 4, so the search ends here; this also keeps the index into
    // firstOfRank at 3 or below.
    if (rank == 4)
      return slot;
    if (rank > 0 && firstOfRank[rank] < 0)
      firstOfRank[rank] = slot;
  }
  for (int rank = 3; rank >= 1; --rank)
    if (firstOfRank[rank] >= 0)
      return firstOfRank[rank];
  return -1;
}

// Reads count neighbouring nodes of one row, row 0 being the southernmost. It moves the shared
// stream position, so the caller must hold the lock.
void NGSGeoid::readRow(int slot, int row, int column, int count, double* values)
{
  std::ifstream& file = *files[slot];
  const GridHeader& h = headers[slot];
  if (row < 0 || row >= h.nla || column < 0 || column + count > h.nlo)
    throwNgsNoUndulation();
  // A previous read that failed leaves error bits set, and seekg would then do nothing.
  file.clear();
  // Nodes are 4-byte floats stored row by row. With 10 columns, row 2 and column 3 start at 44 + 4
  // * 23 = 136. The 64-bit arithmetic keeps large grids from overflowing.
  file.seekg(kNgsHeaderBytes + 4LL * (static_cast<long long>(row) * h.nlo + column));
  const bool reversed = h.marker != 1;
  for (int k = 0; k < count; ++k)
    values[k] = ngsReadNumber<float>(file, reversed);
}

// Tries the most accurate method that fits: the node itself, a 6 by 6 spline window, a 4 by 4 one,
// then bilinear. The bounds are checked again because chooseFile can return an Alaska grid without
// testing its coverage.
double NGSGeoid::interpolate(int slot, double latitude, double longitude)
{
  const GridHeader& h = headers[slot];
  const double north = h.south + (h.nla - 1) * h.latitudeSpacing;
  const double east = h.west + (h.nlo - 1) * h.longitudeSpacing;
  if (latitude < h.south) {
    std::fprintf(stderr, "Error: Latitude below minimum bound\n");
    std::fprintf(stderr, "       Lat = %lf   latMin = %lf\n", latitude, h.south);
    throwNgsNoUndulation();
  }
  if (latitude > north) {
    std::fprintf(stderr, "Error: Latitude above maximum bound");
    std::fprintf(stderr, "       Lat = %lf   latMax = %lf\n", latitude, north);
    throwNgsNoUndulation();
  }
  if (longitude < h.west) {
    std::fprintf(stderr, "Error: Longitude below minimum bound");
    std::fprintf(stderr, "       Lon = %lf   lonMin = %lf\n", longitude, h.west);
    throwNgsNoUndulation();
  }
  if (longitude > east) {
    std::fprintf(stderr, "Error: Longitude above maximum bound");
    std::fprintf(stderr, "       Lon = %lf   lonMax = %lf\n", longitude, east);
    throwNgsNoUndulation();
  }
  const double qy = (latitude - h.south) / h.latitudeSpacing, qx = (longitude - h.west) / h.longitudeSpacing;
  const int r = static_cast<int>(std::floor(qy)), c = static_cast<int>(std::floor(qx));
  // A point within 0.0001 degrees of its cell's south-west node, in both directions, takes that
  // node's value without interpolation.
  if (std::fabs(latitude - (h.south + r * h.latitudeSpacing)) <= 0.0001 &&
      std::fabs(longitude - (h.west + c * h.longitudeSpacing)) <= 0.0001) {
    double value;
    readRow(slot, r, c, 1, &value);
    return value;
  }
  for (int half : {3, 2}) {
    // The window spans rows r - half + 1 to r + half, and columns likewise. For half = 3 and r =
    // 10 these are rows 8 to 13, so the point's cell is in the middle.
    if (r >= half && r <= h.nla - 1 - half && c >= half && c <= h.nlo - 1 - half) {
      const int size = 2 * half;
      double block[6][6], rowValues[6];
      for (int k = 0; k < size; ++k)
        readRow(slot, r - half + 1 + k, c - half + 1, size, block[k]);
      // Positions counted from the window's first node, as single precision.
      const double tx = static_cast<float>(qx - c + half - 1), ty = static_cast<float>(qy - r + half - 1);
      // Splines along each row first, then once through the row results in the latitude direction.
      for (int k = 0; k < size; ++k)
        rowValues[k] = naturalSplineAt(block[k], size, tx);
      return naturalSplineAt(rowValues, size, ty);
    }
  }
  // Bilinear near the edges. On the eastern edge the cell to its west is
  // used, so that no node beyond the row is read.
  const int cc = std::min(c, h.nlo - 2);
  // On the eastern edge qx is nlo - 1, so cc is nlo - 2 and fx is 1, which puts the full weight on
  // the last column.
  const double fx = static_cast<float>(qx - cc);
  if (north - latitude < 0.0001) {
    double pair[2];
    readRow(slot, std::min(r, h.nla - 1), cc, 2, pair);
    return (1 - fx) * pair[0] + fx * pair[1];
  }
  // Keeps row rr + 1 inside the grid.
  const int rr = std::min(r, h.nla - 2);
  const double fy = static_cast<float>(qy - rr);
  double lower[2], upper[2];
  readRow(slot, rr, cc, 2, lower);
  readRow(slot, rr + 1, cc, 2, upper);
  return (1 - fy) * (1 - fx) * lower[0] + (1 - fy) * fx * lower[1] + fy * (1 - fx) * upper[0] + fy * fx * upper[1];
}

int NGSGeoid::getOndulation(const SpatialReferenceSystem* srs, double x, double y, double& n)
{
  // The placeholder stays in n if anything below throws. On success the function returns 0; it has
  // no other return value.
  n = -999.0;
  if (!srs)
    throwNgsNoUndulation();
  double lon = x, lat = y, z = 0.0;
  if (srs->transform2DPointTo(referenceDefinition(), lon, lat, z) != 0)
    throwNgsNoUndulation();
  // Covers choosing and reading, since both streams and their positions are shared between
  // callers. The transformation above runs without the lock.
  Threads::Lock hold(lock);
  lon = ngsLongitude360(lon);
  // The negated comparison also refuses NaN; a slight overshoot at a pole is clamped afterwards.
  if (!(lat > -90.0000001 && lat < 90.0000001))
    throwNgsNoUndulation();
  lat = std::max(-90.0, std::min(90.0, lat));
  const int slot = chooseFile(lat, lon);
  if (slot < 0)
    throwNgsNoUndulation();
  // The transformation may have changed the height from 0 to z, so that shift is removed from the
  // grid value.
  n = interpolate(slot, lat, lon) - z;
  return 0;
}

double NGSGeoid::getOndulation(const SpatialReferenceSystem* srs, double x, double y)
{
  // The lambda selects the four-argument overload. Its exceptions are swallowed by the helper,
  // which then asks the default datum with the original coordinates.
  return undulationOrDefault([&](double& n) { return getOndulation(srs, x, y, n); }, defaultDatum.get(), srs, x, y);
}

// Lets the exception reach the caller where the overload above would fall back.
double NGSGeoid::getOndulationNoDefault(const SpatialReferenceSystem* srs, double x, double y)
{
  double n = 0.0;
  getOndulation(srs, x, y, n);
  return n;
}

bool NGSGeoid::equals(std::shared_ptr<VerticalDatum> other) const
{
  // A mean-sea-level datum is compared by the model it stands for. A null argument stays null
  // through both casts and compares unequal.
  const std::shared_ptr<VerticalDatum> candidate = modelBehindMSL(other);
  const auto geoid = dynamic_cast<NGSGeoid*>(candidate.get());
  return geoid && geoid->model == model;
}

std::string NGSGeoid::getDescription() const { return "NONE"; }
std::wstring NGSGeoid::getDescriptionW() const { return L"NONE"; }
std::string NGSGeoid::getDateTime() const { return "UNKNOWN"; }

}  // namespace GeoFrame
}  // namespace QRN
