#pragma once
// The process-wide geoid grid library of the EGM models: the EGM96 15-minute
// grid, the EGM84 10-degree and 30-minute grids and an EGM2008 grid object,
// loaded on the first getInstance from the grid folder: the one GeoFrame's
// initialisation names (setGridFolder), else the environment variable
// MSPCCS_DATA as the program set it, else "../../data/".
//
// Files (all numbers big-endian; rows from 90N southwards, columns from 0E
// eastwards through 360E): egm96.grd (six header floats -90 90 0 360 0.25
// 0.25, then 721 x 1441 floats), egm84.grd (19 x 37 floats), wwgrid.bin
// (361 x 721 doubles), and the EGM2008 grid
// "Und_min2.5x2.5_egm2008_WGS84_TideFree_reformatted" (int32 padNodes,
// baseRows, baseColumns, float64 latitude and longitude spacing in degrees,
// then rows x columns floats, northernmost row first; the padding lies beyond
// the poles and the 0 meridian).
//
// Errors are CoordinateConversionException with a fixed English message. A
// loader that fails leaves its grid out; only when all four fail does loading
// throw. One process-wide mutex guards the instance, every loader and the
// grid folder; each EGM2008 grid has its own mutex around a lookup. Angles
// are radians.

#include <GeoFrame/GeoFrameExport.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace MSP {
namespace CCS {

class GEOFRAME_EXPORT CoordinateConversionException
{
public:
  explicit CoordinateConversionException(const char* message);
  virtual ~CoordinateConversionException();
  const char* getMessage() const { return message; }

private:
  char message[2001];
};

}  // namespace CCS

// An EGM2008 undulation grid (metres).
class GEOFRAME_EXPORT Egm2008GeoidGrid
{
public:
  static constexpr int kMaxWindowSize = 20;

  virtual ~Egm2008GeoidGrid();
  // 0 and the bilinear height at (latitude, longitude); 1 outside +-pi/2 in
  // latitude, for a longitude that is not finite, or when the grid cannot be
  // read there.
  virtual int geoidHeight(double latitude, double longitude, double& height) = 0;
  // The same with a natural bicubic spline over a w x w window (w at most
  // 20; below 3 the bilinear lookup).
  virtual int geoidHeight(int windowSize, double latitude, double longitude, double& height) = 0;

  int getRows() const { return rows; }
  int getColumns() const { return columns; }
  int getPadNodes() const { return padNodes; }

protected:
  // Reads the header of `fileName`; false when it cannot be read or is wrong.
  Egm2008GeoidGrid();
  bool readHeader(const std::string& fileName);
  // Byte offset of node (row from the south, column) in the file.
  long long nodeOffset(int row, int column) const;
  // The window of the spline about (latitude, longitude): its first row and
  // column and the fractional position in it; false when it leaves the grid.
  bool splineWindow(int windowSize, double latitude, double longitude, int& firstRow, int& firstColumn,
                    double& rowPosition, double& columnPosition) const;
  // Bilinear and spline values over a node reader: `node(row, column)`.
  template <class NodeReader>
  int bilinearHeight(double latitude, double longitude, NodeReader node, double& height) const;
  template <class NodeReader>
  void splineHeight(int windowSize, int firstRow, int firstColumn, double rowPosition, double columnPosition,
                    NodeReader node, double& height) const;

  int maxWindowSize = kMaxWindowSize;
  std::string gridFileName;
  int padNodes = 0, rows = 0, columns = 0, baseRows = 0, baseColumns = 0;
  double baseLatitude = 0, baseLongitude = 0, latitudeSpacing = 0, longitudeSpacing = 0;
  std::mutex mutex;
};

// The whole grid in memory, read at construction.
class GEOFRAME_EXPORT Egm2008FullGrid : public Egm2008GeoidGrid
{
public:
  // Throws "Error: Egm2008GeoidGrid: constructor failed.".
  Egm2008FullGrid();
  int geoidHeight(double latitude, double longitude, double& height) override;
  int geoidHeight(int windowSize, double latitude, double longitude, double& height) override;

private:
  std::vector<float> heights;  // row from the south times columns
};

// A window of the grid about the last point, read by seeking in the file.
class GEOFRAME_EXPORT Egm2008AoiGrid : public Egm2008GeoidGrid
{
public:
  // Throws "Error: Egm2008AoiGrid: constructor failed.".
  Egm2008AoiGrid();
  int geoidHeight(double latitude, double longitude, double& height) override;
  int geoidHeight(int windowSize, double latitude, double longitude, double& height) override;

  int getWindowSize() const { return windowSize; }
  int getWindowRows() const { return aoiRows; }
  int getWindowColumns() const { return aoiColumns; }
  int getWindowFirstRow() const { return firstRow; }
  int getWindowFirstColumn() const { return firstColumn; }

private:
  // Loads the window about node (row, column); false when it cannot.
  bool loadWindow(int row, int column);
  bool windowHolds(int rowFrom, int rowTo, int columnFrom, int columnTo) const;

  int firstRow = 10000000, lastRow = -10000000, firstColumn = 10000000, lastColumn = -10000000;
  int aoiRows = 0, aoiColumns = 0;
  int windowSize = 0;
  std::vector<float> window;
};

namespace CCS {

class GEOFRAME_EXPORT GeoidLibrary
{
public:
  // The instance, made and loaded on the first call; each call counts a user.
  // Throws "Error: GeoidLibrary::LoadGeoids: All geoid height buffer
  // initialization failed." when no grid can be loaded.
  static GeoidLibrary* getInstance();
  // One user less; the instance itself lives until the process ends.
  static void removeInstance();
  // The grid folder, handed over by GeoFrame's initialisation (the library
  // never sets an environment variable for it).
  static void setGridFolder(const std::string& folder);
  // The folder that setGridFolder named, else the value of the environment
  // variable `variable`; `named` false (and the text empty) when neither is
  // there.
  static std::string gridFolder(const char* variable, bool& named);

  ~GeoidLibrary();
  GeoidLibrary(const GeoidLibrary&) = delete;
  GeoidLibrary& operator=(const GeoidLibrary&) = delete;

  // EGM84 30-minute bilinear undulation at (longitude, latitude in radians)
  // plus `height`. Throws when the grid is missing or the angles are out of
  // range (latitude +-pi/2, longitude -pi .. 2pi).
  double egm84ThirtyMinuteBilinearHeight(double longitude, double latitude, double height) const;

  bool hasEGM96() const { return !egm96.empty(); }
  bool hasEGM84TenDegree() const { return !egm84.empty(); }
  bool hasEGM84ThirtyMinute() const { return !egm84ThirtyMinute.empty(); }
  Egm2008GeoidGrid* egm2008() const { return egm2008Grid.get(); }
  int userCount() const { return users; }

private:
  GeoidLibrary();
  void loadGeoids();
  void loadEGM96();
  void loadEGM84TenDegree();
  void loadEGM84ThirtyMinute();
  void loadEGM2008();

  std::vector<float> egm96;
  std::vector<float> egm84;
  std::vector<double> egm84ThirtyMinute;
  std::unique_ptr<Egm2008GeoidGrid> egm2008Grid;
  int users = 0;
};

}  // namespace CCS
}  // namespace MSP
