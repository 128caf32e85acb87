#pragma once
// CSingleTileBufferMgr: the tile manager of an image held in one block of
// the caller's memory: one tile at (0, 0) covering the whole image, outside
// the memory budget, never pushed out, never cached. The caller's block is
// not freed by the manager.

#include <PixStore/TileBufferMgr.h>

class PIXSTORE_EXPORT CSingleTileBufferMgr : public CTileBufferMgr {
public:
    // size: the block's bytes; the row stride is size / height.
    CSingleTileBufferMgr(CPixImage* image, int width, int height, char* data, int size);
    ~CSingleTileBufferMgr() override;

    CTileBuffer* GetTile(int column, int row, EGetTileMode mode, int* error) override;
    int ReleaseAllTiles(bool save) override;
    int FreeBuffer(CTileBuffer* buffer, bool save) override;
    int FreeBufferLocked(CTileBuffer* buffer, bool save) override;
    bool IsLoadedAt(double x, double y) override;
    int Unload() override;
    bool CacheTile(int column, int row) override;
    void UncacheTile(int column, int row) override;
    void DropCache() override;
    bool SetTileDirty(int column, int row, bool dirty) override;
    bool IsTileDirty(int column, int row) override;
    bool IsTileCached(int column, int row) override;
    bool GetTileFlags(int column, int row, bool* modified, bool* cached) override;

    // 22 to 24: act on (0, 0) only.
    virtual void SetTileBuffer(int column, int row, CTileBuffer* buffer);
    virtual void RemoveTileBuffer(int column, int row);
    virtual CTileBuffer* FindTileBuffer(int column, int row);
    // 25 to 27: nothing calls them.
    virtual void Reserved25() {}
    virtual void Reserved26() {}
    virtual void Reserved27() {}

    char* GetData() const { return m_pData; }
    // Re-shapes the one tile within the caller's block (support images).
    void Reshape(int width, int height, int stride);

private:
    char* m_pData;
    CTileBuffer* m_pBuffer;
};
