// The interiors of the cone and the cylinder for the tessellation: their
// surfaces are ruled, so straight generators (or, in a cone's development
// plane, a sector outline with rulings) bound flat enough strips.
#include <SurfKit/QRNCone.h>
#include <SurfKit/QRNCylinder.h>

#include "TessellationDrawing.h"
#include "QuadricHelpers.h"

#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNSkinParameters.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

constexpr int kLattice = 1048576;

// The number of strips, truncated and clamped; a step too large for the
// radius (no angle) gives the lower bound.
int stripCount(double count, int lowest, int highest)
{
  if (!(count >= lowest))
    return lowest;
  if (count >= highest)
    return highest;
  return static_cast<int>(count);
}

// Lines of the canonical rectangle: bottom, top and n + 1 generators.
void drawGenerators(Tessellation<PainterVertex>& tessellation, int n)
{
  tessellation.addEdge(PainterVertex(0, 0), PainterVertex(kLattice, 0), false, false, false);
  tessellation.addEdge(PainterVertex(0, kLattice), PainterVertex(kLattice, kLattice), false, false, false);
  for (int i = 0; i <= n; ++i)
  {
    const int c = static_cast<int>(static_cast<double>(i) / n * kLattice);
    tessellation.addEdge(PainterVertex(c, 0), PainterVertex(c, kLattice), false, false, false);
  }
}

PainterVertex normalisedToLattice(const QRNReal2D& p)
{
  return PainterVertex(tessellation::latticeCoordinate(p.x, 0.0, 1.0), tessellation::latticeCoordinate(p.y, 0.0, 1.0));
}

// Parametric clipping of a -> b against the box; the kept piece in
// normalised box coordinates, false when nothing of it lies inside.
bool clipToBox(const QRNReal2D& a, const QRNReal2D& b, const QRNReal2D& min, const QRNReal2D& max, QRNReal2D& entry,
               QRNReal2D& exit)
{
  double t0 = 0.0, t1 = 1.0;
  const double d[2] = {b.x - a.x, b.y - a.y};
  const double start[2] = {a.x, a.y};
  const double low[2] = {min.x, min.y}, high[2] = {max.x, max.y};
  for (int axis = 0; axis < 2; ++axis)
  {
    const double p[2] = {-d[axis], d[axis]};
    const double q[2] = {start[axis] - low[axis], high[axis] - start[axis]};
    for (int k = 0; k < 2; ++k)
    {
      if (p[k] == 0.0)
      {
        if (q[k] < 0.0)
          return false;
        continue;
      }
      const double t = q[k] / p[k];
      if (p[k] < 0.0)
        t0 = std::max(t0, t);
      else
        t1 = std::min(t1, t);
    }
  }
  if (t0 > t1)
    return false;
  const auto normalised = [&](double t)
  {
    return QRNReal2D((a.x + t * d[0] - min.x) / (max.x - min.x), (a.y + t * d[1] - min.y) / (max.y - min.y));
  };
  entry = normalised(t0);
  exit = normalised(t1);
  return true;
}

// The side of the box that a normalised point faces: 0 bottom, 1 right, 2 top, 3 left.
int sideOf(const QRNReal2D& p)
{
  if (p.y < p.x)
    return p.x + p.y <= 1.0 ? 0 : 1;
  return p.x + p.y > 1.0 ? 2 : 3;
}

// From an exit to the next entry along the box, through the corners met counter-clockwise.
void joinAlongBox(Tessellation<PainterVertex>& tessellation, const QRNReal2D& exit, const QRNReal2D& entry)
{
  static const QRNReal2D cornerAfter[4] = {QRNReal2D(1.0, 0.0), QRNReal2D(1.0, 1.0), QRNReal2D(0.0, 1.0),
                                           QRNReal2D(0.0, 0.0)};
  int side = sideOf(exit);
  const int target = sideOf(entry);
  QRNReal2D at = exit;
  while (side != target)
  {
    tessellation.addEdge(normalisedToLattice(at), normalisedToLattice(cornerAfter[side]), false, false, false);
    at = cornerAfter[side];
    side = (side + 1) % 4;
  }
  tessellation.addEdge(normalisedToLattice(at), normalisedToLattice(entry), false, false, false);
}

}  // namespace

void QRNCylinder::tessellateInterior(Tessellation<PainterVertex>& tessellation, double step, const QRNReal2D& min,
                                     const QRNReal2D& max)
{
  if (!tessellation::usableBox(min, max))
    return;
  const double s = height > radius ? step * radius / height : step;
  const double half = std::acos(1.0 - s / radius);
  drawGenerators(tessellation, stripCount(((max.x - min.x) / radius) / (2.0 * half), 3, 59));
}

void QRNCone::tessellateInterior(Tessellation<PainterVertex>& tessellation, double step, const QRNReal2D& min,
                                 const QRNReal2D& max)
{
  if (!tessellation::usableBox(min, max))
    return;
  const double r1 = upperBaseRadius, r2 = lowerBaseRadius;
  const double a = (r1 + r2) / (2.0 * height);
  const double s = a < 1.0 ? step * a : step;
  const double half = std::acos(1.0 - s / r2);
  const double k = sinAlpha;
  if (k < 1e-8)
  {
    drawGenerators(tessellation, stripCount(((max.x - min.x) / r2) / (2.0 * half), 3, 35));
    return;
  }
  const double dA = k * 2.0 * half;
  const double e = std::max(tolerance(), r2 * 1e-4) / k;
  double rmin, rmax, angMin, angMax;
  if (const QRNBoundaryLoop* loop = getExternalBoundaryLoop())
  {
    rmin = angMin = 1e300;
    rmax = angMax = -1e300;
    for (const QRNReal2D& p : loop->points)
    {
      const double r = std::hypot(p.x, p.y), angle = polarAngle(p.x, p.y);
      rmin = std::min(rmin, r);
      rmax = std::max(rmax, r);
      angMin = std::min(angMin, angle);
      angMax = std::max(angMax, angle);
    }
    rmin = std::max(rmin, e);
    rmax = std::max(rmax, rmin + e);
  }
  else
  {
    // The slant distance of the base circle from the apex.
    rmin = e;
    rmax = std::max(apexHeight / cosAlpha, 2.0 * e);
    angMin = 0.0;
    angMax = k * QuadricHelpers::fullTurn;
  }
  const int n = stripCount((angMax - angMin) / dA, 4, 57);
  const auto angleOf = [&](int j) { return ((n - j) * angMin + j * angMax) / n; };
  std::vector<QRNReal2D> outline;
  outline.reserve(2 * n + 3);
  for (int j = 0; j <= n; ++j)
    outline.emplace_back(rmax * std::cos(angleOf(j)), rmax * std::sin(angleOf(j)));
  for (int j = n; j >= 0; --j)
    outline.emplace_back(rmin * std::cos(angleOf(j)), rmin * std::sin(angleOf(j)));
  outline.push_back(outline.front());

  struct Piece
  {
    QRNReal2D entry, exit;
  };
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i + 1 < outline.size(); ++i)
  {
    Piece piece;
    if (clipToBox(outline[i], outline[i + 1], min, max, piece.entry, piece.exit))
      pieces.push_back(piece);
  }
  if (pieces.empty())
  {
    // The box lies inside the sector (or misses it): its own sides.
    const PainterVertex corners[4] = {PainterVertex(0, 0), PainterVertex(kLattice, 0),
                                      PainterVertex(kLattice, kLattice), PainterVertex(0, kLattice)};
    for (int c = 0; c < 4; ++c)
      tessellation.addEdge(corners[c], corners[(c + 1) % 4], false, false, false);
  }
  else
  {
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
      tessellation.addEdge(normalisedToLattice(pieces[i].entry), normalisedToLattice(pieces[i].exit), false, false,
                           false);
      if (i + 1 < pieces.size())
        joinAlongBox(tessellation, pieces[i].exit, pieces[i + 1].entry);
    }
    tessellation.addEdge(normalisedToLattice(pieces.back().exit), normalisedToLattice(pieces.front().entry), false,
                         false, false);
  }
  for (int i = 1; i < n; ++i)
  {
    const double angle = angleOf(i);
    QRNReal2D entry, exit;
    if (clipToBox(QRNReal2D(rmin * std::cos(angle), rmin * std::sin(angle)),
                  QRNReal2D(rmax * std::cos(angle), rmax * std::sin(angle)), min, max, entry, exit))
      tessellation.addEdge(normalisedToLattice(entry), normalisedToLattice(exit), false, false, false);
  }
}
