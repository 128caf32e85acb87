#pragma once
// CPixImage: the library's image, a rectangle of pixels of one type held in
// tiles loaded on demand. Three backings: a tiled image bound to a raster
// file through a driver object, a free tiled image (tiles only in memory and
// the scratch file), and a single-tile image over the caller's buffer.
//
// The tile manager and the driver object are owned; a copy of an image
// shares them, and the last image of the group ends them (the driver object
// through its own driver). No image may end while one of its tiles is
// handed out.

#include <PixStore/PixStoreExport.h>
#include <PixStore/PxsTypes.h>
#include <PixStore/TmplPoint.h>

#include <atomic>
#include <memory>
#include <string>

class CAffineTransform;
class CDriverObj;
class CRasterSource;
class CTileBuffer;
class CTileBufferMgr;
struct CPixImageGroup;

// How a tile is taken: 1 shared for reading, 2 exclusive for writing (the
// tile is marked modified).
enum EGetTileMode { eGetTileRead = 1, eGetTileWrite = 2 };

class PIXSTORE_EXPORT CPixImage {
    // The front and raster sources set images up on files and pyramid levels.
    friend class CRasterSource;
    friend class CPixStore;

public:
    // A tiled image without tile structure or file yet; the default pixel
    // follows the depth (float -32767.0, 16-bit -32767, else 0). Public here
    // for the tile managers' tests and benchmarks.
    CPixImage(const TmplRect<int>& rect, pxs::EPixelChannelDepth depth, int channels, pxs::EColorModel model);
    // As above; with the flag set, a 0 x 0 tile manager stands in until
    // InitTileStructure replaces it.
    CPixImage(const TmplRect<int>& rect, pxs::EPixelChannelDepth depth, int channels, pxs::EColorModel model,
              bool placeholder);
    // The model's pixel type and default pixel, with a tile manager of the given size.
    CPixImage(const TmplRect<int>& rect, const CPixImage* model, int tileWidth, int tileHeight);
    // One tile over the caller's buffer of size bytes (row stride size / height),
    // which must outlive the image. A buffer too small for the rows gets no
    // tile manager (tile access answers 14) and a message.
    CPixImage(const TmplRect<int>& rect, pxs::EPixelChannelDepth depth, int channels, pxs::EColorModel model,
              void* data, int size);
    // Shares tile manager, driver object and file name with the other image.
    CPixImage(const CPixImage& other);
    CPixImage& operator=(const CPixImage&) = delete;

    // 0
    virtual ~CPixImage();
    // 1: drops every tile (CTileBufferMgr::Unload); the tiles that could not be dropped.
    virtual int UnloadData();
    // 2: writes the modified tiles of the rectangle (all when null) to the file.
    virtual pxs::EPxsError SaveToDisk(const TmplRect<int>* rect, pxs::ProgressCallback progress);
    // 3: a locked tile buffer; hand it back with ReleaseTileBuffer.
    virtual pxs::EPxsError GetTileBuffer(TmplPoint<long>& tile, CTileBuffer** buffer, EGetTileMode mode) const;
    // 4 to 6: every rectangle counts as enabled here.
    virtual pxs::EPxsError Enable(const TmplRect<int>& rect, pxs::ProgressCallback progress);
    virtual bool IsFullyEnabled(const TmplRect<int>& rect) const;
    virtual bool HasSomethingEnabled(const TmplRect<int>& rect) const;
    // 7, 8: plain copies into another image (SImageSupport::ImageCopy).
    virtual pxs::EPxsError Copy(const TmplRect<int>* srcRect, CPixImage* dst, const TmplPoint<long>* dstPos,
                                pxs::ProgressCallback progress) const;
    virtual pxs::EPxsError CopyInterval(const TmplRect<int>* srcRect, CPixImage* dst, void* low, void* high,
                                        const TmplPoint<long>* dstPos, pxs::ProgressCallback progress) const;

    // Resampling and affine copies into another image (SImageSupport); the
    // affine copy works in blocks of 1024.
    pxs::EPxsError CopyResize(const TmplRect<double>* srcRect, CPixImage* dst, const TmplRect<int>* dstRect,
                              pxs::EInterpolation interpolation, pxs::ProgressCallback progress) const;
    pxs::EPxsError CopyResizeInterval(const TmplRect<double>* srcRect, CPixImage* dst, const TmplRect<int>* dstRect,
                                      void* low, void* high, pxs::EInterpolation interpolation,
                                      pxs::ProgressCallback progress) const;
    pxs::EPxsError CopyAffine(CPixImage* dst, const TmplRect<int>* dstRect, const CAffineTransform& transform,
                              pxs::EInterpolation interpolation, pxs::ProgressCallback progress) const;

    // A new image bound to an existing raster file; null on failure with the
    // code stored through error when given.
    static CPixImage* LoadPixImage(const char* name, pxs::EPxsError* error, pxs::ProgressCallback progress);
    // Binds the image to another file; 10 for a tiled image that has a file
    // already, 5 without driver or driver object.
    pxs::EPxsError SetFileName(const char* name);

    // Rectangles inside the image, bounds included, else 22.
    pxs::EPxsError ReadRect(const TmplRect<int>& rect, void* buffer, int stride, pxs::ProgressCallback progress) const;
    pxs::EPxsError WriteRect(const TmplRect<int>& rect, void* buffer, int stride, pxs::ProgressCallback progress);
    pxs::EPxsError GetPixel(int x, int y, void* value) const;
    pxs::EPxsError SetPixel(int x, int y, void* value);
    // 14 without tile manager.
    pxs::EPxsError ReleaseTileBuffer(CTileBuffer* buffer) const;
    // The caller's buffer of a single-tile image (its stride stored), else null.
    char* GetRowDataPtr(int* stride) const;

    pxs::EPxsError SaveTileToDisk(CTileBuffer* buffer, pxs::ProgressCallback progress);
    pxs::EPxsError GetImageScale(double& scale) const;
    bool SetDirty(bool dirty);
    // Write-through can only be turned off, and only for an image with a file.
    bool SetDirectToFile(bool direct);

    // Takes ownership (the previous one is let go).
    void SetTileManager(CTileBufferMgr* manager);
    CTileBufferMgr* GetTileManager() const { return m_pTileMgr; }
    CTileBufferMgr* GetTileMgr() const { return m_pTileMgr; }
    // Takes ownership (the previous one is let go, ending through its driver).
    void SetDriverObj(CDriverObj* obj);
    CDriverObj* GetDriverObj() const { return m_pDriverObj; }

    const TmplRect<int>& GetImageRect() const { return m_rect; }
    int GetWidth() const { return m_rect.GetWidth(); }
    int GetHeight() const { return m_rect.GetHeight(); }
    pxs::EPixelChannelDepth GetDepth() const { return m_depth; }
    pxs::EPixelChannelDepth GetChannelDepth() const { return m_depth; }
    int GetChannelNum() const { return m_channels; }
    int GetChannelCount() const { return m_channels; }
    pxs::EColorModel GetColorModel() const { return m_colorModel; }
    int GetPixelByteSize() const { return static_cast<int>(m_depth) * m_channels; }
    pxs::DefaultPixel GetDefaultPixel() const { return m_defaultPixel.load(std::memory_order_relaxed); }
    void SetDefaultPixel(pxs::DefaultPixel value) { m_defaultPixel.store(value, std::memory_order_relaxed); }
    void SetDefaultPixelInt(int value)
    {
        pxs::DefaultPixel pixel;
        pixel.i = value;
        SetDefaultPixel(pixel);
    }
    void SetDefaultPixelFloat(float value)
    {
        pxs::DefaultPixel pixel;
        pixel.f = value;
        SetDefaultPixel(pixel);
    }
    int GetTileWidth() const;
    int GetTileHeight() const;
    CRasterSource* GetRasterSource() const { return m_pRasterSource; }
    void SetRasterSource(CRasterSource* source) { m_pRasterSource = source; }
    const char* GetFileName() const { return m_fileName.empty() ? nullptr : m_fileName.c_str(); }
    bool IsSingleTile() const;
    bool IsDirectToFile() const;
    pxs::SImageInfo GetImageInfo() const;
    bool IsSameType(const CPixImage* other) const;
    bool IsCompatibleImage(const CPixImage* other) const;

    // A driver loading its header sets it while tile threads fill new tiles with it.
    std::atomic<pxs::DefaultPixel> m_defaultPixel;

    // Used by the toolkit to re-shape support images.
    void SetImageRect(const TmplRect<int>& rect) { m_rect = rect; }
    void SetPixelType(pxs::EPixelChannelDepth depth, int channels, pxs::EColorModel model);

protected:
    CPixImage();
    void InitCommon();
    void InitDefaultPixel();
    pxs::EPxsError InitTileStructure(CDriverObj* obj, int tileWidth, int tileHeight);
    pxs::EPxsError SetCache(const char* folder);
    // Lets tile manager and driver object go as the destructor does; keeps the file name.
    void Release();

    TmplRect<int> m_rect;
    CTileBufferMgr* m_pTileMgr = nullptr;
    CDriverObj* m_pDriverObj = nullptr;
    pxs::EPixelChannelDepth m_depth = pxs::ePixelDepth8;
    int m_channels = 0;
    pxs::EColorModel m_colorModel = pxs::eColorUnset;
    CRasterSource* m_pRasterSource = nullptr;
    std::string m_fileName;

private:
    void JoinGroup(const std::shared_ptr<CPixImageGroup>& group);
    void LeaveGroup();

    // The images sharing these parts, and the parts' owners.
    std::shared_ptr<CPixImageGroup> m_group;
    std::shared_ptr<CTileBufferMgr> m_tileMgrHold;
    std::shared_ptr<CDriverObj> m_driverObjHold;
};
