#pragma once
// Geoid models of the US National Geodetic Survey from their binary grid
// files (data folder 4), and NGVD29 heights through the Vertcon shift.
//
// NGSGeoid (values 12, 14..22) opens the grid files of its model at
// construction and keeps them open; nothing but the 44-byte headers is read
// into memory. Each lookup picks the best grid for the point (the Alaska
// overlap has its own rule, then the grid in which the point lies farthest
// from an edge), then reads a 6 x 6 or 4 x 4 window for a natural cubic
// spline, or two to four nodes for a bilinear value near an edge. Latitudes
// and longitudes are degrees; longitudes are looked up in [0, 360).
// Missing files are reported on the standard output and skipped; a point no
// file covers has no undulation of its own (code 4) and the public lookup
// answers from the default chain.
//
// Grid file: float64 south, west (0..360), latitude step, longitude step;
// int32 rows, columns, byte-order marker (1: little-endian, else every number
// but the marker is byte-reversed); then rows x columns float32 undulations
// in metres, southern row first, each row west to east.
//
// Each object's lock serialises its lookups, which move the file positions.

#include <GeoFrame/VerticalDatum.h>

#include <fstream>
#include <memory>
#include <string>

namespace QRN {
namespace GeoFrame {

class GEOFRAME_EXPORT NGSGeoid : public VerticalDatum
{
public:
  static constexpr int kMaxFiles = 50;

  struct GridHeader
  {
    double south = 0, west = 0, latitudeSpacing = 0, longitudeSpacing = 0;
    int nla = 0, nlo = 0, marker = 0;
  };

  // Never fails for missing files.
  explicit NGSGeoid(VerticalDatumEnumerator value);
  ~NGSGeoid() override;

  // The model's own undulation, else the default chain (query point unchanged).
  double getOndulation(const SpatialReferenceSystem* srs, double x, double y) override;
  double getOndulationNoDefault(const SpatialReferenceSystem* srs, double x, double y) override;
  // Same model number (12 and 18 are one model), also through a mean sea level.
  bool equals(std::shared_ptr<VerticalDatum> other) const override;
  std::string getDescription() const override;
  std::wstring getDescriptionW() const override;
  std::string getDateTime() const override;

  // The NGS model number of a value (0 for values without files).
  static int modelNumber(VerticalDatumEnumerator value);
  int getModel() const { return model; }
  int getFileCount() const { return fileCount; }
  int getOpenCount() const { return openCount; }
  // Name of slot `slot` (empty past the model's files).
  std::string getFileName(int slot) const;

protected:
  friend class NGSVertconGeoid;
  // 0 and the undulation in `n`; failures throw code 4 with n = -999.
  int getOndulation(const SpatialReferenceSystem* srs, double x, double y, double& n);

private:
  void buildFileList();
  bool openSlot(int slot);
  // Slot of the grid that answers (latitude, longitude in [0, 360)), or -1.
  int chooseFile(double latitude, double longitude) const;
  int rankOf(int slot, double latitude, double longitude) const;
  double interpolate(int slot, double latitude, double longitude);
  // Values of row `row`, columns column .. column + count - 1 of a slot's grid.
  void readRow(int slot, int row, int column, int count, double* values);

  int model;
  int quiet;
  int fileCount;
  int openCount;
  std::string fileNames[kMaxFiles];
  std::unique_ptr<std::ifstream> files[kMaxFiles];
  GridHeader headers[kMaxFiles];
  std::shared_ptr<VerticalDatum> defaultDatum;
};

// NGVD29 heights (value 13): the undulation of NGS model 12 plus the
// NGVD29-to-NAVD88 shift of the Vertcon library, prepared once per process
// with data folder 6. Vertcon missing or refusing its data: code 10.
class GEOFRAME_EXPORT NGSVertconGeoid : public VerticalDatum
{
public:
  explicit NGSVertconGeoid(VerticalDatumEnumerator value);
  ~NGSVertconGeoid() override;

  double getOndulation(const SpatialReferenceSystem* srs, double x, double y) override;
  double getOndulationNoDefault(const SpatialReferenceSystem* srs, double x, double y) override;
  bool equals(std::shared_ptr<VerticalDatum> other) const override;
  std::string getDescription() const override;
  std::wstring getDescriptionW() const override;
  std::string getDateTime() const override;

private:
  int getOndulation(const SpatialReferenceSystem* srs, double x, double y, double& n);
  int getDeltaOndulationOnNAVD88(double& first, double& second, double& shift);

  std::shared_ptr<NGSGeoid> geoid;
  std::shared_ptr<VerticalDatum> defaultDatum;
};

}  // namespace GeoFrame
}  // namespace QRN
