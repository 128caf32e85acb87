#pragma once
// Quick builders of placed surfaces: faces of prisms and pyramid frusta,
// rectangles, helical bands, spiral strips and a reflector from a grid file.
// Each builds in a local frame (the solid's or band's axis, or the plane's
// normal, is the local z axis; angle 0 is local +x, angles grow
// counter-clockwise seen from +z) and places a local point p at
// orientation . p + centre. Angles are in degrees; lengths in the units of
// the tolerance record, which every result borrows.
//
// Every surface returned is new and owned by the caller; the builders keep
// nothing and release every temporary on every path. None of them changes
// its arguments.

#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/SurfKitExport.h>

#include <vector>

class QRNNUBSSurface;
class QRNSkinParameters;
class QRNSurface;

class SURFKIT_EXPORT QRNFastModeler
{
public:
  QRNFastModeler() = delete;

  // A right prism over a regular polygon (first corner on local +x), lower
  // base at z = 0: the side faces, then the upper face, then the lower face
  // (each base only when its flag is non-zero). The sides and the upper face
  // point out of the prism, the lower face (+z) into it. Empty for fewer than three sides or when a face fails its init
  // (no partial set).
  static std::vector<QRNSurface*> createPrism(double sideLength, int numberOfSides, double height, int upperClosed,
                                              int lowerClosed, const QRNReal3D& lowerBaseCenter,
                                              const QRNMatrix3D& orientation, QRNSkinParameters* parameters);
  // The frustum between the lower rectangle at z = 0 and the upper one at
  // z = height (lengths along local x, widths along y): the sides at +y, -x,
  // -y, +x, then the upper and the lower face by their flags; the sides point
  // out, both bases into the frustum. Empty when a face fails its init.
  static std::vector<QRNSurface*> createPyramidFrustum(double upperLength, double upperWidth, double lowerLength,
                                                       double lowerWidth, double height, int upperClosed,
                                                       int lowerClosed, const QRNReal3D& lowerBaseCenter,
                                                       const QRNMatrix3D& orientation,
                                                       QRNSkinParameters* parameters);
  // One rectangle centred on the local origin, normal -z before placement;
  // null when it is smaller than the tolerance.
  static QRNSurface* createRectangle(double length, double width, const QRNReal3D& center,
                                     const QRNMatrix3D& orientation, QRNSkinParameters* parameters);

  // A band of `width` along the axis, wound `turns` times at `pitch` per turn
  // from the start angle, the radius running from the start radius to the end
  // radius; the band straddles the helix of the same arguments. Two trimmed
  // NURBS patches per turn cut from one cone (a cylinder for equal radii),
  // the remainder in one or two more. Empty for turns <= 1e-8 or when the
  // carrier cannot be built.
  static std::vector<QRNSurface*> createHelix(double endRadius, double startRadius, double turns, double pitch,
                                              double startAngle, double width, const QRNReal3D& center,
                                              const QRNMatrix3D& orientation, QRNSkinParameters* parameters);
  // The same band on analytic cylinders, one per half turn.
  static std::vector<QRNSurface*> createPerfectHelix(double radius, double turns, double pitch, double startAngle,
                                                     double width, const QRNReal3D& center,
                                                     const QRNMatrix3D& orientation, QRNSkinParameters* parameters);
  // A plane strip of `width` along the spiral of the same first arguments, as
  // one complex shape. Empty when a bounding curve cannot be built (for the
  // logarithmic strip, an inner radius below 1e-8).
  static std::vector<QRNSurface*> createArchimedesSpiral(double startRadius, double endRadius, double startAngle,
                                                         double endAngle, double width, const QRNReal3D& center,
                                                         const QRNMatrix3D& orientation,
                                                         QRNSkinParameters* parameters);
  static std::vector<QRNSurface*> createLogarithmicSpiral(double startRadius, double endRadius, double startAngle,
                                                          double endAngle, double width, const QRNReal3D& center,
                                                          const QRNMatrix3D& orientation,
                                                          QRNSkinParameters* parameters);

  // A degree-1 surface through the heights of a grid file:
  //   line 1: any text (ignored, any length)
  //   line 2: x start, y start, x end, y end
  //   line 3: nx ny (each at least 2)
  //   then nx . ny heights, column by column (x outer, y inner).
  // Nodes lie at x start + i (x end - x start) / (nx - 1), likewise in y. With
  // `trim`, the ellipse (centre ellipse[0], ellipse[1]; semi-axes ellipse[2]
  // along x, ellipse[3] along y) becomes an external (keep inside) or
  // internal (hole) loop when its box fits the grid bounds. Placed last and initialised. Null
  // for a file that cannot be opened or does not hold a whole grid, or a grid
  // the interpolation refuses.
  static QRNNUBSSurface* createGraspReflector(const char* path, bool trim, bool keepInside, const double* ellipse,
                                              const QRNReal3D& center, const QRNMatrix3D& orientation,
                                              QRNSkinParameters* parameters);
};
