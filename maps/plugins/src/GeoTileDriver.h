#pragma once
// CGeoTileDriver ("geogbr") and CGeoTileDriverObj: the GBR driver with the
// georeference kept as GeoTIFF content of the header file: the projection
// as GeoKeys, the tie point and pixel scale tags and the raster type. Its
// options put GeoTIFF content into every written TIFF tile and choose the
// tile format and JPEG quality of new rasters; pyramid levels of point
// rasters keep their first and last pixel centres.
//
// Header operations open the file on each call and close it on every path;
// reading the definition takes a process-wide lock of its own, tile
// georeferencing the plug-in's I/O lock.

#include "TileDriver.h"

#include <MapImage/GeoDriverObj.h>

class CGeoTileDriver : public CTileDriver {
public:
    ~CGeoTileDriver() override;
    CDriverObj* CreateDriverObj(CPixImage* image, int reserved) override;
    void DestroyDriverObj(CDriverObj* obj) override;
    const char* GetType() const override;
    bool IsGeoDriver() const override;
};

class CGeoTileDriverObj : public CGeoDriverObj, public CTileDriverObj {
public:
    CGeoTileDriverObj(CPxsDriver* driver, CPixImage* owner);
    ~CGeoTileDriverObj() override;

    pxs::EPxsError WriteTile(const TmplRect<int>* tileRect, const void* buffer, int stride) override;
    const char* GetOptions() const override;
    // "GeoreferencedTiles" and "tileFormat" by exact name, "jpegQuality" in
    // any case; 20 for a null name or value, else 0.
    pxs::EPxsError SetOption(const char* key, const char* value) override;
    pxs::EPxsError GetPyramidLevelGeometry(const TmplRect<int>* imageRect, int level, double* factor,
                                           TmplRect<int>* levelRect, int* tileWidth, int* tileHeight) override;

    pxs::EPxsError ReadProjDefn(mrc::SProjDefn& defn) override;
    pxs::EPxsError WriteProjDefn(const mrc::SProjDefn& defn) override;
    pxs::EPxsError GetTiePoint(double* mapTie, double* pixelTie, double* scale) override;
    pxs::EPxsError SetTiePoint(const double* mapTie, const double* pixelTie, const double* scale,
                               const GeoRect& bounds) override;
    pxs::EPxsError GetLevelTiePoint(int level, double* mapTie, double* pixelTie, double* scale) override;
    pxs::EPxsError SetRasterType(int type) override;
    pxs::EPxsError GetRasterType(int* type) override;

    bool GeoreferencedTiles() const { return m_georeferencedTiles; }

protected:
    // The owner's raster type, else the header's; 0 when neither knows.
    int KnownRasterType();
    // GeoTIFF content of the written tiles that exist as TIFF files.
    void GeoreferenceTiles(const TmplRect<int>& rect);

    bool m_georeferencedTiles = false;
    mutable std::string m_optionsText;
};
