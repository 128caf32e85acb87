/*
 * Serves enlarged pyramid levels under negative level numbers and hands levels of zero and above
 * to CGeoTileDriverObj. Open derives the folder of those levels from the raster's name, and
 * OpenPyramidLevel binds an object to one header in it. CountHighResLevels probes that folder with
 * such an object, and the count bounds what GetStoredPyramidLevelInfo will describe. The m_scale
 * that OpenPyramidLevel stores, below 1 for an enlarged level, later makes HasNonDefaultPixels
 * keep its tiles.
 */
#include "GeoTileDriverRvr.h"

#include <PathKit/PathKit.h>
#include <PixStore/DriverMgr.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>

namespace {

// A path that cannot be examined counts as no folder, so CopyFilesTo treats it as a raster without
// stored high-resolution levels.
bool rvrIsFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// High-resolution level n (level number -(n + 1)) of a raster name.
std::string rvrHighResHeader(const std::string& highResFolder, int n, const std::string& levelExtension)
{
    char name[64];
    // n counts from zero but the file names from one: level -1 arrives as n = 0 and becomes
    // img_hires_1.
    std::snprintf(name, sizeof name, "img_hires_%ld", static_cast<long>(n) + 1);
    return highResFolder + name + levelExtension;
}

}  // namespace

// --- CGeoTileDriverRvr ---

CGeoTileDriverRvr::~CGeoTileDriverRvr() { CDriverMgr::GetInstance()->RemoveDriver(this); }

CDriverObj* CGeoTileDriverRvr::CreateDriverObj(CPixImage* image, int)
{
    return new (std::nothrow) CGeoTileDriverRvrObj(this, image);
}

bool CGeoTileDriverRvr::CanOpen(const char* file)
{
    return HasExtension(file, "rvr");
}

// --- CGeoTileDriverRvrObj ---

CGeoTileDriverRvrObj::CGeoTileDriverRvrObj(CPxsDriver* driver, CPixImage* owner)
    : CDriverObj(owner), CGeoTileDriverObj(driver, owner)
{
}

pxs::EPxsError CGeoTileDriverRvrObj::Open(const char* name)
{
    const pxs::EPxsError opened = CGeoTileDriverObj::Open(name);
    // Only a successful open replaces the folder; after a failed one the earlier value stays.
    if (opened == pxs::ePxsOk)
        m_highResFolder = FolderOf(m_fileName, "_HIRES");
    return opened;
}

pxs::EPxsError CGeoTileDriverRvrObj::CountHighResLevels(int* count)
{
    const pxs::EPxsError exists = CheckFileExists();
    if (exists != pxs::ePxsOk)
        return exists;
    CGeoTileDriverRvrObj level(m_driver, GetOwner());
    int n = 0;
    // Levels count only as an unbroken run from -1: with img_hires_1 and img_hires_3 stored, the
    // probe for -2 finds no header and the count is 1. The search ends at 64 levels.
    for (; n < 64; ++n) {
        // One probe object is rebound on each turn. HeaderExists decides whether the level counts,
        // not the result of this call.
        level.OpenPyramidLevel(m_fileName.c_str(), -(n + 1), std::pow(double(m_pyramidFactor), -(n + 1)));
        if (!level.GetFileName() || !level.HeaderExists())
            break;
    }
    *count = n;
    return pxs::ePxsOk;
}

pxs::EPxsError CGeoTileDriverRvrObj::GetStoredPyramidCount(int* levels, int* highResCount)
{
    // The base class is given no high-resolution pointer, so that number comes only from the probe
    // below, and callers who pass null are spared the file checks.
    const pxs::EPxsError reduced = CGeoTileDriverObj::GetStoredPyramidCount(levels, nullptr);
    if (reduced != pxs::ePxsOk || !highResCount)
        return reduced;
    return CountHighResLevels(highResCount);
}

pxs::EPxsError CGeoTileDriverRvrObj::GetStoredPyramidLevelInfo(int level, double* factor, TmplRect<int>* rect,
                                                               int* tileWidth, int* tileHeight)
{
    if (level >= 0)
        return CGeoTileDriverObj::GetStoredPyramidLevelInfo(level, factor, rect, tileWidth, tileHeight);
    int count = 0;
    const pxs::EPxsError counted = CountHighResLevels(&count);
    if (counted != pxs::ePxsOk)
        return counted;
    // Level -3 gives n = 2, so at least three levels must be stored; with a pyramid factor of 2
    // its scale is 2^-3 = 0.125.
    const int n = -level - 1;
    if (n >= count)
        return pxs::ePxsLevelOutOfRange;
    const double scale = std::pow(double(m_pyramidFactor), -(n + 1));
    CGeoTileDriverRvrObj temporary(m_driver, GetOwner());
    const pxs::EPxsError bound = temporary.OpenPyramidLevel(m_fileName.c_str(), level, scale);
    if (bound != pxs::ePxsOk)
        return bound;
    return DescribeLevel(temporary, scale, factor, rect, tileWidth, tileHeight);
}

pxs::EPxsError CGeoTileDriverRvrObj::OpenPyramidLevel(const char* baseName, int level, double factor)
{
    if (level >= 0)
        return CGeoTileDriverObj::OpenPyramidLevel(baseName, level, factor);
    if (!baseName)
        return pxs::ePxsNullText;
    const std::string path = rvrHighResHeader(FolderOf(baseName, "_HIRES"), -level - 1, m_levelExtension);
    const pxs::EPxsError opened = Open(path.c_str());
    // Set whatever Open answered, so a caller must go by the returned code and not by the scale.
    m_scale = factor;
    return opened;
}

pxs::EPxsError CGeoTileDriverRvrObj::GetPyramidLevelGeometry(const TmplRect<int>* imageRect, int level,
                                                             double* factor, TmplRect<int>* levelRect,
                                                             int* tileWidth, int* tileHeight)
{
    if (level >= 0)
        return CGeoTileDriverObj::GetPyramidLevelGeometry(imageRect, level, factor, levelRect, tileWidth,
                                                          tileHeight);
    const int type = KnownRasterType();
    // Area and point rasters grow by different rules, so without a known type there is no right
    // rectangle to give.
    if (type == 0)
        return pxs::ePxsNotInitialised;
    if (!imageRect)
        return pxs::ePxsBadParameter;
    TmplRect<int> r = *imageRect;
    if (tileWidth)
        *tileWidth = m_tileWidth;
    if (tileHeight)
        *tileHeight = m_tileHeight;
    double f = 1;
    const int step = m_pyramidFactor;
    // One enlargement per level. With step 2 and level -2, an area raster spanning 0 to 100 grows
    // to 0 to 400 and the factor falls to 0.25.
    for (int i = 0; i < -level; ++i) {
        if (type == pxs::eRasterPixelIsArea) {
            r.x0 *= step;
            r.y0 *= step;
            r.x1 *= step;
            r.y1 *= step;
        } else {
            // Point rasters: the first and last pixel centres stay on the
            // enlarged level's first and last pixel.
            const int w = r.x1 - r.x0;
            const int h = r.yUp ? r.y0 - r.y1 : r.y1 - r.y0;
            r.x0 *= step;
            r.y0 *= step;
            // w was taken before x0 was scaled, as it must be. A width of 100 from 0 with step 2
            // ends at 99 * 2 + 1 = 199, and one level further at 198 * 2 + 1 = 397.
            r.x1 = (w - 1) * step + r.x0 + 1;
            r.y1 = (h - 1) * step + r.y0 + 1;
        }
        f /= step;
    }
    if (levelRect)
        *levelRect = r;
    if (factor)
        *factor = f;
    return pxs::ePxsOk;
}

const char* CGeoTileDriverRvrObj::GetOption(const char* key)
{
    return key && std::string(key) == "rvr" ? "enabled" : nullptr;
}

pxs::EPxsError CGeoTileDriverRvrObj::GetFileList(std::vector<std::string>* list)
{
    const pxs::EPxsError listed = CGeoTileDriverObj::GetFileList(list);
    // The folder is listed even if no level was ever stored; CPxsDriver::DestroyFiles passes over
    // entries that do not exist.
    if (listed == pxs::ePxsOk)
        list->push_back(m_highResFolder);
    return listed;
}

pxs::EPxsError CGeoTileDriverRvrObj::CopyFilesTo(const char* destination, pxs::ProgressCallback progress)
{
    const pxs::EPxsError copied = CGeoTileDriverObj::CopyFilesTo(destination, progress);
    if (copied != pxs::ePxsOk || !rvrIsFolder(m_highResFolder))
        return copied;
    std::string base;
    PathKit::SplitExtension(destination, &base, nullptr);
    std::string to = base + "_HIRES";
    PathKit::EnsureTrailingSlash(to);
    // A failed folder copy answers ePxsNotFound, the code on which CPxsDriver::CopyFiles removes
    // what has reached the destination.
    return PathKit::CopyFolderTree(m_highResFolder.c_str(), to.c_str()) ? pxs::ePxsOk : pxs::ePxsNotFound;
}

bool CGeoTileDriverRvrObj::HasNonDefaultPixels(const void* pixels, int stride, int width, int height)
{
    // Enlarged levels have a scale below 1, such as 0.5 for level -1 with factor 2, and answer
    // without looking at the pixels. The negated test also sends a NaN scale this way.
    if (!(m_scale >= 1))
        return true;
    return CGeoTileDriverObj::HasNonDefaultPixels(pixels, stride, width, height);
}
