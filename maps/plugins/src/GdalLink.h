#pragma once
// CGdalLink ("gdal") and CGdalLinkObj: the read-only raster driver over
// GDAL: 8-bit rasters with one band (palette or grey), three (RGB) or four
// (RGBA) bands and one-band 32-bit float rasters, their overviews as
// pyramid levels, their geotransform, projection and pixel convention as
// georeference. Every writing operation answers 4.
//
// An object keeps only the dataset's name: each call opens the dataset
// read-only and closes it before returning, so no lock is needed.

#include <MapImage/GeoDriverObj.h>
#include <PixStore/Driver.h>

#include <string>

class CGdalLink : public CDriver {
public:
    ~CGdalLink() override;
    CDriverObj* CreateDriverObj(CPixImage* image, int reserved) override;
    void DestroyDriverObj(CDriverObj* obj) override;
    const char* GetType() const override;
    // Not GBR or rvr names (by extension, ignoring case); else whether GDAL opens it.
    bool CanOpen(const char* file) override;
    bool IsGeoDriver() const override;
    pxs::EPxsError GetImageInfo(const char* file, pxs::SImageInfo* info, int* tileWidth, int* tileHeight) override;
    pxs::EPxsError GetPyramidCount(const char* file, int* count) override;
    // Factor: band width over overview width, to the nearest whole number;
    // 25 for a level at or past the overview count.
    pxs::EPxsError GetPyramidLevelInfo(const char* file, int level, double* factor, TmplRect<int>* rect,
                                       int* tileWidth, int* tileHeight) override;
    pxs::EPxsError CopyFiles(const char* file, const char* destination, pxs::ProgressCallback progress) override;
    pxs::EPxsError GetFileList(const char* file, std::vector<std::string>* list) override;
    pxs::EPxsError DestroyFiles(const char* file, pxs::ProgressCallback progress) override;
};

class CGdalLinkObj : public CGeoDriverObj {
public:
    CGdalLinkObj(CGdalLink* driver, CPixImage* owner);
    ~CGdalLinkObj() override;

    bool IsWritable() override;
    bool HasInternalPyramid() override;
    pxs::EPxsError Create(const pxs::SImageInfo* info, const pxs::DefaultPixel* fill, const int* tileWidth,
                          const int* tileHeight) override;
    pxs::EPxsError RemoveFiles() override;
    pxs::EPxsError DestroyRegionOnFile(const TmplRect<int>& rect) override;
    pxs::EPxsError CheckFileExists() override;
    // One tile; 6 when the dataset no longer opens, 8 when GDAL fails to
    // read it. The buffer is written only by a read that succeeded.
    pxs::EPxsError ReadTile(const TmplRect<int>* tileRect, void* buffer, int stride) override;
    pxs::EPxsError WriteTile(const TmplRect<int>* tileRect, const void* buffer, int stride) override;
    pxs::EPxsError GetImageInfo(pxs::SImageInfo* info, int* tileWidth, int* tileHeight) override;
    pxs::EPxsError GetStoredPyramidCount(int* levels, int* reserved) override;
    pxs::EPxsError GetStoredPyramidLevelInfo(int level, double* factor, TmplRect<int>* rect, int* tileWidth,
                                             int* tileHeight) override;
    pxs::EPxsError Open(const char* name) override;
    pxs::EPxsError OpenPyramidLevel(const char* baseName, int level, double factor) override;
    pxs::EPxsError GetImageScale(double* scale) override;
    pxs::EPxsError GetPyramidCount(const TmplRect<int>* imageRect, int* count) override;
    pxs::EPxsError GetPyramidLevelGeometry(const TmplRect<int>* imageRect, int level, double* factor,
                                           TmplRect<int>* levelRect, int* tileWidth, int* tileHeight) override;
    const char* GetOption(const char* key) override;
    CDriver* GetDriver() override;
    const char* GetFileName() override;
    pxs::EPxsError GetFileList(std::vector<std::string>* list) override;
    pxs::EPxsError CopyFilesTo(const char* destination, pxs::ProgressCallback progress) override;
    pxs::EPxsError CreateIfMissing(const pxs::SImageInfo* info, const pxs::DefaultPixel* fill, const int* tileWidth,
                                   const int* tileHeight) override;
    pxs::EPxsError EndWrite() override;
    pxs::EPxsError SetTileSize(int width, int height) override;

    pxs::EPxsError ReadProjDefn(mrc::SProjDefn& defn) override;
    pxs::EPxsError WriteProjDefn(const mrc::SProjDefn& defn) override;
    pxs::EPxsError ReadProjection(mrc::CProjection*& projection) override;
    // 37 for a rotated or sheared geotransform (the arrays filled all the same).
    pxs::EPxsError GetTiePoint(double* mapTie, double* pixelTie, double* scale) override;
    pxs::EPxsError SetTiePoint(const double* mapTie, const double* pixelTie, const double* scale,
                               const GeoRect& bounds) override;
    pxs::EPxsError GetLevelTiePoint(int level, double* mapTie, double* pixelTie, double* scale) override;
    pxs::EPxsError SetRasterType(int type) override;
    // "AREA_OR_POINT": missing or "Area" 1, "Point" 2, else 0.
    pxs::EPxsError GetRasterType(int* type) override;

private:
    CGdalLink* m_driver;
    int m_tileWidth = 0;
    int m_tileHeight = 0;
    std::string m_fileName;
    double m_scale = 1.0;
    int m_overviewIndex = -1;
    int m_bytesPerPixel = 1;
    bool m_paletteExpanded = false;
};
