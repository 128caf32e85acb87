#pragma once
// The multi-resolution GBR driver "geogbr" for ".rvr" rasters: the
// georeferenced GBR driver with enlarged high-resolution levels, stored as
// GBR rasters "img_hires_<n>.tif" in the folder B_HIRES beside the header
// and addressed by negative level numbers (-1 twice the base resolution).

#include "GeoTileDriver.h"

#include <string>

class CGeoTileDriverRvr : public CGeoTileDriver {
public:
    ~CGeoTileDriverRvr() override;
    CDriverObj* CreateDriverObj(CPixImage* image, int reserved) override;
    bool CanOpen(const char* file) override;
};

class CGeoTileDriverRvrObj : public CGeoTileDriverObj {
public:
    CGeoTileDriverRvrObj(CPxsDriver* driver, CPixImage* owner);

    pxs::EPxsError Open(const char* name) override;
    // highResCount, when given, gets the number of stored high-resolution levels.
    pxs::EPxsError GetStoredPyramidCount(int* levels, int* highResCount) override;
    pxs::EPxsError GetStoredPyramidLevelInfo(int level, double* factor, TmplRect<int>* rect, int* tileWidth,
                                             int* tileHeight) override;
    pxs::EPxsError OpenPyramidLevel(const char* baseName, int level, double factor) override;
    // Negative levels are enlarged; any depth is accepted so callers can build new ones.
    pxs::EPxsError GetPyramidLevelGeometry(const TmplRect<int>* imageRect, int level, double* factor,
                                           TmplRect<int>* levelRect, int* tileWidth, int* tileHeight) override;
    // "enabled" for exactly "rvr".
    const char* GetOption(const char* key) override;
    pxs::EPxsError GetFileList(std::vector<std::string>* list) override;
    pxs::EPxsError CopyFilesTo(const char* destination, pxs::ProgressCallback progress) override;
    // A high-resolution level keeps every written tile.
    bool HasNonDefaultPixels(const void* pixels, int stride, int width, int height) override;

    const std::string& GetHighResFolder() const { return m_highResFolder; }

private:
    pxs::EPxsError CountHighResLevels(int* count);

    std::string m_highResFolder;
};
