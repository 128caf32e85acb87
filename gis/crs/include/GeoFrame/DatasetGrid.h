#pragma once
// Regular grids of geoid undulations read from text files with one node per
// line (two coordinates, an undulation and, in some files, a validity flag).
// TableData reads files written in grid order, FreeDataset files whose nodes
// come in any order. Failures throw GeoFrameException code 4.

#include <GeoFrame/CoordReader.h>
#include <GeoFrame/GeoFrameExport.h>

#include <fstream>
#include <string>
#include <vector>

namespace QRN {
namespace GeoFrame {

// One grid node: the undulation and whether the node has a value.
struct GridNode
{
  double undulation = 0.0;
  bool valid = false;
};

class GEOFRAME_EXPORT DatasetGrid
{
public:
  // 0: decimal degrees, 1: degrees, minutes and seconds, other: no reader.
  enum readingType
  {
    DecimalDegrees = 0,
    DegreesMinutesSeconds = 1
  };

  virtual ~DatasetGrid();

  virtual void loadDataset(const std::wstring& path, char separator, int firstColumn, int secondColumn,
                           int valueColumn, int flagColumn) = 0;
  virtual void loadDataset(const std::string& path, char separator, int firstColumn, int secondColumn,
                           int valueColumn, int flagColumn) = 0;

  double x0 = 0.0;
  double y0 = 0.0;
  double dx = 0.0;
  double dy = 0.0;
  bool firstVariesFastest = false;
  int rowLength = 0;
  std::vector<GridNode> nodes;

protected:
  explicit DatasetGrid(int type);
  DatasetGrid(const DatasetGrid& other);
  DatasetGrid& operator=(const DatasetGrid& other);

  // The coordinate reader of this dataset; throws code 4 when there is none.
  CoordReader& coordReader();
  // Number of fields a coordinate takes from its column on.
  int coordinateWidth() const;

  // The record of one split line; throws code 4 when a column is missing.
  GridNode readNode(const std::vector<std::string>& fields, int valueColumn, int flagColumn) const;
  // Both coordinates of one split line.
  void readCoordinates(std::vector<std::string>& fields, int firstColumn, int secondColumn, double& a, double& b);

private:
  int type;
  DecDegReader decimalReader;
  DegMinSecReader dmsReader;
};

class GEOFRAME_EXPORT TableData : public DatasetGrid
{
public:
  explicit TableData(int type);
  TableData(const TableData& other);

  void loadDataset(const std::wstring& path, char separator, int firstColumn, int secondColumn, int valueColumn,
                   int flagColumn) override;
  void loadDataset(const std::string& path, char separator, int firstColumn, int secondColumn, int valueColumn,
                   int flagColumn) override;

  // The non-empty pieces of `text` between separators.
  static std::vector<std::string> split(const std::string& text, char separator);
  static std::vector<std::string>& split(const std::string& text, char separator, std::vector<std::string>& out);
  // The text after the last line feed of an open file (moves the position).
  static std::string lastline(std::ifstream& file);

private:
  void determineDatasetAttributes(const std::wstring& path, char separator, int firstColumn, int secondColumn);
  void determineDatasetAttributes(const std::string& path, char separator, int firstColumn, int secondColumn);
};

// Declared for the grid families; loads nothing itself.
class GEOFRAME_EXPORT GridData : public DatasetGrid
{
public:
  explicit GridData(int type);
  GridData(const GridData& other);
};

class GEOFRAME_EXPORT FreeDataset : public DatasetGrid
{
public:
  explicit FreeDataset(int type);
  FreeDataset(const FreeDataset& other);

  void loadDataset(const std::wstring& path, char separator, int firstColumn, int secondColumn, int valueColumn,
                   int flagColumn) override;
  void loadDataset(const std::string& path, char separator, int firstColumn, int secondColumn, int valueColumn,
                   int flagColumn) override;

  int nodeCount = 0;

private:
  void determineDatasetAttributes(const std::wstring& path, char separator, int firstColumn, int secondColumn);
  void determineDatasetAttributes(const std::string& path, char separator, int firstColumn, int secondColumn);
};

}  // namespace GeoFrame
}  // namespace QRN
