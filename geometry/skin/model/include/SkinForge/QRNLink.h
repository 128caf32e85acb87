#pragma once
// A chain of translated copies: edges and patches in order of addition, the
// first of each being the master whose mesh the others copy. Membership is
// kept in the members' attributes as PARENT_/CHILD_ pointer keys (the
// integer 0 at the chain's ends), which is what a saved skin keeps.

#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/SkinForgeExport.h>

#include <vector>

namespace QRN {
namespace CompGeom {
namespace Mesher {

class QRNLinkManager;

class SKINFORGE_EXPORT QRNLink : public Link
{
public:
  explicit QRNLink(QRNLinkManager* manager);
  QRNLink(const QRNLink&) = delete;
  QRNLink& operator=(const QRNLink&) = delete;
  ~QRNLink() override;

  int addPatch(Patch* patch) override;
  int addEdge(Edge* edge) override;
  bool isValid() const override;
  int getNumEdges() override { return static_cast<int>(edges.size()); }
  int getNumPatches() override { return static_cast<int>(patches.size()); }
  Edge* getEdge(int index) override;
  Patch* getPatch(int index) override;
  void copyPatchMesh(Patch* master) override;
  void copyEdgeMesh(Edge* master) override;
  void updateMesh() override;

  bool holds(const Edge* edge) const;
  bool holds(const Patch* patch) const;

  std::vector<Edge*> edges;
  std::vector<Patch*> patches;
  QRNLinkManager* manager;
};

}  // namespace Mesher
}  // namespace CompGeom
}  // namespace QRN
