// The skin's link manager and the edges joined through suppressed nodes.

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLink.h>
#include <SkinForge/QRNLinkManager.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNTopologicalObject.h>
#include <SkinForge/QRNTract.h>

#include <algorithm>
#include <set>
#include <vector>

using QRN::CompGeom::Mesher::QRNLinkManager;

QRNLinkManager* QRNSkin::getLinkManager()
{
  // Created on first request, so eraseLinks can treat a null manager as having nothing to erase.
  if (!linkManager)
    linkManager = new QRNLinkManager();
  return linkManager;
}

void QRNSkin::eraseLinks(QRNObject* object)
{
  if (!object || !linkManager)
    return;
  // Edges and patches are the two object types looked up here; for another type the link stays
  // null and the call ends quietly.
  QRN::CompGeom::Mesher::Link* link = nullptr;
  if (object->getType() == 200000002)
    link = linkManager->getEdgeLink(dynamic_cast<QRNEdge*>(object));
  else if (object->getType() == 200000003)
    link = linkManager->getPatchLink(dynamic_cast<QRNPatch*>(object));
  if (!link)
    return;
  // deleteLinkAt takes a position, so the list is walked to find it. The return right after the
  // deletion matters: the loop's iterator must not be used once the list has changed.
  unsigned int index = 0;
  for (auto* l : linkManager->links) {
    if (l == link) {
      linkManager->deleteLinkAt(index);
      return;
    }
    ++index;
  }
}

std::vector<QRNEdge*> QRNSkin::getEdgesConnectedThroughSuppressedNodes(QRNEdge* edge)
{
  std::vector<QRNEdge*> out;
  if (!edge)
    return out;
  // Marks left on edges by an earlier walk would make this one skip them, so both the permanent
  // and the temporary list are cleared before it starts.
  auto unmark = [](QRNEdge* e) {
    if (e)
      e->visited = false;
  };
  edgeList.forEach(unmark);
  tempEdgeList.forEach(unmark);
  edge->addToEdgesConnectedThroughSuppressedNodes(out);
  return out;
}
