#pragma once
// The fake tile driver with georeferenced objects (the raster library below
// cannot see CGeoDriverObj). Where the georeference lives is the test's
// choice:
//  Copied   each object starts from the driver's `data` and keeps its own
//           (canStore false: a format without room for a definition; hasTie
//           false: one without a linear georeference);
//  ByName   kept in the driver by name, so a raster reopened in the same
//           process finds it again;
//  FromGdal the GDAL file's CRS (its EPSG code), north-up tie point and pixel
//           scale; read-only.

#include <MapImage/GeoDriverObj.h>
#include <Mercaton/Projection.h>
#include <PixStoreTesting/FakeTileDriver.h>

#include <gdal.h>
#include <ogr_srs_api.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace maptest {

enum class FakeGeoref { Copied, ByName, FromGdal };

struct GeoTestData {
    mrc::SProjDefn stored{};
    pxs::EPxsError readCode = pxs::ePxsOk;
    bool canStore = true;
    bool hasTie = true;
    double tie[9] = {0, 0, 0, 0, 0, 0, 1, 1, 1};  // map tie, pixel tie, scale
    int rasterType = 1;
};

// The raw ENVI format under the type "georaw", georeference copied.
inline pxs_test::FakeTileFormat geoRawFormat()
{
    pxs_test::FakeTileFormat format;
    format.type = "georaw";
    format.extensions = {".raw"};
    format.storage = pxs_test::FakeStorage::EnviRaw;
    return format;
}

// Tiles as files, type "geotile", for ".gtr" and ".rvr" (case ignored).
inline pxs_test::FakeTileFormat geoTileFormat()
{
    pxs_test::FakeTileFormat format;
    format.type = "geotile";
    format.extensions = {".gtr", ".rvr"};
    format.storage = pxs_test::FakeStorage::TileFiles;
    format.ignoreCase = true;
    return format;
}

// The tests' GeoTIFF files read through GDAL, type "testgeotiff".
inline pxs_test::FakeTileFormat geoTiffFormat()
{
    pxs_test::FakeTileFormat format;
    format.type = "testgeotiff";
    format.extensions = {".tif"};
    format.storage = pxs_test::FakeStorage::GdalFile;
    return format;
}

class FakeGeoTileDriver;

class FakeGeoTileDriverObj : public CGeoDriverObj, public pxs_test::FakeTileDriverObj, public GeoTestData {
public:
    FakeGeoTileDriverObj(FakeGeoTileDriver* driver, CPixImage* owner = nullptr);

    pxs::EPxsError ReadProjDefn(mrc::SProjDefn& defn) override;
    pxs::EPxsError WriteProjDefn(const mrc::SProjDefn& defn) override;
    pxs::EPxsError ReadProjection(mrc::CProjection*& projection) override;
    pxs::EPxsError GetTiePoint(double* mapTie, double* pixelTie, double* scale) override;
    pxs::EPxsError SetTiePoint(const double* mapTie, const double* pixelTie, const double* scale,
                               const GeoRect&) override;
    pxs::EPxsError GetLevelTiePoint(int, double*, double*, double*) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError SetRasterType(int type) override;
    pxs::EPxsError GetRasterType(int* type) override;

private:
    // Where this object's georeference lives.
    GeoTestData& Ref();

    FakeGeoTileDriver* m_geoDriver;
};

class FakeGeoTileDriver : public pxs_test::FakeTileDriver {
public:
    explicit FakeGeoTileDriver(pxs_test::FakeTileFormat format = geoRawFormat(),
                               FakeGeoref georef = FakeGeoref::Copied)
        : FakeTileDriver(std::move(format)), m_georef(georef)
    {
    }

    CDriverObj* CreateDriverObj(CPixImage* image, int) override { return new FakeGeoTileDriverObj(this, image); }
    bool IsGeoDriver() const override { return true; }

    FakeGeoref Georef() const { return m_georef; }
    // ByName: the georeference of `name` (a definition and a tie point only
    // once written).
    GeoTestData& RefOf(const std::string& name)
    {
        std::lock_guard<std::mutex> hold(lock);
        const auto found = refs.find(name);
        if (found != refs.end())
            return found->second;
        GeoTestData& fresh = refs[name];
        fresh.readCode = pxs::ePxsCannotRead;
        fresh.hasTie = false;
        return fresh;
    }

    // Copied: what every new object starts from.
    GeoTestData data;
    std::map<std::string, GeoTestData> refs;

private:
    FakeGeoref m_georef;
};

inline FakeGeoTileDriverObj::FakeGeoTileDriverObj(FakeGeoTileDriver* driver, CPixImage* owner)
    : CDriverObj(owner), FakeTileDriverObj(driver, owner), GeoTestData(driver->data), m_geoDriver(driver)
{
}

inline GeoTestData& FakeGeoTileDriverObj::Ref()
{
    return m_geoDriver->Georef() == FakeGeoref::ByName ? m_geoDriver->RefOf(m_name) : *this;
}

inline pxs::EPxsError FakeGeoTileDriverObj::ReadProjDefn(mrc::SProjDefn& defn)
{
    if (m_geoDriver->Georef() == FakeGeoref::FromGdal)
        return pxs::ePxsNotSupported;
    const GeoTestData& ref = Ref();
    defn = ref.stored;
    return ref.readCode;
}

inline pxs::EPxsError FakeGeoTileDriverObj::WriteProjDefn(const mrc::SProjDefn& defn)
{
    if (m_geoDriver->Georef() == FakeGeoref::FromGdal)
        return pxs::ePxsNotSupported;
    GeoTestData& ref = Ref();
    if (!ref.canStore)
        return pxs::ePxsNotSupported;
    ref.stored = defn;
    // A definition once written reads back by name.
    if (m_geoDriver->Georef() == FakeGeoref::ByName)
        ref.readCode = pxs::ePxsOk;
    return pxs::ePxsOk;
}

inline pxs::EPxsError FakeGeoTileDriverObj::ReadProjection(mrc::CProjection*& projection)
{
    if (m_geoDriver->Georef() != FakeGeoref::FromGdal)
        return CGeoDriverObj::ReadProjection(projection);
    projection = nullptr;
    OGRSpatialReferenceH srs = m_ds ? GDALGetSpatialRef(m_ds) : nullptr;
    const char* code = srs ? OSRGetAuthorityCode(srs, nullptr) : nullptr;
    if (code)
        projection = mrc::CProjection::CreateFromEpsgCode(std::atoi(code));
    return projection ? pxs::ePxsOk : pxs::ePxsInvalidProjection;
}

inline pxs::EPxsError FakeGeoTileDriverObj::GetTiePoint(double* mapTie, double* pixelTie, double* scale)
{
    if (m_geoDriver->Georef() == FakeGeoref::FromGdal) {
        double gt[6];
        if (!m_ds || GDALGetGeoTransform(m_ds, gt) != CE_None)
            return pxs::ePxsNotSupported;
        const double map[3] = {gt[0], gt[3], 0}, pixel[3] = {0, 0, 0}, s[3] = {gt[1], -gt[5], 1};
        for (int i = 0; i < 3; ++i) {
            mapTie[i] = map[i];
            pixelTie[i] = pixel[i];
            scale[i] = s[i];
        }
        return pxs::ePxsOk;
    }
    const GeoTestData& ref = Ref();
    if (!ref.hasTie)
        return pxs::ePxsNotSupported;
    std::memcpy(mapTie, ref.tie, 3 * sizeof(double));
    std::memcpy(pixelTie, ref.tie + 3, 3 * sizeof(double));
    std::memcpy(scale, ref.tie + 6, 3 * sizeof(double));
    return pxs::ePxsOk;
}

inline pxs::EPxsError FakeGeoTileDriverObj::SetTiePoint(const double* mapTie, const double* pixelTie,
                                                        const double* scale, const GeoRect&)
{
    if (m_geoDriver->Georef() == FakeGeoref::FromGdal)
        return pxs::ePxsNotWritable;
    GeoTestData& ref = Ref();
    std::memcpy(ref.tie, mapTie, 3 * sizeof(double));
    std::memcpy(ref.tie + 3, pixelTie, 3 * sizeof(double));
    std::memcpy(ref.tie + 6, scale, 3 * sizeof(double));
    ref.hasTie = true;
    return pxs::ePxsOk;
}

inline pxs::EPxsError FakeGeoTileDriverObj::SetRasterType(int type)
{
    if (m_geoDriver->Georef() == FakeGeoref::FromGdal)
        return pxs::ePxsNotWritable;
    Ref().rasterType = type;
    return pxs::ePxsOk;
}

inline pxs::EPxsError FakeGeoTileDriverObj::GetRasterType(int* type)
{
    *type = m_geoDriver->Georef() == FakeGeoref::FromGdal ? 1 : Ref().rasterType;
    return pxs::ePxsOk;
}

}  // namespace maptest
