#pragma once
// CTileBuffer: one tile in memory. The memory manager allocates and recycles
// it; a tile manager maps it at (column, row). While handed out it carries a
// pooled reader-writer lock, shared for readers and exclusive for a writer.

#include <PixStore/PixStoreExport.h>
#include <PixStore/RwLock.h>

#include <atomic>
#include <list>

class CPixImage;
class CTileBufferMgr;

class PIXSTORE_EXPORT CTileBuffer {
public:
    CTileBuffer() = default;
    CTileBuffer(const CTileBuffer&) = delete;
    CTileBuffer& operator=(const CTileBuffer&) = delete;

    CPixImage* GetImage() const;
    char* GetData() const { return m_pData; }
    int GetStride() const { return m_stride; }
    unsigned GetSize() const { return m_size; }
    int GetColumn() const { return m_column; }
    int GetRow() const { return m_row; }

    // A pooled lock when the buffer has none, taken shared or exclusively,
    // the hold count raised. True when taken.
    bool ReadLock();
    bool WriteLock();

    int m_column = 0;
    int m_row = 0;
    std::atomic<CTileBufferMgr*> m_pOwner{nullptr};  // null: an orphan
    std::atomic<gmcu::CRwLock*> m_pLock{nullptr};    // null while nobody holds the buffer
    unsigned m_size = 0;
    int m_stride = 0;
    char* m_pData = nullptr;
    bool m_ownsData = false;
    std::atomic<bool> m_handedOut{false};
    // Its place in the memory manager's list of used buffers, while in it.
    std::list<CTileBuffer*>::iterator m_usedAt;
    bool m_used = false;

    // The lock attached and this thread counted on it (callers hold the
    // tile's lock), so that the wait for it can happen outside.
    gmcu::CRwLock* AttachLock();
};
