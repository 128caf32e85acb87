// The loop's mesh vertices in ring order: a member of the loop (model/)
// kept in the mesh area, the one it reads.

#include <SkinForge/QRNLoop.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNTract.h>

#include <cmath>
#include <vector>

std::vector<QRNMeshVert*> QRNLoop::reorderPoints(double tol) const
{
  std::vector<QRNMeshVert*> out;
  if (!head)
    return out;
  const auto coincides = [tol](const QRNMeshVert* a, const QRNMeshVert* b) {
    const QRNReal3D d = a->coord() - b->coord();
    return std::fabs(d.x) <= tol && std::fabs(d.y) <= tol && std::fabs(d.z) <= tol && d.dot(d) < tol * tol;
  };
  const auto take = [&](QRNMeshVert* v) {
    if (v && (out.empty() || !coincides(v, out.back())))
      out.push_back(v);
  };
  const QRNTract* t = head;
  do {
    const QRNEdge* edge = t->edge;
    if (edge && edge->mesh && edge->mesh->getNumElements() > 0) {
      std::vector<QRNMeshVert*> along;
      edge->meshVertices.forEach([&](QRNMeshVert* v) { along.push_back(v); });
      if (t->sense)
        for (QRNMeshVert* v : along)
          take(v);
      else
        for (auto it = along.rbegin(); it != along.rend(); ++it)
          take(*it);
    }
    t = t->next;
  } while (t && t != head);
  return out;
}
