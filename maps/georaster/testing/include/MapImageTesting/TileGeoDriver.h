/*
 * Keeps raster pixels in plain files, and keeps in the driver's memory what those files lack:
 * georeferences and read counts. A driver object gets its name from Open or OpenPyramidLevel,
 * which also load the header if there is one. Create can then write a new header, while ReadTile
 * and WriteTile work out tile file and byte offset from m_tile and m_info. The driver's pyramid,
 * file list and deletion calls by name go through a short-lived driver object. Driver objects hold
 * a plain pointer to their driver, so it has to outlive them.
 */
#pragma once
// A tiled georeferenced driver for the raster-source tests, type
// "geotile", for names ending in ".gtr" and ".rvr". A raster N is a text
// header N.hdr ("width height depth channels tile") and one raw file per
// stored tile under N.tiles/ ("<column>_<row>"), so a test sees with `find`
// which tiles exist. Reduced level n is the raster N.L<n>; high-resolution
// level -k (".rvr" only) the raster <N without extension>_HIRES/img_hires_<k>.
// The georeference of every name lives in the driver (a map by name), so
// that a raster reopened in the same process finds it again. Reads are
// counted by name.

#include <MapImage/GeoDriverObj.h>
#include <PixStore/Driver.h>
#include <PixStore/PixImage.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <strings.h>
#include <vector>

namespace maptest {

struct TileGeoRef {
    mrc::SProjDefn defn{};
    bool hasDefn = false;
    // Three triples in a row: map tie, pixel tie, scale. SetTiePoint and GetTiePoint copy them at
    // offsets 0, 3 and 6, so a change of order must be made in both.
    double tie[9] = {0, 0, 0, 0, 0, 0, 1, 1, 1};
    bool hasTie = false;
    int rasterType = 1;
};

class TileGeoDriver;

// Ignoring case, as the raster drivers compare extensions.
inline bool tileGeoEndsWith(const std::string& s, const char* tail)
{
    const size_t n = std::strlen(tail);
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

// The extension is cut only when the last dot comes after the last slash. With k = 2, "/d/map.rvr"
// gives "/d/map_HIRES/img_hires_2", while "/d.v1/map" keeps its whole path because its dot belongs
// to a folder.
inline std::string tileGeoHiresName(const std::string& base, int k)
{
    const size_t dot = base.find_last_of('.');
    const size_t slash = base.find_last_of('/');
    const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? base.substr(0, dot)
                                                                                                     : base;
    return stem + "_HIRES/img_hires_" + std::to_string(k);
}

// Level 0 is already the first reduced level, not the raster itself. For "a.rvr", level 0 gives
// "a.rvr.L0" and level -1 gives "a_HIRES/img_hires_1".
inline std::string tileGeoLevelName(const std::string& base, int level)
{
    return level >= 0 ? base + ".L" + std::to_string(level) : tileGeoHiresName(base, -level);
}

// Returns false for a missing header, fewer than five numbers or a non-positive width, height or
// tile size, and then leaves info alone. A failed parse may still have overwritten tile, so
// callers pass a local and copy it only after true.
inline bool tileGeoReadHeader(const std::string& name, pxs::SImageInfo& info, int& tile)
{
    std::ifstream in(name + ".hdr");
    int w = 0, h = 0, depth = 0, channels = 0;
    if (!(in >> w >> h >> depth >> channels >> tile) || w <= 0 || h <= 0 || tile <= 0)
        return false;
    info.rect = TmplRect<int>(0, 0, w, h);
    info.depth = static_cast<pxs::EPixelChannelDepth>(depth);
    info.channels = channels;
    // The header holds no colour model, so it follows from the channel count. A different model
    // passed to Create lasts only until the header is read again.
    info.colorModel = channels == 4 ? pxs::eColorRGBA : channels == 3 ? pxs::eColorRGB : pxs::eColorGrey;
    return true;
}

class TileGeoDriverObj : public CGeoDriverObj {
public:
    // CDriverObj is a virtual base, so this most derived class has to initialise it itself.
    TileGeoDriverObj(TileGeoDriver* driver, CPixImage* owner) : CDriverObj(owner), m_driver(driver) {}

    bool IsWritable() override { return true; }
    bool HasInternalPyramid() override { return false; }
    // Starts the raster anew under m_name, which must be set before. The default pixel and the
    // tile height are ignored: no tile is written here, and tiles are square with the width as
    // their side.
    pxs::EPxsError Create(const pxs::SImageInfo* info, const pxs::DefaultPixel*, const int* tw, const int*) override
    {
        if (!info || m_name.empty())
            return pxs::ePxsCannotWrite;
        if (tw && *tw > 0)
            m_tile = *tw;
        // Tiles left over from a raster with another tile size or depth would be read at wrong
        // offsets, so they go before the new header is written.
        RemoveFiles();
        std::error_code ec;
        // A high-resolution level lives in a folder that may not exist yet. If it cannot be made,
        // the header stream fails to open and the method returns ePxsCannotWrite.
        std::filesystem::create_directories(std::filesystem::path(m_name).parent_path(), ec);
        std::ofstream out(m_name + ".hdr", std::ios::trunc);
        out << info->rect.GetWidth() << ' ' << info->rect.GetHeight() << ' ' << static_cast<int>(info->depth) << ' '
            << info->channels << ' ' << m_tile << '\n';
        m_info = *info;
        std::filesystem::create_directories(m_name + ".tiles", ec);
        return out ? pxs::ePxsOk : pxs::ePxsCannotWrite;
    }
    // Removes this one name only: pyramid levels have names of their own, and the georeference
    // stays in the driver. Files already gone are no error.
    pxs::EPxsError RemoveFiles() override
    {
        std::error_code ec;
        std::filesystem::remove(m_name + ".hdr", ec);
        std::filesystem::remove_all(m_name + ".tiles", ec);
        return pxs::ePxsOk;
    }
    pxs::EPxsError CheckFileExists() override
    {
        if (m_name.empty())
            return pxs::ePxsNoFile;
        return std::filesystem::exists(m_name + ".hdr") ? pxs::ePxsOk : pxs::ePxsFileMissing;
    }
    pxs::EPxsError ReadTile(const TmplRect<int>* r, void* buffer, int stride) override;
    pxs::EPxsError WriteTile(const TmplRect<int>* r, const void* buffer, int stride) override;
    pxs::EPxsError GetImageInfo(pxs::SImageInfo* info, int* tw, int* th) override
    {
        if (info)
            *info = m_info;
        if (tw)
            *tw = m_tile;
        if (th)
            *th = m_tile;
        return pxs::ePxsOk;
    }
    // Probes headers up to the first gap: with L0, L1 and L3 on disk the result is 2. The driver's
    // GetPyramidCount passes null for hires, so that part is optional.
    pxs::EPxsError GetStoredPyramidCount(int* levels, int* hires) override
    {
        pxs::SImageInfo info;
        int tile = 0;
        int n = 0;
        while (tileGeoReadHeader(tileGeoLevelName(m_name, n), info, tile))
            ++n;
        *levels = n;
        if (hires) {
            int k = 0;
            while (IsRvr() && tileGeoReadHeader(tileGeoLevelName(m_name, -(k + 1)), info, tile))
                ++k;
            *hires = k;
        }
        return pxs::ePxsOk;
    }
    // The factor comes from the level number, not from the sizes on disk: level 0 gives 2, level 1
    // gives 4, level -1 gives 0.5. The outputs stay untouched if the level has no header.
    pxs::EPxsError GetStoredPyramidLevelInfo(int level, double* factor, TmplRect<int>* rect, int* tw,
                                             int* th) override
    {
        pxs::SImageInfo info;
        int tile = 0;
        if (!tileGeoReadHeader(tileGeoLevelName(m_name, level), info, tile))
            return pxs::ePxsLevelOutOfRange;
        *factor = level >= 0 ? double(1 << (level + 1)) : 1.0 / double(1 << -level);
        *rect = info.rect;
        *tw = *th = tile;
        return pxs::ePxsOk;
    }
    // Succeeds even when no header exists, so that Create can follow on the same object;
    // CheckFileExists tells the two cases apart. Without a header, m_info and m_tile keep their
    // earlier values.
    pxs::EPxsError Open(const char* name) override
    {
        if (!name)
            return pxs::ePxsNullText;
        m_name = name;
        m_base = name;
        int tile = 0;
        if (tileGeoReadHeader(m_name, m_info, tile))
            m_tile = tile;
        return pxs::ePxsOk;
    }
    pxs::EPxsError OpenPyramidLevel(const char* base, int level, double) override
    {
        // m_base keeps the name of the full raster because IsRvr looks at its extension; a level
        // name such as a.rvr.L0 no longer ends in .rvr.
        m_base = base ? base : "";
        m_name = tileGeoLevelName(m_base, level);
        int tile = 0;
        if (tileGeoReadHeader(m_name, m_info, tile))
            m_tile = tile;
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetImageScale(double* scale) override
    {
        *scale = 1.0;
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetPyramidCount(const TmplRect<int>*, int* count) override;
    pxs::EPxsError GetPyramidLevelGeometry(const TmplRect<int>* rect, int level, double* factor,
                                           TmplRect<int>* out, int* tw, int* th) override
    {
        if (!rect)
            return pxs::ePxsBadParameter;
        TmplRect<int> r = *rect;
        double f = 1;
        if (level >= 0) {
            for (int i = 0; i <= level; ++i) {
                // Halving rounds the far edge up, so an odd last column or row is kept. For the
                // rectangle 0,0,101,50 and level 1 the steps are 0,0,51,25 and then 0,0,26,13,
                // with factor 4.
                r = TmplRect<int>(r.x0 / 2, r.y0 / 2, (r.x1 + 1) / 2, (r.y1 + 1) / 2);
                f *= 2;
            }
        } else {
            for (int i = 0; i < -level; ++i) {
                r = TmplRect<int>(r.x0 * 2, r.y0 * 2, r.x1 * 2, r.y1 * 2);
                f /= 2;
            }
        }
        *factor = f;
        *out = r;
        if (tw)
            *tw = m_tile;
        if (th)
            *th = m_tile;
        return pxs::ePxsOk;
    }
    bool DoesTileExist(const TmplPoint<long>& tile) const override
    {
        return std::filesystem::exists(TilePath(tile.x, tile.y));
    }
    const char* GetOption(const char* key) override
    {
        return key && std::strcmp(key, "rvr") == 0 && IsRvr() ? "enabled" : nullptr;
    }
    CDriver* GetDriver() override;
    const char* GetFileName() override { return m_name.empty() ? nullptr : m_name.c_str(); }
    pxs::EPxsError GetFileList(std::vector<std::string>* list) override
    {
        list->push_back(m_name + ".hdr");
        list->push_back(m_name + ".tiles");
        return pxs::ePxsOk;
    }
    pxs::EPxsError CopyFilesTo(const char*, pxs::ProgressCallback) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError CreateIfMissing(const pxs::SImageInfo* info, const pxs::DefaultPixel* fill, const int* tw,
                                   const int* th) override
    {
        return CheckFileExists() == pxs::ePxsOk ? pxs::ePxsOk : Create(info, fill, tw, th);
    }
    pxs::EPxsError EndWrite() override { return pxs::ePxsOk; }
    // Changes only the value in memory, which the next Create writes to the header. Once tiles
    // exist, another size would lead ReadTile and WriteTile to the wrong files.
    pxs::EPxsError SetTileSize(int w, int) override
    {
        if (w > 0)
            m_tile = w;
        return pxs::ePxsOk;
    }

    pxs::EPxsError ReadProjDefn(mrc::SProjDefn& defn) override;
    pxs::EPxsError WriteProjDefn(const mrc::SProjDefn& defn) override;
    pxs::EPxsError GetTiePoint(double* mapTie, double* pixelTie, double* scale) override;
    pxs::EPxsError SetTiePoint(const double* mapTie, const double* pixelTie, const double* scale,
                               const GeoRect&) override;
    pxs::EPxsError GetLevelTiePoint(int, double*, double*, double*) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError SetRasterType(int type) override;
    pxs::EPxsError GetRasterType(int* type) override;

    std::string TilePath(long x, long y) const
    {
        return m_name + ".tiles/" + std::to_string(x) + "_" + std::to_string(y);
    }
    bool IsRvr() const { return tileGeoEndsWith(m_base, ".rvr"); }
    // The depth enumerator's value serves as the number of bytes per channel; tile offsets and
    // file sizes rest on that.
    int PixelBytes() const { return static_cast<int>(m_info.depth) * m_info.channels; }

    TileGeoDriver* m_driver;
    std::string m_name;
    std::string m_base;
    pxs::SImageInfo m_info;
    int m_tile = 64;
};

class TileGeoDriver : public CDriver {
public:
    CDriverObj* CreateDriverObj(CPixImage* image, int) override { return new TileGeoDriverObj(this, image); }
    void DestroyDriverObj(CDriverObj* obj) override { delete obj; }
    const char* GetType() const override { return "geotile"; }
    bool CanOpen(const char* file) override
    {
        const std::string name = file ? file : "";
        return tileGeoEndsWith(name, ".gtr") || tileGeoEndsWith(name, ".rvr");
    }
    bool IsGeoDriver() const override { return true; }
    pxs::EPxsError GetImageInfo(const char* file, pxs::SImageInfo* info, int* tw, int* th) override
    {
        pxs::SImageInfo read;
        int tile = 0;
        if (!file || !tileGeoReadHeader(file, read, tile))
            return pxs::ePxsCannotRead;
        if (info)
            *info = read;
        if (tw)
            *tw = tile;
        if (th)
            *th = tile;
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetPyramidCount(const char* file, int* count) override
    {
        TileGeoDriverObj obj(this, nullptr);
        obj.Open(file);
        return obj.GetStoredPyramidCount(count, nullptr);
    }
    pxs::EPxsError GetPyramidLevelInfo(const char* file, int level, double* factor, TmplRect<int>* rect, int* tw,
                                       int* th) override
    {
        TileGeoDriverObj obj(this, nullptr);
        obj.Open(file);
        return obj.GetStoredPyramidLevelInfo(level, factor, rect, tw, th);
    }
    pxs::EPxsError CopyFiles(const char*, const char*, pxs::ProgressCallback) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError GetFileList(const char* file, std::vector<std::string>* list) override
    {
        TileGeoDriverObj obj(this, nullptr);
        obj.Open(file);
        return obj.GetFileList(list);
    }
    pxs::EPxsError DestroyFiles(const char* file, pxs::ProgressCallback) override
    {
        TileGeoDriverObj obj(this, nullptr);
        obj.Open(file);
        return obj.RemoveFiles();
    }

    // Creates a default entry for an unknown name, so the has flags tell whether anything was set.
    // The reference stays valid when other names are added, as std::map does not move its
    // elements. Names match by exact spelling, and a level has an entry apart from its base.
    TileGeoRef& RefOf(const std::string& name)
    {
        std::lock_guard<std::mutex> hold(lock);
        return refs[name];
    }
    int ReadsOf(const std::string& name)
    {
        std::lock_guard<std::mutex> hold(lock);
        return reads[name];
    }
    void ClearReads()
    {
        std::lock_guard<std::mutex> hold(lock);
        reads.clear();
    }

    std::mutex lock;
    std::map<std::string, TileGeoRef> refs;
    std::map<std::string, int> reads;
    int levels = 3;
};

inline CDriver* TileGeoDriverObj::GetDriver() { return m_driver; }

// Reports a configured number, whatever is on disk; GetStoredPyramidCount is the one that looks
// for files.
inline pxs::EPxsError TileGeoDriverObj::GetPyramidCount(const TmplRect<int>*, int* count)
{
    *count = IsRvr() ? 0 : m_driver->levels;
    return pxs::ePxsOk;
}

// The rectangle must lie within one tile, as only its top left corner picks the file. An absent
// tile is no error: its pixels come from the owner's default pixel, or are zero without an owner.
inline pxs::EPxsError TileGeoDriverObj::ReadTile(const TmplRect<int>* r, void* buffer, int stride)
{
    if (!r || !buffer)
        return pxs::ePxsBadParameter;
    {
        // Counted before the file is opened, so reads of absent tiles count too. The inner block
        // releases the lock before the file access.
        std::lock_guard<std::mutex> hold(m_driver->lock);
        ++m_driver->reads[m_name];
    }
    const long x = r->x0 / m_tile, y = r->y0 / m_tile;
    const int bytes = PixelBytes();
    const int width = r->GetWidth() * bytes;
    std::ifstream in(TilePath(x, y), std::ios::binary);
    const pxs::DefaultPixel fill = GetOwner() ? GetOwner()->GetDefaultPixel() : pxs::DefaultPixel{0};
    for (int j = 0; j < r->GetHeight(); ++j) {
        char* row = static_cast<char*>(buffer) + static_cast<long>(j) * stride;
        if (in) {
            // With m_tile 64 and r starting at (70, 130), the file is 1_2 and the first row begins
            // at pixel (130 - 128) * 64 + (70 - 64) = 134, times bytes. Rows in the file are
            // m_tile wide even at the image border.
            const long offset = (static_cast<long>(r->y0 - y * m_tile + j) * m_tile + (r->x0 - x * m_tile)) * bytes;
            in.seekg(offset);
            in.read(row, width);
        } else {
            for (int i = 0; i < r->GetWidth(); ++i)
                for (int c = 0; c < m_info.channels; ++c) {
                    char* at = row + i * bytes + c * static_cast<int>(m_info.depth);
                    if (m_info.depth == pxs::ePixelDepth32F)
                        std::memcpy(at, &fill.f, 4);
                    else
                        std::memset(at, fill.i & 0xff, static_cast<size_t>(m_info.depth));
                }
        }
    }
    return pxs::ePxsOk;
}

inline pxs::EPxsError TileGeoDriverObj::WriteTile(const TmplRect<int>* r, const void* buffer, int stride)
{
    if (!r || !buffer)
        return pxs::ePxsBadParameter;
    const long x = r->x0 / m_tile, y = r->y0 / m_tile;
    const int bytes = PixelBytes();
    const std::string path = TilePath(x, y);
    std::error_code ec;
    std::filesystem::create_directories(m_name + ".tiles", ec);
    // A new tile is laid out at full size in zeros, so rows can be placed by seeking. What is not
    // written then reads as zero, unlike an absent tile, which reads as the default pixel.
    if (!std::filesystem::exists(path)) {
        std::ofstream make(path, std::ios::binary);
        const std::vector<char> zero(static_cast<size_t>(m_tile) * m_tile * bytes, 0);
        make.write(zero.data(), static_cast<std::streamsize>(zero.size()));
    }
    // Opening for both reading and writing keeps the existing bytes, where output alone would
    // truncate the tile. This mode does not create a file, so the step above has to come first.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    for (int j = 0; j < r->GetHeight() && out; ++j) {
        const long offset = (static_cast<long>(r->y0 - y * m_tile + j) * m_tile + (r->x0 - x * m_tile)) * bytes;
        out.seekp(offset);
        out.write(static_cast<const char*>(buffer) + static_cast<long>(j) * stride, r->GetWidth() * bytes);
    }
    return out ? pxs::ePxsOk : pxs::ePxsCannotWrite;
}

inline pxs::EPxsError TileGeoDriverObj::ReadProjDefn(mrc::SProjDefn& defn)
{
    TileGeoRef& ref = m_driver->RefOf(m_name);
    if (!ref.hasDefn)
        return pxs::ePxsCannotRead;
    defn = ref.defn;
    return pxs::ePxsOk;
}

inline pxs::EPxsError TileGeoDriverObj::WriteProjDefn(const mrc::SProjDefn& defn)
{
    TileGeoRef& ref = m_driver->RefOf(m_name);
    ref.defn = defn;
    ref.hasDefn = true;
    return pxs::ePxsOk;
}

inline pxs::EPxsError TileGeoDriverObj::GetTiePoint(double* mapTie, double* pixelTie, double* scale)
{
    TileGeoRef& ref = m_driver->RefOf(m_name);
    if (!ref.hasTie)
        return pxs::ePxsNotSupported;
    std::memcpy(mapTie, ref.tie, 3 * sizeof(double));
    std::memcpy(pixelTie, ref.tie + 3, 3 * sizeof(double));
    std::memcpy(scale, ref.tie + 6, 3 * sizeof(double));
    return pxs::ePxsOk;
}

inline pxs::EPxsError TileGeoDriverObj::SetTiePoint(const double* mapTie, const double* pixelTie,
                                                    const double* scale, const GeoRect&)
{
    TileGeoRef& ref = m_driver->RefOf(m_name);
    std::memcpy(ref.tie, mapTie, 3 * sizeof(double));
    std::memcpy(ref.tie + 3, pixelTie, 3 * sizeof(double));
    std::memcpy(ref.tie + 6, scale, 3 * sizeof(double));
    ref.hasTie = true;
    return pxs::ePxsOk;
}

inline pxs::EPxsError TileGeoDriverObj::SetRasterType(int type)
{
    m_driver->RefOf(m_name).rasterType = type;
    return pxs::ePxsOk;
}

// There is no flag for an unset type: a name without one gives the default from TileGeoRef.
inline pxs::EPxsError TileGeoDriverObj::GetRasterType(int* type)
{
    *type = m_driver->RefOf(m_name).rasterType;
    return pxs::ePxsOk;
}

}  // namespace maptest
