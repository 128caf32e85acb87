#pragma once
// CGeoDriverObj: the base of the driver objects that also know a raster's
// georeference: its projection, the tie point and pixel scale of a linear
// georeference and the raster type (1 pixel is area, 2 pixel is point).
// The plug-ins implement the pure slots; the two projection operations are
// implemented here, for the georeferenced image's load and save.
//
// Projection side file: the raster's name with the extension ".prj"
// (image.tif -> image.prj, image -> image.prj; a name that already ends
// with ".prj" in any case, or names a folder, is its own side file). A
// valid side file wins over the definition stored in the raster.
//
// Every operation answers a pxs::EPxsError number, 0 for success; no
// exception leaves. No locks of its own: the drivers guard their files.

#include <MapImage/MapImageExport.h>
#include <Mercaton/GeoRect.h>
#include <Mercaton/ProjDefn.h>
#include <PixStore/DriverObj.h>

#include <string>

namespace mrc {
class CProjection;
}

namespace pxs {
// The numbers of the georeferenced drivers' own failures.
constexpr EPxsError ePxsProjectionKind = static_cast<EPxsError>(5);     // a projection that cannot be written
constexpr EPxsError ePxsInvalidProjection = static_cast<EPxsError>(28); // the raster's definition is not usable
}  // namespace pxs

class MAPIMAGE_EXPORT CGeoDriverObj : public virtual CDriverObj {
public:
    CGeoDriverObj();
    CGeoDriverObj(const CGeoDriverObj& other);
    CGeoDriverObj& operator=(const CGeoDriverObj& other);
    ~CGeoDriverObj() override;

    // 0: the definition stored in the raster itself.
    virtual pxs::EPxsError ReadProjDefn(mrc::SProjDefn& defn) = 0;
    // 1: stores a definition in the raster; 4 when the format cannot.
    virtual pxs::EPxsError WriteProjDefn(const mrc::SProjDefn& defn) = 0;
    // 2: a projection with a definition record goes into the raster
    // (WriteProjDefn's answer); the two Mercator charts go to the side file
    // (7 when it cannot be written); any other kind gives 5.
    virtual pxs::EPxsError WriteProjection(const mrc::CProjection& projection);
    // 3: a valid side file's projection (0), else one made from the
    // raster's definition (ReadProjDefn's answer), else null and 28. The
    // projection returned belongs to the caller.
    virtual pxs::EPxsError ReadProjection(mrc::CProjection*& projection);
    // 4 to 6: the linear georeference (three arrays of three doubles: map
    // tie point, pixel tie point, pixel scale), of the raster and of one
    // stored pyramid level; bounds are passed for formats that keep them.
    virtual pxs::EPxsError GetTiePoint(double* mapTie, double* pixelTie, double* scale) = 0;
    virtual pxs::EPxsError SetTiePoint(const double* mapTie, const double* pixelTie, const double* scale,
                                       const GeoRect& bounds) = 0;
    virtual pxs::EPxsError GetLevelTiePoint(int level, double* mapTie, double* pixelTie, double* scale) = 0;
    // 7, 8
    virtual pxs::EPxsError SetRasterType(int type) = 0;
    virtual pxs::EPxsError GetRasterType(int* type) = 0;

    // The side file of a raster name, by the rules above.
    static std::string GetProjectionFileName(const std::string& rasterName);
};
