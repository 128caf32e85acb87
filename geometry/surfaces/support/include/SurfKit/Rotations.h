#pragma once
// Rotation matrices, frames around a normal, orthonormalisation and reflection.

#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal3D.h>

// Rz(a1) Ry(a2) Rx(a3).
QRNMatrix3D rotationMatrix(double a1, double a2, double a3);
// A right-handed orthonormal frame with the unit direction as its third column;
// the identity for a zero or non-finite direction.
QRNMatrix3D frameFromNormal(const QRNReal3D& direction);
// As frameFromNormal, with a horizontal first axis unless the direction is nearly vertical.
QRNMatrix3D horizontalFrameFromNormal(const QRNReal3D& direction);
// Gram-Schmidt on the columns, in place: every column comes out of unit length
// and square to the others, or zero when it vanishes or lies in the span of the
// earlier ones (up to rounding). A frame that is one already (to a few units
// in the last place) is left unchanged, so the result orthonormalises to itself
// bit for bit.
void orthonormalize(QRNMatrix3D& m);
// The mirror image of p - q in the plane through the origin with normal n; p
// itself when n is shorter than 1e-10.
QRNReal3D reflectAcrossPlane(const QRNReal3D& p, const QRNReal3D& q, const QRNReal3D& n);
