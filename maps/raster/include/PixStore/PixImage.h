#pragma once
// CPixImage: the library's tiled image. This part holds what the tile
// managers stand on: the fields in their order, the first seven virtual
// operations in slot order, the tile geometry and the write of one tile
// through the driver object. The copy operations (slots 7 and 8) and the
// constructors from models and files come with the image toolkit.
//
// The image owns its tile manager and its driver object (destroyed through
// the object's own driver). It must not be destroyed while one of its tiles
// is handed out.

#include <PixStore/PixStoreExport.h>
#include <PixStore/PxsTypes.h>
#include <PixStore/TmplPoint.h>

#include <string>

class CDriverObj;
class CRasterSource;
class CTileBuffer;
class CTileBufferMgr;

// How a tile is taken: 1 shared for reading, 2 exclusive for writing (the
// tile is marked modified).
enum EGetTileMode { eGetTileRead = 1, eGetTileWrite = 2 };

class PIXSTORE_EXPORT CPixImage {
public:
    // A tiled image without tile structure or file yet; the default pixel
    // follows the depth (float -32767.0, 16-bit -32767, else 0).
    CPixImage(const TmplRect<int>& rect, pxs::EPixelChannelDepth depth, int channels, pxs::EColorModel model);
    CPixImage(const CPixImage&) = delete;
    CPixImage& operator=(const CPixImage&) = delete;

    // 0: destroys the tile manager and the driver object.
    virtual ~CPixImage();
    // 1: drops every tile (CTileBufferMgr::Unload); the tiles that could not be dropped.
    virtual int UnloadData();
    // 2: writes the modified tiles of the rectangle (all when null) to the file.
    virtual pxs::EPxsError SaveToDisk(const TmplRect<int>* rect, pxs::ProgressCallback progress);
    // 3: a locked tile buffer; hand it back with CTileBufferMgr::ReleaseTile.
    virtual pxs::EPxsError GetTileBuffer(TmplPoint<long>& tile, CTileBuffer** buffer, EGetTileMode mode) const;
    // 4 to 6: every rectangle counts as enabled here.
    virtual pxs::EPxsError Enable(const TmplRect<int>& rect, pxs::ProgressCallback progress);
    virtual bool IsFullyEnabled(const TmplRect<int>& rect) const;
    virtual bool HasSomethingEnabled(const TmplRect<int>& rect) const;

    // Takes ownership (the previous one is destroyed).
    void SetTileManager(CTileBufferMgr* manager);
    CTileBufferMgr* GetTileManager() const { return m_pTileMgr; }
    // Takes ownership (the previous one is destroyed through its driver).
    void SetDriverObj(CDriverObj* obj);
    CDriverObj* GetDriverObj() const { return m_pDriverObj; }

    // Writes one tile through the driver object: CreateIfMissing, WriteTile
    // of the tile's part of the image, EndWrite. 9 without driver object.
    pxs::EPxsError SaveTileToDisk(CTileBuffer* buffer, pxs::ProgressCallback progress);

    const TmplRect<int>& GetImageRect() const { return m_rect; }
    int GetWidth() const { return m_rect.GetWidth(); }
    int GetHeight() const { return m_rect.GetHeight(); }
    pxs::EPixelChannelDepth GetChannelDepth() const { return m_depth; }
    int GetChannelCount() const { return m_channels; }
    pxs::EColorModel GetColorModel() const { return m_colorModel; }
    int GetPixelByteSize() const { return static_cast<int>(m_depth) * m_channels; }
    int GetTileWidth() const;
    int GetTileHeight() const;
    pxs::SImageInfo GetImageInfo() const;

    pxs::DefaultPixel m_defaultPixel;

protected:
    TmplRect<int> m_rect;
    CTileBufferMgr* m_pTileMgr = nullptr;
    CDriverObj* m_pDriverObj = nullptr;
    pxs::EPixelChannelDepth m_depth;
    int m_channels;
    pxs::EColorModel m_colorModel;
    CRasterSource* m_pRasterSource = nullptr;
    std::string m_fileName;
};
