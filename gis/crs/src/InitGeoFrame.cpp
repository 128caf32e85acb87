#include "VerticalDatumTable.h"
#include "geoids/GeoidFamilies.h"

#include <Basics/FileUtility.h>
#include <Basics/Utility.h>
#include <GeoFrame/DataFolder.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/GeodeticDatum.h>
#include <GeoFrame/InitGeoFrame.h>
#include <GeoFrame/SpatialReferenceSystem.h>
#include <GeoFrame/VerticalDatum.h>

#include <cpl_conv.h>

#include <cstdlib>

namespace QRN {
namespace GeoFrame {

using EXCEPTION::GeoFrameException;

namespace {

bool g_GeoFrameInitialised = false;

// One process environment serves every library here, GDAL's included; GDAL
// also gets the value as a configuration option, which it consults first.
void setGeoFrameEnvironment(const char* name, const std::wstring& value, bool forGdal)
{
  const std::string narrow = FileUtility::utf8_encode(value);
  ::setenv(name, narrow.c_str(), 1);
  if (forGdal)
    CPLSetConfigOption(name, narrow.c_str());
}

void throwIfFailed(int result)
{
  if (result != 0)
    throw GeoFrameException(result);
}

}  // namespace

bool isGeoFrameInitialised() { return g_GeoFrameInitialised; }

int initGeoFrame(const InitParam& p)
{
  if (g_GeoFrameInitialised)
    return 0;
  if (p.tablesFolder.empty() && p.dataFolder.empty())
    throw GeoFrameException(GeoFrameException::InitialisationFailed);
  const std::wstring tablesFolder = p.tablesFolder.empty() ? p.dataFolder : p.tablesFolder;
  const std::wstring dataFolder = p.dataFolder.empty() ? p.tablesFolder : p.dataFolder;
  const std::wstring binFolder = p.binFolder.empty() ? dataFolder : p.binFolder;

  setDefaultDataFolders(dataFolder, binFolder);
  for (const auto& entry : p.folders)
    if (!entry.second.empty())
      setDataFolder(entry.first, entry.second);

  setGeoFrameEnvironment("MSPCCS_DATA", getDataFolder(Geotrans), false);
  setGeoFrameEnvironment("GEOTRANS_DATA", getDataFolder(Geotrans), false);
  setGeoFrameEnvironment("GDAL_DATA", getDataFolder(GdalData), true);
  setGeoFrameEnvironment("GDAL_DRIVER_PATH", getDataFolder(GdalPlugins), true);
  setGeoFrameEnvironment("PROJ_LIB", getDataFolder(ProjData), true);

  throwIfFailed(initEPSGCode(tablesFolder, p.strict));
  throwIfFailed(VerticalDatum::initVerticalDatum(tablesFolder, dataFolder, p.strict));
  throwIfFailed(setEffectiveTime(p.effectiveTime));
  g_GeoFrameInitialised = true;
  return 0;
}

void shutdownGeoFrame()
{
  g_GeoFrameInitialised = false;
  releaseProcessVerticalDatums();
  releaseGeoidFamilySystems();
  builtinWGS84System.reset();
  builtinNAD83System.reset();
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
