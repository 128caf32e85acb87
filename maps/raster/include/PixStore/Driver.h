#pragma once
// CDriver: one raster file format, supplied by a plug-in module and
// registered with CDriverMgr. A pure interface; the slot order is part of
// the interface the plug-ins implement. A driver that cannot do an
// operation answers pxs::ePxsNotSupported (4).

#include <PixStore/PixStoreExport.h>
#include <PixStore/PxsTypes.h>

#include <string>
#include <vector>

class CDriverObj;
class CPixImage;

class PIXSTORE_EXPORT CDriver {
public:
    // 0: a new driver object for the image, not yet bound to a file; null when
    // none can be made. The library passes 0 as the second argument.
    virtual CDriverObj* CreateDriverObj(CPixImage* image, int reserved) = 0;
    // 1: deletes an object this driver created (null allowed).
    virtual void DestroyDriverObj(CDriverObj* obj) = 0;
    // 2: never called by the library; answers 0.
    virtual int Reserved2() { return 0; }
    // 3: the type name, compared ignoring case ("gbr", "geogbr", "gdal").
    virtual const char* GetType() const = 0;
    // 4: never called by the library; answers 0.
    virtual int Reserved4() { return 0; }
    // 5: whether this driver takes the file.
    virtual bool CanOpen(const char* file) = 0;
    // 6: whether the driver's objects serve georeferenced rasters.
    virtual bool IsGeoDriver() const = 0;
    // 7: the file's description and tile size (either size pointer may be null).
    virtual pxs::EPxsError GetImageInfo(const char* file, pxs::SImageInfo* info, int* tileWidth, int* tileHeight) = 0;
    // 8: the reduced levels stored with the file.
    virtual pxs::EPxsError GetPyramidCount(const char* file, int* count) = 0;
    // 9: one stored level.
    virtual pxs::EPxsError GetPyramidLevelInfo(const char* file, int level, double* factor, TmplRect<int>* rect,
                                               int* tileWidth, int* tileHeight) = 0;
    // 10: every file of the raster copied under the new name.
    virtual pxs::EPxsError CopyFiles(const char* file, const char* destination, pxs::ProgressCallback progress) = 0;
    // 11: appends the raster's files and folders.
    virtual pxs::EPxsError GetFileList(const char* file, std::vector<std::string>* list) = 0;
    // 12: deletes every file of the raster.
    virtual pxs::EPxsError DestroyFiles(const char* file, pxs::ProgressCallback progress) = 0;
    // 13
    virtual ~CDriver();
};
