// The copy of a translated patch's mesh onto the patch (with given settings
// or the source mesh's own), and whether a patch of the same object is
// meshed: members of the patch (model/) kept in the mesh area, the one they
// work in.

#include <SkinForge/QRNPatch.h>

#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/SkinContext.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNSurface.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

bool patchWithin(const QRNReal3D& d, double tol)
{
  return std::fabs(d.x) <= tol && std::fabs(d.y) <= tol && std::fabs(d.z) <= tol && d.squaredNorm() <= tol * tol;
}

}  // namespace

int QRNPatch::getMeshFromPatch(QRNPatch* source, const QRNMesh2DSettings& settings, QRNComputation& computation)
{
  auto* skin = SkinContext::of(parameters);
  if (!source || source == this || !source->surface || !surface || !skin)
    return 0;
  if (!mesh)
    mesh = new QRNMesh2D(this);
  if (!source->mesh)
    source->mesh = new QRNMesh2D(source);
  if (source->mesh->getNumElements() == 0) {
    source->mesh->settings = mesh->settings;
    skin->computeMesh(source, settings, computation);
  }
  QRNReal2D uv;
  QRNReal3D mine, theirs;
  surface->getInternalPoint(uv, mine);
  source->surface->getInternalPoint(uv, theirs);
  const QRNReal3D offset = mine - theirs;
  const double tol = skin->toleranceRecord().tolerance;
  auto fail = [&]() {
    mesh->clear();
    mesh->delVert(mesh->firstVertex);
    return 0;
  };
  std::map<QRNMeshVert*, QRNMeshVert*> image;
  for (QRNMeshVert* v = source->mesh->firstVertex; v; v = v->next) {
    const QRNReal3D p = v->coord() + offset;
    double u = 0.0, w = 0.0;
    surface->parametersAt(p, u, w);
    const QRNReal3D q = surface->evaluateAt(u, w);
    if (!patchWithin(q - p, tol))
      return fail();
    image[v] = mesh->insVert(p, false, false);
  }
  // The source's element chain runs newest first: walk it oldest first so
  // the copy's chain comes out in the same order.
  std::vector<QRNMeshElem*> elements;
  for (QRNMeshElem* e = source->mesh->firstElement; e; e = e->next)
    elements.push_back(e);
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    QRNMeshElem* e = *it;
    const int sides = e->numVerts == 4 ? 4 : 3;
    QRNMeshVert* v[4] = {nullptr, nullptr, nullptr, nullptr};
    for (int k = 0; k < sides; ++k) {
      QRNMeshVert* s = e->verts[k];
      auto found = image.find(s);
      if (found != image.end())
        v[k] = found->second;
      else if (s)
        v[k] = skin->getMeshVert(s->coord() + offset, false);
      if (!v[k])
        return fail();
    }
    if (sides == 3)
      mesh->insTri(v[0], v[1], v[2]);
    else
      mesh->insQuad(v[0], v[1], v[2], v[3]);
  }
  return mesh->numTriangles + mesh->numQuadrilaterals;
}

bool QRNPatch::isPartOfMeshedObject()
{
  for (QRNPatch* p : getPatchesOfSameObject()) {
    if ((p->mesh && p->mesh->firstElement) || p->canonicalObj)
      return true;
  }
  return false;
}

int QRNPatch::getMeshFromPatch(QRNPatch* source)
{
  if (!source || !source->mesh)
    return 0;
  QRNComputation computation;
  const QRNMesh2DSettings settings = source->mesh->settings;
  return getMeshFromPatch(source, settings, computation);
}
