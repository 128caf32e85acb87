#pragma once
// Pieces shared by the solids: the frame turn that stays right-handed and the
// box of a set of points.

#include <SurfKit/QRNBox.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal3D.h>

#include <cstdio>
#include <initializer_list>

namespace SolidHelpers {

// rotation . frame, then the second column negated when the rotation reflects.
void turnFrame(QRNMatrix3D& frame, const QRNMatrix3D& rotation);
// The box of the points, starting from the empty box.
QRNBox boxOf(std::initializer_list<QRNReal3D> points);
void extend(QRNBox& box, const QRNReal3D& point);

}  // namespace SolidHelpers
