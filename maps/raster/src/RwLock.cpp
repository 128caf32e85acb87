#include <PixStore/RwLock.h>

namespace gmcu {

CRwLock::CRwLock() { m_initialised = pthread_rwlock_init(&m_lock, nullptr) == 0; }

CRwLock::~CRwLock()
{
    if (m_initialised)
        pthread_rwlock_destroy(&m_lock);
}

void CRwLock::ReadLock() { pthread_rwlock_rdlock(&m_lock); }

void CRwLock::WriteLock() { pthread_rwlock_wrlock(&m_lock); }

void CRwLock::Unlock() { pthread_rwlock_unlock(&m_lock); }

CTSafePool<CRwLock>& RwLockPool()
{
    static CTSafePool<CRwLock> pool;
    return pool;
}

}  // namespace gmcu
