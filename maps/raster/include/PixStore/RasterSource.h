#pragma once
// CRasterSource: one opened or created raster, its full-resolution image and
// a pyramid of reduced images (each with a driver object of its own) kept in
// a CPyrImageList by reduction factor. Sources are made by the library front
// (CPixStore) and ended only through CPixStore::RasterClose or RasterDestroy.
//
// A copy shares base image, pyramid and mutex with its original; they are
// held together and ended when the last copy ends. The locked flag is
// advisory: the library checks it only in LockRasterSource and
// UnLockRasterSource.

#include <PixStore/PixStoreExport.h>
#include <PixStore/PxsTypes.h>
#include <PixStore/TmplPoint.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CDriver;
class CDriverObj;
class CPixImage;
class CPixStore;
struct CRasterSourceShared;

// Reduction factor to image, ascending; factor 2 is the first level. The
// list does not own its images: Release ends them.
class PIXSTORE_EXPORT CPyrImageList {
public:
    using Map = std::map<double, CPixImage*>;
    using iterator = Map::iterator;

    CPyrImageList();
    ~CPyrImageList();
    CPyrImageList(const CPyrImageList&) = delete;
    CPyrImageList& operator=(const CPyrImageList&) = delete;

    int GetPyrCount() const { return static_cast<int>(m_levels.size()); }
    // The index-th level (null outside 0..count-1); its factor truncated.
    CPixImage* GetPyrImage(int index, int* factor) const;
    // The first level within 0.001 of the factor.
    CPixImage* GetPyrImage(double factor) const;
    // The first level whose factor is not below the given one.
    iterator GetPyrImageIterator(double factor);
    // End when the factor is there already.
    iterator Insert(double factor, CPixImage* image);
    iterator Begin() { return m_levels.begin(); }
    iterator End() { return m_levels.end(); }
    iterator RBegin() { return m_levels.begin(); }
    iterator REnd() { return m_levels.end(); }
    // Ends every image (deleting its files first when asked), ascending.
    void Release(bool deleteFiles);

private:
    Map m_levels;
};

class PIXSTORE_EXPORT CRasterSource {
    friend class CPixStore;
    friend struct CRasterSourceShared;

public:
    CRasterSource(const CRasterSource& other);
    CRasterSource& operator=(const CRasterSource& other);

protected:
    // Takes the image as base image; the image's back pointer is the factory's.
    explicit CRasterSource(CPixImage* image);
    // 0: the images end with the last copy.
    virtual ~CRasterSource();
    // 1: ends base image and pyramid, deleting their files when asked.
    virtual void Release(bool deleteFiles);

public:
    // 2: hook for derived classes; sets *reference to 0 and answers 4.
    virtual pxs::EPxsError Execute(const char* command, int* reference, pxs::ProgressCallback progress);
    // 3: modified tiles of base and pyramid to their files.
    virtual pxs::EPxsError Save(pxs::ProgressCallback progress);
    // 4: drops every tile; the tiles that could not go.
    virtual int UnloadData();
    // 5
    virtual void SetDefaultPixel(pxs::DefaultPixel value);
    // 6: write-through can only be turned off.
    virtual bool SetDirectToFile(bool direct);
    // 7
    virtual bool IsDirectToFile() const;
    // 8
    virtual int _GetPyrCount(bool ignored) const;
    // 9: 53 when there is no such level.
    virtual CPixImage* _GetPyramidImage(int index, int* factor, pxs::EPxsError* error) const;
    // 10: the levels stored with the file.
    virtual pxs::EPxsError _LoadPyramid(const char* options);
    // 11: the levels the driver prescribes, without pixels.
    virtual pxs::EPxsError _CreatePyramid(const char* options);

protected:
    // 12: the image to read for a reduction: the last level whose factor is
    // below bias x factor, else the base image.
    virtual CPixImage* _ChooseImageByFactor(double factor, double* chosen, pxs::EPxsError* error) const;
    // 13
    virtual void ReleasePyramid(bool deleteFiles);
    // 14
    virtual int UnloadPyramid();

public:
    pxs::EPxsError LockRasterSource();
    // 12 for a read-only raster, 13 without driver object; it stays locked then.
    pxs::EPxsError UnLockRasterSource();
    bool IsRasterSourceLocked() const;
    pxs::EPxsError LockPyramid();
    pxs::EPxsError UnLockPyramid();
    bool IsPyramidLocked() const { return m_pyramidLocked; }
    void SetPyrmode(pxs::EPyramidAlgorithm algorithm) { m_pyramidAlgorithm = algorithm; }
    int GetReferenceCount() const { return m_referenceCount; }
    CPixImage* _GetImage() { return m_pImage; }
    const CPixImage* GetConstImage() const { return m_pImage; }
    const TmplRect<int>* GetImageRect() const;
    CDriverObj* GetDriverObj() const;
    const char* GetUrl() const;
    const char* GetOptions() const;
    const char* GetOption(const char* key) const;
    pxs::DefaultPixel GetDefaultPixel() const;
    pxs::EPxsError GetFileList(std::vector<std::string>* list) const;
    pxs::EPxsError ReadRect(const TmplRect<int>& rect, void* buffer, int stride, pxs::ProgressCallback progress) const;
    pxs::EPxsError WriteRect(const TmplRect<int>& rect, void* buffer, int stride, pxs::ProgressCallback progress);
    // Into another source's base image, then that source's pyramid.
    pxs::EPxsError Copy(CRasterSource* dst, const TmplRect<double>* srcRect, const TmplRect<int>* dstRect,
                        pxs::EInterpolation interpolation, const CRasterSource* reference, CRasterSource* aux,
                        pxs::ProgressCallback progress) const;
    // Into an image, reading the pyramid level that fits the reduction; an
    // exact level is copied without resampling.
    pxs::EPxsError _Copy(CPixImage* dst, const TmplRect<double>* srcRect, const TmplRect<int>* dstRect,
                         pxs::EInterpolation interpolation, const CRasterSource* reference, CPixImage* aux,
                         pxs::ProgressCallback progress) const;
    // Recomputes the pyramid over a rectangle of the base image (null: all),
    // in blocks that fit the memory budget.
    pxs::EPxsError UpdatePyramid(const TmplRect<int>* rect, pxs::ProgressCallback progress);

    // The side of the blocks UpdatePyramid walks for the memory budget and
    // pixel size: five blocks fit the budget, a power of two up to 4096.
    static int PyramidBlockSize(std::uint64_t budgetBytes, int pixelBytes);

protected:
    static double ComputeInvResizeFactor(const CPixImage* src, const CPixImage* dst, const TmplRect<double>* srcRect,
                                         const TmplRect<int>* dstRect);
    static pxs::EPxsError SetupImageStructure(CPixImage* image, CDriver* driver, const char* fileName, int tileWidth,
                                              int tileHeight, const char* options);
    static pxs::EPxsError SetupImageStructure(CPixImage* image, const CPixImage* model, const char* fileName,
                                              const char* options);
    // The per-block reduction through every level.
    pxs::EPxsError UpdatePyramid(const TmplRect<int>& rect);
    CPixImage* LoadPyrImage(int level, double& factor, pxs::EPxsError* error, const char* options);
    CPixImage* CreatePyrImage(int level, double& factor, pxs::EPxsError* error, const char* options);
    CPixImage* _GetPyramidImageByFactor(double factor, pxs::EPxsError* error) const;
    void InitCommon();

    bool m_locked = false;
    CPyrImageList* m_pPyrList = nullptr;
    CPixImage* m_pImage = nullptr;
    int m_pyramidStep = 2;
    double m_factorBias = 1.0;
    bool m_pyramidLocked = false;
    pxs::EPyramidAlgorithm m_pyramidAlgorithm = pxs::ePyrWeighted;
    int m_referenceCount = 0;
    std::recursive_mutex* m_pMutex = nullptr;
    std::string m_levelOptionKey;

private:
    // Level image with its files, made through the library object's factory.
    CPixImage* MakePyrImage(int level, double factor, const TmplRect<int>& rect, int tileWidth, int tileHeight,
                            const char* options, pxs::EPxsError* error, bool keepSetupCode);

    std::shared_ptr<CRasterSourceShared> m_shared;
};
