// Whole-skin geometry operations: rigid moves of the topology with its
// curves, surfaces and FSS data, the plan-view shadow, the imprint of a
// constraint polygon and the detachment of an interior node. None of them
// touches the mesh or the newly inserted entities.

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNMeshCanonicalObj.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNPolygon.h>

#include <algorithm>
#include <vector>

namespace {

// An FSS without display data has nothing to redraw.
void refreshDrawing(QRNFSS* fss)
{
  if (QRNDisplayData* display = fss->getDisplayData())
    display->refresh();
}

// Takes ownership of the array and frees it even when there are no points. It holds x and y in
// turn, hence two doubles for each of the n points.
void appendShadow(std::vector<double>& out, double* xy, int n)
{
  if (xy && n > 0)
    out.insert(out.end(), xy, xy + 2 * static_cast<std::size_t>(n));
  delete[] xy;
}

}  // namespace

// Nodes, curves, then surfaces with their FSS cells, whose drawing follows.
template <typename NodeOp, typename CurveOp, typename SurfaceOp>
void QRNSkin::transformTopology(NodeOp onNode, CurveOp onCurve, SurfaceOp onSurface)
{
  // The list is typed on the base node; entries that are not QRNNode are passed over.
  nodeList.forEach([&](QRN::CompGeom::Mesher::Node* n) {
    if (auto* node = dynamic_cast<QRNNode*>(n))
      onNode(node);
  });
  edgeList.forEach([&](QRNEdge* e) {
    if (e->curve)
      onCurve(e->curve);
  });
  // Surface and FSS are handed on even when null, so each callback has to test both separately.
  patchList.forEach([&](QRNPatch* p) { onSurface(p->surface, p->fss); });
}

int QRNSkin::move(QRNReal3D& v)
{
  // A node's coordinate is shifted directly, while curves, surfaces and cells move themselves. The
  // drawing is refreshed after the cells have moved, so that it shows the new position.
  transformTopology([&](QRNNode* n) { n->coord = n->coord + v; }, [&](QRNLine* c) { c->move(v); },
                    [&](QRNSurface* s, QRNFSS* fss) {
                      if (s)
                        s->move(v);
                      if (fss) {
                        fss->move(v);
                        refreshDrawing(fss);
                      }
                    });
  return 0;
}

int QRNSkin::rotate(QRNMatrix3D& m)
{
  transformTopology([&](QRNNode* n) { n->rotate(m); }, [&](QRNLine* c) { c->rotate(m); },
                    [&](QRNSurface* s, QRNFSS* fss) {
                      if (s)
                        s->rotate(m);
                      if (fss) {
                        fss->rotate(m, false);
                        refreshDrawing(fss);
                      }
                    });
  return 0;
}

// Collects the shadow points of surfaces, then of curves, skipping whatever has a group below 1.
// The caller receives a new array and must release it with delete[], even when the count is 0.
int QRNSkin::computeXYShadow(double*& points)
{
  std::vector<double> collected;
  patchList.forEach([&](QRNPatch* p) {
    if (p->getGroup() < 1 || !p->surface)
      return;
    double* xy = nullptr;
    // The second argument tells the surface whether it has boundary loops.
    const int n = p->surface->computeXYShadow(xy, !p->surface->boundaryLoops.empty());
    appendShadow(collected, xy, n);
  });
  edgeList.forEach([&](QRNEdge* e) {
    if (e->group < 1 || !e->curve)
      return;
    double* xy = nullptr;
    const int n = e->curve->computeXYShadow(xy);
    appendShadow(collected, xy, n);
  });
  points = new double[collected.size()];
  std::copy(collected.begin(), collected.end(), points);
  // Returns points, not doubles: six collected values are three points.
  return static_cast<int>(collected.size() / 2);
}

// Inserts a node wherever an edge's curve meets the polygon. The result is true even if nothing
// was hit.
bool QRNSkin::insertConstraintLayer(std::vector<QRNReal3D> corners)
{
  QRNPolygon polygon(this, corners);
  polygon.init(true);
  // The edges are copied out first because inserting a node may change the edge list, which must
  // not happen during its own walk.
  std::vector<QRNEdge*> edges;
  edgeList.forEach([&](QRNEdge* e) { edges.push_back(e); });
  for (QRNEdge* e : edges) {
    if (!e->curve)
      continue;
    QRNReal3D* hits = nullptr;
    const int k = polygon.intersects(e->curve, tolerance, hits, 1);
    for (int i = 0; i < k; ++i)
      insNode(hits[i], true);
    // The hit array belongs to this method once something was found.
    if (k > 0)
      delete[] hits;
  }
  return true;
}

bool QRNSkin::deleteInternalNode(QRNNode* node)
{
  if (!node)
    return false;
  // Copied for the same reason: elimIncPatch alters the very list being read.
  std::vector<QRNPatch*> patches;
  node->incPatches.forEach([&](QRNPatch* p) { patches.push_back(p); });
  for (QRNPatch* p : patches) {
    // The patch drops the node in every case, but the node keeps a patch on whose boundary it
    // lies.
    p->elimIncNode(node);
    if (!node->belongsToTopologicalBoundaryOf(p))
      node->elimIncPatch(p);
  }
  return true;
}

bool QRNSkin::moveMeshCanonicalObj_for3D(std::vector<QRNMeshCanonicalObj*> objects, QRNReal3D T, QRNMatrix3D R,
                                         QRNReal3D C, double s)
{
  // The vector is a copy but its pointers are not, so the caller's own objects move. Null entries
  // are skipped.
  for (QRNMeshCanonicalObj* object : objects)
    if (object)
      object->move(T, R, C, s);
  return true;
}
