/*
 * Holds the process-wide folder table, looked up by key, and the effective year for time-dependent
 * datum shifts. The file getters build their paths from the table, so the folders have to be set
 * before a path is asked for. Nothing here takes a lock, so both are meant to be written before
 * other threads read them.
 */
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/DataFolder.h>
#include <GeoFrame/SpatialReferenceSystem.h>

#include <map>

namespace QRN {
namespace GeoFrame {

namespace {

std::map<int, std::wstring>& dataFolderTable()
{
  static std::map<int, std::wstring> table;
  return table;
}

// Below 1997, the year from which importEPSGDefinition gives NAD83 its time-dependent shift, so by
// default that shift is not applied.
double effectiveTimeValue = 1986.0;

bool isPathSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

}  // namespace

// Uses find so that reading never adds an entry. A key without a folder gives an empty path, and
// joinPath then leaves the bare file name.
std::wstring getDataFolder(int key)
{
  const auto& table = dataFolderTable();
  const auto found = table.find(key);
  return found == table.end() ? std::wstring() : found->second;
}

void setDataFolder(int key, const std::wstring& path) { dataFolderTable()[key] = path; }

void setDefaultDataFolders(const std::wstring& data, const std::wstring& bin)
{
  setDataFolder(Geotrans, joinPath(data, L"geotrans"));
  setDataFolder(GdalData, joinPath(data, L"gdal/gdal-data"));
  setDataFolder(GdalPlugins, joinPath(bin, L"gdal/plugins"));
  setDataFolder(ProjData, joinPath(data, L"gdal/proj-data"));
  // Trailing slashes are stored as written; joinPath adds no second one when a file name follows.
  setDataFolder(Ngs, joinPath(data, L"ngs/"));
  setDataFolder(Geographic, joinPath(data, L"geographic"));
  setDataFolder(Vertcon, joinPath(data, L"vertcon/"));
  setDataFolder(Osgm02, joinPath(data, L"osgm02/"));
  setDataFolder(AusGeo, joinPath(data, L"ausgeo/"));
  setDataFolder(Agm08Geo, joinPath(data, L"agm08geo/"));
  setDataFolder(Gcg, joinPath(data, L"gcg/"));
  setDataFolder(BalticGeo, joinPath(data, L"balticgeo/"));
  setDataFolder(Meridiax, joinPath(data, L"meridiax/"));
  setDataFolder(Binaries, bin);
}

// Adds a separator only between two non-empty parts that have none at the joint; existing ones are
// not removed, so "a/" and "/b" give "a//b".
std::wstring joinPath(const std::wstring& base, const std::wstring& part)
{
  std::wstring joined = base;
  if (!base.empty() && !isPathSeparator(base.back()) && !part.empty() && !isPathSeparator(part.front()))
    joined += L'/';
  joined += part;
  return joined;
}

std::wstring getAGM08File() { return joinPath(getDataFolder(Agm08Geo), L"GEOID_GRS80_Oesterreich.csv"); }

std::wstring getGHAFile() { return joinPath(getDataFolder(Agm08Geo), L"GV_HoehenGrid_V1.csv"); }

double getEffectiveTime() { return effectiveTimeValue; }

int setEffectiveTime(double year)
{
  // Stored before initSRS runs, so that definitions imported there see the new year. If initSRS
  // fails, the new year stays set.
  effectiveTimeValue = year;
  if (initSRS() != 0)
    throw EXCEPTION::GeoFrameException(EXCEPTION::GeoFrameException::InitialisationFailed);
  return 0;
}

}  // namespace GeoFrame
}  // namespace QRN
