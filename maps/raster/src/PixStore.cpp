#include <PixStore/PixStore.h>

#include <atomic>

namespace {
std::atomic<CPixStore::ErrorCallback> g_pixStoreErrorCallback{nullptr};
std::atomic<CDriver*> g_pixStoreCacheDriver{nullptr};
}

void CPixStore::SetErrorCallback(ErrorCallback callback) { g_pixStoreErrorCallback = callback; }

void CPixStore::RaiseError(const char* text)
{
    if (const ErrorCallback callback = g_pixStoreErrorCallback.load())
        callback(text);
}

void CPixStore::SetCacheDriver(CDriver* driver) { g_pixStoreCacheDriver = driver; }

CDriver* CPixStore::GetCacheDriver() { return g_pixStoreCacheDriver.load(); }
