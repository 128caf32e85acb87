#pragma once
// What the library's parts share: its message line, the EPSG lookup, the
// conversion of point lists between two systems and the widening of 16-bit
// paths.

#include <LayerPort/LayerPort.h>

#include <GeoFrame/SpatialReferenceSystem.h>

#include <cstddef>
#include <string>

namespace LayerPort {

class Workspace;
struct Entity;

// The library's own reach into a workspace: its count, and dropping the
// entities after the first n (an interrupted read takes back what it added).
struct WorkspaceAccess {
    static std::size_t size(const Workspace& workspace);
    static void truncate(Workspace& workspace, std::size_t n);
    // Appends the entity itself, as addEntity appends a copy of it.
    static void add(Workspace& workspace, Entity&& entity);
};

namespace detail {

// "LayerPort: <text>" on the standard output, one UTF-8 line.
void message(const std::string& text);
// A path as UTF-8, for messages and for GDAL.
std::string narrow(const std::wstring& text);
// UTF-16 code units as wide characters, surrogate pairs joined (a lone
// surrogate is kept as it is).
std::wstring widen(const std::u16string& text);

bool isInitialized();

// The system of an EPSG code. 7 (with the message "Invalid EPSG code
// <code>") for a code that is not positive or unknown (1 for an unknown one
// before initialize); 4 out of memory, without a message.
ErrorCode srsFromEpsg(int code, QRN::GeoFrame::SpatialReferenceSystem& srs);

// n points from one system to the other, in into out (which may be the
// same array); z converted too when dimension is 3, else kept. 8 when a
// point cannot be converted (out untouched); 4 out of memory.
ErrorCode convertPoints(const QRN::GeoFrame::SpatialReferenceSystem& from,
                        const QRN::GeoFrame::SpatialReferenceSystem& to, std::size_t n, const Point3d* in,
                        Point3d* out, int dimension);

}  // namespace detail
}  // namespace LayerPort
