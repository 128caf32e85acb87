#pragma once
// Re-projects a georeferenced raster file into another reference system and
// writes it as a GeoTIFF (nearest neighbour, GDAL's warper); a file already in
// that system is copied byte for byte. Returns 0 and the corners of the
// written image ((x1, y1) at pixel (0, height), (x2, y2) at pixel (width, 0)),
// or 6 on any failure, in which case no target file is left behind.

#include <GeoFrame/GeoFrameExport.h>

#include <cstdint>
#include <string>

namespace QRN {
namespace GeoFrame {

class SpatialReferenceSystem;

GEOFRAME_EXPORT std::int32_t warpGeoRefImage(std::wstring source, std::wstring target,
                                             const SpatialReferenceSystem& targetSrs, double& x1, double& y1,
                                             double& x2, double& y2);
GEOFRAME_EXPORT std::int32_t warpGeoRefImage(std::string source, std::string target,
                                             const SpatialReferenceSystem& targetSrs, double& x1, double& y1,
                                             double& x2, double& y2);

}  // namespace GeoFrame
}  // namespace QRN
