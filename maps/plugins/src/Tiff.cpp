/*
 * Reads and writes single TIFF files through libtiff, either a raster's header, whose pixels form
 * a small map with one pixel per tile, or one image tile. The public fields carry the layout both
 * ways: the caller sets them before a write, and ReadHeader fills them on a read. The file
 * operations open the handle if none is open and close only what they opened, so they also work
 * inside a caller's own Open and Close. Opening goes through the virtual OpenHandle, which lets
 * CGeoTiff reuse the same logic with a GeoTIFF-aware handle. All reads and writes of one object
 * share m_handle and m_buffer.
 */
#include "Tiff.h"

#include <geotiff.h>
#include <tiffio.h>
#include <xtiffio.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <sys/stat.h>

namespace {

// Each entry describes one 32-bit value without a count argument, so TIFFGetField takes a pointer
// to a 32-bit integer and TIFFSetField takes the value itself. The table is static because libtiff
// keeps using the entries after the merge.
TIFFFieldInfo kGbrFields[] = {
    {GbrWidth, 1, 1, TIFF_LONG, FIELD_CUSTOM, 1, 0, const_cast<char*>("GbrWidth")},
    {GbrHeight, 1, 1, TIFF_LONG, FIELD_CUSTOM, 1, 0, const_cast<char*>("GbrHeight")},
    {GbrTileWidth, 1, 1, TIFF_LONG, FIELD_CUSTOM, 1, 0, const_cast<char*>("GbrTileWidth")},
    {GbrTileHeight, 1, 1, TIFF_LONG, FIELD_CUSTOM, 1, 0, const_cast<char*>("GbrTileHeight")},
    {GbrSubDirSize, 1, 1, TIFF_LONG, FIELD_CUSTOM, 1, 0, const_cast<char*>("GbrSubDirSize")},
    {GbrTileFileFormat, 1, 1, TIFF_LONG, FIELD_CUSTOM, 1, 0, const_cast<char*>("GbrTileFileFormat")},
    {GbrTileTileSize, 1, 1, TIFF_LONG, FIELD_CUSTOM, 1, 0, const_cast<char*>("GbrTileTileSize")},
    {GbrJpegQuality, 1, 1, TIFF_LONG, FIELD_CUSTOM, 1, 0, const_cast<char*>("GbrJpegQuality")},
    {GbrCompression, 1, 1, TIFF_LONG, FIELD_CUSTOM, 1, 0, const_cast<char*>("GbrCompression")},
    {GbrDefaultPixel, 1, 1, TIFF_LONG, FIELD_CUSTOM, 1, 0, const_cast<char*>("GbrDefaultPixel")},
};

// Written once inside the call_once below and read by tiffGbrExtender whenever libtiff sets up a
// directory.
TIFFExtendProc tiffPreviousExtender = nullptr;

// libtiff calls this while it prepares a handle's directory, before the tags are read or set.
// Without the merge, TIFFSetField would reject the Gbr tags as unknown and WriteHeaderFile would
// fail.
void tiffGbrExtender(TIFF* tif)
{
    TIFFMergeFieldInfo(tif, kGbrFields, sizeof kGbrFields / sizeof kGbrFields[0]);
    if (tiffPreviousExtender)
        tiffPreviousExtender(tif);
}

// libtiff's handlers are process-wide: they are set once, by whichever
// thread makes the first codec, never again on an open (which would race with
// libtiff reading them on another thread). The Gbr tags' extender is chained
// to whatever was installed before; warnings are switched off; errors keep
// libtiff's default handler.
void tiffSetUpProcess()
{
    static std::once_flag once;
    std::call_once(once, [] {
        tiffPreviousExtender = TIFFSetTagExtender(tiffGbrExtender);
        TIFFSetWarningHandler(nullptr);
    });
}

// A folder or other non-regular entry of that name counts as missing, and so does an empty name.
bool tiffFileExists(const std::string& name)
{
    struct stat st;
    return !name.empty() && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The TIFF sample formats are 3 for IEEE float, 2 for signed integer and 1 for unsigned integer.
// CTileDriverObj::LoadHeader accepts just the pairs 8/1, 16/2 and 32/3, so a change here must be
// made there too.
std::uint16_t tiffSampleFormatFor(std::uint16_t bits) { return bits == 32 ? 3 : bits == 16 ? 2 : 1; }

// The row must hold samples * sizeof(T) bytes; samples counts channels, not pixels.
template <class T>
void tiffFill(unsigned char* row, std::size_t samples, T value)
{
    T* p = reinterpret_cast<T*>(row);
    std::fill(p, p + samples, value);
}

}  // namespace

// The handlers must be in place before the first handle is opened, since the tag extender acts at
// opening time.
CTiff::CTiff() { tiffSetUpProcess(); }

// The qualified call names the version that runs here, because a derived part is already gone. A
// CGeoTiff has closed its handle by now, so m_handle is null and nothing is closed twice.
CTiff::~CTiff() { CTiff::Close(); }

TIFF* CTiff::OpenHandle(const char* mode) { return TIFFOpen(fileName.c_str(), mode); }

// With a handle already open the mode is ignored: a file opened with "r" stays read-only even if
// "w" is asked for.
bool CTiff::Open(const char* mode)
{
    if (m_handle)
        return true;
    if (!mode || fileName.empty())
        return false;
    // Only reading needs the file to exist; "w" creates it or empties an old one.
    if (mode[0] == 'r' && !tiffFileExists(fileName))
        return false;
    m_handle = OpenHandle(mode);
    return m_handle != nullptr;
}

void CTiff::Close()
{
    if (m_handle) {
        TIFFClose(m_handle);
        m_handle = nullptr;
    }
}

// A tag missing from the file leaves its field as it was, so an object used for a second file can
// still show values of the first. The default pixel is the exception: hasDefaultPixel is set anew
// on each call.
bool CTiff::ReadHeader()
{
    if (!m_handle)
        return false;
    std::uint32_t u32 = 0;
    std::uint16_t u16 = 0;
    const bool haveWidth = TIFFGetField(m_handle, TIFFTAG_IMAGEWIDTH, &u32) == 1;
    if (haveWidth)
        width = u32;
    const bool haveLength = TIFFGetField(m_handle, TIFFTAG_IMAGELENGTH, &u32) == 1;
    if (haveLength)
        height = u32;
    if (TIFFGetField(m_handle, TIFFTAG_BITSPERSAMPLE, &u16) == 1)
        bitsPerSample = u16;
    if (TIFFGetField(m_handle, TIFFTAG_SAMPLEFORMAT, &u16) == 1)
        sampleFormat = u16;
    if (TIFFGetField(m_handle, TIFFTAG_PHOTOMETRIC, &u16) == 1)
        photometric = u16;
    if (TIFFGetField(m_handle, TIFFTAG_SAMPLESPERPIXEL, &u16) == 1)
        samplesPerPixel = u16;
    if (TIFFGetField(m_handle, TIFFTAG_PLANARCONFIG, &u16) == 1)
        planarConfig = u16;
    if (TIFFGetField(m_handle, TIFFTAG_COMPRESSION, &u16) == 1)
        compression = u16;
    if (TIFFGetField(m_handle, TIFFTAG_ROWSPERSTRIP, &u32) == 1)
        rowsPerStrip = u32;
    if (TIFFGetField(m_handle, TIFFTAG_ORIENTATION, &u16) == 1)
        orientation = u16;
    // These come after ImageWidth and ImageLength because they must win. In a header the standard
    // tags give the size of the tile map: a raster 5000 pixels wide with 1024-pixel tiles has
    // ImageWidth 5 and GbrWidth 5000, and width must end as 5000.
    if (TIFFGetField(m_handle, GbrWidth, &u32) == 1)
        width = u32;
    if (TIFFGetField(m_handle, GbrHeight, &u32) == 1)
        height = u32;
    const bool haveTileWidth = TIFFGetField(m_handle, GbrTileWidth, &u32) == 1;
    if (haveTileWidth)
        gbrTileWidth = u32;
    const bool haveTileHeight = TIFFGetField(m_handle, GbrTileHeight, &u32) == 1;
    if (haveTileHeight)
        gbrTileHeight = u32;
    hasDefaultPixel = TIFFGetField(m_handle, GbrDefaultPixel, &u32) == 1;
    if (hasDefaultPixel)
        defaultPixel = u32;
    // A tiled file without both Gbr tile sizes is judged by its first tile. If that tile reads in
    // full, its dimensions go to the tiffTile fields; if not, they are taken as the raster's tile
    // size in the gbrTile fields.
    if (!(haveTileWidth && haveTileHeight) && TIFFIsTiled(m_handle)) {
        std::uint32_t tw = 0, tl = 0;
        TIFFGetField(m_handle, TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(m_handle, TIFFTAG_TILELENGTH, &tl);
        const tmsize_t size = TIFFTileSize(m_handle);
        // The first tile is read before anything of the file is: its size is
        // the header's word alone.
        if (size > maxTileBytes)
            return false;
        bool whole = false;
        // TIFFTileSize gives 0 when it cannot work out a size; then nothing is read and the tile
        // does not count as whole.
        if (size > 0) {
            if (m_buffer.size() < static_cast<std::size_t>(size))
                m_buffer.resize(static_cast<std::size_t>(size));
            whole = TIFFReadEncodedTile(m_handle, 0, m_buffer.data(), size) == size;
        }
        if (whole) {
            tiffTileWidth = tw;
            tiffTileLength = tl;
        } else {
            gbrTileWidth = tw;
            gbrTileHeight = tl;
        }
    }
    if (TIFFGetField(m_handle, GbrSubDirSize, &u32) == 1)
        subDirSize = u32;
    if (TIFFGetField(m_handle, GbrTileFileFormat, &u32) == 1)
        tileFileFormat = u32;
    // The result depends on the two standard size tags alone; other missing tags are left to the
    // caller to judge.
    return haveWidth && haveLength;
}

bool CTiff::ReadHeaderFile()
{
    const bool opened = !m_handle;
    if (opened && !Open("r"))
        return false;
    const bool ok = ReadHeader();
    if (opened)
        Close();
    return ok;
}

// Needs a closed handle, a fill value and non-zero image and tile sizes. The zero checks come
// first because the divisions below rely on them, and width - 1 would wrap around for 0.
bool CTiff::WriteHeaderFile(const pxs::DefaultPixel* fill)
{
    if (!fill || m_handle || gbrTileWidth == 0 || gbrTileHeight == 0 || width == 0 || height == 0)
        return false;
    const int depth = bitsPerSample / 8;
    if (!Open("w"))
        return false;
    if (depth != 1 && depth != 2 && depth != 4) {
        Close();
        return false;
    }
    // Rounds up so that a partly filled last tile gets its own map pixel: with 1024-pixel tiles, a
    // width of 2048 gives 2047 / 1024 + 1 = 2 columns and 2049 gives 3.
    const std::uint32_t columns = (width - 1) / gbrTileWidth + 1;
    const std::uint32_t rows = (height - 1) / gbrTileHeight + 1;
    bool ok = true;
    ok &= TIFFSetField(m_handle, TIFFTAG_IMAGEWIDTH, columns) == 1;
    ok &= TIFFSetField(m_handle, TIFFTAG_IMAGELENGTH, rows) == 1;
    ok &= TIFFSetField(m_handle, TIFFTAG_BITSPERSAMPLE, bitsPerSample) == 1;
    ok &= TIFFSetField(m_handle, TIFFTAG_SAMPLEFORMAT, tiffSampleFormatFor(bitsPerSample)) == 1;
    ok &= TIFFSetField(m_handle, TIFFTAG_SAMPLESPERPIXEL, samplesPerPixel) == 1;
    ok &= TIFFSetField(m_handle, TIFFTAG_PHOTOMETRIC, photometric) == 1;
    ok &= TIFFSetField(m_handle, TIFFTAG_ORIENTATION, 1) == 1;
    ok &= TIFFSetField(m_handle, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) == 1;
    // The map is stored with LZW whatever the compression field says; that field applies to
    // WriteTileFile.
    ok &= TIFFSetField(m_handle, TIFFTAG_COMPRESSION, COMPRESSION_LZW) == 1;
    ok &= TIFFSetField(m_handle, TIFFTAG_ROWSPERSTRIP, 1) == 1;
    ok &= TIFFSetField(m_handle, GbrWidth, width) == 1;
    ok &= TIFFSetField(m_handle, GbrHeight, height) == 1;
    ok &= TIFFSetField(m_handle, GbrTileWidth, gbrTileWidth) == 1;
    ok &= TIFFSetField(m_handle, GbrTileHeight, gbrTileHeight) == 1;
    ok &= TIFFSetField(m_handle, GbrTileFileFormat, tileFileFormat) == 1;
    ok &= TIFFSetField(m_handle, GbrSubDirSize, subDirSize) == 1;
    ok &= TIFFSetField(m_handle, GbrDefaultPixel, defaultPixel) == 1;
    const std::size_t samples = static_cast<std::size_t>(columns) * samplesPerPixel;
    // One row serves the whole map, since all its pixels hold the same fill value.
    std::vector<unsigned char> row(samples * depth);
    if (depth == 1)
        tiffFill<std::uint8_t>(row.data(), samples, static_cast<std::uint8_t>(fill->i));
    else if (depth == 2)
        tiffFill<std::uint16_t>(row.data(), samples, static_cast<std::uint16_t>(fill->i));
    else
        tiffFill<std::uint32_t>(row.data(), samples, static_cast<std::uint32_t>(fill->i));
    for (std::uint32_t r = 0; ok && r < rows; ++r)
        ok = TIFFWriteScanline(m_handle, row.data(), r, 0) == 1;
    // TIFFClose returns nothing, so the flush is the last chance to learn that the data did not
    // reach the file.
    ok = ok && TIFFFlush(m_handle) == 1;
    Close();
    return ok;
}

bool CTiff::WriteTileFile(const void* data, int stride)
{
    if (!data || width == 0 || height == 0 || stride <= 0)
        return false;
    const bool opened = !m_handle;
    if (opened && !Open("w"))
        return false;
    // Each step runs only if the ones before it succeeded, so a bad depth or a refused tag leads
    // straight to the close at the end.
    bool ok = bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 32;
    ok = ok && TIFFSetField(m_handle, TIFFTAG_IMAGEWIDTH, width) == 1;
    ok = ok && TIFFSetField(m_handle, TIFFTAG_IMAGELENGTH, height) == 1;
    ok = ok && TIFFSetField(m_handle, TIFFTAG_BITSPERSAMPLE, bitsPerSample) == 1;
    ok = ok && TIFFSetField(m_handle, TIFFTAG_SAMPLEFORMAT, tiffSampleFormatFor(bitsPerSample)) == 1;
    ok = ok && TIFFSetField(m_handle, TIFFTAG_SAMPLESPERPIXEL, samplesPerPixel) == 1;
    ok = ok && TIFFSetField(m_handle, TIFFTAG_PHOTOMETRIC, photometric) == 1;
    ok = ok && TIFFSetField(m_handle, TIFFTAG_ORIENTATION, 1) == 1;
    ok = ok && TIFFSetField(m_handle, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) == 1;
    ok = ok && TIFFSetField(m_handle, TIFFTAG_COMPRESSION, compression) == 1;
    ok = ok && TIFFSetField(m_handle, TIFFTAG_ROWSPERSTRIP, 1) == 1;
    // The scanline size is computed from the width, depth and channel tags, so they must be set
    // first. An 8-bit RGB tile 1024 pixels wide needs 3072 bytes, and a smaller stride is refused
    // because the copy below would run past the row.
    const tmsize_t rowBytes = ok ? TIFFScanlineSize(m_handle) : 0;
    ok = ok && rowBytes > 0 && rowBytes <= stride;
    if (ok && m_buffer.size() < static_cast<std::size_t>(rowBytes))
        m_buffer.resize(static_cast<std::size_t>(rowBytes));
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::uint32_t r = 0; ok && r < height; ++r) {
        // libtiff may change the row it is given: it gets a copy.
        std::memcpy(m_buffer.data(), bytes + static_cast<std::size_t>(r) * stride, static_cast<std::size_t>(rowBytes));
        ok = TIFFWriteScanline(m_handle, m_buffer.data(), r, 0) == 1;
    }
    ok = ok && TIFFFlush(m_handle) == 1;
    if (opened)
        Close();
    return ok;
}

// Calls ReadHeader first, so the object's fields then describe this file. On failure part of the
// destination may already be written.
bool CTiff::ReadTileFile(void* destination, int stride, std::uint32_t maxRows)
{
    if (!destination || stride <= 0)
        return false;
    const bool opened = !m_handle;
    if (opened && !Open("r"))
        return false;
    // Both branches copy whole interleaved pixels, which a file with separate colour planes does
    // not have.
    bool ok = ReadHeader() && planarConfig == PLANARCONFIG_CONTIG;
    auto* out = static_cast<unsigned char*>(destination);
    if (ok && !TIFFIsTiled(m_handle)) {
        const tmsize_t rowBytes = TIFFScanlineSize(m_handle);
        // A file whose rows are wider than the caller's would overrun it.
        ok = rowBytes > 0 && rowBytes <= stride;
        // The file's own height may exceed the room the caller has, so the smaller count wins.
        const std::uint32_t rows = std::min(height, maxRows);
        for (std::uint32_t r = 0; ok && r < rows; ++r)
            ok = TIFFReadScanline(m_handle, out + static_cast<std::size_t>(r) * stride, r, 0) == 1;
    } else if (ok) {
        std::uint32_t tw = 0, tl = 0;
        TIFFGetField(m_handle, TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(m_handle, TIFFTAG_TILELENGTH, &tl);
        const tmsize_t tileBytes = TIFFTileSize(m_handle);
        const std::size_t pixelBytes = static_cast<std::size_t>(bitsPerSample / 8) * samplesPerPixel;
        // A depth below 8 bits makes pixelBytes 0 and is refused here. The row width is multiplied
        // as size_t, so a large width does not wrap in 32 bits before it is compared with the
        // stride.
        ok = tw > 0 && tl > 0 && tileBytes > 0 && tileBytes <= maxTileBytes && pixelBytes > 0 &&
             static_cast<std::size_t>(width) * pixelBytes <= static_cast<std::size_t>(stride);
        if (ok && m_buffer.size() < static_cast<std::size_t>(tileBytes))
            m_buffer.resize(static_cast<std::size_t>(tileBytes));
        const std::uint32_t rows = std::min(height, maxRows);
        for (std::uint32_t ty = 0; ok && ty < rows; ty += tl) {
            for (std::uint32_t tx = 0; ok && tx < width; tx += tw) {
                const ttile_t index = TIFFComputeTile(m_handle, tx, ty, 0, 0);
                ok = TIFFReadEncodedTile(m_handle, index, m_buffer.data(), tileBytes) > 0;
                // Tiles at the right and bottom edges reach past the image and are clipped. With a
                // width of 1000 and 256-pixel tiles, the last one starts at 768 and gives 232
                // pixels per row; its rows in the buffer are still 256 pixels apart.
                const std::uint32_t w = std::min(tw, width - tx), h = std::min(tl, rows - ty);
                for (std::uint32_t r = 0; ok && r < h; ++r)
                    std::memcpy(out + static_cast<std::size_t>(ty + r) * stride + tx * pixelBytes,
                                m_buffer.data() + static_cast<std::size_t>(r) * tw * pixelBytes, w * pixelBytes);
            }
        }
    }
    if (opened)
        Close();
    return ok;
}

CGeoTiff::CGeoTiff() = default;

// Must close here: once this destructor ends, the base can no longer reach m_geo or the GeoTIFF
// close function.
CGeoTiff::~CGeoTiff() { CGeoTiff::Close(); }

TIFF* CGeoTiff::OpenHandle(const char* mode) { return XTIFFOpen(fileName.c_str(), mode); }

// The base does the checks and calls the overridden OpenHandle. On success both handles exist; if
// the GeoTIFF handle cannot be made, the file is closed again, so neither stays behind.
bool CGeoTiff::Open(const char* mode)
{
    if (m_handle)
        return true;
    if (!CTiff::Open(mode))
        return false;
    m_geo = GTIFNew(m_handle);
    if (!m_geo) {
        Close();
        return false;
    }
    return true;
}

// The GeoTIFF handle refers to the TIFF handle and is freed first. The file was opened by
// XTIFFOpen and is therefore closed by XTIFFClose, not by the base's Close.
void CGeoTiff::Close()
{
    if (m_geo) {
        GTIFFree(m_geo);
        m_geo = nullptr;
    }
    if (m_handle) {
        TIFFFlush(m_handle);
        XTIFFClose(m_handle);
        m_handle = nullptr;
    }
}
