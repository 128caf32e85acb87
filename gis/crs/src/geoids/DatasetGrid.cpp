/*
 * Turns text files of geoid undulations, one node per line, into the node array, origin and
 * spacing of a DatasetGrid. Loading goes over the file twice: determineDatasetAttributes finds the
 * origin, the spacing and which coordinate varies fastest, then loadDataset fills the nodes.
 * TableData keeps the nodes in file order and so depends on a regularly ordered file, while
 * FreeDataset accepts rows in any order and works out each node's place from its coordinates. A
 * file that cannot be opened, or whose layout fails a check, ends in the NoUndulation exception of
 * throwNotAGrid.
 */
#include <Basics/FileUtility.h>
#include <Basics/Utility.h>
#include <GeoFrame/DatasetGrid.h>
#include <GeoFrame/GeoFrameException.h>

#include <cmath>
#include <cstdlib>
#include <set>

namespace QRN {
namespace GeoFrame {

using EXCEPTION::GeoFrameException;

namespace {

[[noreturn]] void throwNotAGrid() { throw GeoFrameException(GeoFrameException::NoUndulation); }

// Every line of a grid file, also a last line without a line feed; a carriage
// return before the line feed is dropped.
std::vector<std::string> readGridLines(const std::wstring& path)
{
  // Binary mode keeps carriage returns in the text on every platform, so the strip below is what
  // removes them.
  std::ifstream file(FileUtility::utf8_encode(path), std::ios::binary);
  if (!file.is_open())
    throwNotAGrid();
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// An empty string counts as blank too, since the search then finds nothing.
bool gridLineIsBlank(const std::string& line) { return line.find_first_not_of(" \t;,") == std::string::npos; }

// How many grid nodes a free dataset may hold for each of its rows: room
// for nodes no row names (sea, gaps) without a grid the rows do not describe.
constexpr double kNodesPerRow = 16.0;

// Number of grid steps of `range` in steps of `step`: nearest whole count, so
// that a range of 2.9999999 steps counts 3; more than 0.1 % off a whole count
// is no grid, and neither is a quotient that is no number (a coordinate that
// reads as infinity makes both range and step infinite).
int gridStepCount(double range, double step)
{
  // A range of 10 in steps of 4 gives 2.5, the nearest whole count is 3, and the miss of 0.5 / 3
  // is far above 0.001, so it is refused.
  const double quotient = range / step;
  const double whole = std::floor(quotient + 0.5);
  // The negated range test also catches NaN, and the upper bound keeps the cast to int within
  // range.
  if (!(whole >= 1.0 && whole <= 1.0e8) || std::fabs(quotient - whole) / whole > 0.001)
    throwNotAGrid();
  return static_cast<int>(whole);
}

}  // namespace

DatasetGrid::DatasetGrid(int type) : type(type) {}

DatasetGrid::DatasetGrid(const DatasetGrid& other) = default;

DatasetGrid& DatasetGrid::operator=(const DatasetGrid& other) = default;

DatasetGrid::~DatasetGrid() = default;

// A type other than these two throws here, at the first coordinate read, and not in the
// constructor.
CoordReader& DatasetGrid::coordReader()
{
  if (type == DecimalDegrees)
    return decimalReader;
  if (type == DegreesMinutesSeconds)
    return dmsReader;
  throwNotAGrid();
}

// Degrees, minutes and seconds take three neighbouring fields, so after a first coordinate at
// column 0 the second can start at column 3 at the earliest.
int DatasetGrid::coordinateWidth() const { return type == DegreesMinutesSeconds ? 3 : 1; }

// Column numbers count from 0. A flagColumn below 1 means that the file has no flag and the node
// is valid; otherwise a flag of 0 marks it invalid. Text that is no number reads as 0 in both atof
// and atoi, without an error.
GridNode DatasetGrid::readNode(const std::vector<std::string>& fields, int valueColumn, int flagColumn) const
{
  const int count = static_cast<int>(fields.size());
  if (valueColumn < 0 || valueColumn >= count || flagColumn >= count)
    throwNotAGrid();
  GridNode node;
  node.undulation = std::atof(fields[valueColumn].c_str());
  node.valid = flagColumn >= 1 ? std::atoi(fields[flagColumn].c_str()) != 0 : true;
  return node;
}

void DatasetGrid::readCoordinates(std::vector<std::string>& fields, int firstColumn, int secondColumn, double& a,
                                  double& b)
{
  const int count = static_cast<int>(fields.size());
  const int width = coordinateWidth();
  // Checks the full width of both coordinates before the reader touches the fields: with
  // three-field coordinates at columns 0 and 3, a row needs at least 6 fields.
  if (firstColumn < 0 || secondColumn < 0 || firstColumn + width > count || secondColumn + width > count)
    throwNotAGrid();
  CoordReader& reader = coordReader();
  a = reader.stringToCoord(fields, firstColumn);
  b = reader.stringToCoord(fields, secondColumn);
}

// --- TableData -------------------------------------------------------------

TableData::TableData(int type) : DatasetGrid(type) {}

TableData::TableData(const TableData& other) = default;

std::vector<std::string> TableData::split(const std::string& text, char separator)
{
  std::vector<std::string> out;
  return split(text, separator, out);
}

// Appends to `out` without clearing it. Empty pieces are dropped, so a run of separators counts as
// one and column numbers refer to non-empty fields: "7,,9" split at commas gives "7" and "9", with
// the 9 in column 1.
std::vector<std::string>& TableData::split(const std::string& text, char separator, std::vector<std::string>& out)
{
  std::string::size_type start = 0;
  while (start <= text.size()) {
    std::string::size_type end = text.find(separator, start);
    if (end == std::string::npos)
      end = text.size();
    if (end > start)
      out.push_back(text.substr(start, end - start));
    // At the last piece `end` is the text's size, so this steps past it and ends the loop.
    start = end + 1;
  }
  return out;
}

// Walks back from the end one byte at a time to the last line feed and reads from there, so the
// cost depends on the last line and not on the file. A file that ends in a line feed gives an
// empty string, as does a stream that is not open.
std::string TableData::lastline(std::ifstream& file)
{
  if (!file.is_open())
    return std::string();
  // Earlier reading may have left the stream in a failed state at its end, in which tellg would
  // only return -1.
  file.clear();
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  std::streamoff position = size;
  char c = 0;
  while (position > 0) {
    file.seekg(position - 1);
    file.get(c);
    if (c == '\n')
      break;
    --position;
  }
  file.clear();
  file.seekg(position);
  std::string text(static_cast<std::size_t>(size - position), '\0');
  if (!text.empty())
    file.read(&text[0], static_cast<std::streamsize>(text.size()));
  return text;
}

void TableData::determineDatasetAttributes(const std::string& path, char separator, int firstColumn,
                                           int secondColumn)
{
  determineDatasetAttributes(Utility::stringToWString(path), separator, firstColumn, secondColumn);
}

// Decides the layout from the first two lines alone: the coordinate that changes between them
// varies fastest, and exactly one of the two must change. Lines at 10 50 and 11 50 give
// firstVariesFastest, dx = 1, x0 = 10 and y0 = 50. The step is negative when the file runs
// downwards. The spacing of the slow coordinate is not known yet; loadDataset sets it.
void TableData::determineDatasetAttributes(const std::wstring& path, char separator, int firstColumn,
                                           int secondColumn)
{
  const std::vector<std::string> lines = readGridLines(path);
  if (lines.size() < 2)
    throwNotAGrid();
  std::vector<std::string> line1 = split(lines[0], separator);
  std::vector<std::string> line2 = split(lines[1], separator);
  double a1 = 0, b1 = 0, a2 = 0, b2 = 0;
  readCoordinates(line1, firstColumn, secondColumn, a1, b1);
  readCoordinates(line2, firstColumn, secondColumn, a2, b2);
  if (b2 == b1) {
    if (a2 == a1)
      throwNotAGrid();
    firstVariesFastest = true;
    dx = a2 - a1;
  } else {
    if (a2 != a1)
      throwNotAGrid();
    firstVariesFastest = false;
    dy = b2 - b1;
  }
  x0 = a1;
  y0 = b1;
}

void TableData::loadDataset(const std::string& path, char separator, int firstColumn, int secondColumn,
                            int valueColumn, int flagColumn)
{
  loadDataset(Utility::stringToWString(path), separator, firstColumn, secondColumn, valueColumn, flagColumn);
}

// Finds the row length while it appends the nodes. With lines at 10 50, 11 50, 10 51 and 11 51,
// the third line ends the count: rowLength is 2 and dy is 51 - 50 = 1.
void TableData::loadDataset(const std::wstring& path, char separator, int firstColumn, int secondColumn,
                            int valueColumn, int flagColumn)
{
  determineDatasetAttributes(path, separator, firstColumn, secondColumn);
  const std::vector<std::string> lines = readGridLines(path);
  std::vector<GridNode> loaded;
  loaded.reserve(lines.size());
  int count = 0;
  bool counting = true;
  const double firstSlow = firstVariesFastest ? y0 : x0;
  for (const std::string& line : lines) {
    if (gridLineIsBlank(line))
      continue;
    std::vector<std::string> fields = split(line, separator);
    double a = 0, b = 0;
    readCoordinates(fields, firstColumn, secondColumn, a, b);
    loaded.push_back(readNode(fields, valueColumn, flagColumn));
    // Counting stops for good at the first change of the slow coordinate; later rows are taken to
    // have the same length.
    if (counting) {
      const double slow = firstVariesFastest ? b : a;
      if (slow == firstSlow) {
        ++count;
      } else {
        counting = false;
        (firstVariesFastest ? dy : dx) = slow - firstSlow;
      }
    }
  }
  rowLength = count;
  // Swapped in last, so a line that throws leaves the previous nodes in place, although origin and
  // spacing already come from the new file.
  nodes.swap(loaded);
}

// --- GridData --------------------------------------------------------------

GridData::GridData(int type) : DatasetGrid(type) {}

GridData::GridData(const GridData& other) = default;

// --- FreeDataset -----------------------------------------------------------

FreeDataset::FreeDataset(int type) : DatasetGrid(type) {}

FreeDataset::FreeDataset(const FreeDataset& other) = default;

void FreeDataset::determineDatasetAttributes(const std::string& path, char separator, int firstColumn,
                                             int secondColumn)
{
  determineDatasetAttributes(Utility::stringToWString(path), separator, firstColumn, secondColumn);
}

// Takes the bounds and the smallest gap between distinct values on each axis as extent and
// spacing, so rows may leave nodes out. Values 0, 1 and 3 give a step of 1, hence 3 steps and 4
// nodes on that axis.
void FreeDataset::determineDatasetAttributes(const std::wstring& path, char separator, int firstColumn,
                                             int secondColumn)
{
  firstVariesFastest = true;
  const std::vector<std::string> lines = readGridLines(path);
  bool first = true;
  double minA = 0, maxA = 0, minB = 0, maxB = 0;
  // The first line's values belong to the grid as much as any other's, so
  // they take part in the spacing too.
  std::set<double> valuesA, valuesB;
  std::size_t rows = 0;
  for (const std::string& line : lines) {
    if (gridLineIsBlank(line))
      continue;
    ++rows;
    std::vector<std::string> fields = TableData::split(line, separator);
    double a = 0, b = 0;
    readCoordinates(fields, firstColumn, secondColumn, a, b);
    if (first) {
      minA = maxA = a;
      minB = maxB = b;
      first = false;
    } else {
      minA = std::min(minA, a);
      maxA = std::max(maxA, a);
      minB = std::min(minB, b);
      maxB = std::max(maxB, b);
    }
    valuesA.insert(a);
    valuesB.insert(b);
  }
  // Each axis needs two distinct values; this also ensures that smallestStep has a first element
  // to step over.
  if (first || !(maxA > minA) || !(maxB > minB))
    throwNotAGrid();
  auto smallestStep = [](const std::set<double>& values, double range) {
    double step = range;
    for (auto it = values.begin(), next = std::next(values.begin()); next != values.end(); ++it, ++next)
      step = std::min(step, *next - *it);
    return step;
  };
  dx = smallestStep(valuesA, maxA - minA);
  dy = smallestStep(valuesB, maxB - minB);
  x0 = minA;
  y0 = minB;
  // The smallest gap must divide the whole range evenly, or gridStepCount throws.
  const int nx = gridStepCount(maxA - minA, dx);
  const int ny = gridStepCount(maxB - minB, dy);
  rowLength = nx + 1;
  // Multiplied as doubles because the product can exceed the range of int before the limits below
  // are applied.
  const double total = static_cast<double>(nx + 1) * static_cast<double>(ny + 1);
  // Each row names one node: a grid far larger than the rows can fill is
  // not what the file describes (three rows could otherwise ask for
  // gigabytes through one tiny gap).
  if (!(dx > 0) || rowLength <= 0 || total > 2.0e8 || total > kNodesPerRow * static_cast<double>(rows))
    throwNotAGrid();
  nodeCount = static_cast<int>(total);
}

void FreeDataset::loadDataset(const std::string& path, char separator, int firstColumn, int secondColumn,
                              int valueColumn, int flagColumn)
{
  loadDataset(Utility::stringToWString(path), separator, firstColumn, secondColumn, valueColumn, flagColumn);
}

// Nodes that no row names keep the default GridNode, and where two rows name the same node the
// later one wins.
void FreeDataset::loadDataset(const std::wstring& path, char separator, int firstColumn, int secondColumn,
                              int valueColumn, int flagColumn)
{
  determineDatasetAttributes(path, separator, firstColumn, secondColumn);
  std::vector<GridNode> loaded(static_cast<std::size_t>(nodeCount));
  const std::vector<std::string> lines = readGridLines(path);
  const int columns = rowLength;
  const int rows = nodeCount / columns;
  for (const std::string& line : lines) {
    if (gridLineIsBlank(line))
      continue;
    std::vector<std::string> fields = TableData::split(line, separator);
    double a = 0, b = 0;
    readCoordinates(fields, firstColumn, secondColumn, a, b);
    // Nodes lie on whole steps; rounding keeps a node whose quotient comes
    // out as 1.9999999 in its own place.
    const double i = std::floor((a - x0) / dx + 0.5);
    const double j = std::floor((b - y0) / dy + 0.5);
    // Written so that a coordinate of NaN is skipped too.
    if (!(i >= 0 && j >= 0 && i < columns && j < rows))
      continue;
    // The index grows along the first coordinate: with 4 columns, i = 2 and j = 1 fill node 6.
    loaded[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * columns] =
        readNode(fields, valueColumn, flagColumn);
  }
  nodes.swap(loaded);
}

}  // namespace GeoFrame
}  // namespace QRN
