#pragma once
// Shared pieces of the quadrics: the degenerate-box test, the
// zero-direction test, the loop mirror of a reflecting rotation and the
// second leg of the surface/surface double dispatch.

#include <SurfKit/QRNBox.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/QRNSurface.h>

#include <SurfKit/QRNMatrix3D.h>

#include <functional>
#include <list>
#include <vector>

class QRNArc;

namespace QuadricHelpers
{

constexpr double halfTurn = 3.14159265358979323846;
constexpr double fullTurn = 2.0 * halfTurn;


// Every extent below tol and the squared diagonal below tol².
bool isDegenerateBox(const QRNBox& box, double tol);

// The box of the segment from `base` to `top`, widened by `r` on every side.
QRNBox axialBox(const QRNReal3D& base, const QRNReal3D& top, double r);

// Every component below 1e-8 in magnitude and the squared length below 1e-16.
bool isZeroDirection(const QRNReal3D& d);

// Each loop point through `map`, then each loop reversed, so that the loops
// keep their sense after the parameter reflection of a mirrored frame.
void mirrorLoops(std::list<QRNBoundaryLoop>& loops, const std::function<QRNReal2D(const QRNReal2D&)>& map);

// Axes parallel and the centre offset along the axis, within 1e-8 per
// component and 1e-16 squared (inclusive).
bool coaxial(const QRNReal3D& n, const QRNReal3D& otherAxis, const QRNReal3D& centreOffset);

// A full ellipse (a along the frame's first column); initialised when asked,
// null when that fails.
QRNArc* closedArc(QRNSkinParameters* parameters, double a, double b, const QRNReal3D& centre,
                  const QRNMatrix3D& frame, bool initialise);

// The first hit at t >= 0 of the ray origin + t d on the side of an axial
// quadric whose ray equation is a2 t² + 2 half1 t + c = 0 (delta = half1² - a2 c,
// not negative): 1 for a hit strictly between the base and the top (tol
// inside), 2 for one within tol of either rim, 0 for none; `hit` gets the last
// point tried.
int sideRayHit(const QRNReal3D& origin, const QRNReal3D& d, double a2, double half1, double delta,
               const QRNReal3D& baseCenter, const QRNReal3D& n, double height, double tol, QRNReal3D& hit);

// A new one-element array holding the curve, or 0 with nothing handed over.
int handOver(QRNLine* curve, QRNLine**& curves);
int handOver(const std::vector<QRNLine*>& list, QRNLine**& curves);

// The other surface's typed operations are protected in the base; this class
// names them so that a quadric can ask another surface for its half of the
// double dispatch.
struct Dispatch : QRNSurface
{
  static int cone(QRNSurface* other, QRNCone* cone, double tol, QRNLine**& curves,
                  const std::vector<QRNReal3D>& seeds, QRNComputation& computation)
  {
    return (other->*(&Dispatch::intersectsCone))(cone, tol, curves, seeds, computation);
  }
  static int cylinder(QRNSurface* other, QRNCylinder* cylinder, double tol, QRNLine**& curves,
                      const std::vector<QRNReal3D>& seeds, QRNComputation& computation)
  {
    return (other->*(&Dispatch::intersectsCylinder))(cylinder, tol, curves, seeds, computation);
  }
  static int sphere(QRNSurface* other, QRNSphere* sphere, double tol, QRNLine**& curves,
                    const std::vector<QRNReal3D>& seeds, QRNComputation& computation)
  {
    return (other->*(&Dispatch::intersectsSphere))(sphere, tol, curves, seeds, computation);
  }
};

}  // namespace QuadricHelpers
