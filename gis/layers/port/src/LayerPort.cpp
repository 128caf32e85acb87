/*
 * Starts and stops the library, looks up EPSG codes and converts points and boxes between two
 * systems. Both forms of initialize end in runInitialize, which picks the data folders, starts
 * GeoFrame, puts back the GDAL and PROJ settings the caller gave no usable folder for and sets the
 * one shared flag. The public conversions meet in convertBetween, which looks up both codes with
 * srsFromEpsg and passes the coordinates to convertPoints. The flag does not bar a conversion
 * before initialize; in srsFromEpsg it only chooses the error an unknown code gets.
 */
#include "Internal.h"

#include <LayerPort/LayerPort.h>

#include <Basics/FileUtility.h>
#include <GeoFrame/InitGeoFrame.h>
#include <GeoFrame/VerticalDatum.h>
#include <LayerStore/GeoParameters.h>

#include <cpl_conv.h>
#include <cpl_string.h>
#include <ogr_spatialref.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <system_error>
#include <vector>

namespace LayerPort {

namespace {

// Set only once GeoFrame has started with result 0 and cleared by shutdown; a failed repeat of
// initialize leaves it as it was.
bool g_layerPortInitialized = false;

// An empty folder is refused first, since joining it to the file name would look in the current
// directory. With the error code passed in, an unreadable path counts as not holding the file
// instead of throwing.
bool folderHolds(const std::wstring& folder, const char* file)
{
    std::error_code ec;
    return !folder.empty() &&
           std::filesystem::is_regular_file(std::filesystem::u8path(detail::narrow(folder)) / file, ec);
}

// GeoFrame hands GDAL and PROJ the folders of its table whatever it is
// given (GDAL's configuration options, PROJ's search paths); the ones the
// caller did not hand over get back their old values.
class SavedSetting {
public:
    explicit SavedSetting(const char* name) : _name(name)
    {
        // The null default tells an option that is not set from one set to an empty text. The
        // value is copied, as GDAL's pointer need not outlive a later change of the option.
        if (const char* value = CPLGetConfigOption(name, nullptr))
            _config = value;
    }
    // A null value unsets the option, so one that had no value before has none again.
    void restore() const { CPLSetConfigOption(_name, _config ? _config->c_str() : nullptr); }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* _name;
    std::optional<std::string> _config;
};

class SavedProjSearchPaths {
public:
    SavedProjSearchPaths() : _paths(current()) {}
    // Only when they changed: GDAL hands paths it is given to every thread's
    // PROJ context anew.
    void restore() const
    {
        if (current() == _paths)
            return;
        // These pointers borrow from _paths, which stays unchanged during the call; PROJ's list
        // ends at the null entry.
        std::vector<const char*> paths;
        for (const std::string& path : _paths)
            paths.push_back(path.c_str());
        paths.push_back(nullptr);
        OSRSetPROJSearchPaths(paths.data());
    }

private:
    static std::vector<std::string> current()
    {
        std::vector<std::string> list;
        char** paths = OSRGetPROJSearchPaths();
        for (char** p = paths; p && *p; ++p)
            list.emplace_back(*p);
        // The list belongs to the caller and is freed here, after its strings were copied.
        CSLDestroy(paths);
        return list;
    }

    std::vector<std::string> _paths;
};

// The folder of the platform's PROJ database, empty when none is found.
std::wstring platformProjFolder()
{
    char** paths = OSRGetPROJSearchPaths();
    std::wstring found;
    // The search order is kept: the first folder that holds the database ends the loop.
    for (char** p = paths; p && *p && found.empty(); ++p) {
        const std::wstring folder = QRN::FileUtility::utf8_decode(*p);
        if (folderHolds(folder, "proj.db"))
            found = folder;
    }
    CSLDestroy(paths);
    return found;
}

std::wstring platformGdalFolder()
{
    // GDAL's own file search finds the folder. Both calls return memory that GDAL owns, so the
    // result is copied at once into a string.
    const char* file = CPLFindFile("gdal", "header.dxf");
    return file ? QRN::FileUtility::utf8_decode(CPLGetPath(file)) : std::wstring();
}

ErrorCode runInitialize(const std::wstring& folder1, const std::wstring& folder2, const std::wstring& folder3)
{
    QRN::GeoFrame::InitParam param;
    param.tablesFolder = folder3;
    // A folder counts as given only when it holds the expected file; otherwise the platform's
    // folder is used, without an error.
    const bool gdalGiven = folderHolds(folder1, "header.dxf");
    const bool projGiven = folderHolds(folder2, "proj.db");
    param.folders[1] = gdalGiven ? folder1 : platformGdalFolder();
    if (gdalGiven)
        param.folders[2] = folder1;
    param.folders[3] = projGiven ? folder2 : platformProjFolder();
    param.strict = false;
    // These must be taken before initGeoFrame runs, because it overwrites what they remember.
    const SavedSetting gdalData("GDAL_DATA"), driverPath("GDAL_DRIVER_PATH"), projLib("PROJ_LIB");
    const SavedProjSearchPaths projPaths;
    int result = 0;
    try {
        result = QRN::GeoFrame::initGeoFrame(param);
    } catch (...) {
        // An exception becomes a result so that the restoring below runs after a failed start too.
        result = -1;
    }
    if (!gdalGiven) {
        gdalData.restore();
        driverPath.restore();
    }
    if (!projGiven) {
        projLib.restore();
        projPaths.restore();
    }
    // This result returns without a message; other non-zero results print their number first.
    if (result == -1)
        return InitFailed;
    if (result != 0) {
        detail::message("Error initializing GeoFrame library: " + std::to_string(result));
        return InitFailed;
    }
    g_layerPortInitialized = true;
    return Success;
}

}  // namespace

namespace detail {

void message(const std::string& text) { std::cout << "LayerPort: " << text << std::endl; }

std::string narrow(const std::wstring& text) { return QRN::FileUtility::utf8_encode(text); }

std::wstring widen(const std::u16string& text)
{
    std::wstring wide;
    wide.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            // The extra step of i then skips the second half.
            wide.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00)));
            ++i;
        } else {
            wide.push_back(static_cast<wchar_t>(unit));
        }
    }
    return wide;
}

bool isInitialized() { return g_layerPortInitialized; }

ErrorCode srsFromEpsg(int code, QRN::GeoFrame::SpatialReferenceSystem& srs)
{
    const std::string text = "Invalid EPSG code " + std::to_string(code);
    if (code <= 0) {
        message(text);
        return InvalidEpsg;
    }
    try {
        srs = QRN::GeoFrame::SpatialReferenceSystem::FromEPSG(code);
        return Success;
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    } catch (...) {
    }
    // GeoFrame builds no system before it is started, yet callers convert
    // boxes before the program initialises this library: until then the
    // code is looked up in OGR's EPSG tables, with ellipsoidal heights.
    if (!QRN::GeoFrame::isGeoFrameInitialised()) {
        try {
            OGRSpatialReference definition;
            if (definition.importFromEPSG(code) == OGRERR_NONE) {
                // Keeps longitude as x and latitude as y for geographic codes, many of which EPSG
                // defines with latitude first.
                definition.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
                srs = QRN::GeoFrame::SpatialReferenceSystem(
                    &definition,
                    QRN::GeoFrame::VerticalDatum::FromVerticalDatumEnumerator(QRN::GeoFrame::VD_ELLIPSOIDAL));
                return Success;
            }
        } catch (const std::bad_alloc&) {
            return OutOfMemory;
        } catch (...) {
        }
    }
    message(text);
    return g_layerPortInitialized ? InvalidEpsg : NotInitialized;
}

ErrorCode convertPoints(const QRN::GeoFrame::SpatialReferenceSystem& from,
                        const QRN::GeoFrame::SpatialReferenceSystem& to, std::size_t n, const Point3d* in,
                        Point3d* out, int dimension)
{
    try {
        // Nothing is read from or written to either array when there are no points.
        if (n == 0)
            return Success;
        // Any dimension other than 3 is treated as 2.
        const std::size_t d = dimension == 3 ? 3 : 2;
        std::vector<double> list;
        list.reserve(n * d);
        for (std::size_t i = 0; i < n; ++i) {
            list.push_back(in[i].x);
            list.push_back(in[i].y);
            if (d == 3)
                list.push_back(in[i].z);
        }
        // The list is converted in place, apart from the caller's arrays. Because out is written
        // only after success, it may be the same array as in and is untouched on failure.
        const int result = d == 3 ? from.transformPointsTo(to, list) : from.transform2DPointsTo(to, list);
        if (result != 0)
            return TransformFailed;
        for (std::size_t i = 0; i < n; ++i) {
            // Point i starts at i * d: with d = 3, the y of the second point is list[4].
            out[i].x = list[i * d];
            out[i].y = list[i * d + 1];
            out[i].z = d == 3 ? list[i * d + 2] : in[i].z;
        }
        return Success;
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
    try {
        // The folder checks can throw outside the inner try of runInitialize; that ends here as
        // InitFailed.
        return runInitialize(folder1, folder2, folder3);
    } catch (...) {
        return InitFailed;
    }
}

ErrorCode initialize(const std::u16string& folder1, const std::u16string& folder2, const std::u16string& folder3,
                     const std::u16string& folder4)
{
    try {
        // Widening happens inside the try, so running out of memory here also gives InitFailed.
        return initialize(detail::widen(folder1), detail::widen(folder2), detail::widen(folder3),
                          detail::widen(folder4));
    } catch (...) {
        return InitFailed;
    }
}

void shutdown()
{
    g_layerPortInitialized = false;
    // Reader starts LayerStore with a GeoFrame system, so LayerStore is released while GeoFrame is
    // still up.
    QRN::LayerStore::releaseLayerStore();
    QRN::GeoFrame::shutdownGeoFrame();
}

bool isEpsgValid(int epsg)
{
    try {
        QRN::GeoFrame::SpatialReferenceSystem srs;
        // The returned code is not looked at: a failed lookup leaves srs as constructed, and the
        // comparison below detects that. A code that is refused still prints its message.
        detail::srsFromEpsg(epsg, srs);
        return srs != QRN::GeoFrame::SpatialReferenceSystem();
    } catch (...) {
        return false;
    }
}

namespace {

// Both systems looked up, the first failure returned; then n points.
ErrorCode convertBetween(int fromEpsg, int toEpsg, std::size_t n, const Point3d* in, Point3d* out, int dimension)
{
    try {
        QRN::GeoFrame::SpatialReferenceSystem from, to;
        // Works as a test because Success is zero.
        if (const ErrorCode e = detail::srsFromEpsg(fromEpsg, from))
            return e;
        if (const ErrorCode e = detail::srsFromEpsg(toEpsg, to))
            return e;
        return detail::convertPoints(from, to, n, in, out, dimension);
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    } catch (...) {
        return TransformFailed;
    }
}

}  // namespace

ErrorCode Point3d::convert2D(int fromEpsg, int toEpsg, Point3d* out) const
{
    if (!out)
        return InvalidParameter;
    // The point is passed as an array of one. Its z is copied to out unchanged, and out may be
    // this point itself.
    return convertBetween(fromEpsg, toEpsg, 1, this, out, 2);
}

ErrorCode Point3d::convert3D(int fromEpsg, int toEpsg, Point3d* out) const
{
    if (!out)
        return InvalidParameter;
    return convertBetween(fromEpsg, toEpsg, 1, this, out, 3);
}

// The result is the upright box around the four converted corners. It is built apart and stored
// last, so out may be this box and keeps its old value on failure.
ErrorCode BBox2d::convert(int fromEpsg, int toEpsg, BBox2d* out) const
{
    if (!out)
        return InvalidParameter;
    // All four corners are needed, as a box can come out turned: if their x become 3, 1, 4 and 2,
    // the new range is 1 to 4, which the corners at xMin, yMin and xMax, yMax (3 and 2) would
    // miss.
    Point3d corners[4] = {{xMin, yMin, 0.0}, {xMin, yMax, 0.0}, {xMax, yMin, 0.0}, {xMax, yMax, 0.0}};
    if (const ErrorCode e = convertBetween(fromEpsg, toEpsg, 4, corners, corners, 2))
        return e;
    // Starts from a real corner; starting from zeros would pull the origin into the box.
    BBox2d box{corners[0].x, corners[0].x, corners[0].y, corners[0].y};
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
