#pragma once

#include <GeoFrame/SpatialReferenceSystem.h>

namespace QRN {
namespace ShapeBridge {

struct ShapeBridgeState
{
  GeoFrame::SpatialReferenceSystem workingSystem;
  double approxStep = 0.0;
  bool localIsSystem = true;
  GeoFrame::SpatialReferenceSystem localSystem;
  double originLongitude = 0.0;
  double originLatitude = 0.0;
  double originHeight = 0.0;
  // Degrees counter-clockwise from east to the local x axis.
  double frameRotation = 0.0;
};

}  // namespace ShapeBridge
}  // namespace QRN
