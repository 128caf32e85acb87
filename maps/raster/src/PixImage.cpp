#include <PixStore/PixImage.h>

#include <PixStore/Driver.h>
#include <PixStore/DriverObj.h>
#include <PixStore/TileBuffer.h>
#include <PixStore/TileBufferMgr.h>

CPixImage::CPixImage(const TmplRect<int>& rect, pxs::EPixelChannelDepth depth, int channels, pxs::EColorModel model)
    : m_rect(rect), m_depth(depth), m_channels(channels), m_colorModel(model)
{
    if (depth == pxs::ePixelDepth32F)
        m_defaultPixel.f = -32767.0f;
    else if (depth == pxs::ePixelDepth16)
        m_defaultPixel.i = -32767;
    else
        m_defaultPixel.i = 0;
}

CPixImage::~CPixImage()
{
    delete m_pTileMgr;
    SetDriverObj(nullptr);
}

int CPixImage::UnloadData() { return m_pTileMgr ? m_pTileMgr->Unload() : 0; }

pxs::EPxsError CPixImage::SaveToDisk(const TmplRect<int>* rect, pxs::ProgressCallback)
{
    if (!m_pDriverObj)
        return pxs::ePxsNoFile;
    if (!m_pDriverObj->IsWritable())
        return pxs::ePxsNotWritable;
    if (!m_pTileMgr)
        return pxs::ePxsNotInitialised;
    TmplRect<int> tiles;
    m_pTileMgr->GetTilesByPixels(tiles, rect);
    pxs::EPxsError result = pxs::ePxsOk;
    for (int r = tiles.y0; r < tiles.y1; ++r)
        for (int c = tiles.x0; c < tiles.x1; ++c)
            if (m_pTileMgr->IsTileDirty(c, r) && !m_pTileMgr->SaveTileToFile(c, r))
                result = pxs::ePxsNotWritten;
    return result;
}

pxs::EPxsError CPixImage::GetTileBuffer(TmplPoint<long>& tile, CTileBuffer** buffer, EGetTileMode mode) const
{
    if (!m_pTileMgr)
        return pxs::ePxsNotInitialised;
    if (!buffer)
        return pxs::ePxsBadParameter;
    int error = pxs::ePxsNoMemory;
    *buffer = m_pTileMgr->GetTile(static_cast<int>(tile.x), static_cast<int>(tile.y), mode, &error);
    return *buffer ? pxs::ePxsOk : static_cast<pxs::EPxsError>(error);
}

pxs::EPxsError CPixImage::Enable(const TmplRect<int>&, pxs::ProgressCallback) { return pxs::ePxsOk; }

bool CPixImage::IsFullyEnabled(const TmplRect<int>&) const { return true; }

bool CPixImage::HasSomethingEnabled(const TmplRect<int>&) const { return true; }

void CPixImage::SetTileManager(CTileBufferMgr* manager)
{
    if (manager == m_pTileMgr)
        return;
    delete m_pTileMgr;
    m_pTileMgr = manager;
}

void CPixImage::SetDriverObj(CDriverObj* obj)
{
    if (obj == m_pDriverObj)
        return;
    if (m_pDriverObj) {
        if (CDriver* driver = m_pDriverObj->GetDriver())
            driver->DestroyDriverObj(m_pDriverObj);
        else
            delete m_pDriverObj;
    }
    m_pDriverObj = obj;
}

pxs::EPxsError CPixImage::SaveTileToDisk(CTileBuffer* buffer, pxs::ProgressCallback)
{
    if (!m_pDriverObj)
        return pxs::ePxsNotWritten;
    if (!buffer || !m_pTileMgr)
        return pxs::ePxsBadParameter;
    TmplRect<int> part;
    m_pTileMgr->GetTileRect(buffer->GetColumn(), buffer->GetRow(), part);
    const pxs::SImageInfo info = GetImageInfo();
    const pxs::DefaultPixel zero{0};
    pxs::EPxsError result = m_pDriverObj->CreateIfMissing(&info, &zero, nullptr, nullptr);
    if (result != pxs::ePxsOk)
        return result;
    result = m_pDriverObj->WriteTile(&part, buffer->GetData(), buffer->GetStride());
    const pxs::EPxsError ended = m_pDriverObj->EndWrite();
    return result != pxs::ePxsOk ? result : ended;
}

int CPixImage::GetTileWidth() const { return m_pTileMgr ? m_pTileMgr->GetTileWidth() : 0; }

int CPixImage::GetTileHeight() const { return m_pTileMgr ? m_pTileMgr->GetTileHeight() : 0; }

pxs::SImageInfo CPixImage::GetImageInfo() const
{
    pxs::SImageInfo info;
    info.rect = m_rect;
    info.depth = m_depth;
    info.channels = m_channels;
    info.colorModel = m_colorModel;
    return info;
}
