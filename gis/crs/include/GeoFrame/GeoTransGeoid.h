#pragma once
// EGM96 (value 4) from the library's own 15-minute grid egm96.grd, loaded with
// egm84.grd once by initVerticalDatum. A model whose grid is not loaded cannot
// be made (code 5). EGM84 (value 3) from the 30-minute grid of the geoid grid
// library (GeoidLibrary.h); it cannot be made when that library has no grid
// at all, and answers code 4 where its 30-minute grid is missing.

#include <GeoFrame/VerticalDatum.h>

#include <string>

namespace MSP {
namespace CCS {
class GeoidLibrary;
}
}  // namespace MSP

namespace QRN {
namespace GeoFrame {

class GEOFRAME_EXPORT GeoTransGeoid : public VerticalDatum
{
public:
  explicit GeoTransGeoid(VerticalDatumEnumerator value);
  ~GeoTransGeoid() override;

  double getOndulation(const SpatialReferenceSystem* srs, double x, double y) override;
  bool equals(std::shared_ptr<VerticalDatum> other) const override;
  std::string getDescription() const override;
  std::wstring getDescriptionW() const override;
  std::string getDateTime() const override;

  int getModel() const { return model; }

private:
  int model;
  MSP::CCS::GeoidLibrary* library;
};

// Loads egm96.grd and egm84.grd once per process (from GEOTRANS_DATA when set,
// else `dataFolder` followed directly by the file name). 0 when both are
// loaded, else 1 (a file cannot be opened) or 2 (wrong header or size).
int loadGeoTransGrids(const std::wstring& dataFolder);
bool geoTransGridsLoaded();
// Bilinear EGM96 undulation at latitude and longitude in radians: 0, 4 when
// the grids are not loaded, or bits 8 (latitude) and 16 (longitude) when out
// of range.
int geoTransEGM96Height(double latitude, double longitude, double& n);

}  // namespace GeoFrame
}  // namespace QRN
