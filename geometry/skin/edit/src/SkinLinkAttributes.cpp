// Links and terminals rebuilt from the keys a skin model file leaves on its
// entities.

#include "SkinLinkAttributes.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLink.h>
#include <SkinForge/QRNLinkManager.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNTerminal.h>

#include "SewingWalk.h"

#include <set>
#include <vector>

namespace {

// The entity, then the chain along `first` from it, then along `second`.
// A chain that comes back to an entity already in it (a damaged file) ends
// there.
template <typename T>
std::vector<T*> chainFrom(T* start, const char* first, const char* second)
{
  // The start sits in both the chain and the seen set, so a key leading back to it ends the walk
  // like any other repeat. Without that set, two entities naming each other would be followed
  // forever.
  std::vector<T*> chain{start};
  std::set<T*> seen{start};
  for (const char* key : {first, second}) {
    QRNObject* next = nullptr;
    // Both walks begin again at the start, so the result is not in chain order: the start comes
    // first, then one direction outwards, then the other. A missing key, or a pointer to an object
    // of another type, ends only the walk in progress.
    for (T* at = start; at->attributeSet().getPointer(key, next);) {
      T* member = dynamic_cast<T*>(next);
      if (!member || !seen.insert(member).second)
        break;
      chain.push_back(member);
      at = member;
    }
  }
  return chain;
}

// For edges A, B, C where B names A as parent and C as child, meeting B first gives the chain B,
// A, C and one link. A and C are then recorded as placed, so their own turn in the list makes no
// second link.
template <typename T, typename List, typename Add>
void linkChains(QRN::CompGeom::Mesher::QRNLinkManager* manager, List& list, const char* testedFirst, const char* followedFirst,
                Add add)
{
  std::set<T*> placed;
  for (T* entity : SkinSewing::itemsOf(list)) {
    const AttributeImpl& a = entity->attributeSet();
    // An entity with neither key gets no link at all, rather than a link of one.
    if (placed.count(entity) || (!a.hasAttribute(testedFirst) && !a.hasAttribute(followedFirst)))
      continue;
    QRN::CompGeom::Mesher::Link* link = manager->createLink();
    const std::vector<T*> chain = chainFrom(entity, followedFirst, testedFirst);
    for (std::size_t i = 0; i < chain.size(); ++i) {
      if (i > 0)
        placed.insert(chain[i]);
      // When no link could be created the members still count as placed, so the rest of the chain
      // does not ask for a link again.
      if (link)
        add(link, chain[i]);
    }
  }
}

}  // namespace

SkinLinkAttributes::SkinLinkAttributes(QRNSkin& s) : skin(s) {}

bool SkinLinkAttributes::loadLinks()
{
  QRN::CompGeom::Mesher::QRNLinkManager* manager = skin.getLinkManager();
  if (!manager)
    return true;
  linkChains<QRNEdge>(manager, skin.getEdgeList(), "CHILD_EDGE", "PARENT_EDGE",
                      [](QRN::CompGeom::Mesher::Link* link, QRNEdge* e) { link->addEdge(e); });
  linkChains<QRNPatch>(manager, skin.getPatchList(), "CHILD_PATCH", "PARENT_PATCH",
                       [](QRN::CompGeom::Mesher::Link* link, QRNPatch* p) { link->addPatch(p); });
  return true;
}

bool SkinLinkAttributes::loadTerminals()
{
  QRNTerminalList* list = skin.getTerminalList();
  auto& sections = skin.getAttributeSections();
  const auto section = sections.find("TERMINAL");
  if (!list || section == sections.end())
    return true;
  // The sets are added before the erase because the entries belong to the section being removed.
  // With the section gone, a repeated call returns early and does not add the same terminals
  // twice.
  for (const auto& entry : section->second)
    list->addTerminalSet(entry.second.c_str(), 0);
  sections.erase(section);
  // The object supplies the attributes and the entity is what the terminal receives. The casts at
  // the calls fix the static type that is passed to add.
  const auto addFrom = [&](QRNObject* object, auto* entity) {
    if (QRNTerminal* terminal = skin.addTerminalFromObjectAttributes(list, object))
      terminal->add(entity);
  };
  skin.getEdgeList().forEach([&](QRNEdge* e) {
    if (e)
      addFrom(e, static_cast<QRN::CompGeom::Mesher::Edge*>(e));
  });
  skin.getPatchList().forEach([&](QRNPatch* p) {
    if (p)
      addFrom(p, static_cast<QRN::CompGeom::Mesher::Patch*>(p));
  });
  for (QRNMeshElem* element : skin.getMeshElements(0))
    if (QRNTerminal* terminal = skin.addTerminalFromElementAttributes(list, element))
      terminal->add(static_cast<QRN::CompGeom::Mesher::MeshElement*>(element));
  for (QRNMeshWire* wire : skin.getMeshWires(0))
    addFrom(wire, static_cast<QRN::CompGeom::Mesher::MeshWire*>(wire));
  return true;
}

bool QRNSkin::loadLinkAttributes()
{
  return SkinLinkAttributes(*this).loadLinks();
}

bool QRNSkin::loadTerminalAttributes()
{
  return SkinLinkAttributes(*this).loadTerminals();
}
