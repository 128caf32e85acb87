// A harness tube's length and points along the meshes of its edges:
// members of the tube (model/) kept in the mesh area, whose wires they walk.

#include <SkinForge/QRNHarness.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>

#include "TubeEnds.h"

#include <cmath>

namespace {

using SkinHarness::otherEnd;

bool tubeCoincide(const QRNReal3D& a, const QRNReal3D& b)
{
  const QRNReal3D d = a - b;
  for (int axis = 0; axis < 3; ++axis)
    if (!(std::abs(d[axis]) < 1e-8))
      return false;
  return d.x * d.x + d.y * d.y + d.z * d.z < 1e-16;
}

}  // namespace

double QRNHarnessTube::computeLenght() const
{
  double length = 0.0;
  for (const QRNTubePart& part : parts) {
    if (!part.edge || !part.edge->mesh)
      continue;
    for (const QRNMeshWire* w = part.edge->mesh->firstWire; w; w = w->next)
      length += w->getLength();
  }
  return length;
}

bool QRNHarnessTube::getParametricPoint(double s, QRNReal3D& point)
{
  orderTubeParts();
  const double length = computeLenght();
  if (s > length - 1e-8) {
    if (!lastJunction->node)
      return false;
    point = lastJunction->node->getCoord();
    return true;
  }
  double t = 0.0;
  QRNNode* c = firstJunction->node;
  for (const QRNTubePart& part : parts) {
    QRNEdge* edge = part.edge;
    if (!edge || !c)
      return false;
    QRNNode* next = otherEnd(edge, c);
    if (!edge->mesh || !edge->mesh->firstWire)
      return false;
    const QRNReal3D& cp = c->getCoord();
    QRNMeshWire* w = edge->mesh->firstWire;
    QRNMeshVert* entry = nullptr;
    bool forward = true;
    for (QRNMeshVert* v : w->verts)
      if (!entry && v && tubeCoincide(v->position, cp))
        entry = v;
    if (!entry) {
      while (w->next)
        w = w->next;
      for (QRNMeshVert* v : w->verts)
        if (!entry && v && tubeCoincide(v->position, cp))
          entry = v;
      forward = false;
    }
    for (; w; w = forward ? w->next : w->previous) {
      const double before = t;
      t += w->getLength();
      QRNMeshVert* other = nullptr;
      if (w->verts[0] == entry)
        other = w->verts[1];
      else if (w->verts[1] == entry)
        other = w->verts[0];
      if (!entry || !other)
        return false;
      if (t > s) {
        QRNReal3D d = other->position - entry->position;
        const double n = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        d = n < 1e-16 ? QRNReal3D() : QRNReal3D(d.x / n, d.y / n, d.z / n);
        const double k = s - before;
        point = QRNReal3D(entry->position.x + k * d.x, entry->position.y + k * d.y, entry->position.z + k * d.z);
        return true;
      }
      entry = other;
    }
    c = next;
  }
  return false;
}
