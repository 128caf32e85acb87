#pragma once
// Patch Booleans: both surfaces are copied into a scratch skin and sewn
// there, so that they are cut along their meeting and a region covered by
// both exists as two patches with equal first loops. The wanted pieces come
// back as copies in the first patch's group, and this skin is sewn again.

#include <memory>
#include <vector>

class QRNSkin;
class QRNPatch;

class SkinBooleans
{
public:
  explicit SkinBooleans(QRNSkin& skin);

  // False (nothing changed) when the surfaces do not cut each other; for
  // equal surfaces the overlap and union are that surface, and the
  // difference is refused.
  bool patchesIntersection(QRNPatch* first, QRNPatch* second);
  bool patchesUnion(QRNPatch* first, QRNPatch* second);
  bool patchesDifference(QRNPatch* first, QRNPatch* second);

private:
  // The scratch skin with both surfaces sewn (secondCopy: the patch made
  // from the second).
  std::unique_ptr<QRNSkin> sewnScratch(QRNPatch* first, QRNPatch* second, bool markOldPatch, QRNPatch*& secondCopy);
  // Both patches leave; copies of the selected pieces come in, named after
  // the operation, and the skin is sewn again. Always true.
  bool takeResult(QRNPatch* first, QRNPatch* second, const std::vector<QRNPatch*>& selected, const char* typeWord);

  QRNSkin& skin;
};
