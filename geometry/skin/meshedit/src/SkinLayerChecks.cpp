// The ground, layer and aperture checks: read-only walks over the mesh that
// stop at the first object breaking the horizontal planes the solvers rely on.

#include "SkinLayerChecks.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>

#include <functional>

namespace {

// Tests whether the mesh respects horizontal planes, within the mesh tolerance, and reports only
// pass or fail. The layer and aperture checks wrap each wire or element in a Piece and send it
// through one shared walk over groups, edges and patches, which ends at the first failure. The
// ground check instead reads the skin's flat wire and element lists and compares heights directly,
// with a missing vertex counting as height 0.
double height(const QRNMeshVert* v)
{
  return v ? v->coord().z : 0.0;
}

}  // namespace

// One mesh object as the plane tests see it.
struct SkinLayerChecks::Piece
{
  // One of these two must be set: the methods below use the element whenever wire is null, without
  // a further check.
  const QRNMeshWire* wire = nullptr;
  const QRNMeshElem* element = nullptr;
  // The group it is measured against; null when its number names none.
  const QRNGroup* group = nullptr;

  int vertexCount() const { return wire ? 2 : element->numVerts; }
  int lower(double z, double tol) const
  {
    return wire ? wire->checkIfLowerThan(z, tol) : element->checkIfLowerThan(z, tol);
  }
  int upper(double z, double tol) const
  {
    return wire ? wire->checkIfUpperThan(z, tol) : element->checkIfUpperThan(z, tol);
  }
};

SkinLayerChecks::SkinLayerChecks(QRNSkin& s) : skin(s), t(s.getMeshTolerance()) {}

bool SkinLayerChecks::visitFamilies(const std::function<bool(const Piece&)>& visit) const
{
  ListImpl<QRNGroup*>& groups = skin.getGroupList();
  // forEach runs through its whole list, so once ok is false the remaining callbacks return
  // without visiting anything.
  bool ok = true;
  groups.forEach([&](QRNGroup* g) {
    if (ok && g && g->getWireMesh())
      for (QRNMeshWire* w = g->getWireMesh()->firstWire; ok && w; w = w->next)
        ok = visit(Piece{w, nullptr, g});
  });
  skin.getEdgeList().forEach([&](QRNEdge* e) {
    if (!ok || !e || e->group < 0 || !e->mesh)
      return;
    const QRNGroup* g = skin.getGroup(e->group);
    for (QRNMeshWire* w = e->mesh->firstWire; ok && w; w = w->next)
      ok = visit(Piece{w, nullptr, g});
  });
  skin.getPatchList().forEach([&](QRNPatch* p) {
    if (!ok || !p || !p->mesh)
      return;
    const QRNGroup* g = skin.getGroup(p->group);
    for (QRNMeshElem* e = p->mesh->firstElement; ok && e; e = e->next)
      ok = visit(Piece{nullptr, e, g});
  });
  groups.forEach([&](QRNGroup* g) {
    if (ok && g && g->getSurfaceMesh())
      for (QRNMeshElem* e = g->getSurfaceMesh()->firstElement; ok && e; e = e->next)
        ok = visit(Piece{nullptr, e, g});
  });
  return ok;
}

bool SkinLayerChecks::ground() const
{
  // With ground at 0 and t = 0.01, heights from -0.01 up to but not including 0.01 count as on the
  // ground, and anything lower fails.
  const double lo = skin.getGroundHeight() - t;
  const double hi = skin.getGroundHeight() + t;
  for (const QRNMeshWire* w : skin.getMeshWires(0)) {
    const QRNMeshVert* a = w->verts[0];
    const QRNMeshVert* b = w->verts[1];
    const double h1 = height(a), h2 = height(b);
    if (h1 < lo || h2 < lo)
      return false;
    // A wire may stand on the ground with one end only, and the vertex there may carry no more
    // than one real wire.
    if (h1 < hi && (h2 < hi || (a && a->numRealIncWire() > 1)))
      return false;
    // If the second end is on the ground here, the first is above it, so only the second vertex's
    // wire count is left to test.
    if (h2 < hi && b && b->numRealIncWire() > 1)
      return false;
  }
  for (const QRNMeshElem* e : skin.getMeshElements(0)) {
    bool allOnGround = true;
    for (int i = 0; i < e->numVerts && i < 4; ++i) {
      const double h = height(e->verts[i]);
      if (h < lo)
        return false;
      allOnGround = allOnGround && h < hi;
    }
    // An element may touch the ground with a corner or a side, but not with all its vertices.
    if (allOnGround)
      return false;
  }
  return true;
}

bool SkinLayerChecks::layer(double z, bool strict, bool top) const
{
  // Everything on one side of the plane z; strict forbids lying in it.
  return visitFamilies([&](const Piece& piece) {
    const int r = top ? piece.lower(z, t) : piece.upper(z, t);
    // A result of -1 fails in both modes. Strict also fails a result equal to the vertex count,
    // such as 3 for a triangle, while 2 still passes.
    return r != -1 && !(strict && r == piece.vertexCount());
  });
}

bool SkinLayerChecks::apertures(int m, const double* heights) const
{
  // Without heights there are no planes, so objects in the "Aperture" group fail and all others
  // pass.
  const int planes = heights ? m : 0;
  return visitFamilies([&](const Piece& p) {
    const int n = p.vertexCount();
    bool inPlane = false;
    for (int i = 0; i < planes; ++i) {
      const int u = p.upper(heights[i], t);
      const int d = p.lower(heights[i], t);
      // An object that fits neither side of a plane crosses it, and fails whatever its group.
      if (u == -1 && d == -1)
        return false;
      inPlane = inPlane || u == n;
    }
    const bool aperture = p.group && p.group->name == "Aperture";
    // The rule works both ways: an aperture must lie in one of the planes, and an object lying in
    // one must be an aperture. An object without a group counts as no aperture.
    return aperture == inPlane;
  });
}

bool QRNSkin::checkGround()
{
  // Each check builds a new helper, so the mesh tolerance it copies is the current one.
  return SkinLayerChecks(*this).ground();
}

bool QRNSkin::checkMultilayerConsistencyAtTop(double z, bool strict)
{
  return SkinLayerChecks(*this).layer(z, strict, true);
}

bool QRNSkin::checkMultilayerConsistencyAtBottom(double z, bool strict)
{
  return SkinLayerChecks(*this).layer(z, strict, false);
}

bool QRNSkin::checkApertureConsistency(int m, const double* heights)
{
  return SkinLayerChecks(*this).apertures(m, heights);
}
