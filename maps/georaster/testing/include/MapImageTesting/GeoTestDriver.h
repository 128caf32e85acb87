#pragma once
// A georeferenced driver for the map-image tests: the raster library's
// raw-tile test driver whose objects keep the georeference in memory (the
// definition record, tie point and scale, raster type), so that a test sets
// what the "raster" holds. canStore false stands for a format without room
// for a definition; hasTie false for one without a linear georeference.

#include <MapImage/GeoDriverObj.h>

#include <PixStoreTesting/RawTileDriver.h>

#include <cstring>

namespace maptest {

struct GeoTestData {
    mrc::SProjDefn stored;
    pxs::EPxsError readCode = pxs::ePxsOk;
    bool canStore = true;
    bool hasTie = true;
    double tie[9] = {0, 0, 0, 0, 0, 0, 1, 1, 1};  // map tie, pixel tie, scale
    int rasterType = 1;
};

class TestGeoDriverObj : public CGeoDriverObj, public pxs_test::RawTileDriverObj, public GeoTestData {
public:
    explicit TestGeoDriverObj(pxs_test::RawTileDriver* driver, CPixImage* owner = nullptr)
        : CDriverObj(owner), RawTileDriverObj(driver, owner)
    {
    }

    pxs::EPxsError ReadProjDefn(mrc::SProjDefn& defn) override
    {
        defn = stored;
        return readCode;
    }
    pxs::EPxsError WriteProjDefn(const mrc::SProjDefn& defn) override
    {
        if (!canStore)
            return pxs::ePxsNotSupported;
        stored = defn;
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetTiePoint(double* mapTie, double* pixelTie, double* scale) override
    {
        if (!hasTie)
            return pxs::ePxsNotSupported;
        std::memcpy(mapTie, tie, 3 * sizeof(double));
        std::memcpy(pixelTie, tie + 3, 3 * sizeof(double));
        std::memcpy(scale, tie + 6, 3 * sizeof(double));
        return pxs::ePxsOk;
    }
    pxs::EPxsError SetTiePoint(const double* mapTie, const double* pixelTie, const double* scale,
                               const GeoRect&) override
    {
        std::memcpy(tie, mapTie, 3 * sizeof(double));
        std::memcpy(tie + 3, pixelTie, 3 * sizeof(double));
        std::memcpy(tie + 6, scale, 3 * sizeof(double));
        hasTie = true;
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetLevelTiePoint(int, double*, double*, double*) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError SetRasterType(int type) override
    {
        rasterType = type;
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetRasterType(int* type) override
    {
        *type = rasterType;
        return pxs::ePxsOk;
    }
};

// Its driver: every object starts from the driver's data.
class TestGeoDriver : public pxs_test::RawTileDriver {
public:
    CDriverObj* CreateDriverObj(CPixImage* image, int) override
    {
        auto* obj = new TestGeoDriverObj(this, image);
        static_cast<GeoTestData&>(*obj) = data;
        return obj;
    }
    const char* GetType() const override { return "georaw"; }
    bool IsGeoDriver() const override { return true; }
    GeoTestData data;
};

}  // namespace maptest
