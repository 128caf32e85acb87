/*
 * Opens a GeoTIFF through GDAL and serves its pixels, CRS and geotransform through the raster
 * library's driver interface. The driver object decides by file name, answers metadata queries
 * through a dataset it opens and closes on the spot, and creates a per-image object that keeps its
 * own dataset from Open until destruction. Both routes describe a file through the same helper, so
 * they accept the same files. Reads need a successful Open first, and GDAL's format drivers have
 * to be registered before that. Calls that would change the file return an error code.
 */
#pragma once
// A read-only georeferenced driver for the tests' GeoTIFF files, standing
// on GDAL: pixels read by RasterIO (interleaved, one tile the whole image),
// the EPSG code of the file's CRS, the north-up tie point and pixel scale
// of its geotransform, pixel is area. No stored pyramid levels.
#include <MapImage/GeoDriverObj.h>
#include <Mercaton/Projection.h>
#include <PixStore/Driver.h>

#include <gdal.h>
#include <ogr_srs_api.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace burnkit_test {

// Shared by the object's Open and the driver's GetImageInfo. A null dataset counts as zero bands
// and gives false, and info is written only after both checks have passed, so a refusal leaves it
// untouched.
inline bool GeoTiffInfo(GDALDatasetH ds, pxs::SImageInfo& info)
{
    const int bands = ds ? GDALGetRasterCount(ds) : 0;
    if (bands < 1 || bands > 4)
        return false;
    // Only band 1 is asked for its type, which then stands for the whole image.
    const GDALDataType type = GDALGetRasterDataType(GDALGetRasterBand(ds, 1));
    if (type != GDT_Byte && type != GDT_Float32)
        return false;
    info.rect = TmplRect<int>(0, 0, GDALGetRasterXSize(ds), GDALGetRasterYSize(ds));
    info.channels = bands;
    info.depth = type == GDT_Float32 ? pxs::ePixelDepth32F : pxs::ePixelDepth8;
    // Two bands land in the grey case while channels stays 2, so the colour model alone does not
    // give the band count.
    info.colorModel = bands == 4 ? pxs::eColorRGBA : bands == 3 ? pxs::eColorRGB : pxs::eColorGrey;
    return true;
}

class GeoTiffTestDriver;

class GeoTiffTestDriverObj : public CGeoDriverObj {
public:
    // CDriverObj is a virtual base, so this most derived class has to initialise it itself.
    GeoTiffTestDriverObj(GeoTiffTestDriver* driver, CPixImage* owner) : CDriverObj(owner), m_driver(driver) {}
    ~GeoTiffTestDriverObj() override
    {
        if (m_ds)
            GDALClose(m_ds);
    }

    bool IsWritable() override { return false; }
    bool HasInternalPyramid() override { return false; }
    pxs::EPxsError Create(const pxs::SImageInfo*, const pxs::DefaultPixel*, const int*, const int*) override
    {
        return pxs::ePxsNotWritable;
    }
    pxs::EPxsError RemoveFiles() override { return pxs::ePxsNotSupported; }
    // Existence means that a dataset is held, so before Open the answer is ePxsFileMissing even if
    // the file is on disk.
    pxs::EPxsError CheckFileExists() override { return m_ds ? pxs::ePxsOk : pxs::ePxsFileMissing; }
    pxs::EPxsError ReadTile(const TmplRect<int>* r, void* buffer, int stride) override
    {
        if (!m_ds || !r || !buffer)
            return pxs::ePxsBadParameter;
        // The depth value serves as the byte size of one sample. With 4-byte floats in four bands,
        // a pixel takes 16 bytes and neighbouring bands lie 4 bytes apart.
        const int pixel = m_info.channels * static_cast<int>(m_info.depth);
        const GDALDataType type = m_info.depth == pxs::ePixelDepth32F ? GDT_Float32 : GDT_Byte;
        // The buffer has the same width and height as the window, so GDAL does not resample. The
        // null band list means bands 1 to channels in order, and stride is the distance in bytes
        // between rows. The image rectangle starts at (0, 0), so r's corner is directly GDAL's
        // pixel offset.
        const CPLErr err = GDALDatasetRasterIO(m_ds, GF_Read, r->x0, r->y0, r->GetWidth(), r->GetHeight(), buffer,
                                               r->GetWidth(), r->GetHeight(), type, m_info.channels, nullptr, pixel,
                                               stride, static_cast<int>(m_info.depth));
        return err == CE_None ? pxs::ePxsOk : pxs::ePxsCannotRead;
    }
    pxs::EPxsError WriteTile(const TmplRect<int>*, const void*, int) override { return pxs::ePxsNotWritable; }
    pxs::EPxsError GetImageInfo(pxs::SImageInfo* info, int* tw, int* th) override
    {
        // Each output may be null. The tile size is the full image size, and the values are those
        // stored by Open.
        if (info)
            *info = m_info;
        if (tw)
            *tw = m_info.rect.GetWidth();
        if (th)
            *th = m_info.rect.GetHeight();
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetStoredPyramidCount(int* levels, int* hires) override
    {
        *levels = 0;
        if (hires)
            *hires = 0;
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetStoredPyramidLevelInfo(int, double*, TmplRect<int>*, int*, int*) override
    {
        return pxs::ePxsLevelOutOfRange;
    }
    pxs::EPxsError Open(const char* name) override
    {
        if (!name)
            return pxs::ePxsNullText;
        m_name = name;
        m_ds = GDALOpen(name, GA_ReadOnly);
        // A file that GDAL can open but GeoTiffInfo turns down, such as one with five bands or
        // 16-bit samples, is reported as unreadable too.
        return m_ds && GeoTiffInfo(m_ds, m_info) ? pxs::ePxsOk : pxs::ePxsCannotRead;
    }
    pxs::EPxsError OpenPyramidLevel(const char*, int, double) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError GetImageScale(double* scale) override
    {
        *scale = 1.0;
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetPyramidCount(const TmplRect<int>*, int* count) override
    {
        *count = 0;
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetPyramidLevelGeometry(const TmplRect<int>*, int, double*, TmplRect<int>*, int*, int*) override
    {
        return pxs::ePxsNotSupported;
    }
    const char* GetOption(const char*) override { return nullptr; }
    // Defined after GeoTiffTestDriver, because converting m_driver to CDriver* needs the complete
    // class.
    CDriver* GetDriver() override;
    const char* GetFileName() override { return m_name.c_str(); }
    pxs::EPxsError GetFileList(std::vector<std::string>* list) override
    {
        list->push_back(m_name);
        return pxs::ePxsOk;
    }
    pxs::EPxsError CopyFilesTo(const char*, pxs::ProgressCallback) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError CreateIfMissing(const pxs::SImageInfo*, const pxs::DefaultPixel*, const int*, const int*) override
    {
        return CheckFileExists();
    }
    pxs::EPxsError EndWrite() override { return pxs::ePxsOk; }
    // Accepts any size without using it; GetImageInfo still reports one tile for the whole image.
    pxs::EPxsError SetTileSize(int, int) override { return pxs::ePxsOk; }

    // There is no definition record to hand out; the CRS is available through ReadProjection
    // instead.
    pxs::EPxsError ReadProjDefn(mrc::SProjDefn&) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError WriteProjDefn(const mrc::SProjDefn&) override { return pxs::ePxsNotSupported; }
    // The projection of the file's EPSG code.
    pxs::EPxsError ReadProjection(mrc::CProjection*& projection) override
    {
        projection = nullptr;
        // The spatial reference belongs to the dataset and must not be released here. A null key
        // asks for the code of the CRS as a whole, and a file without a CRS or code ends in
        // ePxsInvalidProjection with projection null.
        OGRSpatialReferenceH srs = m_ds ? GDALGetSpatialRef(m_ds) : nullptr;
        const char* code = srs ? OSRGetAuthorityCode(srs, nullptr) : nullptr;
        if (code)
            projection = mrc::CProjection::CreateFromEpsgCode(std::atoi(code));
        return projection ? pxs::ePxsOk : pxs::ePxsInvalidProjection;
    }
    pxs::EPxsError GetTiePoint(double* mapTie, double* pixelTie, double* scale) override
    {
        double gt[6];
        if (!m_ds || GDALGetGeoTransform(m_ds, gt) != CE_None)
            return pxs::ePxsNotSupported;
        // The geotransform {500000, 30, 0, 5400000, 0, -30} gives map tie (500000, 5400000, 0),
        // pixel tie (0, 0, 0) and scale (30, 30, 1). The row step is negative in a north-up file,
        // hence the sign change; the rotation terms gt[2] and gt[4] are not passed on.
        const double map[3] = {gt[0], gt[3], 0}, pixel[3] = {0, 0, 0}, s[3] = {gt[1], -gt[5], 1};
        for (int i = 0; i < 3; ++i) {
            mapTie[i] = map[i];
            pixelTie[i] = pixel[i];
            scale[i] = s[i];
        }
        return pxs::ePxsOk;
    }
    pxs::EPxsError SetTiePoint(const double*, const double*, const double*, const GeoRect&) override
    {
        return pxs::ePxsNotWritable;
    }
    pxs::EPxsError GetLevelTiePoint(int, double*, double*, double*) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError SetRasterType(int) override { return pxs::ePxsNotWritable; }
    pxs::EPxsError GetRasterType(int* type) override
    {
        *type = 1;
        return pxs::ePxsOk;
    }

private:
    GeoTiffTestDriver* m_driver;
    // Owned handle, null until Open and closed by the destructor.
    GDALDatasetH m_ds = nullptr;
    std::string m_name;
    // Filled by Open; ReadTile derives its sample type and spacing from it.
    pxs::SImageInfo m_info;
};

class GeoTiffTestDriver : public CDriver {
public:
    CDriverObj* CreateDriverObj(CPixImage* image, int) override { return new GeoTiffTestDriverObj(this, image); }
    void DestroyDriverObj(CDriverObj* obj) override { delete obj; }
    const char* GetType() const override { return "testgeotiff"; }
    bool CanOpen(const char* file) override
    {
        const std::string name = file ? file : "";
        // The match is case-sensitive and needs at least one character before the extension:
        // "a.tif" passes, while ".tif", "a.TIF" and "a.tiff" do not. A null name becomes empty and
        // fails.
        return name.size() > 4 && name.compare(name.size() - 4, 4, ".tif") == 0;
    }
    bool IsGeoDriver() const override { return true; }
    pxs::EPxsError GetImageInfo(const char* file, pxs::SImageInfo* info, int* tw, int* th) override
    {
        GDALDatasetH ds = file ? GDALOpen(file, GA_ReadOnly) : nullptr;
        pxs::SImageInfo read;
        const bool ok = GeoTiffInfo(ds, read);
        // Closed before the result is looked at, so the failing path releases the dataset as well.
        // The values in read are copies and outlive it.
        if (ds)
            GDALClose(ds);
        if (!ok)
            return pxs::ePxsCannotRead;
        if (info)
            *info = read;
        if (tw)
            *tw = read.rect.GetWidth();
        if (th)
            *th = read.rect.GetHeight();
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetPyramidCount(const char*, int* count) override
    {
        *count = 0;
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetPyramidLevelInfo(const char*, int, double*, TmplRect<int>*, int*, int*) override
    {
        return pxs::ePxsLevelOutOfRange;
    }
    pxs::EPxsError CopyFiles(const char*, const char*, pxs::ProgressCallback) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError GetFileList(const char*, std::vector<std::string>*) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError DestroyFiles(const char*, pxs::ProgressCallback) override { return pxs::ePxsNotSupported; }
};

inline CDriver* GeoTiffTestDriverObj::GetDriver() { return m_driver; }

}  // namespace burnkit_test
