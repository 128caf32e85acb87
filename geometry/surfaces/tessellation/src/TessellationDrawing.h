#pragma once
// Drawing helpers shared by the surfaces' interiors: the mapping of
// parameters to the lattice and the recursive cell refinement.

#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/Tessellation.h>

class QRNSurface;

namespace tessellation
{

// Cell refinement stops here: the lattice cannot resolve finer cells.
constexpr int maxRefinementDepth = 20;

// (x - min) / (max - min) x 2^20, truncated and clamped to the lattice.
int latticeCoordinate(double x, double min, double max);
PainterVertex latticePoint(const QRNReal2D& p, const QRNReal2D& min, const QRNReal2D& max);
// A box the lattice can map: finite, max above min on both axes.
bool usableBox(const QRNReal2D& min, const QRNReal2D& max);

struct Cell
{
  double ua, ub, va, vb;
  QRNReal3D paa, pba, pbb, pab;
};

// Splits the cell while its chords deviate from the surface by more than
// step, drawing the split lines as interior edges.
void refineCell(QRNSurface& surface, Tessellation<PainterVertex>& tessellation, double step, const QRNReal2D& min,
                const QRNReal2D& max, const Cell& cell, int depth = 0);

} // namespace tessellation
