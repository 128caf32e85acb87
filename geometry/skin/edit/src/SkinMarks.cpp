/*
 * Answers questions about the whole skin and sets its redraw mark by walking the skin's entity
 * lists, and carries lists over to replaced entities through a table. The QRNSkin members at the
 * end make a short-lived SkinMarks, or call its static translation, and hold no logic of their
 * own. The yes-or-no searches run through one helper that applies a test to a list, and null
 * entries pass these tests. An empty list therefore counts as fully selected and as holding no
 * junction.
 */
#include "SkinMarks.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>

#include <cstring>

namespace {

// True for a null mesh and for one without wires, so an unmeshed edge does not spoil the selection
// test.
bool allWiresSelected(const QRNMesh1D* mesh)
{
  for (const QRNMeshWire* w = mesh ? mesh->firstWire : nullptr; w; w = w->next)
    if (!w->isSelected())
      return false;
  return true;
}

bool allElementsSelected(const QRNMesh2D* mesh)
{
  for (const QRNMeshElem* e = mesh ? mesh->firstElement : nullptr; e; e = e->next)
    if (!e->isSelected())
      return false;
  return true;
}

// The list's forEach offers no early exit here, so after the first failure the flag skips the test
// while the walk runs on. An empty list gives true.
template <typename T, typename F>
bool allOf(const ListImpl<T>& list, F test)
{
  bool all = true;
  list.forEach([&](T item) {
    if (all && !test(item))
      all = false;
  });
  return all;
}

// An object that is not a QRNObject has no selection state to ask for and counts as selected.
bool objectSelected(QRN::CompGeom::Utility::Object* o)
{
  auto* object = dynamic_cast<QRNObject*>(o);
  return !object || object->isSelected();
}

}  // namespace

SkinMarks::SkinMarks(QRNSkin& s) : skin(s) {}

// Target is appended to, not emptied first. Items keep the order of the source, and those without
// an entry in the table are dropped: source a, b, c with entries for a and c adds two items.
template <typename T>
void SkinMarks::translate(const ListImpl<T*>& source, ListImpl<T*>& target, const std::map<T*, T*>& table)
{
  source.forEach([&](T* item) {
    const auto found = table.find(item);
    if (found != table.end())
      target.pushBack(found->second);
  });
}

// Asks whether every edge fails to match and negates the answer, so the inner test returns false
// for the edge being sought. Only edges carrying both JUNCTION and JUNCTION_ID can match.
bool SkinMarks::existsObjectWithAttrib(const std::string& id)
{
  char value[1024];
  return !allOf(skin.edgeList, [&](QRNEdge* e) {
    if (!e || !e->getAttributes().hasAttribute("JUNCTION"))
      return true;
    value[0] = '\0';
    if (!e->getAttributes().getAttribute("JUNCTION_ID", value, sizeof value))
      return true;
    // Forces an end to the text whatever was written, so strlen stays inside the buffer. At most
    // 1023 characters are compared, and a longer id never matches.
    value[sizeof value - 1] = '\0';
    return !(std::strlen(value) == id.size() && id.compare(value) == 0);
  });
}

void SkinMarks::setUpdateMustDraw()
{
  for (auto* list : {&skin.nodeList, &skin.tempNodeList, &skin.cellNodeList})
    list->forEach([](QRN::CompGeom::Mesher::Node* n) {
      if (auto* node = dynamic_cast<QRNNode*>(n))
        node->setUpdateMustDraw();
    });
  for (auto* list : {&skin.edgeList, &skin.tempEdgeList})
    list->forEach([](QRNEdge* e) {
      if (e)
        e->setUpdateMustDraw();
    });
}

// Checks patches, edges and nodes in turn and stops at the first kind that fails. If all of these
// are selected but one wire of a group's mesh is not, the answer is true without the mesh and
// false with it.
bool SkinMarks::isAllSelected(bool withMesh)
{
  const bool patches = allOf(skin.patchList, [&](QRNPatch* p) {
    return !p || (p->isSelected() && (!withMesh || allElementsSelected(p->mesh)));
  });
  if (!patches)
    return false;
  const bool edges = allOf(skin.edgeList, [&](QRNEdge* e) {
    return !e || (e->isSelected() && (!withMesh || allWiresSelected(e->mesh)));
  });
  if (!edges)
    return false;
  const auto nodeSelected = [](QRN::CompGeom::Mesher::Node* n) {
    auto* node = dynamic_cast<QRNNode*>(n);
    return !node || node->isSelected();
  };
  if (!allOf(skin.nodeList, nodeSelected) || !allOf(skin.cellNodeList, nodeSelected))
    return false;
  // Group meshes, canonical objects and mesh references matter only when the mesh is asked for.
  if (!withMesh)
    return true;
  const bool groups = allOf(skin.groupList, [](QRNGroup* g) {
    return !g || (allWiresSelected(g->getWireMesh()) && allElementsSelected(g->getSurfaceMesh()));
  });
  return groups && allOf(skin.canonicalObjList, objectSelected) && allOf(skin.meshRefList, objectSelected);
}

bool QRNSkin::existsObjectWithAttrib(std::string id)
{
  return SkinMarks(*this).existsObjectWithAttrib(id);
}

void QRNSkin::setUpdateMustDraw()
{
  SkinMarks(*this).setUpdateMustDraw();
}

bool QRNSkin::isAllSelected(bool withMesh)
{
  return SkinMarks(*this).isAllSelected(withMesh);
}

// The translation template is defined in this source file and only declared in the header, so each
// entity type that other code needs must have an overload here to instantiate it.
void QRNSkin::translateList(const ListImpl<QRNPatch*>& source, ListImpl<QRNPatch*>& target,
                            const std::map<QRNPatch*, QRNPatch*>& table)
{
  SkinMarks::translate(source, target, table);
}

void QRNSkin::translateList(const ListImpl<QRNEdge*>& source, ListImpl<QRNEdge*>& target,
                            const std::map<QRNEdge*, QRNEdge*>& table)
{
  SkinMarks::translate(source, target, table);
}

void QRNSkin::translateList(const ListImpl<QRN::CompGeom::Mesher::Node*>& source,
                            ListImpl<QRN::CompGeom::Mesher::Node*>& target,
                            const std::map<QRN::CompGeom::Mesher::Node*, QRN::CompGeom::Mesher::Node*>& table)
{
  SkinMarks::translate(source, target, table);
}
