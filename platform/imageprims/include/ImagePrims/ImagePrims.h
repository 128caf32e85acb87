#pragma once
// ImagePrims: the image-processing primitives under the raster library,
// over OpenCV. Statuses and layouts: Types.h.

#include <ImagePrims/Filters.h>
#include <ImagePrims/Geometry.h>
#include <ImagePrims/Matrix.h>
#include <ImagePrims/Pixels.h>
#include <ImagePrims/Threads.h>
#include <ImagePrims/Types.h>
