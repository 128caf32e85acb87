/*
 * Stores a raster as a small header file plus one TIFF or JPEG file per tile in a "_Data" folder
 * beside it, with reduced levels as further rasters in a "_FILES" folder. Open derives the folders
 * from the header's name, LoadHeader turns the header's tags into the image description, and
 * Create writes a new header from one. ReadTile and WriteTile split a pixel rectangle into tiles
 * and pass them to ReadOneTile and WriteOneTile. A missing tile file stands for default pixels, a
 * convention that reading, writing and region deletion all share. Codec work on headers and tiles
 * is serialised by the plug-in-wide GbrIoLock.
 */
#include "TileDriver.h"

#include "GbrIoLock.h"
#include "JpegCodec.h"
#include "Tiff.h"

#include <PathKit/PathKit.h>
#include <PixStore/PixStore.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Upper bound for the level search in GetStoredPyramidCount, which otherwise ends at the first
// missing level.
constexpr int kTileMaxLevels = 64;

bool tileIsFile(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool tileIsFolder(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Threads writing tiles of one folder race to create it: one that loses
// finds the folder made by the winner.
bool tileEnsureFolder(const std::string& folder)
{
    return tileIsFolder(folder) || PathKit::CreateDirectoryTree(folder) || tileIsFolder(folder);
}

}  // namespace

// --- CTileDriver ---

CDriverObj* CTileDriver::CreateDriverObj(CPixImage* image, int) { return new (std::nothrow) CTileDriverObj(this, image); }

void CTileDriver::DestroyDriverObj(CDriverObj* obj) { delete obj; }

const char* CTileDriver::GetType() const { return "gbr"; }

// Decides by the name alone; the file is neither opened nor required to exist.
bool CTileDriver::CanOpen(const char* file) { return HasExtension(file, "gbr"); }

// Only the file's extension is lowered before the comparison, so the wanted extension must be
// passed in lower case and without a dot: "A.GBR" matches "gbr".
bool CTileDriver::HasExtension(const char* file, const char* extension)
{
    if (!file || !extension)
        return false;
    std::string found;
    PathKit::SplitFileName(file, nullptr, &found);
    if (found.size() != std::strlen(extension))
        return false;
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes;
    // hence the cast.
    for (char& c : found)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return found == extension;
}

bool CTileDriver::IsGeoDriver() const { return false; }

// --- CTileDriverObj ---

CTileDriverObj::CTileDriverObj(CPxsDriver* driver, CPixImage* owner) : CDriverObj(owner), CPxsDriverObj(driver, owner)
{
}

CTileDriverObj::~CTileDriverObj() = default;

bool CTileDriverObj::IsWritable() { return true; }

// Reduced levels live in files of their own, reached through OpenPyramidLevel.
bool CTileDriverObj::HasInternalPyramid() { return false; }

// Keeps the format number and the tile extension in step, since GetTilePath uses one and the
// codecs are chosen by the other. An unknown format changes neither.
void CTileDriverObj::SetTileFormat(int format)
{
    if (format != 0 && format != 1)
        return;
    m_tileFormat = format;
    m_tileExtension = format == 1 ? ".jpg" : ".tif";
}

// Puts the suffix on the name without its extension, so "maps/a.gbr" with "_Data" gives
// "maps/a_Data/". The closing slash matters because GetTilePath appends the file name directly.
std::string CTileDriverObj::FolderOf(const std::string& name, const char* suffix)
{
    std::string base;
    PathKit::SplitExtension(name, &base, nullptr);
    std::string folder = base + suffix;
    // Names that begin with two slashes or backslashes get their closing slash here instead of
    // from PathKit, and an existing one of either kind is kept.
    const bool network = name.rfind("\\\\", 0) == 0 || name.rfind("//", 0) == 0;
    if (network) {
        if (folder.empty() || (folder.back() != '/' && folder.back() != '\\'))
            folder.push_back('/');
    } else {
        PathKit::EnsureTrailingSlash(folder);
    }
    return folder;
}

// A missing header is no error, so an object can be bound to a raster that Create is yet to write.
// A header that exists but cannot be loaded ends the call before the folders are derived.
pxs::EPxsError CTileDriverObj::Open(const char* name)
{
    if (!name)
        return pxs::ePxsNullText;
    m_fileName = name;
    if (HeaderExists()) {
        const pxs::EPxsError loaded = LoadHeader();
        if (loaded != pxs::ePxsOk)
            return loaded;
    }
    m_tileFolder = FolderOf(m_fileName, "_Data");
    m_pyramidFolder = FolderOf(m_fileName, "_FILES");
    return pxs::ePxsOk;
}

pxs::EPxsError CTileDriverObj::LoadHeader()
{
    SAutoLock io(GbrIoLock());
    if (!HeaderExists())
        return pxs::ePxsFileMissing;
    // Marks the attempt even if reading fails below, whereas m_headerLoaded is set only after all
    // fields are filled.
    m_headerTried = 1;
    CTiff tiff;
    tiff.fileName = m_fileName;
    if (!tiff.ReadHeaderFile())
        return pxs::ePxsCannotRead;
    // Depth and sample format must agree as tiffSampleFormatFor writes them; 16-bit unsigned data,
    // for example, is refused.
    pxs::EPixelChannelDepth depth;
    if (tiff.bitsPerSample == 8 && tiff.sampleFormat == 1)
        depth = pxs::ePixelDepth8;
    else if (tiff.bitsPerSample == 16 && tiff.sampleFormat == 2)
        depth = pxs::ePixelDepth16;
    else if (tiff.bitsPerSample == 32 && tiff.sampleFormat == 3)
        depth = pxs::ePixelDepth32F;
    else
        return pxs::ePxsNoDriver;
    // Photometric 1 is grey with black as zero and 2 is RGB. A channel count that does not fit the
    // model is refused, so grey with alpha does not load.
    pxs::EColorModel model;
    if (tiff.photometric == 1 && tiff.samplesPerPixel == 1)
        model = pxs::eColorGrey;
    else if (tiff.photometric == 2 && tiff.samplesPerPixel == 3)
        model = pxs::eColorRGB;
    else if (tiff.photometric == 2 && tiff.samplesPerPixel == 4)
        model = pxs::eColorRGBA;
    else
        return pxs::ePxsNoDriver;
    m_info.depth = depth;
    m_info.channels = tiff.samplesPerPixel;
    m_info.colorModel = model;
    // The rectangle starts at 0,0. tiff.width is already the raster's full width here, because
    // ReadHeader prefers the Gbr tags to the size of the tile map.
    m_info.rect = TmplRect<int>(0, 0, static_cast<int>(tiff.width), static_cast<int>(tiff.height));
    m_tileWidth = static_cast<int>(tiff.gbrTileWidth);
    m_tileHeight = static_cast<int>(tiff.gbrTileHeight);
    // Without the tag the current default pixel stays. With it, the 32 bits are taken over
    // unchanged.
    if (tiff.hasDefaultPixel) {
        pxs::DefaultPixel value;
        value.i = static_cast<std::int32_t>(tiff.defaultPixel);
        SetDefaultPixelValue(value);
    }
    // A header without the format tag leaves the value at 0, which means TIFF tiles.
    if (tiff.tileFileFormat == 0 || tiff.tileFileFormat == 1)
        SetTileFormat(static_cast<int>(tiff.tileFileFormat));
    m_subDirSize = static_cast<int>(tiff.subDirSize);
    m_headerLoaded = 1;
    return pxs::ePxsOk;
}

// Writes the header only; tile files appear when WriteTile is called. The fill argument is
// ignored, and the stored default pixel comes from DefaultPixelValue.
pxs::EPxsError CTileDriverObj::Create(const pxs::SImageInfo* info, const pxs::DefaultPixel*, const int* tileWidth,
                                      const int* tileHeight)
{
    if (!info)
        return pxs::ePxsBadParameter;
    if (m_fileName.empty())
        return pxs::ePxsNoFile;
    // If either side is unset both become 1024, so a half-set size is not kept. The arguments,
    // when given, then override each side separately.
    if (m_tileWidth == 0 || m_tileHeight == 0)
        m_tileWidth = m_tileHeight = 1024;
    const pxs::EPxsError folder = EnsureFolder();
    if (folder != pxs::ePxsOk)
        return folder;
    if (tileWidth)
        m_tileWidth = *tileWidth;
    if (tileHeight)
        m_tileHeight = *tileHeight;
    const int width = info->rect.x1 - info->rect.x0;
    // With yUp set the top edge has the larger y, so the difference is reversed: y0 = 600 and y1 =
    // 0 give a height of 600. Either way a wrongly ordered rectangle comes out as zero or less and
    // is refused below.
    const int height = info->rect.yUp ? info->rect.y0 - info->rect.y1 : info->rect.y1 - info->rect.y0;
    const int depth = static_cast<int>(info->depth);
    if (width <= 0 || height <= 0 || m_tileWidth <= 0 || m_tileHeight <= 0 || info->channels <= 0)
        return pxs::ePxsBadImageInfo;
    CTiff tiff;
    tiff.fileName = m_fileName;
    tiff.width = static_cast<std::uint32_t>(width);
    tiff.height = static_cast<std::uint32_t>(height);
    // The depth enum's value is the number of bytes per sample, so 1, 2 and 4 become 8, 16 and 32
    // bits.
    tiff.bitsPerSample = static_cast<std::uint16_t>(8 * depth);
    tiff.samplesPerPixel = static_cast<std::uint16_t>(info->channels);
    tiff.photometric = info->colorModel == pxs::eColorGrey ? 1 : 2;
    tiff.gbrTileWidth = static_cast<std::uint32_t>(m_tileWidth);
    tiff.gbrTileHeight = static_cast<std::uint32_t>(m_tileHeight);
    tiff.tileFileFormat = static_cast<std::uint32_t>(m_tileFormat);
    tiff.subDirSize = static_cast<std::uint32_t>(std::max(m_subDirSize, 0));
    tiff.defaultPixel = static_cast<std::uint32_t>(DefaultPixelValue().i);
    // The tile map holds the library's fill value, 0.
    const pxs::DefaultPixel mapFill{};
    if (!tiff.WriteHeaderFile(&mapFill))
        return pxs::ePxsNotWritten;
    // An object that had read another header reads the new one at its next use.
    SAutoLock guard(m_lock);
    m_headerLoaded = 0;
    return pxs::ePxsOk;
}

// Tries each deletion even after one has failed, because the call stands before "&& ok". Files and
// folders that do not exist count as removed.
pxs::EPxsError CTileDriverObj::RemoveFiles()
{
    bool ok = true;
    if (tileIsFile(m_fileName))
        ok = PathKit::DeleteFileAt(m_fileName) && ok;
    for (const std::string* folder : {&m_tileFolder, &m_pyramidFolder})
        if (tileIsFolder(*folder))
            ok = PathKit::DeleteFolderTree(folder->c_str(), true) && ok;
    return ok ? pxs::ePxsOk : pxs::ePxsCannotRemoveFiles;
}

// Deletes the whole tile file of each tile the rectangle touches, including pixels outside the
// rectangle; ReadTile then gives default pixels there. It reports success even if the header
// cannot be loaded or a file was not there.
pxs::EPxsError CTileDriverObj::DestroyRegionOnFile(const TmplRect<int>& rect)
{
    if (EnsureHeader() != pxs::ePxsOk)
        return pxs::ePxsOk;
    std::vector<TmplPoint<long>> tiles;
    if (GetTilesInRect(&rect, &tiles) != pxs::ePxsOk)
        return pxs::ePxsOk;
    for (const TmplPoint<long>& t : tiles) {
        const std::string path = GetTilePath(t.x, t.y);
        if (!path.empty())
            ::unlink(path.c_str());
    }
    return pxs::ePxsOk;
}

// The path is empty until Open has set the tile folder; callers rely on that to detect an unbound
// object.
std::string CTileDriverObj::GetTilePath(long x, long y) const
{
    if (m_tileFolder.empty())
        return std::string();
    char name[128];
    // With a subfolder size, tiles are grouped in blocks named after their first tile. For size
    // 10, tile 23,7 goes to "imgTile_20_0/imgTile_23_7" plus the extension, as 10 * (23 / 10) = 20
    // and 10 * (7 / 10) = 0. Changing the size for an existing raster would make its tiles
    // unfindable.
    if (m_subDirSize > 0) {
        const long s = m_subDirSize;
        std::snprintf(name, sizeof name, "imgTile_%ld_%ld/imgTile_%ld_%ld%s", s * (x / s), s * (y / s), x, y,
                      m_tileExtension.c_str());
    } else {
        std::snprintf(name, sizeof name, "imgTile_%ld_%ld%s", x, y, m_tileExtension.c_str());
    }
    return m_tileFolder + name;
}

// Writes width pixels in each row and leaves the rest of the stride alone, so a part inside a
// larger buffer can be filled. All channels get the same sample value.
pxs::EPxsError CTileDriverObj::FillDefault(unsigned char* part, int stride, int width, int height)
{
    const pxs::DefaultPixel value = DefaultPixelValue();
    const int depth = static_cast<int>(m_info.depth);
    const std::size_t samples = static_cast<std::size_t>(width) * m_info.channels;
    for (int r = 0; r < height; ++r) {
        unsigned char* row = part + static_cast<std::size_t>(r) * stride;
        if (depth == 1) {
            std::memset(row, value.i & 0xFF, samples);
        } else if (depth == 2) {
            // The low 16 bits are the sample. memcpy is used because the caller's buffer need not
            // be aligned for wider types.
            const std::uint16_t v = static_cast<std::uint16_t>(value.i);
            for (std::size_t i = 0; i < samples; ++i)
                std::memcpy(row + 2 * i, &v, 2);
        } else if (depth == 4) {
            for (std::size_t i = 0; i < samples; ++i)
                std::memcpy(row + 4 * i, &value.i, 4);
        } else {
            return pxs::ePxsNotApplicable;
        }
    }
    return pxs::ePxsOk;
}

// Reads a complete tile, so the target needs m_tileHeight rows that are stride bytes apart. The
// lock is held until return, covering the codec's whole open, read and close.
pxs::EPxsError CTileDriverObj::ReadOneTile(long x, long y, unsigned char* target, int stride)
{
    const std::string path = GetTilePath(x, y);
    SAutoLock io(GbrIoLock());
    if (m_tileFormat == 1) {
        if (m_info.channels == 4) {
            // The tile file holds RGB: alpha comes back opaque.
            std::vector<unsigned char> rgb(static_cast<std::size_t>(m_tileWidth) * 3 * m_tileHeight);
            if (!ReadJpegTile(path, rgb.data(), m_tileWidth * 3, m_tileWidth, m_tileHeight, 3))
                return pxs::ePxsCannotRead;
            for (int r = 0; r < m_tileHeight; ++r)
                for (int c = 0; c < m_tileWidth; ++c) {
                    unsigned char* p = target + static_cast<std::size_t>(r) * stride + 4 * c;
                    std::memcpy(p, &rgb[(static_cast<std::size_t>(r) * m_tileWidth + c) * 3], 3);
                    p[3] = 255;
                }
            return pxs::ePxsOk;
        }
        return ReadJpegTile(path, target, stride, m_tileWidth, m_tileHeight, m_info.channels) ? pxs::ePxsOk
                                                                                              : pxs::ePxsCannotRead;
    }
    CTiff tiff;
    tiff.fileName = path;
    // The tile height caps the rows written to the target, whatever height the file itself claims.
    if (!tiff.ReadTileFile(target, stride, static_cast<std::uint32_t>(m_tileHeight)))
        return pxs::ePxsCannotRead;
    return pxs::ePxsOk;
}

// Fills the buffer tile by tile, with the buffer's first byte standing for the rectangle's top
// left corner. A tile that cannot be read is reported and makes the final result an error, but
// other rows are still delivered.
pxs::EPxsError CTileDriverObj::ReadTile(const TmplRect<int>* tileRect, void* buffer, int stride)
{
    const pxs::EPxsError loaded = EnsureHeader();
    if (loaded != pxs::ePxsOk)
        return loaded;
    if (!tileRect || !buffer || stride <= 0)
        return pxs::ePxsBadParameter;
    TmplRect<int> range;
    const pxs::EPxsError ranged = GetTileRange(tileRect, &range);
    if (ranged != pxs::ePxsOk)
        return ranged;
    const int bpp = GetBytesPerPixel();
    const bool single = range.x1 - range.x0 == 1 && range.y1 - range.y0 == 1;
    auto* out = static_cast<unsigned char*>(buffer);
    pxs::EPxsError result = pxs::ePxsOk;
    std::vector<unsigned char> scratch;
    for (long ty = range.y0; ty < range.y1; ++ty) {
        for (long tx = range.x0; tx < range.x1; ++tx) {
            const TmplRect<int> tile(static_cast<int>(tx * m_tileWidth), static_cast<int>(ty * m_tileHeight),
                                     static_cast<int>((tx + 1) * m_tileWidth), static_cast<int>((ty + 1) * m_tileHeight));
            // Only pixels inside the tile, the request and the image count. With 1024-pixel tiles,
            // an image 1500 wide and a request for x 1000 to 1600, tile 1 contributes 1024 to
            // 1500, and its data starts 24 pixels into the buffer row.
            TmplRect<int> part = tile.Intersect(*tileRect).Intersect(m_info.rect);
            if (part.IsEmpty())
                continue;
            unsigned char* at = out + static_cast<std::ptrdiff_t>(part.y0 - tileRect->y0) * stride +
                                static_cast<std::ptrdiff_t>(part.x0 - tileRect->x0) * bpp;
            const std::string path = GetTilePath(tx, ty);
            // An absent file is a normal state, because WriteOneTile does not keep TIFF tiles made
            // of default pixels only.
            if (!tileIsFile(path)) {
                const pxs::EPxsError filled = FillDefault(at, stride, part.GetWidth(), part.GetHeight());
                if (filled != pxs::ePxsOk)
                    return filled;
                continue;
            }
            pxs::EPxsError read;
            if (single && tile.x0 == tileRect->x0 && tile.y0 == tileRect->y0) {
                // The library's case: one tile into a buffer of one full tile.
                read = ReadOneTile(tx, ty, out, stride);
            } else {
                // Any other rectangle: through a tile of our own, copying
                // only what lies inside the caller's rectangle.
                const int tileStride = m_tileWidth * bpp;
                // Cleared for each tile, so a file smaller than a full tile leaves zeros and not
                // pixels of the tile read before.
                scratch.assign(static_cast<std::size_t>(tileStride) * m_tileHeight, 0);
                read = ReadOneTile(tx, ty, scratch.data(), tileStride);
                // The source offset is the part's position within its tile, while the target
                // offset is its position within the request; the two strides differ as well.
                if (read == pxs::ePxsOk)
                    for (int r = 0; r < part.GetHeight(); ++r)
                        std::memcpy(at + static_cast<std::size_t>(r) * stride,
                                    scratch.data() + static_cast<std::size_t>(part.y0 - tile.y0 + r) * tileStride +
                                        static_cast<std::size_t>(part.x0 - tile.x0) * bpp,
                                    static_cast<std::size_t>(part.GetWidth()) * bpp);
            }
            if (read != pxs::ePxsOk) {
                const std::string message = "Failed to read: " + path;
                CPixStore::RaiseError(message.c_str());
                result = pxs::ePxsCannotRead;
                break;  // the rest of this tile row; the next rows are still read
            }
        }
    }
    return result;
}

// Answers whether a tile has to be stored. Only 32-bit grey and RGB images are compared; other
// kinds, such as 8-bit grey or RGBA, always answer true, so their tiles are kept even when
// uniform.
bool CTileDriverObj::HasNonDefaultPixels(const void* pixels, int stride, int width, int height)
{
    const pxs::DefaultPixel value = DefaultPixelValue();
    const auto* bytes = static_cast<const unsigned char*>(pixels);
    if (m_info.colorModel == pxs::eColorGrey && m_info.depth == pxs::ePixelDepth32F) {
        for (int r = 0; r < height; ++r) {
            const auto* row = bytes + static_cast<std::size_t>(r) * stride;
            for (int c = 0; c < width; ++c) {
                float f;
                std::memcpy(&f, row + 4 * c, 4);
                // Written as a negated equality so that NaN, which equals nothing, counts as
                // content and is not dropped.
                if (!(f == value.f))
                    return true;
            }
        }
        return false;
    }
    if (m_info.colorModel == pxs::eColorRGB) {
        const int bpp = GetBytesPerPixel();
        // The first channel sits in the lowest byte: 8-bit samples 0x11, 0x22, 0x33 form 0x332211.
        // The mask drops the top byte, which has no counterpart in RGB.
        const std::uint32_t d = static_cast<std::uint32_t>(value.i) & 0xFFFFFF;
        for (int r = 0; r < height; ++r) {
            const auto* row = bytes + static_cast<std::size_t>(r) * stride;
            for (int c = 0; c < width; ++c) {
                const unsigned char* p = row + static_cast<std::size_t>(c) * bpp;
                const std::uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
                if (v != d)
                    return true;
            }
        }
        return false;
    }
    return true;
}

// The source must hold a full tile, since the codecs write all of it. The inside size serves only
// the default-pixel test, so padding beyond the image edge cannot force a tile to be stored.
pxs::EPxsError CTileDriverObj::WriteOneTile(long x, long y, const unsigned char* source, int stride, int insideWidth,
                                            int insideHeight)
{
    const std::string path = GetTilePath(x, y);
    std::string folder;
    // Subfolders are made here, as their names depend on the tile; WriteTile has created only the
    // tile folder itself.
    if (PathKit::SplitPath(path, &folder, nullptr) && !tileEnsureFolder(folder))
        return pxs::ePxsCannotWrite;
    if (m_tileFormat == 1) {
        if (m_info.depth != pxs::ePixelDepth8)
            return pxs::ePxsNotWritten;  // JPEG holds 8-bit samples only
        SAutoLock io(GbrIoLock());
        return WriteJpegTile(path, m_tileWidth, m_tileHeight, m_info.channels, m_jpegQuality, source, stride)
                   ? pxs::ePxsOk
                   : pxs::ePxsNotWritten;
    }
    // Deleting the old file is what makes the new content take effect: if it stayed, ReadTile
    // would go on returning the previous pixels. JPEG tiles returned above and do not get this
    // treatment.
    if (!HasNonDefaultPixels(source, stride, insideWidth, insideHeight)) {
        ::unlink(path.c_str());
        return pxs::ePxsOk;
    }
    SAutoLock io(GbrIoLock());
    // An existing tile is written to a neighbouring ".tmp" file and then replaced by rename, so a
    // failed write leaves the old tile intact. A new tile has nothing to protect and is written in
    // place.
    const bool replace = tileIsFile(path);
    const std::string target = replace ? path + ".tmp" : path;
    CTiff tiff;
    tiff.fileName = target;
    tiff.width = static_cast<std::uint32_t>(m_tileWidth);
    tiff.height = static_cast<std::uint32_t>(m_tileHeight);
    tiff.bitsPerSample = static_cast<std::uint16_t>(8 * static_cast<int>(m_info.depth));
    tiff.samplesPerPixel = static_cast<std::uint16_t>(m_info.channels);
    tiff.photometric = m_info.colorModel == pxs::eColorGrey ? 1 : 2;
    tiff.compression = static_cast<std::uint16_t>(m_tileCompression);
    // The codec has to be finished with the file before the rename. WriteTileFile closes what it
    // opened, so this Close finds nothing left to do.
    bool ok = tiff.WriteTileFile(source, stride);
    tiff.Close();
    if (ok && replace)
        ok = std::rename(target.c_str(), path.c_str()) == 0;
    if (!ok && tileIsFile(target) && (replace || target != path))
        ::unlink(target.c_str());
    if (!ok && !replace)
        ::unlink(path.c_str());  // a new tile half written is no tile
    return ok ? pxs::ePxsOk : pxs::ePxsNotWritten;
}

// Stops at the first tile that fails; tiles written before it stay on disk.
pxs::EPxsError CTileDriverObj::WriteTile(const TmplRect<int>* tileRect, const void* buffer, int stride)
{
    const pxs::EPxsError loaded = EnsureHeader();
    if (loaded != pxs::ePxsOk)
        return loaded;
    if (!tileRect || !buffer || stride <= 0)
        return pxs::ePxsBadParameter;
    std::vector<TmplPoint<long>> tiles;
    const pxs::EPxsError listed = GetTilesInRect(tileRect, &tiles);
    if (listed != pxs::ePxsOk)
        return listed;
    // A rectangle that meets no tile creates no folder and succeeds.
    if (!tiles.empty() && !tileEnsureFolder(m_tileFolder))
        return pxs::ePxsCannotWrite;
    const int bpp = GetBytesPerPixel();
    const auto* in = static_cast<const unsigned char*>(buffer);
    for (const TmplPoint<long>& t : tiles) {
        const TmplRect<int> tile(static_cast<int>(t.x * m_tileWidth), static_cast<int>(t.y * m_tileHeight),
                                 static_cast<int>((t.x + 1) * m_tileWidth), static_cast<int>((t.y + 1) * m_tileHeight));
        // The whole tile is taken from the buffer: its corner must lie in it.
        if (tile.x0 < tileRect->x0 || tile.y0 < tileRect->y0)
            return pxs::ePxsBadParameter;
        // Edge tiles extend past the image: with 1024-pixel tiles and a width of 1500, tile 1 has
        // 476 columns inside.
        const TmplRect<int> inside = tile.Intersect(m_info.rect);
        // Cannot be negative, because tiles starting before the rectangle were refused above.
        const unsigned char* at = in + static_cast<std::ptrdiff_t>(tile.y0 - tileRect->y0) * stride +
                                  static_cast<std::ptrdiff_t>(tile.x0 - tileRect->x0) * bpp;
        const pxs::EPxsError written = WriteOneTile(t.x, t.y, at, stride, inside.GetWidth(), inside.GetHeight());
        if (written != pxs::ePxsOk)
            return written;
    }
    return pxs::ePxsOk;
}

// Level numbers start at 0 and file names at 1: level 0 of "maps/a.gbr" is
// "maps/a_FILES/image_pyr_1" plus the level extension. As Open accepts a missing header, success
// does not prove that the level exists.
pxs::EPxsError CTileDriverObj::OpenPyramidLevel(const char* baseName, int level, double factor)
{
    if (!baseName)
        return pxs::ePxsNullText;
    char name[64];
    std::snprintf(name, sizeof name, "image_pyr_%ld", static_cast<long>(level) + 1);
    const std::string path = FolderOf(baseName, "_FILES") + name + m_levelExtension;
    const pxs::EPxsError opened = Open(path.c_str());
    m_scale = factor;
    return opened;
}

// Levels are counted without gaps from 0: if the third file is missing, the count is 2 even when a
// fourth exists. One object is rebound to each name in turn, and the header's presence decides,
// not the result of opening.
pxs::EPxsError CTileDriverObj::GetStoredPyramidCount(int* levels, int*)
{
    const pxs::EPxsError exists = CheckFileExists();
    if (exists != pxs::ePxsOk)
        return exists;
    if (!levels)
        return pxs::ePxsBadParameter;
    CTileDriverObj level(m_driver, GetOwner());
    int count = 0;
    // With a pyramid factor of 2 the levels get the scales 2, 4, 8 and so on.
    double factor = m_pyramidFactor;
    for (int i = 0; i < kTileMaxLevels; ++i, factor *= m_pyramidFactor) {
        level.OpenPyramidLevel(m_fileName.c_str(), i, factor);
        if (!level.GetFileName() || !level.HeaderExists())
            break;
        ++count;
    }
    *levels = count;
    return pxs::ePxsOk;
}

// Counts the stored levels first, so a level outside them is refused before anything is opened for
// it.
pxs::EPxsError CTileDriverObj::GetStoredPyramidLevelInfo(int level, double* factor, TmplRect<int>* rect,
                                                         int* tileWidth, int* tileHeight)
{
    int count = 0;
    const pxs::EPxsError counted = GetStoredPyramidCount(&count, nullptr);
    if (counted != pxs::ePxsOk)
        return counted;
    if (level < 0 || level >= count)
        return pxs::ePxsLevelOutOfRange;
    CTileDriverObj temporary(m_driver, GetOwner());
    temporary.OpenPyramidLevel(m_fileName.c_str(), level, std::ldexp(1.0, level + 1));
    // The reported factor is the pyramid factor raised to level + 1: with 2, level 0 gives 2 and
    // level 2 gives 8.
    return DescribeLevel(temporary, std::pow(static_cast<double>(m_pyramidFactor), level + 1), factor, rect,
                         tileWidth, tileHeight);
}

// The rectangle and factor are optional outputs and stay untouched if the level's image
// description cannot be had.
pxs::EPxsError CTileDriverObj::DescribeLevel(CTileDriverObj& level, double levelFactor, double* factor,
                                             TmplRect<int>* rect, int* tileWidth, int* tileHeight)
{
    pxs::SImageInfo info;
    const pxs::EPxsError got = level.GetImageInfo(&info, tileWidth, tileHeight);
    if (got != pxs::ePxsOk)
        return got;
    if (rect)
        *rect = info.rect;
    if (factor)
        *factor = levelFactor;
    return pxs::ePxsOk;
}

// False also for a tile that was left out because it held only default pixels, so it does not mean
// the tile is unreadable.
bool CTileDriverObj::DoesTileExist(const TmplPoint<long>& tile) const
{
    return HeaderExists() && tileIsFile(GetTilePath(tile.x, tile.y));
}

const char* CTileDriverObj::GetOption(const char*) { return nullptr; }

// Appends to the list without clearing it. Both folders are named whether or not they exist on
// disk.
pxs::EPxsError CTileDriverObj::GetFileList(std::vector<std::string>* list)
{
    if (m_fileName.empty())
        return pxs::ePxsNoFile;
    if (!list)
        return pxs::ePxsBadParameter;
    list->push_back(m_fileName);
    list->push_back(m_tileFolder);
    list->push_back(m_pyramidFolder);
    return pxs::ePxsOk;
}

// Copies the header first, then the tiles, then the levels. It removes nothing after a failure, so
// a partial copy can remain when it returns; the progress callback is not called.
pxs::EPxsError CTileDriverObj::CopyFilesTo(const char* destination, pxs::ProgressCallback)
{
    const pxs::EPxsError target = CheckCopyTarget(destination);
    if (target != pxs::ePxsOk)
        return target;
    {
        const std::string to = destination;
        std::string folder;
        if (PathKit::SplitPath(to, &folder, nullptr) && !tileEnsureFolder(folder))
            return pxs::ePxsNotFound;
        FILE* from = std::fopen(m_fileName.c_str(), "rb");
        // The destination is opened only once the source is open, so an unreadable source does not
        // empty an existing file.
        FILE* into = from ? std::fopen(to.c_str(), "wb") : nullptr;
        bool ok = from && into;
        char chunk[65536];
        while (ok) {
            const std::size_t n = std::fread(chunk, 1, sizeof chunk, from);
            if (n == 0)
                break;
            ok = std::fwrite(chunk, 1, n, into) == n;
        }
        // fread gives 0 both at the end of the file and on an error; ferror tells them apart.
        ok = ok && !std::ferror(from);
        // fclose stands first so the file is closed even after a failure. Its result counts,
        // because buffered data may only reach the disk at this point.
        if (into)
            ok = std::fclose(into) == 0 && ok;
        if (from)
            std::fclose(from);
        if (!ok)
            return pxs::ePxsNotFound;
    }
    pxs::EPxsError result = pxs::ePxsOk;
    // Built as Open builds them, so the copy finds its folders under its new name. Tile and level
    // file names do not contain the raster's name and can be copied unchanged.
    const std::string toTiles = FolderOf(destination, "_Data");
    const std::string toLevels = FolderOf(destination, "_FILES");
    if (tileIsFolder(m_tileFolder) && !PathKit::CopyFolderTree(m_tileFolder.c_str(), toTiles.c_str()))
        result = pxs::ePxsNotFound;
    // Tried even if the tile folder failed to copy. A folder missing at the source is skipped and
    // is no error.
    if (tileIsFolder(m_pyramidFolder) && !PathKit::CopyFolderTree(m_pyramidFolder.c_str(), toLevels.c_str()))
        result = pxs::ePxsNotFound;
    return result;
}
