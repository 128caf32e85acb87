#pragma once
// One side of a patch as a shell uses it: the patch, the side (true the
// side the surface normal points to) and the shell, set by the skin's shell
// builder. Made only by its patch.

#include <SkinForge/SkinForgeExport.h>

class QRNPatch;
class QRNShell;

class SKINFORGE_EXPORT QRNPatchUse
{
public:
  QRNPatchUse() = default;

  QRNShell* GetShell() const { return shell; }
  void SetShell(QRNShell* value) { shell = value; }
  QRNPatch* GetPatch() const { return patch; }
  bool GetOrientation() const { return orientation; }

private:
  friend class QRNPatch;
  QRNPatchUse(QRNPatch* owner, bool side) : patch(owner), orientation(side) {}

  QRNPatch* patch = nullptr;
  bool orientation = true;
  QRNShell* shell = nullptr;
};
