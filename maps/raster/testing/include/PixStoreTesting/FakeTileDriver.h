/*
 * Gives the library a complete storage backend whose data, call counts and failures a test can
 * inspect or steer. The driver matches names by extension and makes the per-image objects; these
 * branch on the driver's storage kind and keep the name, header values and tile edge they last
 * opened or created. Store, counters and failure switches sit in the driver, so its objects share
 * them. An object takes its name from Open or OpenPyramidLevel and its pixel size from a header,
 * GDAL or Create, and file-backed transfers need both. Several by-name queries of the driver open
 * a temporary object without an owner and pass the question on.
 */
#pragma once
// The one fake raster driver of the map stack's tests, configured by a
// FakeTileFormat: its type, the extensions it opens, where its tiles live
// and the tile size it reports. It counts the calls the library makes and
// fails the operations a test asks it to fail.
//
// Storage:
//  Memory     files are entries of a store in the driver, tiles byte blocks
//             keyed by their rectangle; a tile never written reads as zeros.
//  EnviRaw    one raw file of interleaved pixels (rows top-down) with an ENVI
//             header "<file>.hdr" beside it, so GDAL reads what was written;
//             a transfer outside the image is refused.
//  TileFiles  a text header N.hdr ("width height depth channels tile") and one
//             raw file per stored tile under N.tiles/ ("<column>_<row>");
//             reduced level n is the raster N.L<n>, high-resolution level -k
//             (".rvr" only) <N without extension>_HIRES/img_hires_<k>; a
//             missing tile reads as the image's default pixel.
//  GdalFile   a file GDAL reads (pixels by RasterIO, one tile the whole
//             image), read-only.

#include <PixStore/Driver.h>
#include <PixStore/DriverObj.h>
#include <PixStore/PixImage.h>

#include <gdal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace pxs_test {

enum class FakeStorage { Memory, EnviRaw, TileFiles, GdalFile };

// Untouched, these values describe an in-memory driver for names ending in ".m". The storage kind
// belongs to the driver, so every object it makes stores its tiles the same way.
struct FakeTileFormat {
    std::string type = "mem";
    std::vector<std::string> extensions{".m"};
    FakeStorage storage = FakeStorage::Memory;
    bool ignoreCase = false;  // extensions compared as the plug-in drivers do
    // EnviRaw: the tile size the driver reports for a file by name.
    int reportedTileWidth = 256;
    // Used only when the driver is asked about a file by name; an opened object answers 256 x 256
    // for EnviRaw whatever stands here.
    int reportedTileHeight = 256;
    // TileFiles: the pyramid levels a raster other than ".rvr" reports.
    int levels = 3;
};

// One store per driver, shared by its objects and guarded by its own lock. A tile is found only by
// the exact rectangle it was written with: after a write of (0, 0, 64, 64), a read of (0, 0, 32,
// 32) finds no entry and yields zeros.
struct MemoryStore {
    std::mutex lock;
    std::set<std::string> files;
    // (file, x0, y0, x1, y1) -> rows of the tile
    std::map<std::tuple<std::string, int, int, int, int>, std::vector<char>> tiles;
};

// The counters are atomic, so transfers on several threads can add to them without a lock. Nothing
// here resets them; a test that wants the calls of one step compares values before and after it.
struct CallCounts {
    std::atomic<int> reads{0};
    std::atomic<int> writes{0};
    std::atomic<int> endWrites{0};
    std::atomic<int> createIfMissing{0};
    std::atomic<int> writesAfterEnd{0};  // a write that came after EndWrite in one series
    // Counted by the raw-file transfer alone, when a write's rectangle leaves the image or has its
    // corners in the wrong order. Such a write also fails.
    std::atomic<int> writesPastImage{0};
    std::atomic<int> canOpen{0};
    // Key and value pairs in the order they were set. Only the Memory storage records them; for
    // the other kinds the option goes to the base class.
    std::vector<std::pair<std::string, std::string>> options;
};

// Switches that a test sets while images are open. They are looked at on each transfer and nothing
// here clears them, so a failure lasts until the test turns it off.
struct Failures {
    std::atomic<bool> read{false};
    std::atomic<bool> write{false};
    // A write of the tile whose rectangle starts here fails.
    std::atomic<int> writeX0{-1};
    // Both coordinates must match for the write to fail. With (-1, -1) no tile that starts at a
    // non-negative position is affected.
    std::atomic<int> writeY0{-1};
};

// The raw ENVI format under the type "rawtile", for names ending in ".raw".
inline FakeTileFormat rawTileFormat()
{
    FakeTileFormat format;
    format.type = "rawtile";
    format.extensions = {".raw"};
    format.storage = FakeStorage::EnviRaw;
    return format;
}

// The length test comes first because the tail is located by subtracting sizes; a shorter name
// would otherwise give a pointer before the string. A name equal to the tail matches too: ".raw"
// ends with ".raw".
inline bool fakeEndsWith(const std::string& s, const std::string& tail, bool ignoreCase)
{
    if (s.size() < tail.size())
        return false;
    const char* at = s.c_str() + s.size() - tail.size();
    return ignoreCase ? strcasecmp(at, tail.c_str()) == 0 : tail.compare(at) == 0;
}

// Fills info from the header beside the file, and leaves it untouched when the header is missing,
// does not start with "ENVI" or lacks a positive size or band count. Callers may therefore pass
// their live info and ignore the result.
inline bool ReadEnviHeader(const std::string& file, pxs::SImageInfo& info)
{
    std::ifstream in(file + ".hdr");
    std::string line;
    if (!std::getline(in, line) || line.rfind("ENVI", 0) != 0)
        return false;
    int samples = 0, lines = 0, bands = 0, type = 0;
    while (std::getline(in, line)) {
        // Lines without "=" carry no value and are passed over. Keys that are not wanted, such as
        // the description, get a meaningless number that no branch below picks up.
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = line.substr(0, eq);
        // Cuts the blanks before the "=", so "data type = 4" gives the key "data type". For a key
        // of blanks only the search returns npos, npos + 1 wraps to 0 and the whole key is erased.
        key.erase(key.find_last_not_of(' ') + 1);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "samples")
            samples = value;
        else if (key == "lines")
            lines = value;
        else if (key == "bands")
            bands = value;
        else if (key == "data type")
            type = value;
    }
    if (samples <= 0 || lines <= 0 || bands <= 0)
        return false;
    info.rect = TmplRect<int>(0, 0, samples, lines);
    info.channels = bands;
    // The type numbers mirror those Create writes: 2 for 16 bits, 4 for floats. Any other number,
    // or no such line, is taken as 8 bits, so a new depth has to be added in both places.
    info.depth = type == 2 ? pxs::ePixelDepth16 : type == 4 ? pxs::ePixelDepth32F : pxs::ePixelDepth8;
    info.colorModel = bands == 4 ? pxs::eColorRGBA : bands == 3 ? pxs::eColorRGB : pxs::eColorGrey;
    return true;
}

// A dot counts as the start of an extension only after the last slash. "d/a.rvr" with k = 1 gives
// "d/a_HIRES/img_hires_1", while in "d.x/a" the dot belongs to the directory and the whole name is
// kept as the stem.
inline std::string tileFilesHiresName(const std::string& base, int k)
{
    const size_t dot = base.find_last_of('.');
    const size_t slash = base.find_last_of('/');
    const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? base.substr(0, dot)
                                                                                                     : base;
    return stem + "_HIRES/img_hires_" + std::to_string(k);
}

// Level 0 is the first reduced level, not the raster itself: "a" gives "a.L0". Negative levels
// count upwards in resolution, so -2 names img_hires_2.
inline std::string tileFilesLevelName(const std::string& base, int level)
{
    return level >= 0 ? base + ".L" + std::to_string(level) : tileFilesHiresName(base, -level);
}

// The five numbers must stand in the order Create writes them. On failure info is unchanged, but
// tile may already have been overwritten; that is why Open and OpenPyramidLevel read into a local
// and copy it to m_tile only on success.
inline bool tileFilesReadHeader(const std::string& name, pxs::SImageInfo& info, int& tile)
{
    std::ifstream in(name + ".hdr");
    int w = 0, h = 0, depth = 0, channels = 0;
    if (!(in >> w >> h >> depth >> channels >> tile) || w <= 0 || h <= 0 || tile <= 0)
        return false;
    info.rect = TmplRect<int>(0, 0, w, h);
    info.depth = static_cast<pxs::EPixelChannelDepth>(depth);
    info.channels = channels;
    info.colorModel = channels == 4 ? pxs::eColorRGBA : channels == 3 ? pxs::eColorRGB : pxs::eColorGrey;
    return true;
}

// What GDAL's file holds in the library's terms: 1 to 4 bands of bytes or
// floats.
inline bool GdalImageInfo(GDALDatasetH ds, pxs::SImageInfo& info)
{
    // A null dataset counts as zero bands, so callers can pass the result of GDALOpen unchecked
    // and get false for a file that did not open.
    const int bands = ds ? GDALGetRasterCount(ds) : 0;
    if (bands < 1 || bands > 4)
        return false;
    // The first band's type stands for the whole file. Bands of another type are converted by
    // RasterIO, which is asked for this one type when a tile is read.
    const GDALDataType type = GDALGetRasterDataType(GDALGetRasterBand(ds, 1));
    if (type != GDT_Byte && type != GDT_Float32)
        return false;
    info.rect = TmplRect<int>(0, 0, GDALGetRasterXSize(ds), GDALGetRasterYSize(ds));
    info.channels = bands;
    info.depth = type == GDT_Float32 ? pxs::ePixelDepth32F : pxs::ePixelDepth8;
    info.colorModel = bands == 4 ? pxs::eColorRGBA : bands == 3 ? pxs::eColorRGB : pxs::eColorGrey;
    return true;
}

class FakeTileDriver;

// One opened raster, or one pyramid level of it. It refers to the driver without owning it, so the
// driver has to outlive it, and it owns the GDAL dataset when the storage is GdalFile.
class FakeTileDriverObj : public virtual CDriverObj {
public:
    FakeTileDriverObj(FakeTileDriver* driver, CPixImage* owner);
    ~FakeTileDriverObj() override
    {
        if (m_ds)
            GDALClose(m_ds);
    }
    // A copy would hold the same dataset handle, and the two destructors would close it twice.
    FakeTileDriverObj(const FakeTileDriverObj&) = delete;
    FakeTileDriverObj& operator=(const FakeTileDriverObj&) = delete;

    bool IsWritable() override { return Storage() != FakeStorage::GdalFile; }
    bool HasInternalPyramid() override { return false; }
    pxs::EPxsError Create(const pxs::SImageInfo* info, const pxs::DefaultPixel*, const int* tw, const int*) override;
    pxs::EPxsError RemoveFiles() override;
    pxs::EPxsError CheckFileExists() override;
    pxs::EPxsError ReadTile(const TmplRect<int>* r, void* buffer, int stride) override;
    pxs::EPxsError WriteTile(const TmplRect<int>* r, const void* buffer, int stride) override;
    pxs::EPxsError GetImageInfo(pxs::SImageInfo* info, int* tw, int* th) override;
    pxs::EPxsError GetStoredPyramidCount(int* levels, int* hires) override;
    pxs::EPxsError GetStoredPyramidLevelInfo(int level, double* factor, TmplRect<int>* rect, int* tw,
                                             int* th) override;
    pxs::EPxsError SetOption(const char* key, const char* value) override;
    pxs::EPxsError Open(const char* name) override;
    pxs::EPxsError OpenPyramidLevel(const char* base, int level, double factor) override;
    pxs::EPxsError GetImageScale(double* scale) override
    {
        *scale = m_scale;
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetPyramidCount(const TmplRect<int>*, int* count) override;
    pxs::EPxsError GetPyramidLevelGeometry(const TmplRect<int>* rect, int level, double* factor, TmplRect<int>* out,
                                           int* tw, int* th) override;
    bool DoesTileExist(const TmplPoint<long>& tile) const override
    {
        return Storage() == FakeStorage::TileFiles ? std::filesystem::exists(TilePath(tile.x, tile.y))
                                                   : CDriverObj::DoesTileExist(tile);
    }
    const char* GetOption(const char* key) override
    {
        return key && std::strcmp(key, "rvr") == 0 && IsRvr() ? "enabled" : nullptr;
    }
    CDriver* GetDriver() override;
    const char* GetFileName() override { return m_name.empty() ? nullptr : m_name.c_str(); }
    pxs::EPxsError GetFileList(std::vector<std::string>* list) override;
    pxs::EPxsError CopyFilesTo(const char*, pxs::ProgressCallback) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError CreateIfMissing(const pxs::SImageInfo* info, const pxs::DefaultPixel* fill, const int* tw,
                                   const int* th) override;
    pxs::EPxsError EndWrite() override;
    // Tiles are square here, so the height is ignored. The edge decides both which file holds a
    // pixel and where in that file it lies, so it has to be set before Create, which records it in
    // the header; tiles written with another edge would be read from wrong places.
    pxs::EPxsError SetTileSize(int w, int) override
    {
        if (Storage() == FakeStorage::TileFiles && w > 0)
            m_tile = w;
        return pxs::ePxsOk;
    }

protected:
    FakeStorage Storage() const;
    std::string TilePath(long x, long y) const
    {
        return m_name + ".tiles/" + std::to_string(x) + "_" + std::to_string(y);
    }
    // Looks at the base name, not at m_name, so an opened level still counts as part of its ".rvr"
    // raster: the name "a.rvr.L0" no longer ends in ".rvr", but its base "a.rvr" does.
    bool IsRvr() const { return Storage() == FakeStorage::TileFiles && fakeEndsWith(m_base, ".rvr", true); }
    // The value of the depth enumeration serves as the number of bytes per channel. A TileFiles
    // header with depth 1 and 3 channels thus means 3 bytes per pixel, and all offsets below rest
    // on this.
    int PixelBytes() const { return static_cast<int>(m_info.depth) * m_info.channels; }
    // Widened before the first multiplication, since the product soon passes the range of int:
    // 50000 x 50000 pixels of 4 bytes are 10,000,000,000 bytes.
    long long FileBytes() const
    {
        return static_cast<long long>(m_info.rect.GetWidth()) * m_info.rect.GetHeight() * PixelBytes();
    }
    pxs::EPxsError TransferRaw(const TmplRect<int>* r, char* buffer, int stride, bool write);
    pxs::EPxsError ReadFromTileFile(const TmplRect<int>* r, void* buffer, int stride);
    pxs::EPxsError WriteToTileFile(const TmplRect<int>* r, const void* buffer, int stride);
    pxs::EPxsError ReadFromMemory(const TmplRect<int>* r, void* buffer, int stride);
    pxs::EPxsError WriteToMemory(const TmplRect<int>* r, const void* buffer, int stride);

    FakeTileDriver* m_driver;
    // The name whose files or store entries this object uses; for a pyramid level it is the
    // level's own name.
    std::string m_name;
    // The name the raster was opened under, or the base passed for a TileFiles level. It is kept
    // apart from m_name because only it still shows the raster's extension.
    std::string m_base;
    pxs::SImageInfo m_info;
    double m_scale = 1;
    int m_tile = 64;
    // Set by EndWrite and cleared by CreateIfMissing; a tile written in between is counted as
    // late.
    bool m_seriesEnded = false;
    GDALDatasetH m_ds = nullptr;
};

class FakeTileDriver : public CDriver {
public:
    explicit FakeTileDriver(FakeTileFormat format = {}) : m_format(std::move(format)) {}
    // The in-memory driver of type `type` for names ending in `suffix`.
    FakeTileDriver(std::string type, std::string suffix)
    {
        m_format.type = std::move(type);
        m_format.extensions = {std::move(suffix)};
    }

    CDriverObj* CreateDriverObj(CPixImage* image, int) override { return new FakeTileDriverObj(this, image); }
    void DestroyDriverObj(CDriverObj* obj) override { delete obj; }
    const char* GetType() const override { return m_format.type.c_str(); }
    // Decides by name alone, so a file that does not exist yet can be claimed and then created. A
    // null name is treated as empty. The call is counted whatever the answer.
    bool CanOpen(const char* file) override
    {
        ++calls.canOpen;
        const std::string name = file ? file : "";
        for (const std::string& extension : m_format.extensions)
            if (fakeEndsWith(name, extension, m_format.ignoreCase))
                return true;
        return false;
    }
    bool IsGeoDriver() const override { return false; }
    pxs::EPxsError GetImageInfo(const char* file, pxs::SImageInfo* info, int* tw, int* th) override;
    pxs::EPxsError GetPyramidCount(const char* file, int* count) override
    {
        if (Storage() != FakeStorage::TileFiles) {
            *count = 0;
            return pxs::ePxsOk;
        }
        // Open's result is not needed: the count comes from probing the level headers, so a raster
        // without any simply has 0 levels. No image stands behind this object, hence the null
        // owner.
        FakeTileDriverObj obj(this, nullptr);
        obj.Open(file);
        return obj.GetStoredPyramidCount(count, nullptr);
    }
    pxs::EPxsError GetPyramidLevelInfo(const char* file, int level, double* factor, TmplRect<int>* rect, int* tw,
                                       int* th) override
    {
        // The refusals differ: the in-memory store does not support the question at all, whereas
        // the file kinds without levels answer that the level is out of range.
        if (Storage() == FakeStorage::Memory)
            return pxs::ePxsNotSupported;
        if (Storage() != FakeStorage::TileFiles)
            return pxs::ePxsLevelOutOfRange;
        FakeTileDriverObj obj(this, nullptr);
        obj.Open(file);
        return obj.GetStoredPyramidLevelInfo(level, factor, rect, tw, th);
    }
    pxs::EPxsError CopyFiles(const char*, const char*, pxs::ProgressCallback) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError GetFileList(const char* file, std::vector<std::string>* list) override
    {
        if (Storage() == FakeStorage::Memory) {
            list->push_back(file);
            return pxs::ePxsOk;
        }
        if (Storage() != FakeStorage::TileFiles)
            return pxs::ePxsNotSupported;
        FakeTileDriverObj obj(this, nullptr);
        obj.Open(file);
        return obj.GetFileList(list);
    }
    pxs::EPxsError DestroyFiles(const char* file, pxs::ProgressCallback) override
    {
        if (Storage() != FakeStorage::TileFiles)
            return pxs::ePxsNotSupported;
        // Removes the header and tile directory of the named raster only. Its pyramid levels are
        // rasters with names of their own and stay until they are destroyed by those names.
        FakeTileDriverObj obj(this, nullptr);
        obj.Open(file);
        return obj.RemoveFiles();
    }

    FakeStorage Storage() const { return m_format.storage; }
    FakeTileFormat& Format() { return m_format; }
    const FakeTileFormat& Format() const { return m_format; }

    // Counts each read attempt, including those made to fail. A level is listed under its own
    // name, for example "a.m.0" for level 0 of the in-memory "a.m". Asking for a name never read
    // adds it with 0.
    int ReadsOf(const std::string& name)
    {
        std::lock_guard<std::mutex> hold(lock);
        return readsByName[name];
    }
    void ClearReads()
    {
        std::lock_guard<std::mutex> hold(lock);
        readsByName.clear();
    }

    MemoryStore store;
    CallCounts calls;
    Failures fail;
    // Guards readsByName alone; the tile store has a separate lock.
    std::mutex lock;
    std::map<std::string, int> readsByName;

private:
    FakeTileFormat m_format;
};

inline FakeTileDriverObj::FakeTileDriverObj(FakeTileDriver* driver, CPixImage* owner)
    : CDriverObj(owner), m_driver(driver)
{
}

inline CDriver* FakeTileDriverObj::GetDriver() { return m_driver; }

inline FakeStorage FakeTileDriverObj::Storage() const { return m_driver->Storage(); }

// Answers from the file without an object. Everything is gathered in locals and handed out at the
// end, so the caller's values stay unchanged on an error, and any of the three outputs may be
// null.
inline pxs::EPxsError FakeTileDriver::GetImageInfo(const char* file, pxs::SImageInfo* info, int* tw, int* th)
{
    pxs::SImageInfo read;
    int tileWidth = 0, tileHeight = 0;
    switch (Storage()) {
    case FakeStorage::Memory:
        return pxs::ePxsNotSupported;
    case FakeStorage::EnviRaw:
        if (!file || !ReadEnviHeader(file, read))
            return pxs::ePxsCannotRead;
        tileWidth = m_format.reportedTileWidth;
        tileHeight = m_format.reportedTileHeight;
        break;
    case FakeStorage::TileFiles:
        if (!file || !tileFilesReadHeader(file, read, tileWidth))
            return pxs::ePxsCannotRead;
        tileHeight = tileWidth;
        break;
    case FakeStorage::GdalFile: {
        GDALDatasetH ds = file ? GDALOpen(file, GA_ReadOnly) : nullptr;
        const bool ok = GdalImageInfo(ds, read);
        // Closed before the result is judged, so a file with unsupported bands or types does not
        // leave its dataset open.
        if (ds)
            GDALClose(ds);
        if (!ok)
            return pxs::ePxsCannotRead;
        tileWidth = read.rect.GetWidth();
        tileHeight = read.rect.GetHeight();
        break;
    }
    }
    if (info)
        *info = read;
    if (tw)
        *tw = tileWidth;
    if (th)
        *th = tileHeight;
    return pxs::ePxsOk;
}

// Makes the raster under the name set earlier by Open or OpenPyramidLevel; without a name each
// writable storage kind returns an error. The default pixel and the tile height are not used,
// since nothing on disk records them.
inline pxs::EPxsError FakeTileDriverObj::Create(const pxs::SImageInfo* info, const pxs::DefaultPixel*, const int* tw,
                                                const int*)
{
    switch (Storage()) {
    case FakeStorage::Memory: {
        if (m_name.empty())
            return pxs::ePxsNoFile;
        std::lock_guard<std::mutex> hold(m_driver->store.lock);
        // Only registers the name. Tiles already stored under it remain readable until RemoveFiles
        // erases them.
        m_driver->store.files.insert(m_name);
        if (info)
            m_info = *info;
        return pxs::ePxsOk;
    }
    case FakeStorage::EnviRaw: {
        if (!info || m_name.empty())
            return pxs::ePxsCannotWrite;
        const int type = info->depth == pxs::ePixelDepth16 ? 2 : info->depth == pxs::ePixelDepth32F ? 4 : 1;
        std::ofstream hdr(m_name + ".hdr", std::ios::trunc);
        // The layout lines must agree with TransferRaw: "bip" keeps a pixel's channels side by
        // side, and a header offset of 0 puts pixel (0, 0) at byte 0 of the raw file. Changing one
        // without the other would make GDAL and the driver see different pixels.
        hdr << "ENVI\ndescription = {PixStore test raster}\nsamples = " << info->rect.GetWidth()
            << "\nlines = " << info->rect.GetHeight() << "\nbands = " << info->channels
            << "\nheader offset = 0\nfile type = ENVI Standard\ndata type = " << type
            << "\ninterleave = bip\nbyte order = 0\n";
        if (!hdr)
            return pxs::ePxsCannotWrite;
        // Has to come before the file is sized, because FileBytes works from m_info.
        m_info = *info;
        const int fd = ::open(m_name.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return pxs::ePxsCannotWrite;
        // Extends the empty file with zeros to its full length, 15,000 bytes for 100 x 50 pixels
        // of 3 bytes. Without it, reading a pixel not yet written would come up short, and
        // TransferRaw treats a short read as an error.
        const bool sized = ::ftruncate(fd, FileBytes()) == 0;
        ::close(fd);
        return sized ? pxs::ePxsOk : pxs::ePxsCannotWrite;
    }
    case FakeStorage::TileFiles: {
        if (!info || m_name.empty())
            return pxs::ePxsCannotWrite;
        if (tw && *tw > 0)
            m_tile = *tw;
        // Old tiles must go first. Reading decides by the existence of a tile file, so one left
        // from an earlier raster of this name would show up as pixels of the new one, possibly cut
        // with another tile edge.
        RemoveFiles();
        std::error_code ec;
        // High-resolution levels live in a "_HIRES" directory that may not exist yet. An error
        // here is ignored, since the header then cannot be opened and the stream reports the
        // failure.
        std::filesystem::create_directories(std::filesystem::path(m_name).parent_path(), ec);
        std::ofstream out(m_name + ".hdr", std::ios::trunc);
        out << info->rect.GetWidth() << ' ' << info->rect.GetHeight() << ' ' << static_cast<int>(info->depth) << ' '
            << info->channels << ' ' << m_tile << '\n';
        m_info = *info;
        std::filesystem::create_directories(m_name + ".tiles", ec);
        return out ? pxs::ePxsOk : pxs::ePxsCannotWrite;
    }
    case FakeStorage::GdalFile:
        break;
    }
    return pxs::ePxsNotWritable;
}

inline pxs::EPxsError FakeTileDriverObj::RemoveFiles()
{
    switch (Storage()) {
    case FakeStorage::Memory: {
        std::lock_guard<std::mutex> hold(m_driver->store.lock);
        m_driver->store.files.erase(m_name);
        // Erasing from a map invalidates only the erased element, and erase returns the next one,
        // so the loop can remove all tiles of this name while walking the store.
        for (auto it = m_driver->store.tiles.begin(); it != m_driver->store.tiles.end();)
            it = std::get<0>(it->first) == m_name ? m_driver->store.tiles.erase(it) : std::next(it);
        return pxs::ePxsOk;
    }
    case FakeStorage::EnviRaw:
        ::unlink(m_name.c_str());
        ::unlink((m_name + ".hdr").c_str());
        return pxs::ePxsOk;
    case FakeStorage::TileFiles: {
        // Taking an error code keeps these calls from throwing on a file system error. The outcome
        // is not passed on, so removing a raster that does not exist succeeds, as Create relies on
        // for a new name.
        std::error_code ec;
        std::filesystem::remove(m_name + ".hdr", ec);
        std::filesystem::remove_all(m_name + ".tiles", ec);
        return pxs::ePxsOk;
    }
    case FakeStorage::GdalFile:
        break;
    }
    return pxs::ePxsNotSupported;
}

inline pxs::EPxsError FakeTileDriverObj::CheckFileExists()
{
    // Tested before the name, because here existence means that Open obtained a dataset, not that
    // a header lies beside the file.
    if (Storage() == FakeStorage::GdalFile)
        return m_ds ? pxs::ePxsOk : pxs::ePxsFileMissing;
    if (m_name.empty())
        return pxs::ePxsNoFile;
    switch (Storage()) {
    case FakeStorage::Memory: {
        std::lock_guard<std::mutex> hold(m_driver->store.lock);
        return m_driver->store.files.count(m_name) ? pxs::ePxsOk : pxs::ePxsFileMissing;
    }
    // For both remaining kinds the header stands for the raster; the raw file or the tile
    // directory is not looked at.
    default: {
        struct stat st;
        return ::stat((m_name + ".hdr").c_str(), &st) == 0 ? pxs::ePxsOk : pxs::ePxsFileMissing;
    }
    }
}

inline pxs::EPxsError FakeTileDriverObj::ReadTile(const TmplRect<int>* r, void* buffer, int stride)
{
    ++m_driver->calls.reads;
    {
        // Held for this block only, so it is free again before the in-memory read takes the
        // store's lock. The two are never held together and cannot deadlock.
        std::lock_guard<std::mutex> hold(m_driver->lock);
        ++m_driver->readsByName[m_name];
    }
    if (m_driver->fail.read)
        return pxs::ePxsCannotRead;
    switch (Storage()) {
    case FakeStorage::Memory:
        return ReadFromMemory(r, buffer, stride);
    case FakeStorage::EnviRaw:
        return TransferRaw(r, static_cast<char*>(buffer), stride, false);
    case FakeStorage::TileFiles:
        return ReadFromTileFile(r, buffer, stride);
    case FakeStorage::GdalFile:
        break;
    }
    if (!m_ds || !r || !buffer)
        return pxs::ePxsBadParameter;
    const GDALDataType type = m_info.depth == pxs::ePixelDepth32F ? GDT_Float32 : GDT_Byte;
    // The three spacings ask GDAL for interleaved pixels: for RGB bytes, 3 from pixel to pixel,
    // the caller's stride from row to row and 1 from band to band. The null band list means bands
    // 1 to m_info.channels in order.
    const CPLErr err = GDALDatasetRasterIO(m_ds, GF_Read, r->x0, r->y0, r->GetWidth(), r->GetHeight(), buffer,
                                           r->GetWidth(), r->GetHeight(), type, m_info.channels, nullptr,
                                           PixelBytes(), stride, static_cast<int>(m_info.depth));
    return err == CE_None ? pxs::ePxsOk : pxs::ePxsCannotRead;
}

inline pxs::EPxsError FakeTileDriverObj::WriteTile(const TmplRect<int>* r, const void* buffer, int stride)
{
    if (Storage() == FakeStorage::GdalFile)
        return pxs::ePxsNotWritable;
    // This failure returns before the counters, so the refused tile is missing from calls.writes.
    // A write failed through fail.write below is counted.
    if (r && r->x0 == m_driver->fail.writeX0 && r->y0 == m_driver->fail.writeY0)
        return pxs::ePxsCannotWrite;
    ++m_driver->calls.writes;
    if (m_seriesEnded)
        ++m_driver->calls.writesAfterEnd;
    if (m_driver->fail.write)
        return pxs::ePxsCannotWrite;
    switch (Storage()) {
    case FakeStorage::Memory:
        return WriteToMemory(r, buffer, stride);
    case FakeStorage::EnviRaw:
        // One function moves data both ways and so takes a writable buffer. With the last argument
        // true it only reads from it, which makes dropping const harmless here.
        return TransferRaw(r, static_cast<char*>(const_cast<void*>(buffer)), stride, true);
    default:
        return WriteToTileFile(r, buffer, stride);
    }
}

inline pxs::EPxsError FakeTileDriverObj::ReadFromMemory(const TmplRect<int>* r, void* buffer, int stride)
{
    std::lock_guard<std::mutex> hold(m_driver->store.lock);
    const auto it = m_driver->store.tiles.find({m_name, r->x0, r->y0, r->x1, r->y1});
    if (it == m_driver->store.tiles.end()) {
        // A tile never written reads as zeros, as in a new file.
        for (int y = 0; y < r->GetHeight(); ++y)
            std::memset(static_cast<char*>(buffer) + static_cast<size_t>(y) * stride, 0, static_cast<size_t>(stride));
        return pxs::ePxsOk;
    }
    // The row length is recovered from the block: 12,288 bytes over 64 rows give 192. It equals
    // the stride the tile was written with, padding included, so the reader's buffer needs a
    // stride at least that large.
    const size_t rowBytes = it->second.size() / static_cast<size_t>(r->GetHeight());
    for (int y = 0; y < r->GetHeight(); ++y)
        std::memcpy(static_cast<char*>(buffer) + static_cast<size_t>(y) * stride, it->second.data() + y * rowBytes, rowBytes);
    return pxs::ePxsOk;
}

inline pxs::EPxsError FakeTileDriverObj::WriteToMemory(const TmplRect<int>* r, const void* buffer, int stride)
{
    std::lock_guard<std::mutex> hold(m_driver->store.lock);
    // Whole strides are stored, not just the pixels, because m_info may not describe the image:
    // opening an in-memory name or level does not fill it.
    const size_t rowBytes = static_cast<size_t>(stride);
    std::vector<char> rows(rowBytes * static_cast<size_t>(r->GetHeight()));
    for (int y = 0; y < r->GetHeight(); ++y)
        std::memcpy(rows.data() + y * rowBytes, static_cast<const char*>(buffer) + static_cast<size_t>(y) * stride, rowBytes);
    m_driver->store.tiles[{m_name, r->x0, r->y0, r->x1, r->y1}] = std::move(rows);
    return pxs::ePxsOk;
}

inline pxs::EPxsError FakeTileDriverObj::TransferRaw(const TmplRect<int>* r, char* buffer, int stride, bool write)
{
    if (!r || !buffer)
        return pxs::ePxsBadParameter;
    const TmplRect<int>& img = m_info.rect;
    // The right and bottom edges are exclusive, so x1 may equal the image's x1. An empty rectangle
    // inside the image passes and moves no bytes.
    if (r->x0 < img.x0 || r->y0 < img.y0 || r->x1 > img.x1 || r->y1 > img.y1 || r->x0 > r->x1 || r->y0 > r->y1) {
        if (write)
            ++m_driver->calls.writesPastImage;
        return write ? pxs::ePxsCannotWrite : pxs::ePxsCannotRead;
    }
    const int fd = ::open(m_name.c_str(), write ? O_WRONLY : O_RDONLY);
    if (fd < 0)
        return write ? pxs::ePxsCannotWrite : pxs::ePxsCannotRead;
    const long long pixel = PixelBytes();
    const long long rowBytes = (r->x1 - r->x0) * pixel;
    bool ok = true;
    for (int y = r->y0; ok && y < r->y1; ++y) {
        // Rows follow each other without padding. In an image 100 pixels wide with 3 bytes each,
        // pixel (5, 2) starts at (2 * 100 + 5) * 3 = 615. The row is widened first, so large files
        // do not overflow int.
        const off_t at = static_cast<off_t>(((static_cast<long long>(y) - img.y0) * img.GetWidth() + (r->x0 - img.x0)) * pixel);
        char* row = buffer + static_cast<std::ptrdiff_t>(y - r->y0) * stride;
        const ssize_t n = write ? ::pwrite(fd, row, static_cast<size_t>(rowBytes), at)
                                : ::pread(fd, row, static_cast<size_t>(rowBytes), at);
        // A transfer of fewer bytes than asked counts as a failure and ends the loop; it is not
        // resumed.
        ok = n == rowBytes;
    }
    ::close(fd);
    if (!ok)
        return write ? pxs::ePxsCannotWrite : pxs::ePxsCannotRead;
    return pxs::ePxsOk;
}

inline pxs::EPxsError FakeTileDriverObj::ReadFromTileFile(const TmplRect<int>* r, void* buffer, int stride)
{
    if (!r || !buffer)
        return pxs::ePxsBadParameter;
    // Only the tile holding the top left corner is opened, so the rectangle must not cross a tile
    // border. With an edge of 64, x0 = 130 lies in column 2, at pixel 130 - 128 = 2 of that tile.
    const long x = r->x0 / m_tile, y = r->y0 / m_tile;
    const int bytes = PixelBytes();
    const int width = r->GetWidth() * bytes;
    std::ifstream in(TilePath(x, y), std::ios::binary);
    const pxs::DefaultPixel fill = GetOwner() ? GetOwner()->GetDefaultPixel() : pxs::DefaultPixel{0};
    for (int j = 0; j < r->GetHeight(); ++j) {
        char* row = static_cast<char*>(buffer) + static_cast<long>(j) * stride;
        if (in) {
            // A tile file holds full rows of m_tile pixels even where the tile hangs over the
            // image's edge, so the row step is the tile edge and not the width of the rectangle.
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

inline pxs::EPxsError FakeTileDriverObj::WriteToTileFile(const TmplRect<int>* r, const void* buffer, int stride)
{
    if (!r || !buffer)
        return pxs::ePxsBadParameter;
    const long x = r->x0 / m_tile, y = r->y0 / m_tile;
    const int bytes = PixelBytes();
    const std::string path = TilePath(x, y);
    std::error_code ec;
    std::filesystem::create_directories(m_name + ".tiles", ec);
    // A new tile file is filled with zeros to its full size before the first write, so each later
    // offset lies inside it. After a partial write the rest of the tile therefore reads as zeros;
    // the default pixel appears only where no file exists.
    if (!std::filesystem::exists(path)) {
        std::ofstream make(path, std::ios::binary);
        const std::vector<char> zero(static_cast<size_t>(m_tile) * m_tile * bytes, 0);
        make.write(zero.data(), static_cast<std::streamsize>(zero.size()));
    }
    // Opening for both input and output neither creates nor truncates the file. Output alone would
    // empty it and lose pixels written to the same tile earlier.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    for (int j = 0; j < r->GetHeight() && out; ++j) {
        const long offset = (static_cast<long>(r->y0 - y * m_tile + j) * m_tile + (r->x0 - x * m_tile)) * bytes;
        out.seekp(offset);
        out.write(static_cast<const char*>(buffer) + static_cast<long>(j) * stride, r->GetWidth() * bytes);
    }
    return out ? pxs::ePxsOk : pxs::ePxsCannotWrite;
}

inline pxs::EPxsError FakeTileDriverObj::GetImageInfo(pxs::SImageInfo* info, int* tw, int* th)
{
    if (info)
        *info = m_info;
    // The in-memory store leaves the tile size to the library.
    if (Storage() == FakeStorage::Memory)
        return pxs::ePxsOk;
    const int width = Storage() == FakeStorage::EnviRaw ? 256
                      : Storage() == FakeStorage::TileFiles ? m_tile
                                                            : m_info.rect.GetWidth();
    const int height = Storage() == FakeStorage::EnviRaw ? 256
                       : Storage() == FakeStorage::TileFiles ? m_tile
                                                             : m_info.rect.GetHeight();
    if (tw)
        *tw = width;
    if (th)
        *th = height;
    return pxs::ePxsOk;
}

inline pxs::EPxsError FakeTileDriverObj::GetStoredPyramidCount(int* levels, int* hires)
{
    if (Storage() != FakeStorage::TileFiles) {
        *levels = 0;
        if (hires && Storage() == FakeStorage::GdalFile)
            *hires = 0;
        return pxs::ePxsOk;
    }
    pxs::SImageInfo info;
    int tile = 0;
    int n = 0;
    // Levels are counted upwards from 0 until the first header that cannot be read, so a gap hides
    // what follows: with L0 and L2 present but no L1, the count is 1.
    while (tileFilesReadHeader(tileFilesLevelName(m_name, n), info, tile))
        ++n;
    *levels = n;
    if (hires) {
        int k = 0;
        // High-resolution levels start at -1, hence k + 1. For a raster that is not ".rvr" the
        // loop ends at once with 0.
        while (IsRvr() && tileFilesReadHeader(tileFilesLevelName(m_name, -(k + 1)), info, tile))
            ++k;
        *hires = k;
    }
    return pxs::ePxsOk;
}

// The factor is the size of a level's pixel in pixels of the base: level 0 gives 2, level 2 gives
// 8, level -1 gives 0.5. The rectangle and tile edge come from the level's own header, so a level
// without one is out of range.
inline pxs::EPxsError FakeTileDriverObj::GetStoredPyramidLevelInfo(int level, double* factor, TmplRect<int>* rect,
                                                                   int* tw, int* th)
{
    pxs::SImageInfo info;
    int tile = 0;
    if (Storage() != FakeStorage::TileFiles || !tileFilesReadHeader(tileFilesLevelName(m_name, level), info, tile))
        return pxs::ePxsLevelOutOfRange;
    *factor = level >= 0 ? double(1 << (level + 1)) : 1.0 / double(1 << -level);
    *rect = info.rect;
    *tw = *th = tile;
    return pxs::ePxsOk;
}

inline pxs::EPxsError FakeTileDriverObj::SetOption(const char* key, const char* value)
{
    if (Storage() != FakeStorage::Memory)
        return CDriverObj::SetOption(key, value);
    m_driver->calls.options.emplace_back(key, value);
    return pxs::ePxsOk;
}

// Apart from GdalFile, opening succeeds even when nothing is there, which lets Create follow for a
// new name. CheckFileExists tells the difference; until then m_info keeps its former values.
inline pxs::EPxsError FakeTileDriverObj::Open(const char* name)
{
    if (!name)
        return pxs::ePxsNullText;
    m_name = name;
    m_base = name;
    int tile = 0;
    switch (Storage()) {
    case FakeStorage::Memory:
        break;
    case FakeStorage::EnviRaw:
        ReadEnviHeader(m_name, m_info);
        break;
    case FakeStorage::TileFiles:
        if (tileFilesReadHeader(m_name, m_info, tile))
            m_tile = tile;
        break;
    case FakeStorage::GdalFile:
        // Nothing here registers GDAL's drivers, so that must have been done before the first
        // open.
        m_ds = GDALOpen(name, GA_ReadOnly);
        return m_ds && GdalImageInfo(m_ds, m_info) ? pxs::ePxsOk : pxs::ePxsCannotRead;
    }
    return pxs::ePxsOk;
}

// Switches the object to a level under that level's own name; the level need not exist yet. In
// memory, level 0 of "a.m" becomes "a.m.0" and the factor is kept for GetImageScale, while
// TileFiles loads the level's header if there is one.
inline pxs::EPxsError FakeTileDriverObj::OpenPyramidLevel(const char* base, int level, double factor)
{
    if (Storage() == FakeStorage::Memory) {
        m_name = std::string(base) + "." + std::to_string(level);
        m_scale = factor;
        return pxs::ePxsOk;
    }
    if (Storage() != FakeStorage::TileFiles)
        return pxs::ePxsNotSupported;
    m_base = base ? base : "";
    m_name = tileFilesLevelName(m_base, level);
    int tile = 0;
    if (tileFilesReadHeader(m_name, m_info, tile))
        m_tile = tile;
    return pxs::ePxsOk;
}

// The number of levels the raster should have, taken from the format, whereas
// GetStoredPyramidCount tells how many are on disk. The rectangle plays no part.
inline pxs::EPxsError FakeTileDriverObj::GetPyramidCount(const TmplRect<int>*, int* count)
{
    *count = Storage() == FakeStorage::TileFiles && !IsRvr() ? m_driver->Format().levels : 0;
    return pxs::ePxsOk;
}

inline pxs::EPxsError FakeTileDriverObj::GetPyramidLevelGeometry(const TmplRect<int>* rect, int level, double* factor,
                                                                 TmplRect<int>* out, int* tw, int* th)
{
    if (Storage() != FakeStorage::TileFiles)
        return pxs::ePxsNotSupported;
    if (!rect)
        return pxs::ePxsBadParameter;
    TmplRect<int> r = *rect;
    double f = 1;
    if (level >= 0) {
        for (int i = 0; i <= level; ++i) {
            // Halves once per level and rounds the far edge up so that no border pixel is lost: a
            // width of 101 becomes 51, 26 and 13 for levels 0, 1 and 2, with a factor of 8 at the
            // last. Halving step by step keeps each level consistent with the one before it.
            r = TmplRect<int>(r.x0 / 2, r.y0 / 2, (r.x1 + 1) / 2, (r.y1 + 1) / 2);
            f *= 2;
        }
    } else {
        // Going up needs no rounding. Level -1 doubles the rectangle once and gives 0.5, the same
        // factor GetStoredPyramidLevelInfo reports.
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

inline pxs::EPxsError FakeTileDriverObj::GetFileList(std::vector<std::string>* list)
{
    switch (Storage()) {
    case FakeStorage::EnviRaw:
        list->push_back(m_name);
        list->push_back(m_name + ".hdr");
        break;
    case FakeStorage::TileFiles:
        list->push_back(m_name + ".hdr");
        // This entry is a directory, so a caller that copies or deletes the listed paths has to
        // handle it as a whole.
        list->push_back(m_name + ".tiles");
        break;
    default:
        list->push_back(m_name);
        break;
    }
    return pxs::ePxsOk;
}

// Starts a new series of writes, even if the raster exists. An existing raster is kept as it is:
// its size, depth and tile edge are not compared with the arguments.
inline pxs::EPxsError FakeTileDriverObj::CreateIfMissing(const pxs::SImageInfo* info, const pxs::DefaultPixel* fill,
                                                         const int* tw, const int* th)
{
    ++m_driver->calls.createIfMissing;
    m_seriesEnded = false;
    if (Storage() == FakeStorage::GdalFile)
        return CheckFileExists();
    return CheckFileExists() == pxs::ePxsOk ? pxs::ePxsOk : Create(info, fill, tw, th);
}

// Only marks the end of the series. Later writes still go through, but each one adds to
// writesAfterEnd until CreateIfMissing begins the next series.
inline pxs::EPxsError FakeTileDriverObj::EndWrite()
{
    ++m_driver->calls.endWrites;
    m_seriesEnded = true;
    return pxs::ePxsOk;
}

}  // namespace pxs_test
