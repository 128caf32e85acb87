// Mesh references kept unique by name, removed and re-placed, and the group
// renumbering that prepares another skin before it is referenced.

#include "SkinMeshReferences.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshCanonicalObj.h>
#include <SkinForge/QRNMeshRef.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNPatch.h>

#include "AttributeText.h"

#include <utility>

namespace {

// The antenna flag decides which attribute identifies a reference, so it must be set before the
// reference is searched for or inserted.
const char* nameKey(const QRNMeshRef& reference)
{
  return reference.antenna ? "ANTENNA_NAME" : "EQUIPMENT_UNIQUEID";
}

std::string nameOf(const QRNMeshRef& reference, const char* key)
{
  return SkinAttributes::text(reference.attributeSet(), key);
}

// The first reference of the list whose own key holds the name.
QRNMeshRef* findReference(ListImpl<QRN::CompGeom::Utility::Object*>& list, const std::string& name)
{
  // The walk cannot be cut short, so the test on found keeps the first match from being
  // overwritten by later ones.
  QRNMeshRef* found = nullptr;
  list.forEach([&](QRN::CompGeom::Utility::Object* o) {
    auto* reference = dynamic_cast<QRNMeshRef*>(o);
    if (!found && reference && nameOf(*reference, nameKey(*reference)) == name)
      found = reference;
  });
  return found;
}

// Moves the unmarked entities `selected` picks to newGroup of hostSkin,
// marking those with a mesh; the groups `selected` picks move their own meshes.
template <typename EdgeTest, typename GroupTest>
void moveGroups(QRNSkin& skin, int newGroup, QRNSkin* hostSkin, EdgeTest edgeSelected, int oldGroup,
                bool allPatches, GroupTest groupSelected)
{
  // The marks are read and set but not reset here, so the caller must clear them before the first
  // of a series of moves. They keep one renumbering from feeding the next: with 1 to 2 followed by
  // 2 to 3, a meshed patch of group 1 becomes 2, is marked, and is not carried on to 3.
  skin.getEdgeList().forEach([&](QRNEdge* e) {
    if (!e || e->visited || !edgeSelected(*e))
      return;
    e->group = newGroup;
    if (e->mesh) {
      e->mesh->setGroupNewSkin(newGroup, hostSkin);
      e->visited = true;
    }
  });
  skin.getPatchList().forEach([&](QRNPatch* p) {
    if (!p || p->visited || (!allPatches && p->getGroup() != oldGroup))
      return;
    p->setGroup(newGroup);
    if (p->mesh) {
      p->mesh->setGroupNewSkin(newGroup, hostSkin);
      p->visited = true;
    }
  });
  skin.getCanonicalObjList().forEach([&](QRN::CompGeom::Utility::Object* o) {
    auto* c = dynamic_cast<QRNMeshCanonicalObj*>(o);
    if (!c || c->visited || (!allPatches && c->getGroup() != oldGroup))
      return;
    c->setGroup(newGroup);
    c->visited = true;
  });
  // Groups carry no mark and need none. Only their meshes are renumbered; the group's own id
  // stays, so a later pass still selects by the old number.
  skin.getGroupList().forEach([&](QRNGroup* g) {
    if (!g || !groupSelected(*g))
      return;
    if (g->getWireMesh())
      g->getWireMesh()->setGroupNewSkin(newGroup, hostSkin);
    if (g->getSurfaceMesh())
      g->getSurfaceMesh()->setGroupNewSkin(newGroup, hostSkin);
  });
}

}  // namespace

SkinMeshReferences::SkinMeshReferences(QRNSkin& skin) : skin(skin) {}

// Builds the reference from copies of the other skin's meshes without inserting it: the caller
// holds the new object until it is handed to insMeshRef. A null skin gives null.
QRNMeshRef* SkinMeshReferences::createMeshRef(QRNSkin* other, std::map<int, int> groupMap,
                                   std::map<int, QRNMeshElem*>& elements, std::map<int, QRNMeshWire*>& wires,
                                   bool antenna)
{
  if (!other)
    return nullptr;
  auto* reference = new QRNMeshRef(&skin, QRNMeshObject::MESH_REF);
  reference->groupMap = groupMap;
  QRNMesh* vertices = reference->getVertexMesh();
  // The vertices come first because each wire and surface copy below is made against this vertex
  // mesh.
  if (QRNMesh* source = other->getGlobalMesh())
    for (QRNMeshVert* v = source->getFirstVertex(); v; v = v->next)
      vertices->insVert(v->coord(), true, false);
  // The copies keep the other skin's coordinates, with no rotation, shift or scaling. Where the
  // reference stands is set separately, through its origin and rotation.
  const QRNMatrix3D identity(1, 0, 0, 0, 1, 0, 0, 0, 1);
  const QRNReal3D zero(0, 0, 0);
  const auto addWireCopy = [&](QRNMesh1D* mesh, std::map<int, QRNMeshWire*>& numbering) {
    if (QRNMesh1D* copy = mesh->copyToSkin(identity, zero, vertices, &skin, numbering))
      reference->edgeMeshes.pushBack(copy);
  };
  const auto addSurfaceCopy = [&](QRNMesh2D* mesh, std::map<int, QRNMeshElem*>& numbering) {
    if (QRNMesh2D* copy = mesh->copyToSkin(identity, zero, vertices, &skin, numbering))
      reference->patchMeshes.pushBack(copy);
  };

  // A mesh shared by several edges (patches) is copied once, through the first.
  other->getEdgeList().forEach([](QRNEdge* e) {
    if (e)
      e->visited = false;
  });
  // Edges of group -1 are passed over without being marked. If such an edge shares its mesh with
  // an edge of another group, the mesh is still copied through that one.
  other->getEdgeList().forEach([&](QRNEdge* e) {
    if (!e || !e->mesh || e->visited || e->group == -1)
      return;
    for (QRNEdge* sharing : e->mesh->edges)
      if (sharing)
        sharing->visited = true;
    e->visited = true;
    // This numbering is local and is dropped after the copy. Only the group meshes further down
    // are given the caller's maps, so wires of edges and elements of patches do not show up there.
    std::map<int, QRNMeshWire*> local;
    addWireCopy(e->mesh, local);
  });
  other->getPatchList().forEach([](QRNPatch* p) {
    if (p)
      p->visited = false;
  });
  other->getPatchList().forEach([&](QRNPatch* p) {
    if (!p || !p->mesh || p->visited)
      return;
    for (QRNPatch* sharing : p->mesh->patches)
      if (sharing)
        sharing->visited = true;
    // The marks stay set on the other skin when this method ends. The group changes skip marked
    // entities, so they belong before the copying, or need the marks cleared again.
    p->visited = true;
    std::map<int, QRNMeshElem*> local;
    addSurfaceCopy(p->mesh, local);
  });
  other->getCanonicalObjList().forEach([&](QRN::CompGeom::Utility::Object* o) {
    if (auto* c = dynamic_cast<QRNMeshCanonicalObj*>(o))
      if (QRNMeshCanonicalObj* copy = c->copy(zero, identity, zero, 1.0)) {
        // The copy now takes its parameters from the receiving skin instead of the one it was
        // copied from.
        copy->setParameters(&skin);
        reference->canonicalObjects.pushBack(copy);
      }
  });
  other->getGroupList().forEach([&](QRNGroup* g) {
    if (!g)
      return;
    if (g->getWireMesh())
      addWireCopy(g->getWireMesh(), wires);
    if (g->getSurfaceMesh())
      addSurfaceCopy(g->getSurfaceMesh(), elements);
  });
  if (!antenna) {
    // The wedge lists are copied by value, so the renumbering below does not touch the other skin.
    // Antennas get no wedges.
    reference->wedges[0] = other->getMeshBoundaryEdges();
    reference->wedges[1] = other->getMeshWedges();
    for (std::vector<QRNMeshWedge>& list : reference->wedges)
      for (QRNMeshWedge& wedge : list) {
        wedge.setParameters(&skin);
        // Both groups of a wedge go through the reference's own map: with 2 mapped to 7 and 4 to
        // 9, a wedge between 2 and 4 ends up between 7 and 9. Looking up a number that has no
        // entry adds one with the value 0.
        wedge.group = reference->groupMap[wedge.group];
        wedge.adjacentGroup = reference->groupMap[wedge.adjacentGroup];
      }
  }
  reference->antenna = antenna;
  return reference;
}

// Takes over the reference and destroys those it replaces, so pointers to an older reference of
// the same name must not be used afterwards.
void SkinMeshReferences::insMeshRef(QRNMeshRef* reference)
{
  if (!reference)
    return;
  std::vector<QRNMeshRef*> replaced;
  skin.getMeshRefList().forEach([&](QRN::CompGeom::Utility::Object* o) {
    auto* existing = dynamic_cast<QRNMeshRef*>(o);
    if (existing && existing != reference) {
      // The key is that of the existing reference, and both names are read under it. An antenna in
      // the list is thus compared by antenna name whatever the new reference is.
      const char* key = nameKey(*existing);
      if (nameOf(*reference, key) == nameOf(*existing, key))
        replaced.push_back(existing);
    }
  });
  // Removed after the walk, since taking entries out during it would change the list being walked.
  for (QRNMeshRef* old : replaced) {
    skin.getMeshRefList().remove(old);
    delete old;
  }
  skin.getMeshRefList().pushBack(reference);
}

// Removes and destroys the first match only. Insertion keeps names unique, so normally there is no
// second one.
bool SkinMeshReferences::deleteMeshRef(const std::string& name)
{
  QRNMeshRef* reference = findReference(skin.getMeshRefList(), name);
  if (!reference)
    return false;
  skin.getMeshRefList().remove(reference);
  delete reference;
  return true;
}

// Finds the reference by name and sets its origin, second point and rotation. Nothing is changed
// when the name is unknown.
bool SkinMeshReferences::updateMeshRef(const std::string& name, const QRNReal3D& translation, double a1, double a2,
                                       double a3, const QRNReal3D& point)
{
  QRNMeshRef* reference = findReference(skin.getMeshRefList(), name);
  if (!reference)
    return false;
  reference->setOrigin(translation);
  reference->secondPoint = point;
  reference->setRotationMatrix(a1, a2, a3);
  return true;
}

// Patches and canonical objects move whatever their group, so the 0 given as old group is never
// looked at. Edges of group -1 stay where they are.
void SkinMeshReferences::changeGroupAntenna(int newGroup, QRNSkin* hostSkin)
{
  moveGroups(
      skin, newGroup, hostSkin, [](const QRNEdge& e) { return e.group != -1; }, 0, true,
      [](const QRNGroup&) { return true; });
}

void SkinMeshReferences::changeGroupEquipment(int oldGroup, int newGroup, QRNSkin* hostSkin)
{
  moveGroups(
      skin, newGroup, hostSkin, [oldGroup](const QRNEdge& e) { return e.group != -1 || oldGroup == -1; }, oldGroup,
      false, [oldGroup](const QRNGroup& g) { return g.getId() == oldGroup; });
}

// Matches the material text exactly and returns the ids in list order, or an empty vector when no
// group has that material.
std::vector<int> SkinMeshReferences::searchCompatibleGroups(const std::string& material)
{
  std::vector<int> numbers;
  skin.getGroupList().forEach([&](QRNGroup* g) {
    if (g && material == g->getMaterial())
      numbers.push_back(g->getId());
  });
  return numbers;
}

QRNMeshRef* QRNSkin::createMeshRef(QRNSkin* other, std::map<int, int> groupMap,
                                   std::map<int, QRNMeshElem*>& elements, std::map<int, QRNMeshWire*>& wires,
                                   bool antenna)
{
  return SkinMeshReferences(*this).createMeshRef(other, std::move(groupMap), elements, wires, antenna);
}

void QRNSkin::insMeshRef(QRNMeshRef* reference)
{
  SkinMeshReferences(*this).insMeshRef(reference);
}

bool QRNSkin::deleteMeshRef(const std::string& name)
{
  return SkinMeshReferences(*this).deleteMeshRef(name);
}

bool QRNSkin::updateMeshRef(const std::string& name, const QRNReal3D& translation, double a1, double a2, double a3,
                            const QRNReal3D& point)
{
  return SkinMeshReferences(*this).updateMeshRef(name, translation, a1, a2, a3, point);
}

void QRNSkin::changeGroupAntenna(int newGroup, QRNSkin* hostSkin)
{
  SkinMeshReferences(*this).changeGroupAntenna(newGroup, hostSkin);
}

void QRNSkin::changeGroupEquipment(int oldGroup, int newGroup, QRNSkin* hostSkin)
{
  SkinMeshReferences(*this).changeGroupEquipment(oldGroup, newGroup, hostSkin);
}

std::vector<int> QRNSkin::searchCompatibleGroups(const std::string& material)
{
  return SkinMeshReferences(*this).searchCompatibleGroups(material);
}
