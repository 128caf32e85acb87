#include <PixStore/RlMutex.h>

CRlMutex::CRlMutex(bool recursive)
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, recursive ? PTHREAD_MUTEX_RECURSIVE : PTHREAD_MUTEX_NORMAL);
    pthread_mutex_init(&m_mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

CRlMutex::~CRlMutex() { pthread_mutex_destroy(&m_mutex); }

void CRlMutex::Lock() { pthread_mutex_lock(&m_mutex); }

void CRlMutex::Unlock() { pthread_mutex_unlock(&m_mutex); }

bool CRlMutex::TryLock() { return pthread_mutex_trylock(&m_mutex) == 0; }
