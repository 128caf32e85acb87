#pragma once
// The incidence steps of sewing: they attach entities that already touch
// (an edge split where a node lies on it, an edge lying on a patch put on
// its boundary, a node inside a patch recorded on it) without computing new
// geometry. Only pairs with at least one new entity are examined.

#include <SkinForge/ListImpl.h>

#include <vector>

class QRNSkin;
class QRNComputation;
class QRNNode;
class QRNEdge;
class QRNPatch;

namespace QRN {
namespace CompGeom {
namespace Utility {
class Object;
}
}  // namespace CompGeom
}  // namespace QRN

class SkinIncidence
{
public:
  explicit SkinIncidence(QRNSkin& skin);

  void computeENIncidence(QRNComputation& computation);
  // The edge split at the node when the node lies on it.
  bool computeENIncidence(QRNEdge* edge, QRNNode* node);
  // Sewn patches that gained an edge are appended to patchesToRebuild.
  void computePEIncidence(QRNComputation& computation, ListImpl<QRN::CompGeom::Utility::Object*>* patchesToRebuild);
  void computePNIncidence(QRNComputation& computation);
  // The patch's incident nodes, then per loop each tract's first node and
  // edge (repeats kept); the number appended to both vectors.
  int getIncidenceRelations(QRNPatch* patch, std::vector<QRNNode*>& nodes, std::vector<QRNEdge*>& edges);

private:
  QRNSkin& skin;
};
