#include "VerticalDatumTable.h"
#include "geoids/GeoidFamilies.h"

#include <Basics/FileUtility.h>
#include <Basics/Utility.h>
#include <GeoFrame/DataFolder.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/GeodeticDatum.h>
#include <GeoFrame/GeoidLibrary.h>
#include <GeoFrame/InitGeoFrame.h>
#include <GeoFrame/SpatialReferenceSystem.h>
#include <GeoFrame/VerticalDatum.h>

#include <cpl_conv.h>
#include <cpl_string.h>
#include <ogr_spatialref.h>
#include <ogr_srs_api.h>
#include <proj.h>

#include <atomic>
#include <mutex>
#include <string>
#include <utility>

namespace QRN {
namespace GeoFrame {

using EXCEPTION::GeoFrameException;

namespace {

// Initialisation runs once per process: the first call that succeeds holds,
// and one that throws leaves the library as uninitialised as it found it, so
// the next call starts again. Calls from several threads wait for each other
// on the lock. (A lock and a flag, not std::call_once: GCC's ThreadSanitizer
// run time never releases a once flag whose function threw, and the next call
// waits for ever.)
std::mutex g_initLock;
std::atomic<bool> g_initialised{false};

// GDAL and PROJ take their folders as parameters: GDAL reads its
// configuration before the environment, and GDAL hands its search paths to
// every PROJ context it makes. The process environment stays the program's.
void handFoldersToGdalAndProj()
{
  for (const auto& option : {std::make_pair("GDAL_DATA", GdalData), std::make_pair("GDAL_DRIVER_PATH", GdalPlugins),
                             std::make_pair("PROJ_LIB", ProjData)})
    CPLSetConfigOption(option.first, FileUtility::utf8_encode(getDataFolder(option.second)).c_str());
  const std::string proj = FileUtility::utf8_encode(getDataFolder(ProjData));
  const char* const paths[] = {proj.c_str(), nullptr};
  OSRSetPROJSearchPaths(paths);
}

void throwIfFailed(int result)
{
  if (result != 0)
    throw GeoFrameException(result);
}

void runInitialisation(const InitParam& p)
{
  if (p.tablesFolder.empty() && p.dataFolder.empty())
    throw GeoFrameException(GeoFrameException::InitialisationFailed);
  const std::wstring tablesFolder = p.tablesFolder.empty() ? p.dataFolder : p.tablesFolder;
  const std::wstring dataFolder = p.dataFolder.empty() ? p.tablesFolder : p.dataFolder;
  const std::wstring binFolder = p.binFolder.empty() ? dataFolder : p.binFolder;

  setDefaultDataFolders(dataFolder, binFolder);
  for (const auto& entry : p.folders)
    if (!entry.second.empty())
      setDataFolder(entry.first, entry.second);
  handFoldersToGdalAndProj();
  MSP::CCS::GeoidLibrary::setGridFolder(FileUtility::utf8_encode(getDataFolder(Geotrans)));

  throwIfFailed(initEPSGCode(tablesFolder, p.strict));
  throwIfFailed(VerticalDatum::initVerticalDatum(tablesFolder, dataFolder, p.strict));
  throwIfFailed(setEffectiveTime(p.effectiveTime));
}

}  // namespace

bool isGeoFrameInitialised() { return g_initialised.load(std::memory_order_acquire); }

int initGeoFrame(const InitParam& p)
{
  if (g_initialised.load(std::memory_order_acquire))
    return 0;
  const std::lock_guard<std::mutex> hold(g_initLock);
  if (g_initialised.load(std::memory_order_relaxed))
    return 0;
  runInitialisation(p);
  g_initialised.store(true, std::memory_order_release);
  return 0;
}

void shutdownGeoFrame()
{
  const std::lock_guard<std::mutex> hold(g_initLock);
  g_initialised.store(false, std::memory_order_release);
  releaseProcessVerticalDatums();
  releaseGeoidFamilySystems();
  builtinWGS84System.reset();
  builtinNAD83System.reset();
}

void releaseProjDatabase()
{
  // This thread's context goes with its database, so that none is open again
  // here until a system is looked up. GDAL gives every object it holds the
  // using thread's context on each use and before destroying it, so the
  // systems alive (the built-in ones too) need not go; the next use makes a
  // fresh context, which opens the database only when a lookup needs it. (A
  // database replaced through GDAL's list of auxiliary databases would open
  // at once, in every fresh context too.) It also empties GDAL's caches of
  // transformations and of its WGS84 system. Other threads' contexts go when
  // their threads end.
  OSRCleanup();
  // PROJ keeps every connection it opened in a process-wide cache, beside
  // the share each context's database holds; this lets go of the cache's.
  proj_cleanup();
}

int initGeoFrame(const std::wstring& dataFolder, double effectiveTime)
{
  InitParam p;
  p.dataFolder = dataFolder;
  p.effectiveTime = effectiveTime;
  return initGeoFrame(p);
}

int initGeoFrame(const std::string& dataFolder, double effectiveTime)
{
  return initGeoFrame(Utility::stringToWString(dataFolder), effectiveTime);
}

int initGeoFrame(const std::wstring& dataFolder, const std::wstring& binFolder, double effectiveTime)
{
  InitParam p;
  p.dataFolder = dataFolder;
  p.binFolder = binFolder;
  p.effectiveTime = effectiveTime;
  return initGeoFrame(p);
}

int initGeoFrame(const std::wstring& tablesFolder, const std::wstring& dataFolder, const std::wstring& binFolder,
                 double effectiveTime)
{
  InitParam p;
  p.tablesFolder = tablesFolder;
  p.dataFolder = dataFolder;
  p.binFolder = binFolder;
  p.effectiveTime = effectiveTime;
  return initGeoFrame(p);
}

int initGeoFrame(const std::string& tablesFolder, const std::string& dataFolder, const std::string& binFolder,
                 double effectiveTime)
{
  return initGeoFrame(Utility::stringToWString(tablesFolder), Utility::stringToWString(dataFolder),
                      Utility::stringToWString(binFolder), effectiveTime);
}

}  // namespace GeoFrame
}  // namespace QRN
