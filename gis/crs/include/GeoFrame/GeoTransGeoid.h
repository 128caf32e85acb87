#pragma once
// EGM96 (value 4) from the library's own 15-minute grid egm96.grd, loaded with
// egm84.grd once by initVerticalDatum. A model whose grid is not loaded cannot
// be made (code 5); the EGM84 30-minute grid library (value 3) is not part of
// this build, so value 3 cannot be made either.

#include <GeoFrame/VerticalDatum.h>

#include <string>

namespace QRN {
namespace GeoFrame {

class GEOFRAME_EXPORT GeoTransGeoid : public VerticalDatum
{
public:
  explicit GeoTransGeoid(VerticalDatumEnumerator value);

  double getOndulation(const SpatialReferenceSystem* srs, double x, double y) override;
  bool equals(std::shared_ptr<VerticalDatum> other) const override;
  std::string getDescription() const override;
  std::wstring getDescriptionW() const override;
  std::string getDateTime() const override;

  int getModel() const { return model; }

private:
  int model;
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
