#pragma once
// CPxsDriver and CPxsDriverObj: the generic bases of the plug-in's drivers.
// The driver does its file-level operations (image description, stored
// levels, copy, listing, deletion) through a temporary driver object bound
// to the file; the object keeps the file name, tile size, image
// description (loaded from the header once, on first need), the pyramid
// factor and scale, and a lock that makes CreateIfMissing create a header
// once when two threads save one raster.

#include <PixStore/Driver.h>
#include <PixStore/DriverObj.h>
#include <PixStore/RlMutex.h>

#include <string>
#include <vector>

class CPxsDriverObj;

class CPxsDriver : public CDriver {
public:
    pxs::EPxsError GetImageInfo(const char* file, pxs::SImageInfo* info, int* tileWidth, int* tileHeight) override;
    pxs::EPxsError GetPyramidCount(const char* file, int* count) override;
    pxs::EPxsError GetPyramidLevelInfo(const char* file, int level, double* factor, TmplRect<int>* rect,
                                       int* tileWidth, int* tileHeight) override;
    // A failed copy removes what it had copied; a copy refused before it
    // began (another extension, a missing source) touches nothing.
    pxs::EPxsError CopyFiles(const char* file, const char* destination, pxs::ProgressCallback progress) override;
    pxs::EPxsError GetFileList(const char* file, std::vector<std::string>* list) override;
    // Deletes the raster's header and folders (those that exist); 39 when
    // one cannot be deleted.
    pxs::EPxsError DestroyFiles(const char* file, pxs::ProgressCallback progress) override;
};

class CPxsDriverObj : public virtual CDriverObj {
public:
    CPxsDriverObj(CPxsDriver* driver, CPixImage* owner);
    ~CPxsDriverObj() override;

    pxs::EPxsError CheckFileExists() override;
    pxs::EPxsError GetImageInfo(pxs::SImageInfo* info, int* tileWidth, int* tileHeight) override;
    pxs::EPxsError Open(const char* name) override;
    pxs::EPxsError GetImageScale(double* scale) override;
    pxs::EPxsError GetPyramidCount(const TmplRect<int>* imageRect, int* count) override;
    pxs::EPxsError GetPyramidLevelGeometry(const TmplRect<int>* imageRect, int level, double* factor,
                                           TmplRect<int>* levelRect, int* tileWidth, int* tileHeight) override;
    CDriver* GetDriver() override;
    const char* GetFileName() override;
    pxs::EPxsError CreateIfMissing(const pxs::SImageInfo* info, const pxs::DefaultPixel* fill, const int* tileWidth,
                                   const int* tileHeight) override;
    pxs::EPxsError EndWrite() override;
    pxs::EPxsError SetTileSize(int width, int height) override;

    // Own operations, in slot order.
    virtual pxs::EPxsError LoadHeader() = 0;
    // The tiles (x0, y0 inclusive, x1, y1 exclusive) that meet the rectangle
    // inside the image; 14 without a tile size.
    virtual pxs::EPxsError GetTileRange(const TmplRect<int>* rect, TmplRect<int>* tiles);
    // Those tiles, rows top to bottom, columns left to right.
    virtual pxs::EPxsError GetTilesInRect(const TmplRect<int>* rect, std::vector<TmplPoint<long>>* tiles);
    virtual int GetBytesPerPixel();
    // The header's folder, created when missing: 53 without a folder part, 7
    // when it cannot be made.
    virtual pxs::EPxsError EnsureFolder();
    // 13 unnamed, 2 without header, 18 for another extension.
    virtual pxs::EPxsError CheckCopyTarget(const char* destination);

    bool HeaderExists() const;
    // Loads the header once; several threads may ask at the same time.
    pxs::EPxsError EnsureHeader();
    // The default pixel: the owning image's, or this object's own when it
    // serves no image.
    pxs::DefaultPixel DefaultPixelValue() const;
    void SetDefaultPixelValue(pxs::DefaultPixel value);

protected:
    CPxsDriver* m_driver;
    std::string m_fileName;
    int m_tileWidth = 0;
    int m_tileHeight = 0;
    pxs::SImageInfo m_info;
    unsigned char m_headerLoaded = 0;
    unsigned char m_headerTried = 0;
    int m_pyramidFactor = 2;
    CRlMutex m_lock{true};
    double m_scale = 1.0;
    pxs::DefaultPixel m_ownDefault{};
};
