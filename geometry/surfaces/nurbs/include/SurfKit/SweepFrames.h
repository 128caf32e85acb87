#pragma once
// The rotations a sweep carries its profile with, as unit quaternions
// (scalar part first): the Hamilton product, normalisation and the rotation
// turning one direction into another.

#include <SurfKit/QRNQuaternion.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/SurfKitExport.h>

namespace SweepFrames {

// a . b: b applied first.
SURFKIT_EXPORT QRNQuaternion product(const QRNQuaternion& a, const QRNQuaternion& b);
// q / |q|; the identity for the zero quaternion.
SURFKIT_EXPORT QRNQuaternion normalised(const QRNQuaternion& q);
// The shortest rotation turning direction a into direction b; the identity
// when either is null (below 1e-8 per coordinate), when they agree or lie
// within 1e-8 of the same direction (cosine). Opposite directions turn half
// a turn about an axis perpendicular to a.
SURFKIT_EXPORT QRNQuaternion rotation(const QRNReal3D& a, const QRNReal3D& b);

}  // namespace SweepFrames
