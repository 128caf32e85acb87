#pragma once
// The reference system of a dataset: from a projection file beside it
// ("EPSG:<code>", "AIXM:<datum code>" or WKT) or from an EPSG code in a field
// of the data file's first line. The loaders assign `srs` only when they
// return true and never throw.

#include <GeoFrame/GeoFrameExport.h>
#include <GeoFrame/SpatialReferenceSystem.h>

#include <string>

namespace QRN {
namespace GeoFrame {

class GEOFRAME_EXPORT DatasetProjection
{
public:
  static bool loadFromPrj(const std::wstring& path, SpatialReferenceSystem& srs);
  // Field `column` (counted among the non-empty fields) of the first line,
  // split at `separator`, read as an EPSG code above 0.
  static bool loadFromCsv(const std::wstring& path, char separator, int column, SpatialReferenceSystem& srs);
  // Everything before the last "." (the whole path without one), then "."
  // unless `extension` is empty or starts with one, then `extension`.
  static std::wstring changeFileExtension(const std::wstring& path, const std::wstring& extension);
};

}  // namespace GeoFrame
}  // namespace QRN
