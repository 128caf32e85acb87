#include <PixStore/TileBuffer.h>

#include <PixStore/TileBufferMgr.h>

CPixImage* CTileBuffer::GetImage() const
{
    CTileBufferMgr* owner = m_pOwner.load();
    return owner ? owner->GetImage() : nullptr;
}

gmcu::CRwLock* CTileBuffer::AttachLock()
{
    gmcu::CRwLock* lock = m_pLock.load();
    if (!lock) {
        lock = gmcu::RwLockPool().Acquire();
        // Written under the tile's lock; others only peek before taking it.
        m_pLock.store(lock, std::memory_order_release);
    }
    ++lock->m_holds;
    return lock;
}

bool CTileBuffer::ReadLock()
{
    gmcu::CRwLock* lock = AttachLock();
    lock->ReadLock();
    return true;
}

bool CTileBuffer::WriteLock()
{
    gmcu::CRwLock* lock = AttachLock();
    lock->WriteLock();
    return true;
}
