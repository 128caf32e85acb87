#pragma once
// SImageSupport: the image toolkit's static operations. This part holds the
// support images (single-tile images over plain buffers, rows padded to 4
// bytes, handed to OpenCV through IplImage headers), the plain copy between
// images and the data exchange between a tiled image and a caller's buffer.

#include <PixStore/PixStoreExport.h>
#include <PixStore/PxsTypes.h>
#include <PixStore/TmplPoint.h>

class CPixImage;
struct _IplImage;
typedef struct _IplImage IplImage;

struct PIXSTORE_EXPORT SImageSupport {
    enum EDataExchangeMode : int { eDataRead = 1, eDataWrite = 2 };

    // Depth, channel count and channel sequence equal.
    static bool AreCompatibleImages(const IplImage* a, const IplImage* b);

    // Support images: a single-tile image (0, 0)-(w, h) over a new buffer.
    static CPixImage* CreateSupportImage(int w, int h, pxs::EPixelChannelDepth depth, int channels,
                                         pxs::EColorModel model, int* bufferSize);
    static CPixImage* CreateSupportImage(const CPixImage* like, int w, int h, int* bufferSize);
    // like's tile size plus 2 x border.
    static CPixImage* CreateSupportImage(const CPixImage* like, int border, int* bufferSize);
    static CPixImage* CreateSupportImage(int w, int h, pxs::EPixelType type, int* bufferSize);
    static void DestroySupportImage(CPixImage* image);
    static CPixImage* CloneSupportImage(const CPixImage* image);
    // 10 for an image that is not single-tile, 17 when the buffer is too small.
    static pxs::EPxsError ResizeSupportImage(CPixImage* image, int w, int h, int* stride);
    static pxs::EPxsError TypeChangeSupportImage(CPixImage* image, const CPixImage* like, int* w, int* h);
    static bool CalcBufferSize(const CPixImage* like, int w, int h, int* size, int* stride);
    static bool CalcBufferSize(int w, int h, pxs::EPixelChannelDepth depth, int channels, int* size, int* stride);
    static bool GetImageBufferSize(const CPixImage* image, int* size, int* stride);
    static int GetImageBufferSize(const CPixImage* image, int* stride);
    static char* GetImageBufferPtr(const CPixImage* image);
    static int GetImageWidthBytes(const CPixImage* image);
    // An OpenCV header viewing the image (data null for a tiled image).
    static void PixImageToIplImage(const CPixImage* image, IplImage* header);

    // srcRect null: the whole source; dstPos null: the destination's corner.
    // With low or high only source pixels in [low, high] are copied.
    static pxs::EPxsError ImageCopy(const CPixImage* src, const TmplRect<int>* srcRect, CPixImage* dst,
                                    const TmplPoint<long>* dstPos, void* low, void* high,
                                    pxs::ProgressCallback progress);

    // The buffer holds rect (the whole image when null) in the image's pixel
    // layout, its pixel (0, 0) being image pixel (rect.x0, rect.y0).
    static pxs::EPxsError ImageDataExchange(const CPixImage* image, const TmplRect<int>* rect, void* buffer,
                                            int stride, EDataExchangeMode mode, void* low, void* high,
                                            pxs::ProgressCallback progress);
    // The same with a buffer of another channel count (same depth); the
    // interval applies when reading only.
    static pxs::EPxsError ImageDataConvertExchange(const CPixImage* image, const TmplRect<int>* rect, void* buffer,
                                                   int stride, int bufferChannels, pxs::EPixelChannelDepth bufferDepth,
                                                   EDataExchangeMode mode, void* low, void* high,
                                                   pxs::ProgressCallback progress);

protected:
    static char* GetBuffer(int size);
    static void ReleaseBuffer(char* buffer);
};

PIXSTORE_EXPORT char* GetBuffer(int size);
PIXSTORE_EXPORT void ReleaseBuffer(char* buffer);
