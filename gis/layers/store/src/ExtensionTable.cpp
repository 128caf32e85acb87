#include "ExtensionTable.h"

#include <map>

namespace QRN {
namespace LayerStore {

std::string driverOfExtension(const std::wstring& extension)
{
  static const std::map<std::wstring, std::string> table = {
      {L"shp", "ESRI Shapefile"}, {L"dbf", "ESRI Shapefile"}, {L"sqlite", "SQLite"},
      {L"db", "SQLite"},          {L"mif", "MapInfo File"},   {L"tab", "MapInfo File"},
      {L"s57", "S57"},            {L"bna", "BNA"},            {L"csv", "CSV"},
      {L"gml", "GML"},            {L"kml", "KML"},            {L"kmz", "LIBKML"},
      {L"json", "GeoJSON"},       {L"geojson", "GeoJSON"},    {L"dxf", "DXF"},
      {L"gdb", "FileGDB"},        {L"pix", "PCIDSK"},         {L"sql", "PGDump"},
      {L"gtm", "GPSTrackMaker"},  {L"gmt", "GMT"}};
  const auto found = table.find(extension);
  return found == table.end() ? std::string() : found->second;
}

}  // namespace LayerStore
}  // namespace QRN
