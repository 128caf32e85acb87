#pragma once
// Library initialisation: once per process, before any reference system,
// datum or geoid is used and before other threads use the library. It fills
// the data folder table, hands the GDAL, PROJ and geoid folders to those
// components (process environment and GDAL configuration), reads
// epsg2aixm.dat and vertical.dat, prepares the geoid models and sets the
// effective time. A later call after a success changes nothing; a failed call
// leaves the library uninitialised. Failures throw GeoFrameException (code 6
// when no folder is given or a table is missing in strict mode).

#include <GeoFrame/GeoFrameExport.h>

#include <map>
#include <string>

namespace QRN {
namespace GeoFrame {

struct GEOFRAME_EXPORT InitParam
{
  std::wstring dataFolder;
  std::wstring tablesFolder;
  std::wstring binFolder;
  // Overrides of single entries of the data folder table; empty paths are ignored.
  std::map<int, std::wstring> folders;
  double effectiveTime = 1986.0;
  // A missing or empty definition table is an error (else built-in defaults).
  bool strict = true;
};

GEOFRAME_EXPORT int initGeoFrame(const InitParam& param);
GEOFRAME_EXPORT int initGeoFrame(const std::wstring& dataFolder, double effectiveTime);
GEOFRAME_EXPORT int initGeoFrame(const std::string& dataFolder, double effectiveTime);
GEOFRAME_EXPORT int initGeoFrame(const std::wstring& dataFolder, const std::wstring& binFolder, double effectiveTime);
GEOFRAME_EXPORT int initGeoFrame(const std::wstring& tablesFolder, const std::wstring& dataFolder,
                                 const std::wstring& binFolder, double effectiveTime);
GEOFRAME_EXPORT int initGeoFrame(const std::string& tablesFolder, const std::string& dataFolder,
                                 const std::string& binFolder, double effectiveTime);

// True after the first successful initialisation (and until shutdownGeoFrame).
GEOFRAME_EXPORT bool isGeoFrameInitialised();

// Releases the library's process-wide reference systems and vertical datums
// (the built-in WGS84 and NAD83 systems, the geoid models' systems, the mean
// sea level) and empties the vertical datum table. Called once the last use
// is over, before the process ends: releasing an OGR definition needs PROJ's
// own state, which is gone once the process's static objects are being
// destroyed. Objects made before keep their own shares; the library is then
// uninitialised, and a later initGeoFrame prepares it afresh.
GEOFRAME_EXPORT void shutdownGeoFrame();

}  // namespace GeoFrame
}  // namespace QRN
