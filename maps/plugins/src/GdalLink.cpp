/*
 * Answers the pixel store's questions about a raster by opening the file through GDAL, looking at
 * band 1 or one of its overviews, and translating the result. The driver's methods take a file
 * name. The objects made by the driver keep a name and pass it on to the same methods, so both
 * give the same answers. Open must come first: it stores the name and the palette flag that
 * ReadTile depends on. OpenPyramidLevel adds an overview index, which ReadTile uses to pick its
 * band, and a scale, which GetLevelTiePoint applies to the georeference.
 */
#include "GdalLink.h"

#include <Mercaton/ProjDefn.h>
#include <PixStore/DriverMgr.h>

#include <cpl_error.h>
#include <gdal_priv.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <strings.h>
#include <vector>

namespace {

// GetTiePoint returns this code with its arrays filled, so GetLevelTiePoint has to treat it like a
// success.
constexpr pxs::EPxsError kGdalRotated = static_cast<pxs::EPxsError>(37);

// Lets a unique_ptr own the dataset, so the many early returns in this file close it without a
// call of their own. The pointer skips the deleter when it is null.
struct GdalClose {
    void operator()(GDALDataset* ds) const { GDALClose(ds); }
};
using GdalDataset = std::unique_ptr<GDALDataset, GdalClose>;

// Gives back null when GDAL cannot open the name; otherwise the caller owns the dataset until its
// pointer goes out of scope. Band, overview, colour table and text pointers taken from it die with
// it.
GdalDataset gdalOpen(const std::string& name)
{
    // Callers turn a null file name into an empty one, so this test also covers null without
    // asking GDAL.
    if (name.empty())
        return nullptr;
    return GdalDataset(static_cast<GDALDataset*>(GDALOpen(name.c_str(), GA_ReadOnly)));
}

// What a band (full raster or overview) looks like to the raster library.
struct GdalDescription {
    pxs::SImageInfo info;
    int tileWidth = 0;
    int tileHeight = 0;
    bool paletteExpanded = false;
    // Counts bytes as the file stores them: a paletted pixel is 1 here, although ReadTile may
    // expand it to 4.
    int bytesPerPixel = 1;
};

// Translates one band into the store's terms. The rectangle, channel count and block size are set
// before the pixel type is examined, so they are valid even when the answer is ePxsNoDriver;
// GetPyramidLevelInfo relies on that.
pxs::EPxsError gdalDescribe(GDALDataset* ds, GDALRasterBand* band, GdalDescription& d)
{
    // The number of channels comes from the dataset, because a band or an overview on its own does
    // not know how many siblings it has.
    const int c = ds->GetRasterCount();
    d = GdalDescription();
    // The far edges are exclusive: a band 1000 wide runs from 0 to 1000, with 999 as its last
    // column.
    d.info.rect = TmplRect<int>(0, 0, band->GetXSize(), band->GetYSize());
    d.info.channels = c;
    // This is the block GDAL reads most naturally. For a striped file it is as wide as the image
    // and perhaps a single row high, so it need not be square.
    band->GetBlockSize(&d.tileWidth, &d.tileHeight);
    pxs::EPxsError result = pxs::ePxsOk;
    switch (band->GetRasterDataType()) {
    case GDT_Byte:
        d.info.depth = pxs::ePixelDepth8;
        if (c == 3) {
            d.info.colorModel = pxs::eColorRGB;
        } else if (c == 4) {
            d.info.colorModel = pxs::eColorRGBA;
        } else if (c == 1) {
            // A palette matters only for a single band; three or four bands are taken as direct
            // colour above.
            if (const GDALColorTable* table = band->GetColorTable()) {
                d.paletteExpanded = true;
                d.bytesPerPixel = 1;
                if (table->GetPaletteInterpretation() == GPI_Gray) {
                    d.info.colorModel = pxs::eColorGrey;
                } else {
                    d.info.colorModel = pxs::eColorRGBA;
                    // Expansion yields red, green, blue and alpha, so the one stored channel is
                    // reported as four.
                    d.info.channels = 4;
                    // CMYK and HLS palettes are still described as RGBA, but the answer tells the
                    // caller that this driver does not support them.
                    if (table->GetPaletteInterpretation() != GPI_RGB)
                        result = pxs::ePxsNoDriver;
                }
            } else {
                // Without a palette the bytes are grey values.
                d.info.colorModel = pxs::eColorGrey;
            }
        } else {
            return pxs::ePxsNoDriver;
        }
        break;
    case GDT_Float32:
        // Floating-point rasters are taken as a single plane of values, so several float bands are
        // refused.
        if (c != 1)
            return pxs::ePxsNoDriver;
        d.info.depth = pxs::ePixelDepth32F;
        d.info.colorModel = pxs::eColorGrey;
        break;
    default:
        return pxs::ePxsNoDriver;
    }
    // The numeric value of the depth serves as the bytes per channel. Paletted bands are left out
    // because their channel count may describe the expanded pixel, not the stored index.
    if (!d.paletteExpanded)
        d.bytesPerPixel = static_cast<int>(d.info.depth) * d.info.channels;
    return result;
}

// Describes one overview. Level 0 is the first overview, not the full raster, and band 1 speaks
// for its siblings. The factor is stored before the description starts, so it is set even when the
// pixel type turns out to be unsupported.
pxs::EPxsError gdalLevelInfo(const std::string& file, int level, double* factor, GdalDescription& d)
{
    GdalDataset ds = gdalOpen(file);
    if (!ds || ds->GetRasterCount() < 1)
        return pxs::ePxsCannotRead;
    GDALRasterBand* band = ds->GetRasterBand(1);
    if (level < 0 || level >= band->GetOverviewCount())
        return pxs::ePxsLevelOutOfRange;
    GDALRasterBand* overview = band->GetOverview(level);
    // The width is checked here because it is the divisor just below.
    if (!overview || overview->GetXSize() <= 0)
        return pxs::ePxsCannotRead;
    if (factor) {
        // Overview widths are rounded, so the plain ratio is seldom whole: 1001 over 501 gives
        // 1.998, and adding 0.5 before the floor makes it 2.
        const double ratio = static_cast<double>(band->GetXSize()) / overview->GetXSize();
        *factor = std::floor(ratio + 0.5);
    }
    return gdalDescribe(ds.get(), overview, d);
}

bool gdalEndsWith(const char* name, const char* ending)
{
    const std::size_t n = std::strlen(name), e = std::strlen(ending);
    // The length test has to come first; with a name shorter than the ending, the pointer would
    // start before the text.
    return n >= e && ::strcasecmp(name + n - e, ending) == 0;
}

}  // namespace

// The registry was given this object's address, so the driver takes itself off before its memory
// goes.
CGdalLink::~CGdalLink() { CDriverMgr::GetInstance()->RemoveDriver(this); }

// Answers null when memory runs out instead of throwing. The object keeps a pointer to this
// driver, which must therefore outlive it; DestroyDriverObj is the matching release.
CDriverObj* CGdalLink::CreateDriverObj(CPixImage* image, int) { return new (std::nothrow) CGdalLinkObj(this, image); }

void CGdalLink::DestroyDriverObj(CDriverObj* obj) { delete obj; }

const char* CGdalLink::GetType() const { return "gdal"; }

bool CGdalLink::CanOpen(const char* file)
{
    if (!file)
        return false;
    // Five characters means at least one before the dot: "a.gbr" is turned away here, while a bare
    // ".gbr" goes on to GDAL.
    if (std::strlen(file) >= 5 && (gdalEndsWith(file, ".gbr") || gdalEndsWith(file, ".rvr")))
        return false;
    // GDAL looks for a format only among registered drivers, so this must precede the trial open.
    GDALAllRegister();
    const bool opened = gdalOpen(file) != nullptr;
    // A failed trial is a normal answer here. Clearing the error keeps its message from turning up
    // later, when ReadTile prints the last one.
    CPLErrorReset();
    return opened;
}

bool CGdalLink::IsGeoDriver() const { return true; }

// The outputs are filled from the description even when the result is ePxsNoDriver for an
// unsupported layout, so a caller must check the result. Null outputs are skipped.
pxs::EPxsError CGdalLink::GetImageInfo(const char* file, pxs::SImageInfo* info, int* tileWidth, int* tileHeight)
{
    GdalDataset ds = gdalOpen(file ? file : "");
    if (!ds)
        return pxs::ePxsNoDriver;
    if (ds->GetRasterCount() < 1)
        return pxs::ePxsCannotRead;
    GdalDescription d;
    const pxs::EPxsError result = gdalDescribe(ds.get(), ds->GetRasterBand(1), d);
    if (info)
        *info = d.info;
    if (tileWidth)
        *tileWidth = d.tileWidth;
    if (tileHeight)
        *tileHeight = d.tileHeight;
    return result;
}

pxs::EPxsError CGdalLink::GetPyramidCount(const char* file, int* count)
{
    // Set before the open, so a dataset that cannot be read leaves a count of zero.
    if (count)
        *count = 0;
    GdalDataset ds = gdalOpen(file ? file : "");
    if (!ds)
        return pxs::ePxsCannotRead;
    if (count && ds->GetRasterCount() > 0)
        *count = ds->GetRasterBand(1)->GetOverviewCount();
    return pxs::ePxsOk;
}

pxs::EPxsError CGdalLink::GetPyramidLevelInfo(const char* file, int level, double* factor, TmplRect<int>* rect,
                                              int* tileWidth, int* tileHeight)
{
    GdalDescription d;
    const pxs::EPxsError result = gdalLevelInfo(file ? file : "", level, factor, d);
    // These two codes mean that no overview was described. Another failure, such as an unsupported
    // pixel type, still comes with a valid rectangle and block size, which are handed out below.
    if (result == pxs::ePxsCannotRead || result == pxs::ePxsLevelOutOfRange)
        return result;
    if (rect)
        *rect = d.info.rect;
    if (tileWidth)
        *tileWidth = d.tileWidth;
    if (tileHeight)
        *tileHeight = d.tileHeight;
    return result;
}

pxs::EPxsError CGdalLink::CopyFiles(const char*, const char*, pxs::ProgressCallback) { return pxs::ePxsNotSupported; }

pxs::EPxsError CGdalLink::GetFileList(const char*, std::vector<std::string>*) { return pxs::ePxsNotSupported; }

pxs::EPxsError CGdalLink::DestroyFiles(const char*, pxs::ProgressCallback) { return pxs::ePxsNotSupported; }

// CDriverObj is a virtual base, so this class has to construct it itself. It is given no owner
// image.
CGdalLinkObj::CGdalLinkObj(CGdalLink* driver, CPixImage*) : CDriverObj(nullptr), m_driver(driver) {}

CGdalLinkObj::~CGdalLinkObj() = default;

bool CGdalLinkObj::IsWritable() { return false; }

// The levels are GDAL overviews reached through the base file's own name, which is why
// OpenPyramidLevel takes that name plus an index.
bool CGdalLinkObj::HasInternalPyramid() { return true; }

pxs::EPxsError CGdalLinkObj::Create(const pxs::SImageInfo*, const pxs::DefaultPixel*, const int*, const int*)
{
    return pxs::ePxsNotSupported;
}

pxs::EPxsError CGdalLinkObj::RemoveFiles() { return pxs::ePxsNotSupported; }

pxs::EPxsError CGdalLinkObj::DestroyRegionOnFile(const TmplRect<int>&) { return pxs::ePxsNotSupported; }

// Does not look at the disk; a missing dataset shows up as ePxsCannotRead when a tile is read.
pxs::EPxsError CGdalLinkObj::CheckFileExists() { return pxs::ePxsOk; }

// Clips the tile to the band, reads the clipped part into a copy of the caller's buffer, and
// copies it back once GDAL has succeeded. Three layouts are handled: a palette expanded to colour,
// one plain band, and three or four interleaved bands.
pxs::EPxsError CGdalLinkObj::ReadTile(const TmplRect<int>* tileRect, void* buffer, int stride)
{
    if (!tileRect || !buffer || stride <= 0)
        return pxs::ePxsBadParameter;
    GdalDataset ds = gdalOpen(m_fileName);
    if (!ds || ds->GetRasterCount() < 1)
        return pxs::ePxsCannotRead;
    const int c = ds->GetRasterCount();
    // Picks the same level in whichever band is asked for; an index of -1 means the full raster.
    // The result is null when that band lacks the overview, so callers test it.
    auto bandOf = [&](int b) -> GDALRasterBand* {
        GDALRasterBand* band = ds->GetRasterBand(b);
        return band && m_overviewIndex != -1 ? band->GetOverview(m_overviewIndex) : band;
    };
    GDALRasterBand* first = bandOf(1);
    if (!first)
        return pxs::ePxsCannotRead;
    const int h = tileRect->GetHeight();
    // Only the part inside the band is read; the rest keeps what it had.
    const int x0 = std::max(0, tileRect->x0), y0 = std::max(0, std::min(tileRect->y0, tileRect->y1));
    const int x1 = std::min(first->GetXSize(), tileRect->x1);
    const int y1 = std::min(first->GetYSize(), std::max(tileRect->y0, tileRect->y1));
    // A tile wholly outside the band counts as a success and leaves the buffer untouched. One
    // partly outside is cut: columns 768 to 1024 of a band 1000 wide leave 232 to read.
    if (h <= 0 || x1 <= x0 || y1 <= y0)
        return pxs::ePxsOk;
    const int w = x1 - x0, rows = y1 - y0;
    // Read into a copy, so that a failed read leaves the caller's tile alone.
    std::vector<unsigned char> scratch(static_cast<unsigned char*>(buffer),
                                       static_cast<unsigned char*>(buffer) + static_cast<std::size_t>(stride) * h);
    const GDALDataType type = first->GetRasterDataType();
    // A row of the tile must fit the stride, whatever the layout writes.
    const int pixelBytes = c == 1 ? (type == GDT_Float32 ? 4 : m_paletteExpanded && first->GetColorTable() &&
                                                                     first->GetColorTable()->GetPaletteInterpretation() != GPI_Gray
                                                                 ? 4
                                                                 : 1)
                                  : c;
    // Tests the whole tile width, not the clipped one, and multiplies in 64 bits so that a huge
    // width cannot wrap round. A tile 256 wide with four bytes per pixel needs a stride of at
    // least 1024.
    if (static_cast<long long>(tileRect->GetWidth()) * pixelBytes > stride)
        return pxs::ePxsBadParameter;
    // Skips the tile rows that lie above the band: a tile starting at row -2 with a stride of 768
    // begins writing at byte 1536.
    const std::size_t at = static_cast<std::size_t>(y0 - std::min(tileRect->y0, tileRect->y1)) * stride;
    CPLErr error = CE_None;
    if (c == 1 && type == GDT_Byte && m_paletteExpanded && first->GetColorTable()) {
        const GDALColorTable* table = first->GetColorTable();
        const int spacing = table->GetPaletteInterpretation() == GPI_Gray ? 1 : 4;
        // The indices are packed without row padding, hence the zero spacings in the read, because
        // they are not yet in the tile's layout.
        std::vector<unsigned char> indices(static_cast<std::size_t>(w) * rows);
        error = first->RasterIO(GF_Read, x0, y0, w, rows, indices.data(), w, rows, GDT_Byte, 0, 0, nullptr);
        if (error == CE_None)
            for (int i = 0; i < rows; ++i)
                for (int j = 0; j < w; ++j) {
                    GDALColorEntry entry;
                    // An index the table cannot turn into RGB is passed over, and that pixel keeps
                    // the caller's bytes.
                    if (!table->GetColorEntryAsRGB(indices[static_cast<std::size_t>(i) * w + j], &entry))
                        continue;
                    const unsigned char rgba[4] = {static_cast<unsigned char>(entry.c1),
                                                   static_cast<unsigned char>(entry.c2),
                                                   static_cast<unsigned char>(entry.c3),
                                                   static_cast<unsigned char>(entry.c4)};
                    // Columns left of the band are skipped as well: when the tile starts at column
                    // -2, the first pixel read lands in tile column 2, byte 8 of the row for RGBA.
                    std::memcpy(&scratch[at + static_cast<std::size_t>(i) * stride +
                                         static_cast<std::size_t>(x0 - tileRect->x0 + j) * spacing],
                                rgba, static_cast<std::size_t>(spacing));
                }
    } else if (c == 1 && (type == GDT_Byte || type == GDT_Float32)) {
        const int size = type == GDT_Float32 ? 4 : 1;
        // GDAL places the values straight into the tile copy: the pixel spacing is the value's
        // size and the line spacing is the caller's stride.
        error = first->RasterIO(GF_Read, x0, y0, w, rows, &scratch[at + static_cast<std::size_t>(x0 - tileRect->x0) * size],
                                w, rows, type, size, stride, nullptr);
    } else if ((c == 3 || c == 4) && type == GDT_Byte) {
        // Interleaves the bands by giving GDAL a pixel spacing of c and a start shifted by one
        // byte per band. With three bands, band 2 fills bytes 1, 4, 7 and so on. The loop ends at
        // the first failure.
        for (int b = 1; b <= c && error == CE_None; ++b) {
            GDALRasterBand* band = bandOf(b);
            error = band ? band->RasterIO(GF_Read, x0, y0, w, rows,
                                          &scratch[at + static_cast<std::size_t>(x0 - tileRect->x0) * c + (b - 1)], w,
                                          rows, GDT_Byte, c, stride, nullptr)
                         : CE_Failure;
        }
    } else {
        return pxs::ePxsBadImageInfo;
    }
    if (error != CE_None) {
        std::fprintf(stderr, "%s\n", CPLGetLastErrorMsg());
        return pxs::ePxsBadImageInfo;
    }
    // The whole copy goes back. Row padding and pixels outside the band are unchanged, because the
    // copy began with the caller's own bytes.
    std::memcpy(buffer, scratch.data(), scratch.size());
    return pxs::ePxsOk;
}

pxs::EPxsError CGdalLinkObj::WriteTile(const TmplRect<int>*, const void*, int) { return pxs::ePxsNotSupported; }

pxs::EPxsError CGdalLinkObj::GetImageInfo(pxs::SImageInfo* info, int* tileWidth, int* tileHeight)
{
    // The driver's call opens the file without registering formats, so that is done here first.
    GDALAllRegister();
    return m_driver->GetImageInfo(m_fileName.c_str(), info, tileWidth, tileHeight);
}

pxs::EPxsError CGdalLinkObj::GetStoredPyramidCount(int* levels, int* reserved)
{
    if (reserved)
        *reserved = 0;
    return m_driver->GetPyramidCount(m_fileName.c_str(), levels);
}

pxs::EPxsError CGdalLinkObj::GetStoredPyramidLevelInfo(int level, double* factor, TmplRect<int>* rect,
                                                       int* tileWidth, int* tileHeight)
{
    return m_driver->GetPyramidLevelInfo(m_fileName.c_str(), level, factor, rect, tileWidth, tileHeight);
}

// Succeeds even when the dataset cannot be opened; the later calls report that. The layout fields
// then keep their former values.
pxs::EPxsError CGdalLinkObj::Open(const char* name)
{
    if (!name)
        return pxs::ePxsNullText;
    m_fileName = name;
    if (GdalDataset ds = gdalOpen(m_fileName)) {
        GdalDescription d;
        if (ds->GetRasterCount() > 0) {
            // The result is not needed, since ReadTile checks the band count and pixel type again
            // before it reads.
            gdalDescribe(ds.get(), ds->GetRasterBand(1), d);
            m_paletteExpanded = d.paletteExpanded;
            m_bytesPerPixel = d.bytesPerPixel;
            m_tileWidth = d.tileWidth;
            m_tileHeight = d.tileHeight;
        }
    }
    return pxs::ePxsOk;
}

pxs::EPxsError CGdalLinkObj::OpenPyramidLevel(const char* baseName, int level, double factor)
{
    if (!baseName)
        return pxs::ePxsNullText;
    // Must run before the lines below: it stores the name they need and sets the full raster's
    // block size, which the overview's size then replaces.
    Open(baseName);
    m_scale = factor;
    m_overviewIndex = level;
    GetStoredPyramidLevelInfo(level, nullptr, nullptr, &m_tileWidth, &m_tileHeight);
    return pxs::ePxsOk;
}

pxs::EPxsError CGdalLinkObj::GetImageScale(double* scale)
{
    if (scale)
        *scale = m_scale;
    return pxs::ePxsNotSupported;
}

pxs::EPxsError CGdalLinkObj::GetPyramidCount(const TmplRect<int>*, int* count)
{
    return m_driver->GetPyramidCount(m_fileName.c_str(), count);
}

pxs::EPxsError CGdalLinkObj::GetPyramidLevelGeometry(const TmplRect<int>*, int level, double* factor,
                                                     TmplRect<int>* levelRect, int* tileWidth, int* tileHeight)
{
    // The level's own answer: a failure must not pass for a level.
    return m_driver->GetPyramidLevelInfo(m_fileName.c_str(), level, factor, levelRect, tileWidth, tileHeight);
}

const char* CGdalLinkObj::GetOption(const char*) { return nullptr; }

CDriver* CGdalLinkObj::GetDriver() { return m_driver; }

const char* CGdalLinkObj::GetFileName() { return m_fileName.c_str(); }

pxs::EPxsError CGdalLinkObj::GetFileList(std::vector<std::string>*) { return pxs::ePxsNotSupported; }

pxs::EPxsError CGdalLinkObj::CopyFilesTo(const char*, pxs::ProgressCallback) { return pxs::ePxsNotSupported; }

pxs::EPxsError CGdalLinkObj::CreateIfMissing(const pxs::SImageInfo*, const pxs::DefaultPixel*, const int*,
                                             const int*)
{
    return pxs::ePxsNotSupported;
}

pxs::EPxsError CGdalLinkObj::EndWrite() { return pxs::ePxsNotSupported; }

// Changes the remembered size alone; ReadTile works from the rectangle it is given.
pxs::EPxsError CGdalLinkObj::SetTileSize(int width, int height)
{
    m_tileWidth = width;
    m_tileHeight = height;
    return pxs::ePxsOk;
}

pxs::EPxsError CGdalLinkObj::ReadProjDefn(mrc::SProjDefn& defn)
{
    GdalDataset ds = gdalOpen(m_fileName);
    if (!ds)
        return pxs::ePxsCannotRead;
    // The text belongs to the dataset, which has to stay open until the definition has been taken
    // from it.
    const char* wkt = ds->GetProjectionRef();
    if (wkt && !defn.SetFromWkt(wkt))
        return pxs::ePxsInvalidProjection;
    return pxs::ePxsOk;
}

pxs::EPxsError CGdalLinkObj::WriteProjDefn(const mrc::SProjDefn&) { return pxs::ePxsNotSupported; }

pxs::EPxsError CGdalLinkObj::ReadProjection(mrc::CProjection*& projection)
{
    return CGeoDriverObj::ReadProjection(projection);
}

pxs::EPxsError CGdalLinkObj::GetTiePoint(double* mapTie, double* pixelTie, double* scale)
{
    GdalDataset ds = gdalOpen(m_fileName);
    if (!ds)
        return pxs::ePxsCannotRead;
    double g[6];
    // A raster without a geotransform is not an error: the answer is ePxsOk and the arrays stay as
    // they were.
    if (ds->GetGeoTransform(g) != CE_None || !mapTie || !pixelTie || !scale)
        return pxs::ePxsOk;
    // Ties the outer corner of the top left pixel to the map. With a geotransform of 500000, 10,
    // 0, 4600000, 0, -10, pixel (0, 0) goes to (500000, 4600000) and both scales are 10.
    mapTie[0] = g[0];
    mapTie[1] = g[3];
    mapTie[2] = 0;
    pixelTie[0] = pixelTie[1] = pixelTie[2] = 0;
    scale[0] = g[1];
    // GDAL's row step is negative when north is up, so the sign is turned to give a positive
    // scale.
    scale[1] = -g[5];
    scale[2] = 1;
    return g[2] != 0 || g[4] != 0 ? kGdalRotated : pxs::ePxsOk;
}

pxs::EPxsError CGdalLinkObj::SetTiePoint(const double*, const double*, const double*, const GeoRect&)
{
    return pxs::ePxsNotSupported;
}

pxs::EPxsError CGdalLinkObj::GetLevelTiePoint(int, double* mapTie, double* pixelTie, double* scale)
{
    const pxs::EPxsError result = GetTiePoint(mapTie, pixelTie, scale);
    if ((result == pxs::ePxsOk || result == kGdalRotated) && scale) {
        // An overview pixel covers more ground: 10 units at a factor of 4 become 40. The factor is
        // the one given to OpenPyramidLevel, not derived from the level argument, and is 1 on an
        // object opened without a level.
        scale[0] *= m_scale;
        scale[1] *= m_scale;
    }
    return result;
}

pxs::EPxsError CGdalLinkObj::SetRasterType(int) { return pxs::ePxsNotSupported; }

pxs::EPxsError CGdalLinkObj::GetRasterType(int* type)
{
    if (!type)
        return pxs::ePxsBadParameter;
    *type = 0;
    GdalDataset ds = gdalOpen(m_fileName);
    if (!ds)
        return pxs::ePxsCannotRead;
    const char* value = ds->GetMetadataItem("AREA_OR_POINT");
    // A missing entry counts as "Area", GDAL's own default convention.
    if (!value || ::strcasecmp(value, "Area") == 0)
        *type = 1;
    else if (::strcasecmp(value, "Point") == 0)
        *type = 2;
    return pxs::ePxsOk;
}
