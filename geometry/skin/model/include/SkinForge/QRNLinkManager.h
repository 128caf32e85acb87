#pragma once
// The links of one skin (owned, in creation order) and the listeners told
// of their changes (not owned).

#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/SkinForgeExport.h>

#include <list>
#include <set>

namespace QRN {
namespace CompGeom {
namespace Mesher {

class QRNLink;

class SKINFORGE_EXPORT QRNLinkManager : public LinkManager
{
public:
  QRNLinkManager() = default;
  QRNLinkManager(const QRNLinkManager&) = delete;
  QRNLinkManager& operator=(const QRNLinkManager&) = delete;
  // Destroys every link, then tells the listeners (event 2).
  ~QRNLinkManager() override;

  unsigned int getNumLinks() override { return static_cast<unsigned int>(links.size()); }
  Link* getLink(unsigned int index) override;
  Link* getPatchLink(Patch* patch) override;
  Link* getEdgeLink(Edge* edge) override;
  Link* createLink() override;
  void deleteLink(Link* link) override;
  void deleteLinkAt(unsigned int index) override;
  void updateMeshes() override;
  void addListener(LinkListener* listener) override { listeners.insert(listener); }
  void removeListener(LinkListener* listener) override { listeners.erase(listener); }

  void notify(int code);

  std::list<QRNLink*> links;
  std::set<LinkListener*> listeners;
};

}  // namespace Mesher
}  // namespace CompGeom
}  // namespace QRN
