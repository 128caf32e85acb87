#pragma once
// The processor cores and the worker threads the primitives use.

#include <ImagePrims/Types.h>

namespace ImagePrims {

IMAGEPRIMS_EXPORT int getNumCores();
// n >= 1 (else StsBadArg); the raster library sets 1 at its start.
IMAGEPRIMS_EXPORT Status setNumThreads(int n);
IMAGEPRIMS_EXPORT int getNumThreads();

}  // namespace ImagePrims
