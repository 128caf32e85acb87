#pragma once
// Library initialisation: once per process, before any reference system,
// datum or geoid is used. It fills the data folder table, hands the GDAL and
// PROJ folders to those components (GDAL's configuration options GDAL_DATA,
// GDAL_DRIVER_PATH and PROJ_LIB, and the PROJ search path that GDAL gives
// its contexts) and the EGM grid folder (entry Geotrans) to the geoid code,
// reads epsg2aixm.dat and vertical.dat, prepares the geoid models and sets
// the effective time. It never changes the process environment: environment
// variables are the program's, set at its start before other threads run
// (the geoid code falls back on MSPCCS_DATA and GEOTRANS_DATA there when no
// initialisation has named the grid folder). A later call after a success
// changes nothing; a failed call leaves the library uninitialised, and the
// next call starts again. Failures throw GeoFrameException (code 6 when no
// folder is given or a table is missing in strict mode).
//
// Threads and process-wide state of GeoFrame:
// - initialisation: any thread may call it, at any time; concurrent calls
//   wait for each other on one lock, and exactly one successful call does
//   the work. isGeoFrameInitialised may be asked from any thread.
// - written by initialisation only, then read without a lock: the data folder
//   table, the EPSG/AIXM code maps, the vertical datum table, the geoid
//   families' systems and the built-in WGS84, NAD83 and NAD27 systems.
//   setDataFolder and setEffectiveTime change them too, and are for a program
//   that calls them before other threads use the library.
// - the EGM grid library: one process-wide instance behind its own mutex
//   (GeoidLibrary.h).
// - every reference system, projection and vertical datum has a re-entrant
//   lock of its own around its caches; an OGR definition itself is used by
//   one thread at a time, which is why copies of a system clone it.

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

// Lets PROJ's database connection go while the program runs on: its page
// cache and parsed schema (a few MiB) and the caches of this thread's GDAL
// context. The database opens again on this thread when a system is next
// looked up, as a first use would open it; other threads keep theirs until
// they end. Reference systems and transformations made before stay valid.
// For when the work that used them is over (the program calls it when its
// last survey window closes), on a thread no other one waits on for GDAL:
// GDAL's own cleanup is not made to run beside other uses.
GEOFRAME_EXPORT void releaseProjDatabase();

}  // namespace GeoFrame
}  // namespace QRN
