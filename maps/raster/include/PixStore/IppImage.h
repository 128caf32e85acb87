#pragma once
// The toolkit's wrappers over the image primitives. Buffer forms take a
// pointer, a row stride in bytes, a channel count, a depth and a rectangle
// (the part of the buffer to use, in its pixel coordinates); image forms take
// single-tile images and their own rectangles. They answer the primitives'
// status: 0, -5 bad argument, -8 null pointer, -9999 unsupported layout;
// nothing is written when a check fails.
//
// Masks are 8-bit one-channel buffers, "on" where not 0. An interval or
// compare value is one pixel of the image's layout (a value per channel).

#include <PixStore/PixStoreExport.h>
#include <PixStore/PxsTypes.h>
#include <PixStore/TmplPoint.h>

class CPixImage;

using IppStatus = int;

enum ECompareOperation : int { eCmpLess = 0, eCmpLessEq = 1, eCmpEq = 2, eCmpGreaterEq = 3, eCmpGreater = 4 };

enum EIntervalType : int { eIntervalOpen = 0, eIntervalClosed = 1 };

PIXSTORE_EXPORT IppStatus IppImageCopy(char* src, int srcStep, int srcChannels, pxs::EPixelChannelDepth srcDepth,
                                       const TmplRect<int>* srcRect, char* dst, int dstStep, int dstChannels,
                                       pxs::EPixelChannelDepth dstDepth, const TmplRect<int>* dstRect,
                                       pxs::EChannelSelection selection, char* mask, int maskStep,
                                       const TmplRect<int>* maskRect);
// mask = maskValue (255 when null) where the pixel lies in the interval, else 0.
// work: a buffer of the mask's layout.
PIXSTORE_EXPORT IppStatus IppImageSelectInterval(char* src, int srcStep, int channels, pxs::EPixelChannelDepth depth,
                                                 const TmplRect<int>* srcRect, char* mask, int maskStep,
                                                 const TmplRect<int>* maskRect, void* low, void* high,
                                                 EIntervalType type, unsigned char* maskValue, char* work);
PIXSTORE_EXPORT IppStatus IppImageCompareValue(char* src, int srcStep, int channels, pxs::EPixelChannelDepth depth,
                                               const TmplRect<int>* srcRect, char* mask, int maskStep,
                                               const TmplRect<int>* maskRect, void* value, ECompareOperation op,
                                               unsigned char maskValue);
// dst = dst AND src; 8-bit.
PIXSTORE_EXPORT IppStatus IppImageBitAnd(char* src, int srcStep, int channels, pxs::EPixelChannelDepth depth,
                                         const TmplRect<int>* srcRect, char* dst, int dstStep,
                                         const TmplRect<int>* dstRect);
// a = opacityA * a + (1 - opacityA) * opacityB * b.
PIXSTORE_EXPORT IppStatus IppImageAlphaComposite(char* a, int aStep, int channels, pxs::EPixelChannelDepth depth,
                                                 const TmplRect<int>* aRect, double opacityA, char* b, int bStep,
                                                 const TmplRect<int>* bRect, double opacityB);
// An RGBA source over an RGBA destination through the source's alpha.
PIXSTORE_EXPORT IppStatus IppImageAlphaChannelCompositeRGBA(char* dst, int dstStep, const TmplRect<int>* dstRect,
                                                            char* src, int srcStep, const TmplRect<int>* srcRect,
                                                            double opacity);

// Image forms; null rectangles are the images' own.
PIXSTORE_EXPORT IppStatus IppImageCopy(CPixImage* src, CPixImage* dst, const TmplRect<int>* srcRect,
                                       const TmplRect<int>* dstRect, pxs::EChannelSelection selection,
                                       CPixImage* mask, const TmplRect<int>* maskRect);
PIXSTORE_EXPORT IppStatus IppImageSelectInterval(CPixImage* src, CPixImage* mask, void* low, void* high,
                                                 EIntervalType type, unsigned char* maskValue, char* work,
                                                 const TmplRect<int>* srcRect, const TmplRect<int>* maskRect);
PIXSTORE_EXPORT IppStatus IppImageCompare(CPixImage* src, CPixImage* mask, void* value, ECompareOperation op,
                                          unsigned char maskValue, const TmplRect<int>* srcRect,
                                          const TmplRect<int>* maskRect);
// 8-bit 0-255 <-> float 0-1 between one-channel images.
PIXSTORE_EXPORT IppStatus IppImageConvertMask(CPixImage* src, CPixImage* dst, const TmplRect<int>* srcRect,
                                              const TmplRect<int>* dstRect);
PIXSTORE_EXPORT IppStatus IppImageAlphaComposite(CPixImage* a, double opacityA, const TmplRect<int>* aRect,
                                                 CPixImage* b, double opacityB, const TmplRect<int>* bRect);
PIXSTORE_EXPORT IppStatus IppImageAlphaChannelComposite(CPixImage* dst, const TmplRect<int>* dstRect, CPixImage* src,
                                                        double opacity, const TmplRect<int>* srcRect);

// The primitives' remap of src through float coordinate maps (dstRect's
// size) into dstRect of dst, with the primitives' interpolation code.
PIXSTORE_EXPORT IppStatus IppImageRemap(char* src, int srcStep, int channels, pxs::EPixelChannelDepth depth,
                                        const TmplPoint<long>& srcSize, const TmplRect<int>* srcRoi, char* dst,
                                        int dstStep, const TmplRect<int>* dstRect, char* xMap, int xMapStep,
                                        char* yMap, int yMapStep, int interpolation);
// Sets rect (the whole image when null) of a single-tile image, through an
// optional single-tile 8-bit mask at the same coordinates.
PIXSTORE_EXPORT IppStatus IppImageSet(CPixImage* image, void* value, const TmplRect<int>* rect,
                                      pxs::EChannelSelection selection, CPixImage* mask);
