#pragma once
// Internals shared by the datums and reference systems: OGR definitions made
// with the traditional GIS axis order, the library's own EPSG cases and the
// EPSG/AIXM code maps.

#include <map>
#include <ogr_spatialref.h>
#include <string>

namespace QRN {
namespace GeoFrame {

// A new definition (reference count 1) with x = longitude/easting.
OGRSpatialReference* newSpatialReference();
// A clone of `source` (may be null: gives null) with the same axis order.
OGRSpatialReference* cloneSpatialReference(const OGRSpatialReference* source);
OGRSpatialReference* cloneGeogCS(const OGRSpatialReference* source);
// Release of a definition that may be null.
void releaseSpatialReference(OGRSpatialReference* definition);
// A clone to make transformations from: PROJ takes a definition that carries
// the EPSG code of its geographic system for that code's own operations and
// ignores a TOWGS84 it also carries, so a definition with a TOWGS84 loses
// that code in the clone (the definition itself keeps it, for getEPSG and
// the WKT). Null for null.
OGRSpatialReference* cloneForTransformation(const OGRSpatialReference* source);

// Fills `target` from an EPSG code with the library's own cases (WGS84, NAD27,
// WGS72, NAD83 with its time-dependent shift, the PZ-90 codes 4922 and 4923).
OGRErr importEPSGDefinition(int epsg, OGRSpatialReference& target);

std::map<int, std::wstring>& epsgToAixmTable();
std::map<std::wstring, int>& aixmToEpsgTable();

}  // namespace GeoFrame
}  // namespace QRN
