#pragma once
// DXF's object coordinate system and its ellipse parameters.

#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal3D.h>

// The object frame of an extrusion direction by DXF's arbitrary axis rule
// (threshold 1/64): columns x axis, y axis and the unit direction. A zero
// or non-finite direction gives the identity.
SKINFORGE_EXPORT QRNMatrix3D arbitraryAxisFrame(const QRNReal3D& direction);

// An ellipse of semi-axes a (x) and b (y): DXF's eccentric anomaly t of the
// point at polar angle theta, and back. Both are continuous and agree at
// every multiple of π/2, so sweeps keep their turns.
SKINFORGE_EXPORT double eccentricFromPolar(double theta, double a, double b);
SKINFORGE_EXPORT double polarFromEccentric(double t, double a, double b);
