#pragma once
// Shared helpers of the primitive, solid, copy and join tests: entity
// lists as vectors and tessellated areas of patches.

#include "SkinFixture.h"

#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/PainterVertexList.h>
#include <SurfKit/QRNSurface.h>
#include <SurfKit/Tessellation.h>
#include <Basics/QRNComputation.h>

#include <vector>

namespace Primitives {

const QRNMatrix3D kIdentity(1, 0, 0, 0, 1, 0, 0, 0, 1);

inline double tessellatedArea(QRNSurface& surface, double step = 0.01)
{
  Tessellation<PainterVertex> t;
  PainterVertexList list;
  surface.tessellateSurface(t, step, false, list);
  double area = 0.0;
  for (auto it = list.begin(); it != list.end();) {
    const PainterVertex* v[3] = {*it++, *it++, *it++};
    area += 0.5 * (v[1]->point - v[0]->point).cross(v[2]->point - v[0]->point).norm();
  }
  return area;
}

inline double area(const std::vector<QRNPatch*>& patches)
{
  double sum = 0.0;
  for (QRNPatch* p : patches)
    if (p && p->surface)
      sum += tessellatedArea(*p->surface);
  return sum;
}

inline std::vector<QRNPatch*> newPatches(QRNSkin& skin) { return listItems(skin.getTempPatchList()); }

// Free wire edges: in the new list, bounding no patch.
inline int freeEdges(QRNSkin& skin)
{
  int n = 0;
  for (QRNEdge* e : listItems(skin.getTempEdgeList()))
    if (e->incPatches.isEmpty())
      ++n;
  return n;
}

}  // namespace Primitives
