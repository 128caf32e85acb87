#pragma once
// The process-wide table of GeoFrame's data folders, the path joining used for
// every folder and data file, and the effective time of time-dependent datums.
// The table and the time are written by library initialisation, before other
// threads use the library; nothing here is locked.

#include <GeoFrame/GeoFrameExport.h>

#include <string>

namespace QRN {
namespace GeoFrame {

// Keys of the data folder table.
enum DataFolder
{
  Geotrans = 0,     // data + "geotrans": MSPCCS_DATA, GEOTRANS_DATA
  GdalData = 1,     // data + "gdal/gdal-data": GDAL_DATA
  GdalPlugins = 2,  // bin + "gdal/plugins": GDAL_DRIVER_PATH
  ProjData = 3,     // data + "gdal/proj-data": PROJ_LIB
  Ngs = 4,          // data + "ngs/"
  Geographic = 5,   // data + "geographic"
  Vertcon = 6,      // data + "vertcon/"
  Osgm02 = 7,       // data + "osgm02/"
  AusGeo = 8,       // data + "ausgeo/"
  Agm08Geo = 9,     // data + "agm08geo/"
  Gcg = 10,         // data + "gcg/"
  BalticGeo = 11,   // data + "balticgeo/"
  Meridiax = 12,    // data + "meridiax/"
  Binaries = 13     // bin itself
};

// The path of a key; empty for a key that was never set.
GEOFRAME_EXPORT std::wstring getDataFolder(int key);
// Sets one entry (library initialisation and its overrides).
GEOFRAME_EXPORT void setDataFolder(int key, const std::wstring& path);
// Fills every key 0..13 with its default below `data` and `bin`.
GEOFRAME_EXPORT void setDefaultDataFolders(const std::wstring& data, const std::wstring& bin);

// Joins base and part with one "/" when the base is not empty, does not end in
// "/" or "\", and the part is not empty and does not start with either.
GEOFRAME_EXPORT std::wstring joinPath(const std::wstring& base, const std::wstring& part);

// Data files of the Austrian models: entry 9 joined with their file names.
GEOFRAME_EXPORT std::wstring getAGM08File();
GEOFRAME_EXPORT std::wstring getGHAFile();

// The effective time as a decimal year (1986.0 until set). NAD83 applies its
// time-dependent shift from 1997.0 on.
GEOFRAME_EXPORT double getEffectiveTime();
// Stores the time and rebuilds the built-in reference systems; returns 0 or
// throws GeoFrameException (code 6) when they cannot be rebuilt.
GEOFRAME_EXPORT int setEffectiveTime(double year);

}  // namespace GeoFrame
}  // namespace QRN
