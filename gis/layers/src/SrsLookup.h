#pragma once
// What the library's parts share: its message line, the EPSG lookup and
// the conversion of point lists between two systems.

#include <LayerPort/LayerPort.h>

#include <ogr_spatialref.h>

#include <cstddef>
#include <string>

namespace LayerPort {
namespace detail {

// "LayerPort: <text>" on the standard output.
void message(const std::string& text);

bool isInitialized();

// The system of an EPSG code, in the traditional GIS axis order. 7 (with
// the message "Invalid EPSG code <code>") for a code that is not positive
// or unknown (1 for an unknown one before initialize); 4 out of memory.
ErrorCode srsFromEpsg(int code, OGRSpatialReference& srs);

// n points from one system to the other, in into out (which may be the
// same array); z converted too when threeD, else kept. 8 when PROJ cannot
// convert every point (out untouched); 4 out of memory.
ErrorCode convertPoints(const OGRSpatialReference& from, const OGRSpatialReference& to, const Point3d* in,
                        Point3d* out, std::size_t n, bool threeD);
// The same through a transformation made once (8 for a null one).
ErrorCode transformPoints(OGRCoordinateTransformation* transform, const Point3d* in, Point3d* out, std::size_t n,
                          bool threeD);

}  // namespace detail
}  // namespace LayerPort
