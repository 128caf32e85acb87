/*
 * Creates, finds, updates and deletes links, and owns them through the raw pointers in links. The
 * list is changed before the listeners are told, so a listener sees the new state: 0 follows a
 * creation, 1 a deletion and 2 the emptying in the destructor. Look-ups hand out borrowed
 * pointers, which stay valid until the link is deleted.
 */
#include <SkinForge/QRNLinkManager.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLink.h>
#include <SkinForge/QRNPatch.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace QRN {
namespace CompGeom {
namespace Mesher {

QRNLinkManager::~QRNLinkManager()
{
  for (QRNLink* link : links)
    delete link;
  links.clear();
  notify(2);
}

void QRNLinkManager::notify(int code)
{
  // A listener may remove itself while told.
  const std::vector<LinkListener*> told(listeners.begin(), listeners.end());
  for (LinkListener* listener : told)
    listener->linkEvent(code);
}

Link* QRNLinkManager::getLink(unsigned int index)
{
  if (index >= links.size())
    return nullptr;
  return *std::next(links.begin(), static_cast<std::ptrdiff_t>(index));
}

Link* QRNLinkManager::getEdgeLink(Edge* e)
{
  auto* edge = dynamic_cast<QRNEdge*>(e);
  // The attribute decides before any link is asked, so an edge without it has no link here.
  if (!edge || !edge->attributeSet().hasAttribute("PARENT_EDGE"))
    return nullptr;
  for (QRNLink* link : links)
    if (link->holds(e))
      return link;
  return nullptr;
}

Link* QRNLinkManager::getPatchLink(Patch* p)
{
  auto* patch = dynamic_cast<QRNPatch*>(p);
  if (!patch || !patch->attributeSet().hasAttribute("PARENT_PATCH"))
    return nullptr;
  for (QRNLink* link : links)
    if (link->holds(p))
      return link;
  return nullptr;
}

Link* QRNLinkManager::createLink()
{
  auto* link = new QRNLink(this);
  links.push_back(link);
  notify(0);
  return link;
}

void QRNLinkManager::deleteLink(Link* link)
{
  auto it = std::find(links.begin(), links.end(), link);
  if (it == links.end())
    return;
  QRNLink* gone = *it;
  // Taken out of the list before the delete, so that links never holds a dangling pointer.
  links.erase(it);
  delete gone;
  notify(1);
}

void QRNLinkManager::deleteLinkAt(unsigned int index)
{
  if (index >= links.size())
    return;
  deleteLink(getLink(index));
}

void QRNLinkManager::updateMeshes()
{
  // Copies the pointers, not the links: the list may change during an update without breaking this
  // iteration, but a link still to be visited must not be deleted.
  const std::vector<QRNLink*> all(links.begin(), links.end());
  for (QRNLink* link : all)
    link->updateMesh();
}

}  // namespace Mesher
}  // namespace CompGeom
}  // namespace QRN
