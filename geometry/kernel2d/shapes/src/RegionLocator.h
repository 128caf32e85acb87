#pragma once
// Whether points, and the regions beside boundary pieces, lie inside a shape of
// the plane: one prepared boundary per loop of the shape (made once and kept
// with the loop's record), so each question costs one band of each loop near
// the point. Points within the tolerance of the shape's boundary, and points
// near a curve whose kind the prepared loops cannot place, stay undecided: the
// caller asks the curves themselves there.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/QRNReal2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>

#include "PlanarCurves.h"

#include <array>

#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

class PreparedLoop;

class SHAPEKERNEL_EXPORT RegionLocator
{
public:
  enum Status
  {
    Undecided = -1,
    Outside = 0,
    Inside = 1
  };

  // Undecided everywhere for a shape off the plane (or not valid).
  explicit RegionLocator(const IShape2D& shape);

  // Within `near` of the boundary undecided; near is the tolerance by default.
  Status status(const QRNReal2D& p) const;
  Status status(const QRNReal2D& p, double near) const;
  // The side of a piece that meets this boundary at most at its ends (both of
  // its sides then lie on the same side of the shape): from its middle, else
  // from the first of its twentieth points nearest the middle that is off the
  // boundary.
  Status pieceStatus(const Curve2D& piece) const;
  // The same with the piece's plane view already asked for (planarCurveOf).
  Status pieceStatus(const Curve2D& piece, const PlanarCurve& view) const;
  // The same with the piece's middle (planarPointAt(piece, view, 0.5)) already
  // at hand, as when one piece is asked of many shapes.
  Status pieceStatus(const Curve2D& piece, const PlanarCurve& view, const QRNReal2D& middle) const;
  // For a piece running along this shape's boundary (pieceStatus undecided):
  // which of its sides the shape lies on, from the direction of the nearest
  // boundary curve at the piece's middle. False when the two do not run along
  // each other (more than 45 degrees apart) or the shape is off the plane.
  // With atCorner: whether the piece's middle lies within twice the tolerance
  // of an end of that boundary curve, where the curve alone cannot tell.
  bool sidesAlong(const Curve2D& piece, const PlanarCurve& view, Status& left, Status& right,
                  bool* atCorner = nullptr) const;
  // The side of a piece the tolerance cannot place that runs across the
  // boundary's band (a piece about as short as the tolerance): its middle by
  // the loops' winding, undecided only on the boundary itself.
  Status pieceStatusExactly(const Curve2D& piece, const PlanarCurve& view) const;
  // The shape on each side of a piece: pieceStatus, else sidesAlong, else
  // pieceStatusExactly; false when none can tell (the piece lies on the
  // boundary itself, or near a curve the prepared loops cannot place).
  bool pieceSides(const Curve2D& piece, Status& left, Status& right) const;
  // The same with the piece's plane view already asked for.
  bool pieceSides(const Curve2D& piece, const PlanarCurve& view, Status& left, Status& right) const;
  // Whether the piece's box comes within the tolerance of this shape's box.
  bool mayMeet(const Curve2D& piece) const;
  // The same for a box given by its corners (lo, hi).
  bool mayMeet(const QRNReal2D& lo, const QRNReal2D& hi) const;
  // The shape's box, widened by the margin mayMeet allows; false for a shape
  // off the plane (which may meet anything). An empty shape's box is inverted.
  bool reach(QRNReal2D& lo, QRNReal2D& hi) const;

private:
  // Twentieths of a piece, nearest the middle first.
  static const std::array<int, 20>& samplesFromTheMiddle();
  // The first of the twentieths off the boundary; decidedAt, when given, gets
  // its parameter.
  template <class PointAt>
  Status samplesStatus(const PointAt& pointAt, double* decidedAt = nullptr) const
  {
    for (const int i : samplesFromTheMiddle()) {
      const double t = i / 21.0;
      const Status s = status(pointAt(t));
      if (s != Undecided) {
        if (decidedAt)
          *decidedAt = t;
        return s;
      }
    }
    return Undecided;
  }
  // Whether a segment piece runs along a straight side of an outer loop within
  // half the tolerance: every twentieth then lies on the boundary.
  bool alongOuterSide(const PlanarCurve& view) const;
  // A planar piece whose middle lies on the boundary: undecided along an outer
  // side, else from its twentieths; for a segment whose first twentieth off the
  // boundary lies within the tolerance of an end, from the middle where it lies
  // more than half the tolerance off the boundary.
  Status besideTheMiddle(const Curve2D& piece, const PlanarCurve& view) const;
  // The status of the piece's middle, within `near` of the boundary undecided.
  Status middleStatus(const Curve2D& piece, const PlanarCurve& view, double near) const;

  struct Loop
  {
    Shape2D shape;  // keeps the prepared loop alive
    const PreparedLoop* prepared;
    bool hole;
  };
  struct Component
  {
    Loop outer;
    std::vector<Loop> holes;
    double box[4];
  };

  std::vector<Component> m_components;
  bool m_usable = false;
  // On the ellipsoid: each component's loops prepared on the auxiliary sphere
  // (GeodesicLoops.h), which place points well off the boundary only.
  struct GeodesicComponent
  {
    Shape2D outer;  // keeps the prepared loops alive
    std::vector<Shape2D> holes;
  };
  std::vector<GeodesicComponent> m_geodesic;
  bool m_onEllipsoid = false;
  Status geodesicStatus(const Point2D& p) const;
  Status geodesicPieceStatus(const Curve2D& piece) const;
  double m_box[4] = {0.0, 0.0, -1.0, -1.0};
};

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
