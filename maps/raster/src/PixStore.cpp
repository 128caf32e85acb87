#include <PixStore/PixStore.h>

#include <atomic>

namespace {
std::atomic<CPixStore::ErrorCallback> g_pixStoreErrorCallback{nullptr};
}

void CPixStore::SetErrorCallback(ErrorCallback callback) { g_pixStoreErrorCallback = callback; }

void CPixStore::RaiseError(const char* text)
{
    if (const ErrorCallback callback = g_pixStoreErrorCallback.load())
        callback(text);
}
