#pragma once
// CPixStore: the raster library's front. This part holds the installable
// error callback that the library's messages go to; the factories and the
// start and shutdown of the library come with the library object.

#include <PixStore/PixStoreExport.h>

class CDriver;

class PIXSTORE_EXPORT CPixStore {
public:
    using ErrorCallback = void (*)(const char* text);

    // Null removes the callback. Messages may come from any thread.
    static void SetErrorCallback(ErrorCallback callback);
    // Hands the text to the callback when one is set.
    static void RaiseError(const char* text);

    // The driver whose objects keep the scratch files of images pushed out
    // of memory; null (the start) means images get no scratch file.
    static void SetCacheDriver(CDriver* driver);
    static CDriver* GetCacheDriver();
};
