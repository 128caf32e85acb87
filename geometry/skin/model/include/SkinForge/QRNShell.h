#pragma once
// A connected set of patch uses, glued across shared edges, bounding one
// region of space: inside it (internal, 0), outside it (external, 1) or
// undecided (2). Owns neither its uses nor its body.

#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNBox.h>
#include <SurfKit/QRNReal3D.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <vector>

class QRNBody;
class QRNPatch;
class QRNPatchUse;

class SKINFORGE_EXPORT QRNShell
{
public:
  enum : std::int32_t { INTERNAL = 0, EXTERNAL = 1, DEGENERATE = 2 };

  QRNShell() = default;
  QRNShell(const QRNShell& other) = default;
  QRNShell& operator=(const QRNShell& other) = default;
  // Invalidates first: the uses no longer point here.
  ~QRNShell();

  int GetOrientation() const { return orientation; }
  QRNBody* GetBody() const { return body; }
  void SetBody(QRNBody* value) { body = value; }
  bool IsValid() const { return valid; }
  int GetIndex() const { return index; }
  void SetIndex(int value) { index = value; }
  const std::set<QRNPatchUse*>& GetUses() const { return uses; }

  // Points the use here; true when it was not in the set.
  bool AddPatchUse(QRNPatchUse* use);
  // The uses' shells become null once; the shell stays invalid.
  void Invalidate();

  // An odd use count, or a patch with only one side here.
  bool encloseRegion() const;
  // The surfaces' boxes of all uses, or of the one-sided ones only.
  QRNBox computeBoundingBox(bool all) const;
  // The nearest hit with t > 0 over the one-sided uses; ties keep the first.
  bool intersectStraightLine(const QRNReal3D& origin, const QRNReal3D& direction, QRNPatchUse*& hit, double& u,
                             double& v, double& t, double tolerance) const;
  // Casts the fixed ray sequence from outside the box; stores and returns
  // 0, 1 or 2.
  int computeOrientation();
  bool fast_contains(const QRNReal3D& point) const;
  // Judged at the middle of the first edge of the other shell's first
  // patch; false for a shell without such a point.
  bool contains(const QRNShell* other) const;

  bool isAdiacent(const QRNShell* other) const;
  // Each patch once, in the set's order; the count.
  int patches(std::vector<QRNPatch*>& out) const;
  // The caller's sets: the current shells of the uses, and of the other uses
  // without this shell.
  std::set<QRNShell*>* newShells() const;
  std::set<QRNShell*>* adiacentShells() const;
  QRNShell* newExtShell() const;
  bool allNewAreInternal() const;
  bool allAdiacentAreInternal() const;
  void print(std::FILE* file) const;

private:
  std::set<QRNPatchUse*> uses;
  std::int32_t orientation = DEGENERATE;
  QRNBody* body = nullptr;
  bool valid = true;
  std::int32_t index = -1;
};
