#pragma once
// The OGR driver of a file extension ("shp", "kml", ...; exact case); empty
// for an extension outside the table.

#include <string>

namespace QRN {
namespace LayerStore {

std::string driverOfExtension(const std::wstring& extension);

}  // namespace LayerStore
}  // namespace QRN
