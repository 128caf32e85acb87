// The helical bands: trimmedPatch patches of one NURBS cone, or analytic
// cylinders, two per turn.
#include <SurfKit/QRNFastModeler.h>

#include <SurfKit/QRNCylinder.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNSkinParameters.h>

#include <cmath>
#include <memory>

namespace {

const double kHelixPi = 3.141592653589793;
const double kTurnAllowance = 1e-8;

using BandLoop = std::vector<QRNReal2D>;

// The placement after the start angle: orientation . Rz(start angle), on a
// copy, so that a reused orientation does not gather turns.
QRNMatrix3D bandFrame(const QRNMatrix3D& orientation, double startAngle, QRNSkinParameters* parameters)
{
  const double tolerance = parameters ? parameters->tolerance : 0.0;
  if (!(std::fabs(startAngle) > tolerance))
    return orientation;
  const double t = startAngle * kHelixPi / 180.0;
  return orientation * QRNMatrix3D(std::cos(t), -std::sin(t), 0.0, std::sin(t), std::cos(t), 0.0, 0.0, 0.0, 1.0);
}

// Half-turn loop: lower edge from (u0, v) rising `rise` to u1, band `width` high.
BandLoop halfTurnLoop(double u0, double u1, double v, double rise, double width)
{
  return {{u0, v}, {u1, v + rise}, {u1, v + rise + width}, {u0, v + width}, {u0, v}};
}

// The band's end piece: from (u0, v) to the end edge at u1, which spans
// [top - width, top].
BandLoop endPieceLoop(double u0, double u1, double v, double top, double width)
{
  return {{u0, v}, {u1, top - width}, {u1, top}, {u0, v + width}, {u0, v}};
}

// Trims the initialised surface by the loop and keeps its chopped form when
// chop gives one.
QRNSurface* trimmedPatch(std::unique_ptr<QRNSurface> surface, const BandLoop& loop)
{
  surface->insBoundaryLoop(loop);
  std::unique_ptr<QRNSurface> chopped(surface->chop());
  return chopped ? chopped.release() : surface.release();
}

struct BandSizes
{
  QRNMatrix3D frame;
  QRNReal3D origin;
  double height;
};

BandSizes bandSizes(double turns, double pitch, double startAngle, double width, const QRNReal3D& center,
                    const QRNMatrix3D& orientation, QRNSkinParameters* parameters)
{
  BandSizes sizes;
  sizes.frame = bandFrame(orientation, startAngle, parameters);
  sizes.height = turns * pitch + width;
  // Half a band below the centre: the band straddles the helix.
  sizes.origin = center - sizes.frame * QRNReal3D(0.0, 0.0, width / 2.0);
  return sizes;
}

// The half-turn loops of a band in the carrier's parameters: `around` is the
// u of a full turn, `turn` and `rise` the v of a turn and of a half turn.
// Calls add(loop, turned) in band order; `turned` asks for the carrier turned
// half a turn about its axis (only the perfect helix's end piece uses it).
template <class Add>
void bandLoops(double turns, double around, double turn, double width, double top, bool turnEndPiece, Add add)
{
  const double rise = turn / 2.0, half = around / 2.0;
  int full = 0;
  for (; full + 1 < turns + kTurnAllowance; ++full) {
    const double p = full * turn;
    add(halfTurnLoop(0.0, half, p, rise, width), false);
    add(halfTurnLoop(half, around, p + rise, rise, width), false);
  }
  if (!(turns - kTurnAllowance > full))
    return;
  const double f = turns - full, p = full * turn;
  if (f > 0.5 + kTurnAllowance) {
    add(halfTurnLoop(0.0, half, p, rise, width), false);
    if (turnEndPiece)
      add(endPieceLoop(0.0, (f - 0.5) * around, p + rise, top, width), true);
    else
      add(endPieceLoop(half, f * around, p + rise, top, width), false);
  } else {
    add(endPieceLoop(0.0, f * around, p, top, width), false);
  }
}

}  // namespace

std::vector<QRNSurface*> QRNFastModeler::createHelix(double endRadius, double startRadius, double turns,
                                                     double pitch, double startAngle, double width,
                                                     const QRNReal3D& center, const QRNMatrix3D& orientation,
                                                     QRNSkinParameters* parameters)
{
  const BandSizes sizes = bandSizes(turns, pitch, startAngle, width, center, orientation, parameters);
  std::unique_ptr<QRNNURBSSurface> carrier(QRNNURBSSurface::createCone(sizes.origin, sizes.frame, sizes.height,
                                                                       startRadius, endRadius, parameters));
  if (!carrier || !(turns > kTurnAllowance))
    return {};
  std::vector<QRNSurface*> patches;
  // Parameters of the carrier: u once around, v over the height H.
  bandLoops(turns, 1.0, pitch / sizes.height, width / sizes.height, 1.0, false, [&](const BandLoop& loop, bool) {
    std::unique_ptr<QRNSurface> patch(new QRNNURBSSurface(*carrier));
    patch->init(true);
    patches.push_back(trimmedPatch(std::move(patch), loop));
  });
  return patches;
}

std::vector<QRNSurface*> QRNFastModeler::createPerfectHelix(double radius, double turns, double pitch,
                                                            double startAngle, double width, const QRNReal3D& center,
                                                            const QRNMatrix3D& orientation,
                                                            QRNSkinParameters* parameters)
{
  if (!(turns > kTurnAllowance))
    return {};
  const BandSizes sizes = bandSizes(turns, pitch, startAngle, width, center, orientation, parameters);
  // Half a turn about the axis: the end piece past the half turn starts at u = 0.
  const QRNMatrix3D turned = sizes.frame * QRNMatrix3D(-1.0, 0.0, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0, 1.0);
  std::vector<QRNSurface*> patches;
  // Parameters of the cylinder: u the arc length, v the height.
  const auto add = [&](const BandLoop& loop, bool turnedCarrier) {
    std::unique_ptr<QRNSurface> cylinder(
        new QRNCylinder(parameters, radius, sizes.height, sizes.origin, turnedCarrier ? turned : sizes.frame));
    cylinder->init(true);
    patches.push_back(trimmedPatch(std::move(cylinder), loop));
  };
  bandLoops(turns, 2.0 * kHelixPi * radius, pitch, width, sizes.height, true, add);
  return patches;
}
