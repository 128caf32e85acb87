#pragma once

#include <GeoFrame/GeoFrameException.h>

namespace QRN {
namespace ShapeBridge {

// A GeoFrame status that is not 0 becomes its exception.
inline void checkGeoStatus(int status)
{
  if (status != 0)
    throw EXCEPTION::GeoFrameException(status);
}

}  // namespace ShapeBridge
}  // namespace QRN
