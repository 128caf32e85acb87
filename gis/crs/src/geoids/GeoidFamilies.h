#pragma once
// Process-wide reference systems of the national geoid families, prepared by
// initVerticalDatum, and the hook that registers the geoid classes with the
// vertical-datum factory.

#include <GeoFrame/SpatialReferenceSystem.h>

#include <memory>

namespace QRN {
namespace GeoFrame {

void prepareOSGM02ReferenceSystems();
void prepareAGM08ReferenceSystem();
void prepareGHAReferenceSystem();
void prepareAUSReferenceSystem();
void prepareGCGReferenceSystem();
void prepareBALTICReferenceSystem();
// Empties them (models made before keep their own share).
void releaseGeoidFamilySystems();

// Adds the makers of every geoid class of this library to the factory.
void registerGeoidModelMakers();

}  // namespace GeoFrame
}  // namespace QRN
