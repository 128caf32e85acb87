#pragma once
// CTileDriver ("gbr") and CTileDriverObj: the plain GBR tiled raster
// driver. A raster N is a header TIFF plus a tile folder B_Data/ (B is N
// without its extension) of TIFF or JPEG tiles, optionally in sub-folders
// of S x S tiles, and a pyramid folder B_FILES/ of reduced levels, each a
// GBR raster "image_pyr_<n>.tif". Absent tiles read as the default pixel;
// TIFF tiles holding only the default pixel are not stored.
//
// Tile files are replaced only by a complete new file (written beside it as
// name + ".tmp" and moved over it), so a failed write keeps the old tile.
// Every tile file access holds the plug-in's I/O lock. One object serves
// one image; its tile manager serialises the calls.
//
// Threads and process-wide state of the plug-in (any thread may call it):
// - the three driver objects, made on first use and registered by the
//   plug-in's entry point, which the raster library calls once;
// - libtiff's handlers (the Gbr tags' extender, no warning handler), set
//   once per process by the first CTiff through std::call_once, never on an
//   open (Tiff.cpp);
// - the plug-in's recursive I/O lock (GbrIoLock.h), held around every
//   libtiff and libjpeg use of a header or tile file;
// - libgeotiff's table file-name hook, installed by the entry point; reading
//   a projection definition holds a lock of its own (GeoTileDriver.cpp).

#include "PxsDriver.h"

class CTileDriverObj;

class CTileDriver : public CPxsDriver {
public:
    CDriverObj* CreateDriverObj(CPixImage* image, int reserved) override;
    void DestroyDriverObj(CDriverObj* obj) override;
    const char* GetType() const override;
    // The extension after the last "." of the file part is "gbr", any case.
    bool CanOpen(const char* file) override;
    // Whether the file's extension is the given lower-case one, in any case.
    static bool HasExtension(const char* file, const char* extension);
    bool IsGeoDriver() const override;
};

class CTileDriverObj : public CPxsDriverObj {
public:
    CTileDriverObj(CPxsDriver* driver, CPixImage* owner);
    ~CTileDriverObj() override;

    bool IsWritable() override;
    bool HasInternalPyramid() override;
    pxs::EPxsError Create(const pxs::SImageInfo* info, const pxs::DefaultPixel* fill, const int* tileWidth,
                          const int* tileHeight) override;
    pxs::EPxsError RemoveFiles() override;
    pxs::EPxsError DestroyRegionOnFile(const TmplRect<int>& rect) override;
    pxs::EPxsError ReadTile(const TmplRect<int>* tileRect, void* buffer, int stride) override;
    pxs::EPxsError WriteTile(const TmplRect<int>* tileRect, const void* buffer, int stride) override;
    pxs::EPxsError GetStoredPyramidCount(int* levels, int* reserved) override;
    pxs::EPxsError GetStoredPyramidLevelInfo(int level, double* factor, TmplRect<int>* rect, int* tileWidth,
                                             int* tileHeight) override;
    pxs::EPxsError Open(const char* name) override;
    pxs::EPxsError OpenPyramidLevel(const char* baseName, int level, double factor) override;
    bool DoesTileExist(const TmplPoint<long>& tile) const override;
    const char* GetOption(const char* key) override;
    pxs::EPxsError GetFileList(std::vector<std::string>* list) override;
    pxs::EPxsError CopyFilesTo(const char* destination, pxs::ProgressCallback progress) override;

    pxs::EPxsError LoadHeader() override;
    // Whether a tile region holds anything but the default pixel (tested
    // for grey float and RGB layouts; the others always count as data).
    virtual bool HasNonDefaultPixels(const void* pixels, int stride, int width, int height);

    // The tile file of tile (x, y).
    std::string GetTilePath(long x, long y) const;
    const std::string& GetTileFolder() const { return m_tileFolder; }
    const std::string& GetPyramidFolder() const { return m_pyramidFolder; }
    // For new rasters: 0 TIFF tiles, 1 JPEG tiles; the JPEG quality; S.
    void SetTileFormat(int format);
    void SetJpegQuality(int quality) { m_jpegQuality = quality; }
    void SetSubDirSize(int size) { m_subDirSize = size; }

protected:
    // The folder B + suffix of a raster name, ending with "/".
    static std::string FolderOf(const std::string& name, const char* suffix);
    // A bound level's rectangle and tile size, with its factor.
    static pxs::EPxsError DescribeLevel(CTileDriverObj& level, double levelFactor, double* factor,
                                        TmplRect<int>* rect, int* tileWidth, int* tileHeight);
    pxs::EPxsError FillDefault(unsigned char* part, int stride, int width, int height);
    pxs::EPxsError ReadOneTile(long x, long y, unsigned char* target, int stride);
    pxs::EPxsError WriteOneTile(long x, long y, const unsigned char* source, int stride, int insideWidth,
                                int insideHeight);

    std::string m_tileFolder;
    std::string m_pyramidFolder;
    int m_subDirSize = 100;
    std::string m_tileExtension = ".tif";
    int m_tileFormat = 0;
    std::string m_levelExtension = ".tif";
    int m_jpegQuality = 80;
    short m_tileCompression = 5;
};
