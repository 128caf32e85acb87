// The texture exports under the module's own names, which hold a "$".
#include <cstdint>

#include "Guarded.h"
#include "TextureMeasures.h"
#include "TraceMath/TraceMath.h"

using namespace TraceMath;

extern "C" {

// The __asm__ label sets the linker symbol. Callers bind to QRNSRS$QUANTIZE, so renaming the C++
// function changes nothing for them, while changing the label does. The label sits on a separate
// declaration because GCC does not accept one on a function definition.
TRACEMATH_EXPORT void textureQuantize(float* image, const int32_t* nRows, const int32_t* nCols, const int32_t* nQ,
                                      const float* vMin, const float* vMax) __asm__("QRNSRS$QUANTIZE");
TRACEMATH_EXPORT void textureGlcm(const float* image, const int32_t* nRows, const int32_t* nCols, float* G,
                                  const int32_t* nQ, const int32_t* teta, const int32_t* delta, int32_t* maxCount,
                                  int32_t* total) __asm__("QRNSRS$GLCM");
TRACEMATH_EXPORT void textureDistGlcm(const float* G, float* D, const int32_t* nR, const int32_t* nC, float* stats,
                                      const float* dTh, const float* aTh) __asm__("QRNSRS$DIST_GLCM");
TRACEMATH_EXPORT void textureFoulingVotes(const float* features, const int32_t* n, int32_t* votes)
    __asm__("QRNSRS$FOULING_VOTES");

// The scalars arrive by pointer and must not be null. The image is overwritten with its grey
// levels.
void textureQuantize(float* image, const int32_t* nRows, const int32_t* nCols, const int32_t* nQ, const float* vMin,
                     const float* vMax)
{
    guarded([&] { Quantize(image, *nRows, *nCols, *nQ, *vMin, *vMax); });
}

// maxCount and total are bound by reference, so Glcm writes straight into the caller's variables.
void textureGlcm(const float* image, const int32_t* nRows, const int32_t* nCols, float* G, const int32_t* nQ,
                 const int32_t* teta, const int32_t* delta, int32_t* maxCount, int32_t* total)
{
    guarded([&] { Glcm(image, *nRows, *nCols, G, *nQ, *teta, *delta, *maxCount, *total); });
}

// stats needs room for kDistStats floats, and D for nR * nC.
void textureDistGlcm(const float* G, float* D, const int32_t* nR, const int32_t* nC, float* stats, const float* dTh,
                     const float* aTh)
{
    guarded([&] { DistGlcm(G, D, *nR, *nC, stats, *dTh, *aTh); });
}

// votes receives kVotes columns of n entries each.
void textureFoulingVotes(const float* features, const int32_t* n, int32_t* votes)
{
    guarded([&] { FoulingVotes(features, *n, votes); });
}

}  // extern "C"
