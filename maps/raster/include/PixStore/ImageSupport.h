#pragma once
// SImageSupport: the image toolkit's static operations. This part holds the
// support images (single-tile images over plain buffers, rows padded to 4
// bytes, handed to OpenCV through IplImage headers), the plain copy between
// images and the data exchange between a tiled image and a caller's buffer.

#include <PixStore/PixStoreExport.h>
#include <PixStore/PxsTypes.h>
#include <PixStore/TmplPoint.h>

class CAffineTransform;
class CLinearFilterKernel;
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

    // Resampling copy from a real-valued source rectangle onto an integer
    // destination rectangle (null: the whole images), tile by tile; the
    // border an interpolation reads comes from the neighbouring tiles. With
    // low or high, destination pixels change only where every source pixel
    // they are interpolated from lies in [low, high].
    static pxs::EPxsError ImageCopyResize(const CPixImage* src, const TmplRect<double>* srcRect, CPixImage* dst,
                                          const TmplRect<int>* dstRect, pxs::EInterpolation interpolation,
                                          void* low, void* high, pxs::ProgressCallback progress);
    // srcToDst maps source pixel coordinates to destination ones. Block size
    // 0: the destination's tile width; blocks whose source footprint passes
    // 2048 pixels restart the copy at half the block size.
    static pxs::EPxsError ImageCopyAffine(const CPixImage* src, CPixImage* dst, const TmplRect<int>* dstRect,
                                          const CAffineTransform& srcToDst, pxs::EInterpolation interpolation,
                                          int blockSize, pxs::ProgressCallback progress);
    // Reduction by two (factor must be 2) from srcRect onto dstRect.
    static pxs::EPxsError PyrDown(CPixImage* src, const TmplRect<int>* srcRect, CPixImage* dst,
                                  const TmplRect<int>* dstRect, pxs::EPyramidAlgorithm algorithm, int factor,
                                  pxs::ProgressCallback progress);

    // Float samplers on one-channel images: doubling to 2w - 1 x 2h - 1,
    // and halving from that size keeping extremes or maxima.
    static bool UpSample2Bilinear32F(IplImage* src, IplImage* dst, IplImage* mask);
    static bool DwSample2PreserveExtremes32F(IplImage* src, IplImage* dst, IplImage* mask);
    static bool DwSample2PreserveMax32F(IplImage* src, IplImage* dst, IplImage* mask);

    // Crops two rectangles of one size in step so each stays inside its image.
    static bool CropRects(const CPixImage* a, const CPixImage* b, TmplRect<int>& ra, TmplRect<int>& rb);
    // The coefficients taking src onto dst (corner pixels onto far edges).
    static bool GetAffineTransform(const TmplRect<int>& src, const TmplRect<int>& dst, double coeffs[2][3]);

    // Block filters: srcRect (null: the whole source) written at dstPos
    // (null: the destination's corner), with two scratch images of one tile
    // plus margin. Pixels beyond the source count as 0.
    static pxs::EPxsError ImageGaussianFilter(const CPixImage* src, CPixImage* dst, int radius, double sigma,
                                              const TmplRect<int>* srcRect, const TmplPoint<long>* dstPos,
                                              pxs::ProgressCallback progress);
    static pxs::EPxsError ImageKernelFilter(const CPixImage* src, CPixImage* dst, CLinearFilterKernel* kernel,
                                            const TmplRect<int>* srcRect, const TmplPoint<long>* dstPos,
                                            pxs::ProgressCallback progress);
    static pxs::EPxsError ImageKernelFilter(const IplImage* src, IplImage* dst, CLinearFilterKernel* kernel);
    static pxs::EPxsError ImageFilter(const CPixImage* src, CPixImage* dst, CLinearFilterKernel* kernel,
                                      const TmplRect<int>* srcRect, const TmplPoint<long>* dstPos,
                                      pxs::ProgressCallback progress);

    // Hill shading of a single-tile elevation image into an 8-bit image.
    static bool Shading(const CPixImage* elevation, double cellSize, int ambient, double zFactor, CPixImage* out,
                        CPixImage* scratch);
    // The output is made here (also when the shading fails); the caller ends
    // it with DestroySupportImage.
    static bool Shading(const CPixImage* elevation, double cellSize, int ambient, double zFactor, CPixImage** out);

    enum EMathOperation : int { eMathAdd = 1, eMathSubtract = 2, eMathMultiply = 3 };
    enum EMathOperationS : int { eMathSubtractS = 1 };
    // Single-tile images; subtract is b - a. Integer results saturate.
    static pxs::EPxsError FastImageMathOp(const CPixImage* a, const CPixImage* b, CPixImage* dst,
                                          EMathOperation operation, const TmplRect<int>* srcRect,
                                          const TmplRect<int>* dstRect);
    // dst = src - value; with reverse (float only) value - src.
    static pxs::EPxsError FastImageMathSOp(const CPixImage* src, CPixImage* dst, EMathOperationS operation,
                                           void* value, const TmplRect<int>* srcRect, const TmplRect<int>* dstRect,
                                           bool reverse);
    static pxs::EPxsError ImageSet(CPixImage* image, void* value, pxs::EChannelSelection selection,
                                   TmplRect<int>* rect, const CPixImage* mask, pxs::ProgressCallback progress);
    static pxs::EPxsError FastImageSet(CPixImage* image, void* value, TmplRect<int>* rect,
                                       pxs::EChannelSelection selection, const CPixImage* mask);
    static pxs::EPxsError FastImageSetPixel(CPixImage* image, int x, int y, void* value,
                                            pxs::EChannelSelection selection);
    static pxs::EPxsError FastImageGetPixel(CPixImage* image, int x, int y, void* value,
                                            pxs::EChannelSelection selection);
    static bool SameSize(const CPixImage* a, const CPixImage* b, bool sameTiles);
    // "%2.3f " per pixel, a line per row, always with a decimal point.
    static bool SaveFpImageAsText(const char* path, IplImage* image);

protected:
    // The bounding rectangle of four points.
    static bool QuadToRect(const TmplPoint<double> quad[4], TmplRect<double>& out);
    static char* GetBuffer(int size);
    static void ReleaseBuffer(char* buffer);
};

PIXSTORE_EXPORT char* GetBuffer(int size);
PIXSTORE_EXPORT void ReleaseBuffer(char* buffer);
