#pragma once
// brn::EErrorCode: the result of every operation of the map workspace
// library. One number space carries the workspace's own codes (1 to 46),
// vector-source codes n as 1000 + n, raster-library codes n as 2000 + n (a
// raster result 1, out of memory, passes as 1) and the warnings 3001 and
// 3002. A code c is an error when 0 < c < 3000; 0 and every code of 3000 or
// more count as success (warnings do not stop an operation).

#include <BurnKit/BurnKitExport.h>

#include <string>

namespace brn {

enum EErrorCode : int {
    eNoError = 0,
    eOutOfMemory = 1,
    eWrongParameter = 2,
    eIncompatibleParameter = 3,
    eMissingData = 16,
    eOutOfRange = 21,
    eNullObject = 22,
    eCantCreateLayer = 32,
    eLayerAlreadyPresent = 33,
    eLayerNotFound = 34,
    eLayerIndexNotValid = 35,
    eInvalidProj = 36,
    eNotOfThisKind = 37,
    eNoProjection = 38,
    eInvalidChangeOrder = 39,
    eImageOperation = 40,
    eInitNadFolder = 41,
    eInitCacheFolder = 42,
    eInitCacheSize = 43,
    eInitDriversFolder = 44,
    eInitMercaton = 45,
    eNoLayers = 46,
    eVectorBase = 1000,
    eRasterBase = 2000,
    eWarningBase = 3000,
    eWarnProjectionMissing = 3001,
    eWarnImageOperation = 3002
};

// 0 < code < 3000.
inline bool IsError(int code) { return code > 0 && code < eWarningBase; }

// Raster-library result: 0 and 1 stay, r becomes 2000 + r.
inline EErrorCode FromRasterResult(int r)
{
    return static_cast<EErrorCode>(r == 0 || r == 1 ? r : eRasterBase + r);
}
// Vector-source result: 0 stays, r becomes 1000 + r.
inline EErrorCode FromVectorResult(int r) { return static_cast<EErrorCode>(r == 0 ? 0 : eVectorBase + r); }
// Alpha-composition status: negative 40, positive the warning 3002.
inline EErrorCode FromComposeStatus(int s)
{
    return s == 0 ? eNoError : (s < 0 ? eImageOperation : eWarnImageOperation);
}

// The text the display shows for a code. An owned string: callers on
// different threads never share a buffer.
BURNKIT_EXPORT std::string GetErrorText(int code);

}  // namespace brn
