/*
 * Adds georeferencing to the tiled store: the base class reads and writes pixels, while this code
 * keeps the projection, tie point, pixel scale and raster type as GeoTIFF tags. They live in the
 * header file named by m_fileName and, when the option is on, in the TIFF tiles too. The methods
 * open the file they need for the length of one call and share no open handle. Writers follow a
 * fixed order: set keys and fields, have libgeotiff turn the keys into tags, then rewrite the TIFF
 * directory. Pyramid geometry depends on the raster type, taken from the owner image or else from
 * the header.
 */
#include "GeoTileDriver.h"

#include "GbrIoLock.h"
#include "Tiff.h"

#include <MapImage/GeoPixImage.h>
#include <Mercaton/ProjectionImpl.h>
#include <PixStore/DriverMgr.h>

#include <geo_normalize.h>
#include <geotiff.h>
#include <geovalues.h>
#include <xtiffio.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <strings.h>

namespace {

// The answer of GetPyramidLevelGeometry when neither the image nor the header tells the raster
// type, since the level's size cannot be worked out without it.
constexpr pxs::EPxsError kGeoNoRasterType = pxs::ePxsNotInitialised;  // 14

// Reading definitions goes one at a time (libgeotiff's look-ups).
std::mutex& geoDefnLock()
{
    static std::mutex lock;
    return lock;
}

// A directory, or a path that cannot be examined, counts as absent.
bool geoFileExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A header or tile file open through libtiff and libgeotiff, closed on
// every way out. Files this driver creates keep the machine's byte order.
class GeoHeaderFile : public CGeoTiff {
public:
    explicit GeoHeaderFile(const std::string& path) { fileName = path; }
    // "r" for reading; for writing "r+" when the file exists, else "w".
    bool OpenForRead() { return Open("r"); }
    // The check matters because "w" empties a file, while "r+" keeps its existing tags but needs a
    // file to start from.
    bool OpenForUpdate() { return Open(geoFileExists(fileName) ? "r+" : "w"); }
    // Meaningful after a successful open, and for as long as this object lives.
    TIFF* Tif() const { return m_handle; }
};

// The GeoKeys of a definition, in the order the format keeps them.
void geoSetDefnKeys(GTIF* gtif, const mrc::SProjDefn& d)
{
    // These calls change keys in memory; the caller still has to run GTIFWriteKeys and rewrite the
    // directory. WriteProjDefn and GeoreferenceTiles share this function, so the header and the
    // tiles describe a projection alike.
    GTIFKeySet(gtif, GTModelTypeGeoKey, TYPE_SHORT, 1, d.Model);
    GTIFKeySet(gtif, ProjectedCSTypeGeoKey, TYPE_SHORT, 1, d.PCS);
    GTIFKeySet(gtif, GeographicTypeGeoKey, TYPE_SHORT, 1, d.GCS);
    // Length units have separate keys for geographic and projected models, so the model decides
    // which one receives the value.
    GTIFKeySet(gtif, d.Model == ModelTypeGeographic ? GeogLinearUnitsGeoKey : ProjLinearUnitsGeoKey, TYPE_SHORT, 1,
               d.UOMLength);
    GTIFKeySet(gtif, GeogAngularUnitsGeoKey, TYPE_SHORT, 1, d.UOMAngle);
    GTIFKeySet(gtif, GeogGeodeticDatumGeoKey, TYPE_SHORT, 1, d.Datum);
    GTIFKeySet(gtif, GeogPrimeMeridianGeoKey, TYPE_SHORT, 1, d.PM);
    GTIFKeySet(gtif, GeogEllipsoidGeoKey, TYPE_SHORT, 1, d.Ellipsoid);
    int projection = d.ProjCode;
    // Without a stored projection code, one is worked out from the map system and zone: UTM north,
    // zone 33, gives 16033. A user-defined system or a zone of 0 has no such code and leaves 0.
    if (d.ProjCode == 0 && d.MapSys != mrc::SProjDefn::kUserDefined && d.Zone != 0)
        projection = GTIFMapSysToProj(d.MapSys, d.Zone);
    GTIFKeySet(gtif, ProjectionGeoKey, TYPE_SHORT, 1, projection);
    GTIFKeySet(gtif, ProjCoordTransGeoKey, TYPE_SHORT, 1, d.CTProjection);
    // Bounded by the array as well as by the stored count; slots with a zero id are empty and are
    // skipped.
    for (int i = 0; i < d.nParms && i < mrc::SProjDefn::kMaxParms; ++i)
        if (d.ProjParmId[i] != 0)
            GTIFKeySet(gtif, static_cast<geokey_t>(d.ProjParmId[i]), TYPE_DOUBLE, 1, d.ProjParm[i]);
}

}  // namespace

CGeoTileDriver::~CGeoTileDriver() { CDriverMgr::GetInstance()->RemoveDriver(this); }

CDriverObj* CGeoTileDriver::CreateDriverObj(CPixImage* image, int)
{
    return new (std::nothrow) CGeoTileDriverObj(this, image);
}

void CGeoTileDriver::DestroyDriverObj(CDriverObj* obj) { delete obj; }

const char* CGeoTileDriver::GetType() const { return "geogbr"; }

bool CGeoTileDriver::IsGeoDriver() const { return true; }

// CDriverObj is a virtual base, so the owner must be passed to it here: what CTileDriverObj would
// give it is ignored for a derived object. GetOwner is needed later to find the image's
// georeference.
CGeoTileDriverObj::CGeoTileDriverObj(CPxsDriver* driver, CPixImage* owner)
    : CDriverObj(owner), CTileDriverObj(driver, owner)
{
}

CGeoTileDriverObj::~CGeoTileDriverObj() = default;

pxs::EPxsError CGeoTileDriverObj::WriteTile(const TmplRect<int>* tileRect, const void* buffer, int stride)
{
    const pxs::EPxsError written = CTileDriverObj::WriteTile(tileRect, buffer, stride);
    // The tags can be added only once the tile files exist, and only to TIFF tiles (format 0). A
    // tile that cannot be tagged does not change the result, because its pixels are already
    // stored.
    if (written == pxs::ePxsOk && m_georeferencedTiles && m_tileFormat == 0 && tileRect)
        GeoreferenceTiles(*tileRect);
    return written;
}

// Stamps the tiles touched by a write with their own position. It needs an owner image with a
// projection and a scale, and quietly does nothing when one of them is missing.
void CGeoTileDriverObj::GeoreferenceTiles(const TmplRect<int>& rect)
{
    const auto* image = dynamic_cast<const CGeoPixImage*>(GetOwner());
    if (!image)
        return;
    const auto* projection = dynamic_cast<const mrc::CProjectionImpl*>(image->GetProjection());
    double scale[3] = {0, 0, 0};
    if (!projection || !image->GetScale(scale))
        return;
    const mrc::SProjDefn& defn = projection->GetProjDefn();
    std::vector<TmplPoint<long>> tiles;
    if (GetTilesInRect(&rect, &tiles) != pxs::ePxsOk)
        return;
    const GeoRect& bounds = image->GetBounds();
    const int rasterType = image->GetRasterType();
    for (const TmplPoint<long>& t : tiles) {
        const std::string path = GetTilePath(t.x, t.y);
        // Taken afresh for each tile, so other threads can get in between two tiles. The lock is
        // recursive, so a caller may already hold it.
        SAutoLock hold(GbrIoLock());
        if (!geoFileExists(path))
            continue;
        // Ties the tile's pixel (0, 0) to its top left map corner. With 256-pixel tiles, a scale
        // of 10 and a left edge of 500000, tile column 2 starts at 505120. Rows count down from
        // the larger y bound, whichever way the bounds are stored, so a top of 4600000 puts row 1
        // at 4597440.
        const double tie[6] = {0, 0, 0, bounds.x0 + m_tileWidth * scale[0] * t.x,
                               std::max(bounds.y0, bounds.y1) - std::fabs(scale[1]) * m_tileHeight * t.y, 0};
        GeoHeaderFile file(path);
        if (!file.Open("r+"))
            continue;
        GTIFKeySet(file.GeoHandle(), GTRasterTypeGeoKey, TYPE_SHORT, 1, rasterType);
        geoSetDefnKeys(file.GeoHandle(), defn);
        TIFFSetField(file.Tif(), TIFFTAG_GEOTIEPOINTS, 6, tie);
        TIFFSetField(file.Tif(), TIFFTAG_GEOPIXELSCALE, 3, scale);
        // Must come before the directory is rewritten, or the new keys would stay in memory.
        GTIFWriteKeys(file.GeoHandle());
        TIFFRewriteDirectory(file.Tif());
    }
}

// The text is held in a member, so the pointer lasts until the next call on this object. Entries
// are separated by a newline with none at the end, and the JPEG quality is listed only when tiles
// are JPEG.
const char* CGeoTileDriverObj::GetOptions() const
{
    m_optionsText.clear();
    auto add = [this](const std::string& entry) {
        if (!m_optionsText.empty())
            m_optionsText += "\n";
        m_optionsText += entry;
    };
    if (m_georeferencedTiles)
        add("GeoreferencedTiles=1");
    if (m_tileFormat == 1) {
        add("tileFormat=jpeg");
        add("jpegQuality=" + std::to_string(m_jpegQuality));
    } else if (m_tileFormat == 0) {
        add("tileFormat=tiff");
    }
    return m_optionsText.c_str();
}

// Unknown keys and unknown tile formats are accepted without effect. The first two keys must match
// in case; the quality key and the format names need not.
pxs::EPxsError CGeoTileDriverObj::SetOption(const char* key, const char* value)
{
    if (!key || !value)
        return pxs::ePxsNullText;
    if (std::strcmp(key, "GeoreferencedTiles") == 0) {
        // Text that does not start with a number reads as 0, so "1" turns the option on while
        // "yes" turns it off.
        m_georeferencedTiles = std::strtol(value, nullptr, 10) != 0;
    } else if (std::strcmp(key, "tileFormat") == 0) {
        if (::strcasecmp(value, "Tiff") == 0)
            SetTileFormat(0);
        else if (::strcasecmp(value, "Jpeg") == 0)
            SetTileFormat(1);
    } else if (::strcasecmp(key, "jpegQuality") == 0) {
        SetJpegQuality(static_cast<int>(std::strtol(value, nullptr, 10)));
    }
    return pxs::ePxsOk;
}

// The owner image's setting wins over the header, so a type not yet written to disk already
// counts. The result is 0 when neither source knows it.
int CGeoTileDriverObj::KnownRasterType()
{
    int type = 0;
    if (const auto* image = dynamic_cast<const CGeoPixImage*>(GetOwner()))
        type = image->GetRasterType();
    if (type == 0)
        GetRasterType(&type);
    return type;
}

pxs::EPxsError CGeoTileDriverObj::GetPyramidLevelGeometry(const TmplRect<int>* imageRect, int level, double* factor,
                                                          TmplRect<int>* levelRect, int* tileWidth,
                                                          int* tileHeight)
{
    const int type = KnownRasterType();
    if (type == 0)
        return kGeoNoRasterType;
    // Area rasters follow the base class's rule; the code below is for the other types.
    if (type == pxs::eRasterPixelIsArea)
        return CTileDriverObj::GetPyramidLevelGeometry(imageRect, level, factor, levelRect, tileWidth, tileHeight);
    if (!imageRect)
        return pxs::ePxsBadParameter;
    int count = 0;
    const pxs::EPxsError counted = GetPyramidCount(imageRect, &count);
    if (counted != pxs::ePxsOk)
        return counted;
    if (level < 0 || level >= count)
        return pxs::ePxsLevelOutOfRange;
    // Point rasters: the first and last pixel centres stay on the level's
    // first and last pixel.
    TmplRect<int> r = *imageRect;
    if (tileWidth)
        *tileWidth = m_tileWidth;
    if (tileHeight)
        *tileHeight = m_tileHeight;
    double f = 1;
    const int step = m_pyramidFactor;
    // Applies the reduction once per level, rounding each time, because the size of a level
    // depends on the one before it.
    for (int i = 0; i <= level; ++i) {
        const int w = r.x1 - r.x0;
        const int h = r.yUp ? r.y0 - r.y1 : r.y1 - r.y0;
        r.x0 /= step;
        r.y0 /= step;
        // Works on the distance between first and last pixel, one less than the width. With a
        // factor of 2, a width of 1001 becomes 501 and then 251, so the last pixel, 1000, lands on
        // 500 and then on 250.
        r.x1 = (w - 1) / step + r.x0 + 1;
        r.y1 = (h - 1) / step + r.y0 + 1;
        f *= step;
    }
    if (levelRect)
        *levelRect = r;
    if (factor)
        *factor = f;
    return pxs::ePxsOk;
}

pxs::EPxsError CGeoTileDriverObj::ReadProjDefn(mrc::SProjDefn& defn)
{
    // Declared before the file so that it is released after the file has closed.
    std::lock_guard<std::mutex> hold(geoDefnLock());
    GeoHeaderFile file(m_fileName);
    if (!file.OpenForRead())
        return pxs::ePxsCannotRead;
    GTIFDefn read;
    // Fields that libgeotiff does not fill in are then zero instead of stack contents.
    std::memset(&read, 0, sizeof read);
    GTIFGetDefn(file.GeoHandle(), &read);
    defn.SetFromGtifDefn(&read);
    return pxs::ePxsOk;
}

pxs::EPxsError CGeoTileDriverObj::WriteProjDefn(const mrc::SProjDefn& defn)
{
    GeoHeaderFile file(m_fileName);
    // Creates the header when it does not exist yet, so the setters can be called in a new store
    // in whatever order suits.
    if (!file.OpenForUpdate())
        return pxs::ePxsCannotWrite;
    geoSetDefnKeys(file.GeoHandle(), defn);
    GTIFWriteKeys(file.GeoHandle());
    return TIFFRewriteDirectory(file.Tif()) ? pxs::ePxsOk : pxs::ePxsNotFound;
}

// Missing tags are not an error: the matching arrays keep the caller's values and the answer is
// still ePxsOk. Null arrays are skipped.
pxs::EPxsError CGeoTileDriverObj::GetTiePoint(double* mapTie, double* pixelTie, double* scale)
{
    GeoHeaderFile file(m_fileName);
    if (!file.OpenForRead())
        return pxs::ePxsCannotRead;
    std::uint16_t count = 0;
    double* values = nullptr;
    // The values belong to libtiff and last only while the file is open, so they are copied out
    // here.
    if (mapTie && pixelTie && TIFFGetField(file.Tif(), TIFFTAG_GEOTIEPOINTS, &count, &values) && values) {
        for (int i = 0; i < 3; ++i)
            mapTie[i] = pixelTie[i] = 0;
        // The tag holds pixel x, y, z and then map x, y, z. Only the first tie point is used, and
        // the bound keeps a short tag from being read past its end; what is missing stays zero.
        for (int i = 0; i < 3 && i + 3 < count; ++i) {
            pixelTie[i] = values[i];
            mapTie[i] = values[i + 3];
        }
    }
    if (scale && TIFFGetField(file.Tif(), TIFFTAG_GEOPIXELSCALE, &count, &values) && values) {
        for (int i = 0; i < 3; ++i)
            scale[i] = i < count ? values[i] : 0;
    }
    return pxs::ePxsOk;
}

pxs::EPxsError CGeoTileDriverObj::SetTiePoint(const double* mapTie, const double* pixelTie, const double* scale,
                                              const GeoRect&)
{
    if (!mapTie || !pixelTie || !scale)
        return pxs::ePxsBadParameter;
    GeoHeaderFile file(m_fileName);
    if (!file.OpenForUpdate())
        return pxs::ePxsCannotWrite;
    // Pixel position first, then map position, the order GetTiePoint reads back.
    const double tie[6] = {pixelTie[0], pixelTie[1], pixelTie[2], mapTie[0], mapTie[1], mapTie[2]};
    const double s[3] = {scale[0], scale[1], scale[2]};
    TIFFSetField(file.Tif(), TIFFTAG_GEOTIEPOINTS, 6, tie);
    TIFFSetField(file.Tif(), TIFFTAG_GEOPIXELSCALE, 3, s);
    GTIFWriteKeys(file.GeoHandle());
    TIFFRewriteDirectory(file.Tif());
    return pxs::ePxsOk;
}

pxs::EPxsError CGeoTileDriverObj::GetLevelTiePoint(int level, double* mapTie, double* pixelTie, double* scale)
{
    const pxs::EPxsError read = GetTiePoint(mapTie, pixelTie, scale);
    if (read != pxs::ePxsOk)
        return read;
    if (scale && level >= 0)
        scale[0] /= std::pow(static_cast<double>(m_pyramidFactor), level + 1);
    return pxs::ePxsOk;
}

pxs::EPxsError CGeoTileDriverObj::SetRasterType(int type)
{
    GeoHeaderFile file(m_fileName);
    if (!file.OpenForUpdate())
        return pxs::ePxsCannotWrite;
    // Stored as given, with no check against the known types.
    GTIFKeySet(file.GeoHandle(), GTRasterTypeGeoKey, TYPE_SHORT, 1, type);
    GTIFWriteKeys(file.GeoHandle());
    TIFFRewriteDirectory(file.Tif());
    return pxs::ePxsOk;
}

pxs::EPxsError CGeoTileDriverObj::GetRasterType(int* type)
{
    if (!type)
        return pxs::ePxsBadParameter;
    GeoHeaderFile file(m_fileName);
    if (!file.OpenForRead())
        return pxs::ePxsCannotRead;
    geocode_t value = 0;
    // The answer is the number of values read. Without the key the output is left alone, so a
    // caller should preset it, as KnownRasterType does with 0.
    if (GTIFKeyGet(file.GeoHandle(), GTRasterTypeGeoKey, &value, 0, 1) == 1)
        *type = value;
    return pxs::ePxsOk;
}
