#pragma once
// CDriverObj: the per-raster object a driver creates; an image keeps it to
// read and write its tiles, a raster source asks it about pyramid levels.
// Plug-ins derive from it (as a virtual base) and implement the pure slots;
// the library gives default bodies for DestroyRegionOnFile, GetOptions,
// SetOption, SetOptions, DoesTileExist and GetMetaData. The slot order is
// part of the interface.
//
// A driver object may be asked to read one tile while another tile of the
// same image is being written: implementations must tolerate concurrent
// reads and writes of different tiles.
//
// Option texts are lines "key=value" separated by "\n".

#include <PixStore/PixStoreExport.h>
#include <PixStore/PxsTypes.h>
#include <PixStore/TmplPoint.h>

#include <string>
#include <vector>

class CDriver;
class CPixImage;

class PIXSTORE_EXPORT CDriverObj {
public:
    // owner: the image served, null for a temporary object.
    explicit CDriverObj(CPixImage* owner = nullptr);
    CDriverObj(const CDriverObj& other);
    CDriverObj& operator=(const CDriverObj& other) = default;

    // 0
    virtual ~CDriverObj();
    // 1: whether the bound file may be written.
    virtual bool IsWritable() = 0;
    // 2: whether the file keeps its reduced levels itself.
    virtual bool HasInternalPyramid() = 0;
    // 3: creates the raster file, removing older files of the name; null
    // tile sizes take the object's own.
    virtual pxs::EPxsError Create(const pxs::SImageInfo* info, const pxs::DefaultPixel* fill, const int* tileWidth,
                                  const int* tileHeight) = 0;
    // 4: deletes the bound raster's files.
    virtual pxs::EPxsError RemoveFiles() = 0;
    // 5: deletes the stored tiles of a pixel rectangle; default: not applicable (10).
    virtual pxs::EPxsError DestroyRegionOnFile(const TmplRect<int>& rect);
    // 6: 0 when the bound file exists, 2 when missing, 13 without a name.
    virtual pxs::EPxsError CheckFileExists() = 0;
    // 7, 8: the rectangle's pixels, row by row from the buffer's start.
    virtual pxs::EPxsError ReadTile(const TmplRect<int>* tileRect, void* buffer, int stride) = 0;
    virtual pxs::EPxsError WriteTile(const TmplRect<int>* tileRect, const void* buffer, int stride) = 0;
    // 9
    virtual pxs::EPxsError GetImageInfo(pxs::SImageInfo* info, int* tileWidth, int* tileHeight) = 0;
    // 10: the library passes null as the second out value.
    virtual pxs::EPxsError GetStoredPyramidCount(int* levels, int* reserved) = 0;
    // 11: 25 for an index out of range.
    virtual pxs::EPxsError GetStoredPyramidLevelInfo(int level, double* factor, TmplRect<int>* rect, int* tileWidth,
                                                     int* tileHeight) = 0;
    // 12: default null.
    virtual const char* GetOptions() const;
    // 13: default ignores the option and answers 0.
    virtual pxs::EPxsError SetOption(const char* key, const char* value);
    // 14: default: 20 for a null text; every line with "=" before its last
    // character goes to SetOption (key before the first "=", value after it);
    // answers 0.
    virtual pxs::EPxsError SetOptions(const char* text);
    // 15: binds the object to a file name (the file need not exist); 20 for null.
    virtual pxs::EPxsError Open(const char* name) = 0;
    // 16
    virtual pxs::EPxsError OpenPyramidLevel(const char* baseName, int level, double factor) = 0;
    // 17: 1 for a base image.
    virtual pxs::EPxsError GetImageScale(double* scale) = 0;
    // 18, 19: the levels this format builds for a base rectangle.
    virtual pxs::EPxsError GetPyramidCount(const TmplRect<int>* imageRect, int* count) = 0;
    virtual pxs::EPxsError GetPyramidLevelGeometry(const TmplRect<int>* imageRect, int level, double* factor,
                                                   TmplRect<int>* levelRect, int* tileWidth, int* tileHeight) = 0;
    // 20: default true.
    virtual bool DoesTileExist(const TmplPoint<long>& tile) const;
    // 21: default null.
    virtual const char* GetMetaData() const;
    // 22: null when unknown.
    virtual const char* GetOption(const char* key) = 0;
    // 23
    virtual CDriver* GetDriver() = 0;
    // 24: null when none.
    virtual const char* GetFileName() = 0;
    // 25
    virtual pxs::EPxsError GetFileList(std::vector<std::string>* list) = 0;
    // 26
    virtual pxs::EPxsError CopyFilesTo(const char* destination, pxs::ProgressCallback progress) = 0;
    // 27: creates the file as Create does when it does not exist yet; called
    // before every series of tile writes.
    virtual pxs::EPxsError CreateIfMissing(const pxs::SImageInfo* info, const pxs::DefaultPixel* fill,
                                           const int* tileWidth, const int* tileHeight) = 0;
    // 28: ends a series of tile writes (a buffering driver flushes here).
    virtual pxs::EPxsError EndWrite() = 0;
    // 29
    virtual pxs::EPxsError SetTileSize(int width, int height) = 0;

    CPixImage* GetOwner() const { return m_pOwner; }
    void SetOwner(CPixImage* owner) { m_pOwner = owner; }

protected:
    CPixImage* m_pOwner;
};
