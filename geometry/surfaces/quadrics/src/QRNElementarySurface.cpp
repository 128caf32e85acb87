/*
 * Adds an orientation frame to the base surface for quadrics placed by a frame, and leaves the
 * copying of everything else to QRNSurface.
 */
#include <SurfKit/QRNElementarySurface.h>

#include <SurfKit/QRNSkinParameters.h>

QRNElementarySurface::QRNElementarySurface(QRNSkinParameters* parameters, QRNGeometricalObject::Type type)
    : QRNSurface(parameters, type)
{
}

QRNElementarySurface::QRNElementarySurface(QRNSkinParameters* parameters, QRNGeometricalObject::Type type,
                                           const QRNMatrix3D& frame)
    : QRNSurface(parameters, type), orientation(frame)
{
}

QRNElementarySurface::QRNElementarySurface(const QRNElementarySurface& other) = default;

QRNElementarySurface& QRNElementarySurface::operator=(const QRNElementarySurface& other)
{
  if (this == &other)
    return *this;
  QRNSurface::operator=(other);
  orientation = other.orientation;
  return *this;
}

QRNElementarySurface::~QRNElementarySurface() = default;

// Without a parameter set the tolerance is 0.0, so a test such as distance <= tolerance() then
// passes only for an exact match.
double QRNElementarySurface::tolerance() const { return parameters ? parameters->tolerance : 0.0; }
