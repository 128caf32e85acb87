#pragma once
// The remap primitive's interpolation code of an interpolation, shared by
// the block-wise and the tile-array remaps.
#include <PixStore/PxsTypes.h>

inline int RemapInterpolationCode(pxs::EInterpolation interpolation)
{
    switch (static_cast<int>(interpolation)) {
    case 1:
        return 2;  // linear
    case 2:
        return 4;  // cubic
    case 3:
        return 5;  // cubic B-spline
    case 4:
        return 8;  // super-sampling
    default:
        return 1;  // nearest
    }
}
