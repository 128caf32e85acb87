#pragma once
// The intersection steps of sewing: where new geometry crosses other
// geometry they create nodes (edge through patch, edge across edge) and
// edges (patch across patch), and record them on the patches met. Splitting
// and attaching is left to the incidence steps that follow.

#include <SkinForge/ListImpl.h>

class QRNSkin;
class QRNComputation;
class QRNEdge;
class QRNPatch;

namespace QRN {
namespace CompGeom {
namespace Utility {
class Object;
}
}  // namespace CompGeom
}  // namespace QRN

class SkinSewingIntersections
{
public:
  explicit SkinSewingIntersections(QRNSkin& skin);

  // The list forms examine only pairs with a new entity, and nothing while
  // the skin's switch for that pairing is off.
  void computePEIntersections(QRNComputation& computation);
  bool computePEIntersections(QRNComputation& computation, QRNPatch* patch, QRNEdge* edge);
  void computeEEIntersections(QRNComputation& computation);
  bool computeEEIntersections(QRNComputation& computation, QRNEdge* first, QRNEdge* second);
  // Sewn patches met by a new one are appended to patchesToRebuild.
  void computePPIntersections(QRNComputation& computation,
                              ListImpl<QRN::CompGeom::Utility::Object*>* patchesToRebuild);
  bool computePPIntersections(QRNComputation& computation, QRNPatch* first, QRNPatch* second,
                              bool adjacencyCheck);

private:
  QRNSkin& skin;
};
