#include "ExtensionTable.h"

#include <Basics/FormatRegistry.h>

#include <utility>
#include <vector>

namespace QRN {
namespace LayerStore {

namespace {

// One record per OGR driver a layer is saved through, with the extensions
// that select it; OGR itself reads and writes them, so the records carry
// no functions.
const FormatRegistry<std::string>& savedFormats()
{
  static const FormatRegistry<std::string> registry = [] {
    const std::vector<std::pair<const char*, std::vector<std::string>>> drivers = {
        {"ESRI Shapefile", {"shp", "dbf"}}, {"SQLite", {"sqlite", "db"}}, {"MapInfo File", {"mif", "tab"}},
        {"S57", {"s57"}},                   {"BNA", {"bna"}},             {"CSV", {"csv"}},
        {"GML", {"gml"}},                   {"KML", {"kml"}},             {"LIBKML", {"kmz"}},
        {"GeoJSON", {"json", "geojson"}},   {"DXF", {"dxf"}},             {"FileGDB", {"gdb"}},
        {"PCIDSK", {"pix"}},                {"PGDump", {"sql"}},          {"GPSTrackMaker", {"gtm"}},
        {"GMT", {"gmt"}}};
    FormatRegistry<std::string> made;
    for (const auto& [driver, extensions] : drivers) {
      FormatRecord<std::string> record;
      record.name = driver;
      record.extensions = extensions;
      made.add(record);
    }
    return made;
  }();
  return registry;
}

}  // namespace

std::string driverOfExtension(const std::wstring& extension)
{
  // Exact case: the extensions are lower case ASCII, a wide character
  // outside it matches none.
  std::string narrow;
  for (const wchar_t c : extension) {
    if (c <= 0 || c > 0x7f)
      return std::string();
    narrow += static_cast<char>(c);
  }
  for (const FormatRecord<std::string>& record : savedFormats().records())
    for (const std::string& known : record.extensions)
      if (known == narrow)
        return record.name;
  return std::string();
}

}  // namespace LayerStore
}  // namespace QRN
