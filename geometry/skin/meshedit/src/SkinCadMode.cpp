// Mesh vertex objects at the corners of the mesh's boundary edges and
// wedges, and switching CAD-skin mode.

#include "SkinCadMode.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshVertex.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkinSolid.h>
#include <Basics/QRNComputation.h>

#include "IncidentElements.h"

#include <cmath>
#include <map>
#include <vector>

namespace {

// Rebuilds the skin's list of corner objects from its boundary edges and wedges, and turns
// CAD-skin mode on or off. The rebuild deletes outdated objects, links each mesh vertex to its
// distinct partners and creates an object where the links branch or bend. Leaving the mode moves
// the patches of the solids to the temporary patch list before the solids are deleted and sewing
// starts. The QRNSkin members forward to a short-lived SkinCadMode that holds only a reference to
// the skin.
constexpr double kPi = 3.14159265358979323846;

int groupOf(const QRNMeshElem* e)
{
  return e && e->mesh ? e->mesh->getGroup() : 0;
}

}  // namespace

SkinCadMode::SkinCadMode(QRNSkin& s) : skin(s) {}

void SkinCadMode::computeMeshVertices(double angle, bool selectedOnly)
{
  const auto anyInSelectedGroup = [&](const std::vector<QRNMeshElem*>& elements) {
    for (const QRNMeshElem* e : elements)
      if (skin.groupSelected(groupOf(e)))
        return true;
    return false;
  };
  const auto allInSelectedGroups = [&](const std::vector<QRNMeshElem*>& elements) {
    for (const QRNMeshElem* e : elements)
      if (!skin.groupSelected(groupOf(e)))
        return false;
    return true;
  };

  std::vector<QRNMeshVertex*>& meshVertexes = skin.getMeshVertexes();
  std::vector<QRNMeshVertex*> kept;
  for (QRNMeshVertex* object : meshVertexes) {
    // One incident element in a selected group is enough to drop an object. Dropped objects are
    // deleted here, since the list holds them as plain pointers.
    if (selectedOnly && object && !anyInSelectedGroup(SkinMeshEdit::incidentElements(object->vertex)))
      kept.push_back(object);
    else
      delete object;
  }
  meshVertexes.swap(kept);

  // Vertex -> partner -> the records joining them, both ways.
  std::map<QRNMeshVert*, std::map<QRNMeshVert*, std::vector<const QRNMeshWedge*>>> corners;
  const auto record = [&](const QRNMeshWedge& w) {
    const QRNMeshElem* e = w.element;
    if (!e)
      return;
    QRNMeshVert* a = nullptr;
    QRNMeshVert* b = nullptr;
    // Ends are matched to vertices by position within the mesh tolerance. An end that matches none
    // stays null and is still entered as a partner of the other end.
    for (int k = 0; k < e->numVerts; ++k) {
      QRNMeshVert* v = e->verts[k];
      if (!v)
        continue;
      if (QRNSkin::coincide(v->coord(), w.first, skin.getMeshTolerance()))
        a = v;
      else if (QRNSkin::coincide(v->coord(), w.second, skin.getMeshTolerance()))
        b = v;
    }
    if (a)
      corners[a][b].push_back(&w);
    if (b)
      corners[b][a].push_back(&w);
  };
  for (const QRNMeshWedge& w : skin.getMeshBoundaryEdges())
    record(w);
  for (const QRNMeshWedge& w : skin.getMeshWedges())
    record(w);

  const double c = std::cos(angle * kPi / 180.0);
  for (const auto& [vertex, partners] : corners) {
    // This counts distinct partners, as several records between the same two vertices share one
    // key. A vertex with a single partner gets no object.
    if (partners.size() < 2)
      continue;
    if (partners.size() == 2) {
      auto it = partners.begin();
      QRNMeshVert* p1 = it->first;
      QRNMeshVert* p2 = (++it)->first;
      // A null partner (a record end on no vertex of its element) stands
      // at the vertex itself.
      const QRNReal3D d1 = p1 ? p1->coord() - vertex->coord() : QRNReal3D(0.0, 0.0, 0.0);
      const QRNReal3D d2 = p2 ? p2->coord() - vertex->coord() : QRNReal3D(0.0, 0.0, 0.0);
      const double dot = d1.dot(d2);
      // Comparing squares avoids roots and a division. For angle 30, c * c is 0.75: a bend of 20
      // degrees gives about 0.88 and is skipped, while 45 degrees gives 0.5 and is kept. A null
      // partner makes both sides 0, and the strict test keeps that vertex.
      if (dot * dot > d1.dot(d1) * d2.dot(d2) * c * c)
        continue;
    }
    const std::vector<QRNMeshElem*> elements = SkinMeshEdit::incidentElements(vertex);
    // An object kept above whose vertex has incident elements fails this test, so that vertex does
    // not get a second object.
    if (selectedOnly && !allInSelectedGroups(elements))
      continue;
    auto* object = new QRNMeshVertex(&skin, vertex, elements.empty() ? 0 : groupOf(elements.front()));
    object->elements = elements;
    meshVertexes.push_back(object);
  }
}

void SkinCadMode::setCADskin(bool on, bool sewFully, QRNComputation& progress)
{
  skin.cadSkin = on;
  auto& attributeSections = skin.getAttributeSections();
  if (on) {
    // Indexing alone creates the entry, and its presence is what wasCad reports when the mode is
    // left.
    attributeSections["CAD"];
    skin.getGroupList().forEach([](QRNGroup* g) {
      if (!g)
        return;
      g->state[0] = true;
      g->state[1] = false;
      g->state[2] = true;
    });
    skin.setUpdateMustDraw();
    return;
  }
  const bool wasCad = attributeSections.erase("CAD") != 0;
  std::vector<QRN::CompGeom::Utility::Object*> solids;
  ListImpl<QRN::CompGeom::Utility::Object*>& solidList = skin.getSolidList();
  // Copied out first because the loop below deletes the objects the list points to.
  solidList.forEach([&](QRN::CompGeom::Utility::Object* o) { solids.push_back(o); });
  for (QRN::CompGeom::Utility::Object* o : solids) {
    if (auto* solid = dynamic_cast<QRNSkinSolid*>(o)) {
      for (QRNPatch* p : solid->getPatches())
        if (p)
          skin.getTempPatchList().pushBack(p);
      // The patches are now in the temporary list, so they are detached from the solid before it
      // is deleted.
      solid->getPatches().clear();
    }
    delete o;
  }
  if (!solids.empty()) {
    // The list holds pointers to deleted objects up to here, so it must be emptied before sewing
    // runs.
    solidList.clear();
    skin.sewNewEntities(progress);
  }
  if (sewFully && wasCad)
    skin.sewWholeSkin(progress);
}

void QRNSkin::computeMeshVertices(double angle, bool selectedOnly)
{
  SkinCadMode(*this).computeMeshVertices(angle, selectedOnly);
}

void QRNSkin::setCADskin(bool on)
{
  // The progress object is local, so the caller cannot cancel through it, and the whole skin is
  // not sewn again.
  QRNComputation progress;
  setCADskin(on, false, progress);
}

void QRNSkin::setCADskin(bool on, bool sewFully, QRNComputation& progress)
{
  SkinCadMode(*this).setCADskin(on, sewFully, progress);
}

bool QRNSkin::sewNewEntities(QRNComputation& progress)
{
  return glueAll(progress, nullptr, nullptr, false);
}

bool QRNSkin::sewWholeSkin(QRNComputation& progress)
{
  return fullGlueAll(progress);
}
