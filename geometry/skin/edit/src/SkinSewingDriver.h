#pragma once
// The sewing driver: the incidence and intersection steps in their fixed
// order and weights, then the reconstruction of every changed patch; the
// whole-skin and chosen-entity forms and the imprint of two patches sewn.

#include <vector>

class QRNSkin;
class QRNComputation;
class QRNObject;
class QRNPatch;

class SkinSewingDriver
{
public:
  explicit SkinSewingDriver(QRNSkin& skin);

  // False when cancelled (the new entities then moved unsewn into the main
  // lists); a CAD skin only moves them.
  bool glueAll(QRNComputation& computation, QRNPatch* first, QRNPatch* second, bool markOldPatch);
  bool fullGlueAll(QRNComputation& computation);
  bool glueSome(QRNComputation& computation, std::vector<QRNObject*>& objects);
  bool computePatchPatchIntersections(QRNPatch* first, QRNPatch* second, QRNComputation& computation);

private:
  QRNSkin& skin;
};
