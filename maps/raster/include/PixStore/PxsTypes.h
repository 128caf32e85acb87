#pragma once
// The raster library's enumerations and records, shared with the driver
// plug-ins, the georeferenced raster library and the map workspace.

#include <PixStore/TmplRect.h>

#include <cstdint>

namespace pxs {

// Result codes; 0 is success. The drivers and the libraries above use the same numbers.
enum EPxsError : int {
    ePxsOk = 0,
    ePxsNoMemory = 1,           // the memory budget could not be met, or no tile buffer
    ePxsFileMissing = 2,
    ePxsNotSupported = 4,
    ePxsNoDriver = 5,           // no driver accepts the name, or it made no driver object
    ePxsCannotRead = 6,
    ePxsCannotWrite = 7,
    ePxsBadImageInfo = 8,
    ePxsNotWritten = 9,
    ePxsNotApplicable = 10,
    ePxsAlreadyLocked = 11,
    ePxsNotWritable = 12,
    ePxsNoFile = 13,
    ePxsNotInitialised = 14,
    ePxsBadParameter = 17,
    ePxsIncompatible = 18,
    ePxsFormatMismatch = 19,
    ePxsNullText = 20,
    ePxsPrimitiveFailed = 21,
    ePxsOutside = 22,
    ePxsCacheFolder = 24,
    ePxsLevelOutOfRange = 25,
    ePxsNoTileIteration = 26,
    ePxsNoDestination = 27,
    ePxsNoProjection = 30,      // warning
    ePxsNoMapTransform = 31,    // warning
    ePxsPyramidLocked = 38,
    ePxsCannotRemoveFiles = 39,
    ePxsNoPluginExport = 41,
    ePxsNoCacheDriver = 49,
    ePxsCancelled = 50,
    ePxsNotFound = 53
};

// Bytes per channel.
enum EPixelChannelDepth : int { ePixelDepth8 = 1, ePixelDepth16 = 2, ePixelDepth32F = 4 };

enum EColorModel : int { eColorUnset = 0, eColorGrey = 1, eColorRGB = 2, eColorRGBA = 3 };

// Support images by pixel type.
enum EPixelType : int { ePixelGrey8 = 0, ePixelGrey32F = 1, ePixelRGB8 = 2, ePixelRGBA8 = 3 };

enum EInterpolation : int {
    eInterNearest = 0,
    eInterLinear = 1,
    eInterCubic = 2,
    eInterCubicBSpline = 3,
    eInterSuper = 4
};

// Reduction by two: 1 nearest, 2 weighted 2 x 2 then nearest, 3 column decimation.
enum EPyramidAlgorithm : int { ePyrNearest = 1, ePyrWeighted = 2, ePyrColumn = 3 };

// 0 every channel; 1 to 4 one channel, 1 being the first.
enum EChannelSelection : int { eChannelAll = 0, eChannel1 = 1, eChannel2 = 2, eChannel3 = 3, eChannel4 = 4 };

// The value new tiles are filled with: an integer, or float bits by the depth.
union DefaultPixel {
    std::int32_t i;
    float f;
};
using TDefaultPixel = DefaultPixel;

// An image description, compared field by field.
struct SImageInfo {
    TmplRect<int> rect;
    EPixelChannelDepth depth = ePixelDepth8;
    int channels = 1;
    EColorModel colorModel = eColorGrey;

    bool operator==(const SImageInfo& o) const
    {
        return rect == o.rect && depth == o.depth && channels == o.channels && colorModel == o.colorModel;
    }
    bool operator!=(const SImageInfo& o) const { return !(*this == o); }
};

// Progress: the text may be null, percent runs 0 to 100; false asks the
// operation to stop, which then answers ePxsCancelled.
using ProgressCallback = bool (*)(const char* text, double percent);

}  // namespace pxs
