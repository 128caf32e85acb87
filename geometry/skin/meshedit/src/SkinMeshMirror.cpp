// Mirror images of the skin's meshes at a plane through p with unit normal
// n: whole group, patch and edge meshes (each shared mesh once, through its
// owner) with the canonical objects, and the cut-and-mirror of chosen
// elements and wires; then the pairing of mesh items with the canonical
// objects that overlap or contain them. d(v) = (p - v).n; the image of v is
// v + 2 d(v) n. A vertex linked to itself lies on the plane.

#include "SkinMeshMirror.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshCanonicalObj.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNSubComputation.h>
#include <SurfKit/QRNSurface.h>

#include "MeshWalks.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <type_traits>
#include <vector>

namespace {

// wholeMesh and cutAndMirror drop these check results before they touch the mesh, so a run
// cancelled half way leaves no outdated result behind.
const int kMirrorChecks[] = {3, 4, 5, 6, 9, 12};

// False for a zero normal (nothing to do); otherwise n becomes the unit
// normal. A normal too short to normalise is refused as well: the mesh
// routines would keep nothing of a mesh cut by a zero normal.
bool mirrorUnitNormal(QRNReal3D& n)
{
  // Normalises in place: (0, 0, 5) has the square 25 and the length 5 and becomes (0, 0, 1). A
  // length of 1e-17 passes the test for zero but not the one below; n is then set to zero and the
  // answer is false.
  const double squared = n.dot(n);
  if (squared == 0.0)
    return false;
  const double length = std::sqrt(squared);
  n = length > 1e-16 ? n * (1.0 / length) : QRNReal3D();
  return length > 1e-16;
}

// A slice of weight 1; false once the caller cancelled.
bool inSlice(QRNComputation& progress, const std::function<void(QRNComputation&)>& work)
{
  {
    // The inner block ends the sub-computation before the cancel question is put to its parent.
    QRNSubComputation sub(progress, 1.0);
    work(sub);
  }
  return !progress.isCancelled();
}

// With an empty box, or one whose opposite corners coincide within tau, a tolerance of tau could
// swallow the whole item.
bool referenceBoxTooSmall(const QRNBox& box, double tau)
{
  return box.isEmpty() || QRNSkin::coincide(box.min, box.max, tau);
}

struct MirrorSelection
{
  // Group 0 selects every group. Edges need a positive group of their own even then. The ownership
  // test lets a shared mesh through once, by way of its owner.
  int group;
  bool patch(const QRNPatch* p) const { return (group == 0 || p->group == group) && SkinMeshWalks::ownsMesh(p); }
  bool edge(const QRNEdge* e) const { return e->group > 0 && e->belongsToGroup(group) && SkinMeshWalks::ownsMesh(e); }
};

}  // namespace

namespace {

// The group, patch and edge passes of both whole-mesh mirrors, each mesh
// with the tolerance `tolerance` chooses for it.
struct WholeMeshMirror
{
  QRNSkin& skin;
  QRNReal3D p;
  QRNReal3D n;
  MirrorSelection select;
  // Each of the three is asked once per mesh, just before that mesh is mirrored, so the answer may
  // depend on the item's settings and box.
  std::function<double(QRNGroup*)> groupTolerance;
  std::function<double(QRNPatch*)> patchTolerance;
  std::function<double(QRNEdge*)> edgeTolerance;

  void run(QRNComputation& progress) const
  {
    // The items are collected first, so that the total is known before the first slice and no
    // mirroring or clearing happens inside a walk of the skin's lists.
    std::vector<QRNGroup*> groups;
    skin.getGroupList().forEach([&](QRNGroup* g) {
      if (g)
        groups.push_back(g);
    });
    std::vector<QRNPatch*> patches;
    skin.getPatchList().forEach([&](QRNPatch* x) {
      if (x && select.patch(x))
        patches.push_back(x);
    });
    std::vector<QRNEdge*> edges;
    skin.getEdgeList().forEach([&](QRNEdge* x) {
      if (x && select.edge(x))
        edges.push_back(x);
    });
    // A group takes two slices, for its surface mesh and its wire mesh. With 3 groups, 4 patches
    // and 5 edges, group 0 gives 6 + 4 + 5 = 15. For a single group the list above is still
    // unfiltered, hence the fixed 2.
    const double total = (select.group != 0 ? 2.0 : 2.0 * groups.size()) + patches.size() + edges.size();
    progress.setTotal(total);
    QRNMesh* store = skin.getGlobalMesh();
    // The groups come first because the patches and edges below hand over the group's meshes to
    // take their images. A group pass run afterwards would meet those images and mirror them
    // again.
    for (QRNGroup* g : groups) {
      if (select.group != 0 && g->id != select.group)
        continue;
      const double t = groupTolerance(g);
      if (!inSlice(progress, [&](QRNComputation& sub) {
            g->getSurfaceMesh()->symmetrizeMesh(p, n, t, g->getSurfaceMesh(), store, sub);
          }))
        return;
      if (!inSlice(progress, [&](QRNComputation& sub) {
            g->getWireMesh()->symmetrizeMesh(p, n, t, g->getWireMesh(), store, sub);
          }))
        return;
    }
    for (QRNPatch* x : patches) {
      QRNGroup* g = skin.getGroup(x->group);
      if (!g)
        continue;
      const double t = patchTolerance(x);
      if (!inSlice(progress, [&](QRNComputation& sub) {
            x->mesh->symmetrizeMesh(p, n, t, g->getSurfaceMesh(), store, sub);
          }))
        return;
      // A patch mesh left without elements, for instance because it lay wholly on the side that is
      // cut away, is cleared through the skin and not kept as an empty mesh.
      if (x->mesh && x->mesh->getNumElements() == 0)
        skin.clearMesh(x, true);
    }
    for (QRNEdge* x : edges) {
      QRNGroup* g = skin.getGroup(x->group);
      const double t = edgeTolerance(x);
      // An edge whose group is not found still uses up its slice, so the progress adds up, but
      // nothing is mirrored.
      if (!inSlice(progress, [&](QRNComputation& sub) {
            if (g)
              x->mesh->symmetrizeMesh(p, n, t, g->getWireMesh(), store, sub);
          }))
        return;
    }
  }
};

}  // namespace

SkinMeshMirror::SkinMeshMirror(QRNSkin& s) : skin(s) {}

void SkinMeshMirror::wholeMesh(QRNReal3D p, QRNReal3D n, double tolerance, int group, QRNComputation& progress)
{
  if (!mirrorUnitNormal(n))
    return;
  for (int check : kMirrorChecks)
    skin.invalidateCheck(check);
  // A generic lambda, so that the one constant tolerance fits all three callbacks, which take
  // different pointer types.
  auto fixed = [tolerance](auto*) { return tolerance; };
  const WholeMeshMirror mirror{skin, p, n, MirrorSelection{group}, fixed, fixed, fixed};
  mirror.run(progress);
  if (progress.isCancelled())
    return;
  // Collected before the copies are made: adding to the list while walking it could reach the new
  // images and mirror them in turn.
  std::vector<QRNMeshCanonicalObj*> objects;
  skin.getCanonicalObjList().forEach([&](QRN::CompGeom::Utility::Object* o) {
    auto* c = dynamic_cast<QRNMeshCanonicalObj*>(o);
    if (c && (group == 0 || c->getGroup() == group))
      objects.push_back(c);
  });
  // The objects are not cut at the plane. The original stays as it is, and a copy, mirrored before
  // it is handed over, joins it in the skin.
  for (QRNMeshCanonicalObj* o : objects)
    if (QRNMeshCanonicalObj* image = o->copy()) {
      image->symmetrize(p, n);
      skin.addMeshCanonicalObject(image);
    }
}

// Uses the same passes as wholeMesh with a tolerance derived for each mesh, and mirrors the meshes
// alone, without the canonical objects.
void SkinMeshMirror::wholeMeshByStep(QRNReal3D p, QRNReal3D n, bool stepTolerance, int group,
                                     QRNComputation& progress)
{
  if (!mirrorUnitNormal(n))
    return;
  const double m = skin.getMeshTolerance();
  // A tenth of the step, unless that falls below the mesh tolerance or the
  // reference box is too small for it.
  auto tenth = [m, stepTolerance](double step, const QRNBox& reference) {
    // With a mesh tolerance of 0.01, a step of 0.5 gives 0.05, which is used if the box allows it;
    // a step of 0.05 gives 0.005, which is too fine, so 0.01 is taken.
    const double tau = 0.1 * step;
    return stepTolerance && tau >= m && !referenceBoxTooSmall(reference, tau) ? tau : m;
  };
  const WholeMeshMirror mirror{
      skin,
      p,
      n,
      MirrorSelection{group},
      [&](QRNGroup* g) { return tenth(g->settings.length, skin.getBox()); },
      [&](QRNPatch* x) { return tenth(x->mesh->settings.length, x->getBox()); },
      [&](QRNEdge* x) {
        // The setting is a length only under the kind WIRE_LENGTH; under another kind a tenth of
        // it would mean nothing, so the mesh tolerance is used.
        return x->mesh->settings.kind == QRNMesh1DSettings::WIRE_LENGTH ? tenth(x->mesh->settings.length, x->getBox())
                                                                        : m;
      }};
  mirror.run(progress);
}

// The vertices' workLink carries the state of a run: null means no image yet, the vertex itself
// means on the plane, and another vertex is the image. freshLinks must clear old links before this
// can be relied on.
struct SkinMeshMirror::Plane
{
  QRNReal3D p;
  QRNReal3D n;
  QRNMesh* store;

  // Positive on the side that is kept, which is the one n points away from: with p at the origin
  // and n = (0, 0, 1), z = -2 gives 2 and z = 3 gives -3. A vertex marked as on the plane gives
  // exactly 0, so rounding left over from the snap cannot put it on either side.
  double distance(const QRNMeshVert* v) const { return v->workLink == v ? 0.0 : (p - v->position).dot(n); }
  bool onPlane(const QRNMeshVert* v) const { return v->workLink == v; }
  // The new vertex where the plane crosses a-b, its own image.
  QRNMeshVert* crossing(const QRNMeshVert* a, double da, const QRNMeshVert* b, double db) const
  {
    // The two distances must have opposite signs, which keeps the divisor away from zero and the
    // fraction between 0 and 1. Distances 3 and -1 give 3 / 4, three quarters of the way from a to
    // b.
    const double lambda = da / (da - db);
    QRNMeshVert* x = store->insVert(a->position + (b->position - a->position) * lambda, true, false);
    if (x)
      x->workLink = x;
    return x;
  }
  QRNMeshVert* image(QRNMeshVert* v) const
  {
    if (onPlane(v))
      return v;
    // The image is made on first use and remembered, so elements and wires that share a vertex
    // also share its image and the mirrored mesh hangs together as the original does.
    if (!v->workLink) {
      const double d = (p - v->position).dot(n);
      // With p at the origin and n = (0, 0, 1), a vertex at z = -2 has d = 2 and its image lies at
      // -2 + 4 = 2.
      v->workLink = store->insVert(v->position + n * (2.0 * d), true, false);
    }
    return v->workLink;
  }
};

namespace {

// The old element's flag and frequency-selective surface on a new one.
void carryOver(const QRNMeshElem* from, QRNMeshElem* to, const QRNReal3D* mirrorNormal)
{
  if (!to)
    return;
  to->setDoubleFace(from->isDoubleFace());
  if (!from->getFSS())
    return;
  // The new element gets a copy of its own, since the object refers back to one element.
  QRNFSS* copy = from->getFSS()->copy();
  if (!copy)
    return;
  to->deleteFSS();
  // The copy is tied to its new element, and what it held about the old one's surface, positions
  // and orientations is dropped.
  copy->element = to;
  copy->surface = nullptr;
  copy->positions.clear();
  copy->orientations.clear();
  to->fss = copy;
  if (from->hasFSSorientation()) {
    QRNReal3D o = from->getFSSorientation();
    // Reflects the direction: (1, 0, 1) at n = (0, 0, 1) becomes (1, 0, -1). Pieces cut on the
    // original side pass a null normal and keep the direction unchanged.
    if (mirrorNormal)
      o = o - *mirrorNormal * (2.0 * o.dot(*mirrorNormal));
    to->setFSSorientation(o);
  }
}

template <typename Item>
Item* itemOf(QRNObject* o)
{
  // An entry of another kind gives null, which the passes step over, so a stray object in a list
  // does no harm.
  return dynamic_cast<Item*>(o);
}

}  // namespace

// What the cut and mirror of chosen elements works on.
struct SkinMeshMirror::CutRun
{
  // These are the caller's own lists. The passes replace entries in them as elements and wires are
  // split or cut, and each pass relies on what the one before left there.
  std::list<QRNObject*>& elements;
  std::list<QRNObject*>& wires;
  std::list<QRNObject*>& objects;
  const QRNReal3D p;
  const QRNReal3D n;
  // What lies within t of the plane is snapped onto it.
  const double t;
  const Plane cut;
  QRNComputation& progress;
  // Whether quadrilaterals are about.
  bool quads = false;
};

void SkinMeshMirror::cutAndMirror(std::list<QRNObject*>& elements, std::list<QRNObject*>& wires,
                                  std::list<QRNObject*>& objects, QRNReal3D& p, QRNReal3D& n, double tolerance,
                                  QRNComputation& progress)
{
  // n is the caller's variable and comes back as the unit normal.
  const bool usable = mirrorUnitNormal(n);
  // Elements and wires are each walked three times, to snap, cut and mirror, and objects once: 2
  // elements, 1 wire and 1 object make 1 + 3 * 3 = 10. Empty lists end the call before any check
  // is dropped.
  const double work = static_cast<double>(objects.size() + 3 * (elements.size() + wires.size()));
  if (!usable || work == 0)
    return;
  for (int check : kMirrorChecks)
    skin.invalidateCheck(check);
  progress.setTotal(work);
  QRNMesh* store = skin.getGlobalMesh();
  CutRun run{elements, wires,   objects, p, n, std::max(tolerance, skin.getMeshTolerance()), Plane{p, n, store},
             progress};
  freshLinks(run);
  // The order is fixed: cutting relies on snapped vertices and mirroring on there being nothing
  // left beyond the plane. A pass answers false when cancelled, which skips the rest; changes
  // already made stay.
  if (snapOntoPlane(run, store) && cutElements(run) && cutWires(run) && mirrorElements(run) && mirrorWires(run))
    mirrorObjects(run);
}

void SkinMeshMirror::freshLinks(CutRun& run)
{
  for (QRNObject* o : run.elements)
    if (auto* e = itemOf<QRNMeshElem>(o)) {
      // One quadrilateral among the chosen elements is enough to let every cut piece be built from
      // quadrilaterals.
      run.quads = run.quads || e->numVerts == 4;
      for (int k = 0; k < e->numVerts && k < 4; ++k)
        if (e->verts[k])
          e->verts[k]->workLink = nullptr;
    }
  for (QRNObject* o : run.wires)
    if (auto* w = itemOf<QRNMeshWire>(o))
      for (QRNMeshVert* v : w->verts)
        if (v)
          v->workLink = nullptr;
}

bool SkinMeshMirror::snapOntoPlane(CutRun& run, QRNMesh* store)
{
  auto snap = [&](QRNMeshVert* v) {
    // A vertex shared by several elements is snapped at its first visit and recognised by its
    // self-link at the next.
    if (!v || run.cut.onPlane(v))
      return;
    const double d = (run.p - v->position).dot(run.n);
    if (std::fabs(d) < run.t) {
      // With n = (0, 0, 1) and the plane at z = 0, a vertex at z = 0.004 has d = -0.004 and lands
      // on 0. It no longer sits where its mesh had placed it, so the global mesh takes it over
      // below.
      v->position = v->position + run.n * d;
      v->workLink = v;
      v->changeMesh(store);
    }
  };
  for (auto it = run.elements.begin(); it != run.elements.end();) {
    auto* e = itemOf<QRNMeshElem>(*it);
    if (e) {
      for (int k = 0; k < e->numVerts && k < 4; ++k)
        snap(e->verts[k]);
      int corner = 0;
      // Moving single corners can bend a quadrilateral out of its plane, so this is asked after
      // the snap. A bent one is split into triangles, which can be cut cleanly.
      if (e->numVerts == 4 && e->mesh && !e->isPlanar(corner) && corner >= 0 && corner < 4) {
        // The corners are noted before the split, starting from the one isPlanar named. For corner
        // 2 the order is 2, 3, 0, 1, and the halves are 2, 3, 0 and 2, 0, 1.
        QRNMeshVert* w[4];
        for (int k = 0; k < 4; ++k)
          w[k] = e->verts[(corner + k) % 4];
        if (e->mesh->splitAtVertex(e, corner, false) == 0) {
          QRNMeshVert* first[3] = {w[0], w[1], w[2]};
          QRNMeshVert* second[3] = {w[0], w[2], w[3]};
          it = run.elements.erase(it);
          // The halves are looked up by their corners and placed before the iterator: this pass
          // does not visit them again, while the cut and mirror passes will.
          for (QRNMeshVert** corners : {first, second})
            if (QRNMeshElem* half = skin.getMeshElem(corners, 3, false))
              run.elements.insert(it, half);
          if (run.progress.addProgress(1.0))
            return false;
          continue;
        }
      }
    }
    ++it;
    if (run.progress.addProgress(1.0))
      return false;
  }
  for (QRNObject* o : run.wires) {
    if (auto* w = itemOf<QRNMeshWire>(o))
      for (QRNMeshVert* v : w->verts)
        snap(v);
    if (run.progress.addProgress(1.0))
      return false;
  }
  return true;
}

bool SkinMeshMirror::cutElements(CutRun& run)
{
  const Plane& cut = run.cut;
  for (auto it = run.elements.begin(); it != run.elements.end();) {
    auto* e = itemOf<QRNMeshElem>(*it);
    if (!e || !e->mesh || e->numVerts < 3) {
      ++it;
      if (run.progress.addProgress(1.0))
        return false;
      continue;
    }
    const int count = std::min<int>(e->numVerts, 4);
    std::vector<QRNMeshVert*> kept;
    bool dropped = false;
    // Starting with the last corner as the previous one brings in the closing side of the polygon.
    QRNMeshVert* previous = e->verts[count - 1];
    double dPrevious = cut.distance(previous);
    for (int k = 0; k < count; ++k) {
      QRNMeshVert* current = e->verts[k];
      const double d = cut.distance(current);
      // The product is negative only for ends strictly on opposite sides; a corner on the plane
      // adds no extra vertex. Distances 2, 2, -2 keep the crossing on the closing side, both
      // positive corners and the crossing before the third: four vertices in their original
      // turning order.
      if (dPrevious * d < 0)
        if (QRNMeshVert* x = cut.crossing(previous, dPrevious, current, d))
          kept.push_back(x);
      if (d < 0)
        dropped = true;
      else
        kept.push_back(current);
      previous = current;
      dPrevious = d;
    }
    // Elements wholly on the kept side or touching the plane stay as they are, and so keep their
    // identity.
    if (!dropped) {
      ++it;
      if (run.progress.addProgress(1.0))
        return false;
      continue;
    }
    QRNMesh2D* mesh = e->mesh;
    std::vector<QRNMeshElem*> made;
    // Builds a fan around the first vertex. Five vertices with quadrilaterals allowed give 0, 1,
    // 2, 3, after which 1 and 2 are struck out and 0, 3, 4 makes a triangle. With nothing kept the
    // loop makes no piece and the element just disappears.
    while (kept.size() >= 3) {
      if (run.quads && kept.size() >= 4) {
        made.push_back(mesh->insQuad(kept[0], kept[1], kept[2], kept[3]));
        kept.erase(kept.begin() + 1, kept.begin() + 3);
      } else {
        made.push_back(mesh->insTri(kept[0], kept[1], kept[2]));
        kept.erase(kept.begin() + 1);
      }
    }
    it = run.elements.erase(it);
    for (QRNMeshElem* x : made)
      if (x) {
        carryOver(e, x, nullptr);
        run.elements.insert(it, x);
      }
    // The old element goes last, because carryOver still reads its flag and surface for each
    // piece.
    mesh->elimElem(e);
    if (run.progress.addProgress(1.0))
      return false;
  }
  return true;
}

bool SkinMeshMirror::cutWires(CutRun& run)
{
  const Plane& cut = run.cut;
  for (auto it = run.wires.begin(); it != run.wires.end();) {
    auto* w = itemOf<QRNMeshWire>(*it);
    if (!w || !w->mesh || !w->verts[0] || !w->verts[1]) {
      ++it;
      if (run.progress.addProgress(1.0))
        return false;
      continue;
    }
    const double d0 = cut.distance(w->verts[0]);
    const double d1 = cut.distance(w->verts[1]);
    // Left alone are wires that lie in the plane and wires on the kept side, even if one end
    // touches it. Distances 0 and 3 stay, 0 and -3 are removed by the next branch, and 2 and -1
    // are cut.
    if ((d0 == 0 && d1 == 0) || (d0 * d1 >= 0 && !(d0 <= 0 && d1 <= 0))) {
      ++it;
    } else if (d0 <= 0 && d1 <= 0) {
      it = run.wires.erase(it);
      w->mesh->elimWire(w);
    } else {
      QRNMeshVert* x = cut.crossing(w->verts[0], d0, w->verts[1], d1);
      QRNMeshVert* keep = d0 < 0 ? w->verts[1] : w->verts[0];
      // The kept part goes to the end of the list and is met again later in this loop, where
      // distances of 0 and above leave it unchanged. The mirror pass needs it there.
      if (QRNMeshWire* part = x ? w->mesh->insWire(x, keep) : nullptr)
        run.wires.push_back(part);
      it = run.wires.erase(it);
      w->mesh->elimWire(w);
    }
    if (run.progress.addProgress(1.0))
      return false;
  }
  return true;
}

bool SkinMeshMirror::mirrorElements(CutRun& run)
{
  for (QRNObject* o : run.elements) {
    auto* e = itemOf<QRNMeshElem>(o);
    if (e && e->mesh && e->numVerts >= 3) {
      const int count = std::min<int>(e->numVerts, 4);
      bool mirrored = false;
      QRNMeshVert* image[4] = {nullptr, nullptr, nullptr, nullptr};
      for (int k = 0; k < count; ++k) {
        // An element with all its corners on the plane is its own image, and adding it again would
        // double it.
        mirrored = mirrored || !run.cut.onPlane(e->verts[k]);
        image[k] = run.cut.image(e->verts[k]);
      }
      QRNGroup* g = skin.getGroup(e->mesh->getGroup());
      if (mirrored && g && g->getSurfaceMesh()) {
        QRNMesh2D* target = g->getSurfaceMesh();
        // A reflection reverses the turning sense, so the corners are taken in the opposite order.
        // The new normal is then the mirror image of the old one and not its opposite.
        QRNMeshElem* x = count == 4 ? target->insQuad(image[0], image[3], image[2], image[1])
                                    : target->insTri(image[0], image[2], image[1]);
        carryOver(e, x, &run.n);
      }
    }
    if (run.progress.addProgress(1.0))
      return false;
  }
  return true;
}

bool SkinMeshMirror::mirrorWires(CutRun& run)
{
  for (QRNObject* o : run.wires) {
    auto* w = itemOf<QRNMeshWire>(o);
    // A wire lying in the plane is not doubled. A wire with one end on it shares that end with its
    // image, so the two join there.
    if (w && w->mesh && w->verts[0] && w->verts[1] &&
        !(run.cut.onPlane(w->verts[0]) && run.cut.onPlane(w->verts[1]))) {
      QRNMeshVert* a = run.cut.image(w->verts[0]);
      QRNMeshVert* b = run.cut.image(w->verts[1]);
      if (QRNGroup* g = skin.getGroup(w->mesh->getGroup()); g && g->getWireMesh())
        g->getWireMesh()->insWire(a, b);
    }
    if (run.progress.addProgress(1.0))
      return false;
  }
  return true;
}

void SkinMeshMirror::mirrorObjects(CutRun& run)
{
  // Objects are mirrored whole, without a cut. The images go to the skin and not into the caller's
  // list, which keeps the walk stable.
  for (QRNObject* o : run.objects) {
    if (auto* c = itemOf<QRNMeshCanonicalObj>(o))
      if (QRNMeshCanonicalObj* image = c->copy()) {
        image->symmetrize(run.p, run.n);
        skin.addMeshCanonicalObject(image);
      }
    if (run.progress.addProgress(1.0))
      return;
  }
}

namespace {

// The results are parallel lists: entry i of the items belongs to entry i of their objects, and an
// item that matches two objects appears twice. Everything is appended, so what the caller's lists
// already hold stays in front.
template <typename Test>
void pairWithObjects(QRNSkin& skin, std::vector<QRNMeshElem*>& elements, std::vector<QRNMeshWire*>& wires,
                     std::vector<QRNMeshCanonicalObj*>& elementObjects, std::vector<QRNMeshCanonicalObj*>& wireObjects,
                     Test test)
{
  std::vector<QRNMeshCanonicalObj*> objects;
  skin.getCanonicalObjList().forEach([&](QRN::CompGeom::Utility::Object* o) {
    if (auto* c = dynamic_cast<QRNMeshCanonicalObj*>(o))
      objects.push_back(c);
  });
  if (objects.empty())
    return;
  for (QRNMeshElem* e : skin.getMeshElements(0))
    for (QRNMeshCanonicalObj* o : objects)
      if (test(o, e)) {
        elements.push_back(e);
        elementObjects.push_back(o);
      }
  for (QRNMeshWire* w : skin.getMeshWires(0))
    for (QRNMeshCanonicalObj* o : objects)
      if (test(o, w)) {
        wires.push_back(w);
        wireObjects.push_back(o);
      }
}

// Tests the corners alone; a missing corner counts as outside.
bool allInside(const QRNMeshCanonicalObj* o, QRNMeshVert* const* verts, int n, double tol)
{
  for (int k = 0; k < n; ++k)
    if (!verts[k] || !o->contains(verts[k]->getPosition(), tol))
      return false;
  return true;
}

}  // namespace

void SkinMeshMirror::overlaps(std::vector<QRNMeshElem*>& elements, std::vector<QRNMeshWire*>& wires,
                              std::vector<QRNMeshCanonicalObj*>& elementObjects,
                              std::vector<QRNMeshCanonicalObj*>& wireObjects)
{
  const double tol = skin.getMeshTolerance();
  // The generic lambda is compiled once for elements and once for wires, and each picks its own
  // overload of the object's test.
  pairWithObjects(skin, elements, wires, elementObjects, wireObjects,
                  [tol](const QRNMeshCanonicalObj* o, const auto* item) { return o->overlaps(item, tol); });
}

void SkinMeshMirror::containments(std::vector<QRNMeshElem*>& elements, std::vector<QRNMeshWire*>& wires,
                                  std::vector<QRNMeshCanonicalObj*>& elementObjects,
                                  std::vector<QRNMeshCanonicalObj*>& wireObjects)
{
  const double tol = skin.getMeshTolerance();
  pairWithObjects(skin, elements, wires, elementObjects, wireObjects,
                  [tol](const QRNMeshCanonicalObj* o, const auto* item) {
                    using Item = std::remove_cv_t<std::remove_pointer_t<decltype(item)>>;
                    // The choice has to be made at compile time, since a wire is not required to
                    // have a numVerts member; its two ends are counted by the constant below.
                    if constexpr (std::is_same_v<Item, QRNMeshElem>)
                      return allInside(o, item->verts, std::min<int>(item->numVerts, 4), tol);
                    else
                      return allInside(o, item->verts, 2, tol);
                  });
}

void QRNSkin::symmetrizeMesh(QRNReal3D p, QRNReal3D n, double tolerance, int group, QRNComputation& progress)
{
  SkinMeshMirror(*this).wholeMesh(p, n, tolerance, group, progress);
}

void QRNSkin::symmetrizeMeshOld(QRNReal3D p, QRNReal3D n, bool stepTolerance, int group, QRNComputation& progress)
{
  SkinMeshMirror(*this).wholeMeshByStep(p, n, stepTolerance, group, progress);
}

void QRNSkin::symmetrizeMeshElements(std::list<QRNObject*>& elements, std::list<QRNObject*>& wires,
                                     std::list<QRNObject*>& objects, QRNReal3D& p, QRNReal3D& n, double tolerance,
                                     QRNComputation& progress)
{
  // The lists and n pass through by reference, so the caller sees the entries as the cut left them
  // and the normal at unit length.
  SkinMeshMirror(*this).cutAndMirror(elements, wires, objects, p, n, tolerance, progress);
}

void QRNSkin::getCanonicalOverlap(std::vector<QRNMeshElem*>& elements, std::vector<QRNMeshWire*>& wires,
                                  std::vector<QRNMeshCanonicalObj*>& elementObjects,
                                  std::vector<QRNMeshCanonicalObj*>& wireObjects)
{
  SkinMeshMirror(*this).overlaps(elements, wires, elementObjects, wireObjects);
}

void QRNSkin::getCanonicalContainment(std::vector<QRNMeshElem*>& elements, std::vector<QRNMeshWire*>& wires,
                                      std::vector<QRNMeshCanonicalObj*>& elementObjects,
                                      std::vector<QRNMeshCanonicalObj*>& wireObjects)
{
  SkinMeshMirror(*this).containments(elements, wires, elementObjects, wireObjects);
}
