#pragma once
// One side of a patch as a shell uses it: the patch, the side (true the
// side the surface normal points to) and the shell, set by the skin's shell
// builder. Made only by its patch.

#include <SkinForge/SkinForgeExport.h>

class QRNPatch;
class QRNShell;
class QRNTract;
struct QRNReal3D;

class SKINFORGE_EXPORT QRNPatchUse
{
public:
  QRNPatchUse() = default;

  QRNShell* GetShell() const { return shell; }
  void SetShell(QRNShell* value) { shell = value; }
  QRNPatch* GetPatch() const { return patch; }
  bool GetOrientation() const { return orientation; }

  // The other side of the same patch.
  QRNPatchUse* GetOtherUse() const;
  // The use a shell continues on when it leaves this use across the edge of
  // `tract` (a tract of this use's patch): the nearest use around the edge on
  // this use's side, ties to the first met; null when the edge does not list
  // the patch or no other patch runs along it.
  QRNPatchUse* GetRadialNeighbor(QRNTract* tract) const;
  // The surface normal at (u, v), reversed for the false side: it points into
  // the region the use bounds.
  QRNReal3D orientedNormalAt(double u, double v) const;

private:
  friend class QRNPatch;
  QRNPatchUse(QRNPatch* owner, bool side) : patch(owner), orientation(side) {}

  QRNPatch* patch = nullptr;
  bool orientation = true;
  QRNShell* shell = nullptr;
};
