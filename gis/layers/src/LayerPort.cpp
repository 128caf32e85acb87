/*
 * Converts points and boxes between EPSG systems through OGR. Each public conversion looks up both
 * systems, builds one transformation and runs all its points through it in a single call, handing
 * back the first error met. The caller's output is written only after the whole conversion has
 * succeeded. A successful initialize sets the shared flag; conversions do not require it, but it
 * decides which error an unknown code gets.
 */
#include "SrsLookup.h"

#include <LayerPort/LayerPort.h>

#include <Basics/FileUtility.h>

#include <ogr_spatialref.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <system_error>
#include <vector>

namespace LayerPort {

namespace {

bool g_layerPortInitialized = false;

bool isLayerPortFolder(const std::wstring& folder)
{
    // The error_code overload makes a missing or unreadable path give false instead of throwing a
    // filesystem_error.
    std::error_code ec;
    return !folder.empty() &&
           std::filesystem::is_directory(std::filesystem::u8path(QRN::FileUtility::utf8_encode(folder)), ec);
}

}  // namespace

namespace detail {

void message(const std::string& text) { std::cout << "LayerPort: " << text << std::endl; }

bool isInitialized() { return g_layerPortInitialized; }

ErrorCode srsFromEpsg(int code, OGRSpatialReference& srs)
{
    try {
        // Zero and negative codes give InvalidEpsg whether or not initialize has run; only a code
        // that OGR refuses can come back as NotInitialized.
        if (code <= 0) {
            message("Invalid EPSG code " + std::to_string(code));
            return InvalidEpsg;
        }
        if (srs.importFromEPSG(code) != OGRERR_NONE) {
            message("Invalid EPSG code " + std::to_string(code));
            return g_layerPortInitialized ? InvalidEpsg : NotInitialized;
        }
        // With this order x is longitude or easting and y is latitude or northing, even for
        // systems such as EPSG:4326 whose own definition puts latitude first.
        srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        return Success;
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
}

ErrorCode transformPoints(OGRCoordinateTransformation* transform, const Point3d* in, Point3d* out, std::size_t n,
                          bool threeD)
{
    try {
        if (n == 0)
            return Success;
        if (!transform)
            return TransformFailed;
        // Working on copies is what lets in and out be the same array and keeps a failed Transform
        // from leaving half-converted points in out.
        std::vector<double> x(n), y(n), z(n);
        for (std::size_t i = 0; i < n; ++i) {
            x[i] = in[i].x;
            y[i] = in[i].y;
            z[i] = in[i].z;
        }
        // A null z array makes OGR convert x and y alone. Transform returns false if even one
        // point fails, which rejects the whole list.
        if (!transform->Transform(static_cast<int>(n), x.data(), y.data(), threeD ? z.data() : nullptr))
            return TransformFailed;
        for (std::size_t i = 0; i < n; ++i) {
            out[i].x = x[i];
            out[i].y = y[i];
            out[i].z = threeD ? z[i] : in[i].z;
        }
        return Success;
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    } catch (...) {
        return TransformFailed;
    }
}

ErrorCode convertPoints(const OGRSpatialReference& from, const OGRSpatialReference& to, const Point3d* in,
                        Point3d* out, std::size_t n, bool threeD)
{
    try {
        // The factory gives null when it cannot relate the two systems; transformPoints turns that
        // into TransformFailed, except that an empty list is still a Success.
        std::unique_ptr<OGRCoordinateTransformation> transform(OGRCreateCoordinateTransformation(&from, &to));
        return transformPoints(transform.get(), in, out, n, threeD);
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    } catch (...) {
        return TransformFailed;
    }
}

}  // namespace detail

std::string getErrorMessage(ErrorCode code)
{
    switch (code) {
    case Success:
        return "Operation completed successfully";
    case NotInitialized:
        return "LayerPort is not initialized";
    case InitFailed:
        return "LayerPort initialization failed";
    case InvalidParameter:
        return "Invalid parameter value";
    case OutOfMemory:
        return "Out of memory";
    case IOFailed:
        return "I/O operation failed";
    case NotGeoreferenced:
        return "Input file is not georeferenced";
    case InvalidEpsg:
        return "Invalid EPSG code";
    default:
        return "Unknown error";
    }
}

ErrorCode initialize(const std::wstring& folder1, const std::wstring& folder2, const std::wstring& folder3,
                     const std::wstring&)
{
    // Nothing here clears the flag, so later calls succeed without looking at their folders; after
    // a failure the call can be repeated with other folders.
    if (g_layerPortInitialized)
        return Success;
    // The coordinate library beneath would read its tables from these
    // folders; it is not part of this build, so the folders are checked.
    // GDAL and PROJ keep their own data folders: the program's "nad" folder
    // does not hold PROJ's database.
    if (!isLayerPortFolder(folder1) || !isLayerPortFolder(folder2) || !isLayerPortFolder(folder3)) {
        detail::message("Error initializing GeoFrame library: " + std::to_string(6));
        return InitFailed;
    }
    g_layerPortInitialized = true;
    return Success;
}

namespace {

// Both systems looked up, the first failure returned; then n points in 2D.
ErrorCode convertBetween(int fromEpsg, int toEpsg, const Point3d* in, Point3d* out, std::size_t n)
{
    OGRSpatialReference from, to;
    if (const ErrorCode e = detail::srsFromEpsg(fromEpsg, from))
        return e;
    if (const ErrorCode e = detail::srsFromEpsg(toEpsg, to))
        return e;
    return detail::convertPoints(from, to, in, out, n, false);
}

}  // namespace

ErrorCode Point3d::convert2D(int fromEpsg, int toEpsg, Point3d* out) const
{
    if (!out)
        return InvalidParameter;
    return convertBetween(fromEpsg, toEpsg, this, out, 1);
}

ErrorCode BBox2d::convert(int fromEpsg, int toEpsg, BBox2d* out) const
{
    if (!out)
        return InvalidParameter;
    Point3d corners[4] = {{xMin, yMin, 0.0}, {xMin, yMax, 0.0}, {xMax, yMin, 0.0}, {xMax, yMax, 0.0}};
    if (const ErrorCode e = convertBetween(fromEpsg, toEpsg, corners, corners, 4))
        return e;
    BBox2d box{corners[0].x, corners[0].x, corners[0].y, corners[0].y};
    // A conversion can turn the rectangle, so the old xMin corners need not stay leftmost: corners
    // converted to (0,1), (1,2), (1,0) and (2,1) give x from 0 to 2 and y from 0 to 2.
    for (const Point3d& p : corners) {
        box.xMin = std::min(box.xMin, p.x);
        box.xMax = std::max(box.xMax, p.x);
        box.yMin = std::min(box.yMin, p.y);
        box.yMax = std::max(box.yMax, p.y);
    }
    *out = box;
    return Success;
}

}  // namespace LayerPort
