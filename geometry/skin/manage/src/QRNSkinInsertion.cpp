// Geometry insertion: curves become edges between nodes, surfaces patches
// bounded by loops of those edges. Every insertion reuses an equal node, edge
// or patch unless the skin is a CAD skin; new entities wait in the lists of
// newly inserted entities until sewing moves them.

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNMeshCanonicalObj.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNTract.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNComplexShape.h>
#include <SurfKit/QRNDisk.h>
#include <SurfKit/QRNEllipsoid.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSphere.h>

#include "InsertionIndex.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;

double signedArea(const QRNBoundaryLoop* loop)
{
  if (!loop || loop->points.empty())
    return 0.0;
  // Shoelace sum, the modulo joining the last point to the first. The unit square (0,0), (1,0),
  // (1,1), (0,1) sums to 2 and gives +1; the same points in reverse give -1. A missing or empty
  // loop gives 0, which no caller takes as negative.
  const std::vector<QRNReal2D>& p = loop->points;
  double sum = 0.0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const QRNReal2D& a = p[i];
    const QRNReal2D& b = p[(i + 1) % p.size()];
    sum += a.x * b.y - a.y * b.x;
  }
  return 0.5 * sum;
}

// Appends the tract after the loop's current last one (the ring is closed later).
void appendTract(QRNLoop* loop, QRNTract*& tail, QRNTract* tract)
{
  // The caller keeps the tail, starting from null, and must link the last tract to the head once
  // the loop is complete.
  if (!loop->head)
    loop->head = tract;
  else
    tail->next = tract;
  tail = tract;
}

void recordIncidence(QRNPatch* patch, QRNEdge* edge)
{
  // The patch is made known to the edge and both its ends, which the selections by group rely on.
  // A closed edge has one node, told once.
  edge->insIncPatch(patch);
  if (edge->firstNode)
    edge->firstNode->insIncPatch(patch);
  if (edge->lastNode && edge->lastNode != edge->firstNode)
    edge->lastNode->insIncPatch(patch);
}

template <typename T>
T itemAt(const ListImpl<T>& list, int index)
{
  // The whole list is walked on each call, so fetching every item by index takes quadratic time. A
  // negative index turns into a huge unsigned one and, like any index past the end, gives null.
  T found = nullptr;
  unsigned position = 0;
  const unsigned wanted = static_cast<unsigned>(index);
  list.forEach([&](T item) {
    if (position++ == wanted)
      found = item;
  });
  return found;
}

}  // namespace

int QRNSkin::foldGroup(int group)
{
  // Numbers 1 to 127 stay as they are; 128 wraps to 1, 0 becomes 2 and -1 becomes 3. The widening
  // keeps the subtraction from overflowing at the smallest int.
  return static_cast<int>(std::llabs(static_cast<long long>(group) - 1) % 127) + 1;
}

bool QRNSkin::coincide(const QRNReal3D& a, const QRNReal3D& b, double t)
{
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  const double dz = a.z - b.z;
  // The per-axis tests reject distant points before the strict distance test. Points exactly t
  // apart are distinct, and with t = 0 not even equal points coincide. The relation is not
  // transitive, so which node is found first can matter.
  return std::fabs(dx) <= t && std::fabs(dy) <= t && std::fabs(dz) <= t && dx * dx + dy * dy + dz * dz < t * t;
}

QRNSkin::InsertionBatch::InsertionBatch(QRNSkin& skin) : skin(skin)
{
  // Only the outermost batch builds a grid. A nested one finds the index set and owns nothing, so
  // its end leaves the outer grid in place. A tolerance that is zero, negative or not finite gets
  // no grid, and lookups walk the lists.
  if (!skin.insertionIndex && std::isfinite(skin.tolerance) && skin.tolerance > 0) {
    own = std::make_unique<InsertionIndex>(skin, skin.tolerance);
    skin.insertionIndex = own.get();
  }
}

QRNSkin::InsertionBatch::~InsertionBatch()
{
  // The skin forgets the grid here, before the member that owns it is destroyed.
  if (own)
    skin.insertionIndex = nullptr;
}

namespace {

// The batch's grid when it serves this tolerance, caught up with the lists.
InsertionIndex* servingIndex(InsertionIndex* index, double tolerance)
{
  // A tolerance changed during the batch makes the grid unfit for the search, and the caller walks
  // the lists instead.
  if (!index || index->servedTolerance() != tolerance)
    return nullptr;
  index->follow();
  return index;
}

}  // namespace

QRNNode* QRNSkin::insNode(const QRNReal3D& point, bool search)
{
  // A CAD skin keeps coinciding nodes apart unless the caller asks for the search.
  if (search || !cadSkin) {
    QRNNode* found = nullptr;
    bool walk = true;
    if (InsertionIndex* index = servingIndex(insertionIndex, tolerance)) {
      // One coinciding node is the walk's answer; of several, the walk picks.
      int matches = 0;
      for (QRNNode* node : index->nodesNear(point))
        if (coincide(node->coord, point, tolerance)) {
          found = node;
          ++matches;
        }
      // No match or one match settles the question. With several, the order of the lists decides,
      // so the answer is the same as without a grid; found is cleared because match does nothing
      // once it is set.
      walk = matches > 1;
      if (walk)
        found = nullptr;
    }
    auto match = [&](QRN::CompGeom::Mesher::Node* n) {
      auto* node = dynamic_cast<QRNNode*>(n);
      if (!found && node && coincide(node->coord, point, tolerance))
        found = node;
    };
    if (walk) {
      // Nodes already in the skin win over those still waiting to be sewn.
      nodeList.forEach(match);
      if (!found)
        tempNodeList.forEach(match);
    }
    if (found)
      return found;
  }
  return insNode(point);
}

QRNNode* QRNSkin::insNode(double x, double y, double z)
{
  // Looks for an existing node even in a CAD skin.
  return insNode(QRNReal3D(x, y, z), true);
}

QRNEdge* QRNSkin::insEdge(int group)
{
  // The group is stored as given, not folded as insPatch does, so a number out of range stays on
  // the edge without a group being made.
  insGroup(group);
  auto* edge = new QRNEdge(this);
  edge->group = group;
  tempEdgeList.pushFront(edge);
  if (insertionIndex)
    insertionIndex->addEdge(edge);
  return edge;
}

QRNEdge* QRNSkin::insCurve(QRNLine* curve, int group, QRNNode* first, QRNNode* last, bool* reversed)
{
  // The curve belongs to this method from here on: it ends up in the new edge or is deleted when
  // an equal edge is found. The caller must not use it afterwards.
  if (!curve)
    return nullptr;
  // A CAD skin never reuses edges, though the end nodes of its new edges are still searched for
  // below.
  if (!cadSkin) {
    QRNEdge* found = nullptr;
    int answer = 0;
    auto match = [&](QRNEdge* e) {
      if (found || !e || !e->curve)
        return;
      // Either answer puts the given ends on the edge's own: twins of other
      // copies at the spot fail here before the costlier comparison.
      if ((first && e->firstNode != first && e->lastNode != first) ||
          (last && e->firstNode != last && e->lastNode != last))
        return;
      const int eq = e->curve->equals(*curve, tolerance);
      if (eq == 0)
        return;
      // Answer 2 means the curve runs against the edge, so the edge's ends are swapped before the
      // comparison. For an edge from A to B and a curve from B to A given with first = B, start is
      // B and the edge fits.
      QRNNode* start = eq == 2 ? e->lastNode : e->firstNode;
      QRNNode* end = eq == 2 ? e->firstNode : e->lastNode;
      if ((first && start != first) || (last && end != last))
        return;
      found = e;
      answer = eq;
    };
    // Over candidates that hold every edge the walk could answer: one match
    // among them is the walk's answer; of several, the walk picks.
    bool walk = true;
    auto sole = [&](auto&& candidates) {
      QRNEdge* only = nullptr;
      int onlyAnswer = 0, matches = 0;
      candidates([&](QRNEdge* e) {
        match(e);
        if (found) {
          only = found;
          onlyAnswer = answer;
          // Cleared so that match, which ignores everything after a hit, also tests the remaining
          // candidates.
          found = nullptr;
          ++matches;
        }
      });
      walk = matches > 1;
      if (!walk) {
        found = only;
        answer = onlyAnswer;
      }
    };
    if (InsertionIndex* index = servingIndex(insertionIndex, tolerance))
      sole([&](auto&& visit) {
        for (QRNEdge* e : index->edgesNear(*curve))
          visit(e);
      });
    // A matching edge ends on each given node, and an edge is listed on its
    // ends: the shorter list of the two holds it.
    QRNNode* end = first ? first : last;
    if (first && last && last->incEdges.size() < first->incEdges.size())
      end = last;
    // Reached without a grid or when the grid gave several matches. If this list is ambiguous too,
    // or no end was given, the full walk below decides.
    if (walk && end)
      sole([&](auto&& visit) { end->incEdges.forEach(visit); });
    if (walk) {
      edgeList.forEach(match);
      if (!found)
        tempEdgeList.forEach(match);
    }
    if (found) {
      // Tells the caller to travel the shared edge backwards.
      if (reversed)
        *reversed = answer == 2;
      delete curve;
      // A negative group takes over the reused edge: a wire of group 4 that becomes a surface
      // boundary changes to -1. A positive group leaves the found edge's number alone.
      if (group < 0)
        found->group = group;
      return found;
    }
  }
  // Missing ends come from the curve at parameters 0 and 1. The forced search lets neighbouring
  // curves share nodes in CAD skins as well.
  if (!first)
    first = insNode(curve->evaluateAt(0.0), true);
  if (!last)
    last = insNode(curve->evaluateAt(1.0), true);
  auto* edge = new QRNEdge(this);
  insGroup(group);
  tempEdgeList.pushFront(edge);
  edge->firstNode = first;
  edge->lastNode = last;
  first->insIncEdge(edge);
  // On a closed curve both ends are one node, which lists the edge once.
  if (last != first)
    last->insIncEdge(edge);
  edge->curve = curve;
  edge->group = group;
  // Told last, when the edge has its nodes and its curve.
  if (insertionIndex)
    insertionIndex->addEdge(edge);
  updateBoundingBoxWith(curve->getBoundingBox());
  if (reversed)
    *reversed = false;
  return edge;
}

QRNEdge* QRNSkin::insCurveTail(QRNLine* curve, int group)
{
  // A curve that fails to initialise is deleted here, so the callers can pass a fresh object and
  // forget it.
  if (!curve->init(true)) {
    delete curve;
    return nullptr;
  }
  // Folding means a free wire always lands in a real group; the -1 of boundary edges cannot come
  // in this way.
  return insCurve(curve, foldGroup(group), nullptr, nullptr, nullptr);
}

QRNEdge* QRNSkin::insSegment(const QRNReal3D& p, const QRNReal3D& q, int group)
{
  // A segment shorter than the tolerance leaves just a node behind. The null returned therefore
  // does not mean that nothing was inserted.
  if (coincide(p, q, tolerance)) {
    insNode(p, true);
    return nullptr;
  }
  return insCurveTail(new QRNSegment(this, p, q), group);
}

QRNEdge* QRNSkin::insArc(const QRNReal3D& p, const QRNReal3D& q, const QRNReal3D& r, int group)
{
  QRNLine* curve = QRNArc::createArcByPoints(p, q, r, this);
  // When the three points give no arc, a straight segment joins the outer two and q is dropped.
  if (!curve)
    curve = new QRNSegment(this, p, r);
  return insCurveTail(curve, group);
}

QRNEdge* QRNSkin::insArc(double a, double b, double start, double sweep, const QRNReal3D& centre,
                         const QRNMatrix3D& m, int group)
{
  return insCurveTail(new QRNArc(this, a, b, start, sweep, centre, m), group);
}

QRNEdge* QRNSkin::insArc(const QRNArc& arc, int group)
{
  // A new arc is built from the parameters; the one passed in stays the caller's.
  return insArc(arc.getMajorAxis(), arc.getMinorAxis(), arc.getStartAngle(), arc.getSweepAngle(), arc.getCenter(),
                arc.getOrientation(), group);
}

QRNEdge* QRNSkin::insEllipse(double a, double b, const QRNReal3D& centre, const QRNMatrix3D& m, int group)
{
  // A full turn from angle zero, so the edge closes on itself.
  return insArc(a, b, 0.0, kTwoPi, centre, m, group);
}

QRNEdge* QRNSkin::insNURBSCurve(const std::vector<double>& knots, const std::vector<QRNReal3D>& points, int group)
{
  return insCurveTail(new QRNNUBSCurve(this, knots, points, QRNGeometricalObject::NUBS_CURVE), group);
}

QRNEdge* QRNSkin::insNURBSCurve(const QRNNUBSCurve& curve, int group)
{
  return insNURBSCurve(curve.getKnots(), curve.getControlPoints(), group);
}

QRNEdge* QRNSkin::insNURBSCurve(const std::vector<double>& knots, const std::vector<double>& weights,
                                const std::vector<QRNReal3D>& points, int group)
{
  return insCurveTail(new QRNNURBSCurve(this, knots, weights, points), group);
}

QRNEdge* QRNSkin::insNURBSCurve(const QRNNURBSCurve& curve, int group)
{
  return insNURBSCurve(curve.getKnots(), curve.getWeights(), curve.getControlPoints(), group);
}

QRNPatch* QRNSkin::insPatch(int group)
{
  const int folded = foldGroup(group);
  insGroup(folded);
  QRNPatch* patch = insPatch();
  patch->group = folded;
  return patch;
}

QRNPatch* QRNSkin::surfaceAlreadyExists(QRNSurface* surface)
{
  if (!surface)
    return nullptr;
  QRNPatch* found = nullptr;
  auto match = [&](QRNPatch* p) {
    // The surface is never taken as its own duplicate, so one that already sits in a patch can be
    // asked about.
    if (!found && p && p->surface && p->surface != surface && p->surface->equals(*surface, tolerance, false))
      found = p;
  };
  patchList.forEach(match);
  if (!found)
    tempPatchList.forEach(match);
  return found;
}

// Edges for the tracts of one loop, each starting where the previous one
// ends, closed by a segment when the chain does not meet its start.
void QRNSkin::buildLoopTracts(QRNPatch*& patch, QRNLoop* loop, QRNSurface* surface, QRNBoundaryLoop* geometric,
                              int count, int firstIndex, QRNLine* firstCurve, int group)
{
  bool rev = false;
  QRNTract* tail = nullptr;
  // Boundary edges get -1 instead of the patch's group, so getEdgesOfGroup judges them by the
  // patches they bound.
  QRNEdge* edge = insCurve(firstCurve, -1, nullptr, nullptr, &rev);
  // The tract follows the surface's boundary direction: forward on an edge made from this curve,
  // backward when a reused edge runs the other way.
  appendTract(loop, tail, new QRNTract(edge, !rev));
  // The outer loop makes the patch, once its first edge exists; the inner loops are passed the
  // same patch and only add to it.
  if (!patch) {
    patch = insPatch(group);
    patch->surface = surface;
    updateBoundingBoxWith(surface->getBoundingBox());
  }
  patch->insLoop(loop);
  recordIncidence(patch, edge);
  for (int i = firstIndex + 1; i < count; ++i) {
    // Without a geometric loop the outer boundary is meant. A side without a curve is skipped, and
    // the next one continues from the last tract.
    QRNLine* curve = geometric ? surface->getBoundaryTract(geometric, i) : surface->getExternalBoundaryTract(i);
    if (!curve)
      continue;
    // Passing the previous end node keeps the chain connected, whatever node a search at the
    // curve's own start would find.
    edge = insCurve(curve, -1, tail->lastNode(), nullptr, &rev);
    appendTract(loop, tail, new QRNTract(edge, !rev));
    recordIncidence(patch, edge);
  }
  QRNNode* start = loop->head->firstNode();
  QRNNode* end = tail->lastNode();
  // Skipped sides or inexact ends can leave a gap. If the chain runs from A to C, a segment from C
  // back to A completes it.
  if (start != end && start && end) {
    auto* segment = new QRNSegment(this, end->coord, start->coord);
    segment->init(true);
    edge = insCurve(segment, -1, end, start, &rev);
    appendTract(loop, tail, new QRNTract(edge, !rev));
    recordIncidence(patch, edge);
  }
  // Closes the ring. A loop of one tract then points to itself, the form insSurface tests for.
  tail->next = loop->head;
}

QRNPatch* QRNSkin::insSurface(QRNSurface* surface, int group, bool checkEqual)
{
  // On a null return the surface still belongs to the caller, who deletes it. Otherwise it is in
  // the patch or already deleted in favour of an equal one, so the caller must not touch it again.
  if (!surface)
    return nullptr;
  group = foldGroup(group);
  if (checkEqual && !cadSkin) {
    if (QRNPatch* existing = surfaceAlreadyExists(surface)) {
      delete surface;
      // The latest insertion decides the group of a shared patch.
      existing->setGroup(group);
      insGroup(group);
      return existing;
    }
  }
  const int n = surface->getNumExternalBoundaryTracts();
  QRNLine* firstCurve = nullptr;
  int firstIndex = 0;
  for (; firstIndex < n && !firstCurve; ++firstIndex)
    firstCurve = surface->getExternalBoundaryTract(firstIndex);
  if (!firstCurve)
    return nullptr;
  // The loop steps once more after finding the curve: found at 2, it leaves with 3. The inner
  // boundaries pass j - 1 for the same reason.
  --firstIndex;

  auto* outer = new QRNLoop();
  outer->boundaryLoop = surface->getExternalBoundaryLoop();
  QRNPatch* patch = nullptr;
  buildLoopTracts(patch, outer, surface, nullptr, n, firstIndex, firstCurve, group);

  // A ring of one closed edge has no sequence of nodes to show its direction, so the sign of its
  // area is used.
  if (outer->head->next == outer->head) {
    if (!patch->insGeometricLoop(outer))
      return patch;
    if (signedArea(outer->boundaryLoop) < 0.0) {
      outer->head->sense = !outer->head->sense;
      patch->insGeometricLoop(outer);
    }
  }
  // Loops that came with geometry from the surface keep it; only a missing one is built from the
  // tracts.
  if (!outer->boundaryLoop)
    patch->insGeometricLoop(outer);

  std::vector<QRNBoundaryLoop*> inner;
  for (QRNBoundaryLoop& b : surface->boundaryLoops)
    if (!b.external)
      inner.push_back(&b);
  for (QRNBoundaryLoop* b : inner) {
    const int count = static_cast<int>(b->tractSizes.size());
    QRNLine* curve = nullptr;
    int j = 0;
    for (; j < count && !curve; ++j)
      curve = surface->getBoundaryTract(b, j);
    // An inner boundary without any curve is taken off the surface rather than kept as a loop
    // without tracts.
    if (!curve) {
      surface->elimBoundary(b);
      continue;
    }
    auto* loop = new QRNLoop();
    loop->outer = 0;
    loop->boundaryLoop = b;
    buildLoopTracts(patch, loop, surface, b, count, j - 1, curve, group);
  }

  bool stop = false;
  patch->loops.forEach([&](QRNLoop* loop) {
    if (stop || !loop->head || loop->head->next != loop->head)
      return;
    if (!patch->insGeometricLoop(loop)) {
      stop = true;
      return;
    }
    if (signedArea(loop->boundaryLoop) > 0.0) {
      loop->head->sense = !loop->head->sense;
      patch->insGeometricLoop(loop);
    }
  });
  return patch;
}

QRNPatch* QRNSkin::insSurfaceTail(QRNSurface* surface, int group)
{
  if (!surface->init(true)) {
    delete surface;
    return nullptr;
  }
  QRNPatch* patch = insSurface(surface, group, true);
  // A null answer means insSurface did not take the surface, so it is released here.
  if (!patch)
    delete surface;
  return patch;
}

QRNPatch* QRNSkin::insPolygon(const std::vector<QRNReal3D>& points, int group)
{
  return insSurfaceTail(new QRNPolygon(this, points), group);
}

QRNPatch* QRNSkin::insDisk(double a, double b, const QRNReal3D& centre, const QRNMatrix3D& m, int group)
{
  return insSurfaceTail(new QRNDisk(this, a, b, centre, m), group);
}

QRNPatch* QRNSkin::insComplexShape(const std::vector<QRNLine*>& curves, int group)
{
  return insSurfaceTail(new QRNComplexShape(this, curves), group);
}

QRNPatch* QRNSkin::insNURBSSurface(const QRNNUBSSurface& surface, int group, std::vector<QRNPatch*>& patches)
{
  // Initialising and repairing the knots change the surface, so a copy is used and the caller's
  // stays as it was.
  QRNNUBSSurface* copy = surface.copy();
  if (!copy)
    return nullptr;
  if (!copy->init(true) || !copy->fixKnotConsistency()) {
    delete copy;
    return nullptr;
  }
  // Closed and half surfaces are cut at the middle and each piece goes through this method again,
  // until a piece is neither. One call can thus add several patches to the vector, while the
  // return value is only the last piece's.
  int k = QRNNUBSSurface::checkIfClosed(copy->getControlPoints(), tolerance);
  const bool closed = k != 0;
  if (k == 0)
    k = copy->checkIfHalf();
  if (k < 1) {
    QRNPatch* patch = insSurface(copy, group, true);
    if (!patch)
      delete copy;
    // A failed piece adds a null, so readers of the vector must test its entries.
    patches.push_back(patch);
    return patch;
  }
  QRNNUBSSurface* first = nullptr;
  QRNNUBSSurface* second = nullptr;
  // Asked only of half surfaces that are not closed. Its answer then picks the direction of the
  // cut in place of k.
  const int sphere = closed ? 0 : copy->checkIfSphere();
  if (closed || sphere < 1) {
    if (k == 2)
      copy->splitSurfaceInV(0.5, first, second);
    else
      copy->splitSurfaceInU(0.5, first, second);
  } else if (sphere == 1) {
    copy->splitSurfaceInU(0.5, first, second);
  } else {
    copy->splitSurfaceInV(0.5, first, second);
  }
  QRNPatch* result = nullptr;
  for (QRNNUBSSurface* half : {first, second}) {
    if (!half)
      continue;
    result = insNURBSSurface(*half, group, patches);
    // The call above worked on a copy of its own, so the piece is finished with.
    delete half;
  }
  delete copy;
  return result;
}

// A patch over the surface whose loops come from the caller's curves, each
// curve a forward tract; the external flag follows the loop's signed area.
void QRNSkin::insCurveLoops(QRNPatch* patch, const std::vector<std::vector<QRNLine*>>& loops, int group,
                            bool outerWhenPositive, bool boundaryGroup)
{
  for (const std::vector<QRNLine*>& curves : loops) {
    auto* loop = new QRNLoop();
    QRNTract* tail = nullptr;
    for (QRNLine* curve : curves) {
      QRNEdge* edge = insCurve(curve, group, nullptr, nullptr, nullptr);
      if (!edge)
        continue;
      // Done after the insertion, so the edges follow their patch in the selections by group, as
      // those of insSurface do.
      if (boundaryGroup)
        edge->group = -1;
      appendTract(loop, tail, new QRNTract(edge, true));
      recordIncidence(patch, edge);
    }
    // A loop for which no curve gave an edge is dropped before the patch hears of it.
    if (!tail) {
      delete loop;
      continue;
    }
    tail->next = loop->head;
    patch->insLoop(loop);
    patch->insGeometricLoop(loop);
    // Taken after insGeometricLoop, so that the area comes from the tracts just added. With
    // outerWhenPositive set, an area of -2 marks a hole and +2 an outer loop; without it the two
    // change places. Zero counts as positive.
    const bool negative = signedArea(loop->boundaryLoop) < 0.0;
    loop->outer = (negative ? !outerWhenPositive : outerWhenPositive) ? 1 : 0;
    patch->adjustLoopTravellingOrder(loop);
  }
  updateBoundingBoxWith(patch->getBox());
}

QRNPatch* QRNSkin::insSphere(const QRNReal3D& c, double r, int group,
                             const std::vector<std::vector<QRNLine*>>* loops, bool half)
{
  // Folding a folded number changes nothing, so insPatch and insArc may fold it again.
  group = foldGroup(group);
  auto* upper = new QRNSphere(this, c, r, true);
  auto* lower = new QRNSphere(this, c, r, false);
  if (!upper->init(true) || !lower->init(true)) {
    delete upper;
    delete lower;
    return nullptr;
  }
  // Each hemisphere is checked on its own, so a sphere of which one half exists gains only the
  // other.
  if (surfaceAlreadyExists(upper)) {
    delete upper;
    upper = nullptr;
  }
  if (surfaceAlreadyExists(lower)) {
    delete lower;
    lower = nullptr;
  }
  if (loops) {
    // With loops, a single hemisphere chosen by half carries them, and the pair above is not
    // needed.
    auto* own = new QRNSphere(this, c, r, half);
    const bool usable = own->init(true) && !surfaceAlreadyExists(own);
    delete upper;
    delete lower;
    if (!usable) {
      delete own;
      return nullptr;
    }
    QRNPatch* patch = insPatch(group);
    patch->surface = own;
    // On the lower hemisphere the sign that marks an outer loop is the opposite one, hence half as
    // the rule.
    insCurveLoops(patch, *loops, group, half, false);
    // Once for the patch: a reversal per loop would leave the orientation to
    // the parity of the loop count.
    if (!half && !loops->empty())
      patch->reverseLogicalOrientation(true);
    return patch;
  }
  // One closed edge serves both hemispheres and belongs to the group as a wire.
  QRNEdge* equator = insArc(r, r, 0.0, kTwoPi, c, QRNMatrix3D(), group);
  if (!equator) {
    delete upper;
    delete lower;
    return nullptr;
  }
  QRNPatch* last = nullptr;
  for (QRNSphere* hemisphere : {upper, lower}) {
    if (!hemisphere)
      continue;
    QRNPatch* patch = insPatch(group);
    patch->surface = hemisphere;
    auto* loop = new QRNLoop();
    // The upper patch travels the equator forward and the lower one backward, so the shared edge
    // has opposite senses in the two.
    loop->head = new QRNTract(equator, hemisphere == upper);
    loop->head->next = loop->head;
    patch->insLoop(loop);
    patch->adjustLoopTravellingOrder(loop);
    recordIncidence(patch, equator);
    if (hemisphere == lower)
      patch->reverseLogicalOrientation(true);
    updateBoundingBoxWith(patch->getBox());
    last = patch;
  }
  // Cyclic permutations of the axes turn the arcs into two further planes. Four quarter arcs in
  // each, starting at 0, 90, 180 and 270 degrees, make a great circle: eight arcs in all.
  const QRNMatrix3D yz(0, 0, 1, 1, 0, 0, 0, 1, 0);
  const QRNMatrix3D zx(0, 1, 0, 0, 0, 1, 1, 0, 0);
  for (const QRNMatrix3D* m : {&yz, &zx})
    for (double start : {0.0, kHalfPi, kPi, 3.0 * kHalfPi})
      insArc(r, r, start, kHalfPi, c, *m, group);
  // Null when both hemispheres were there already; the wires have been inserted all the same.
  return last;
}

QRNPatch* QRNSkin::insEllipsoid(const QRNReal3D& c, double r, int group, QRNReal3D& pole,
                                const std::vector<std::vector<QRNLine*>>* loops)
{
  group = foldGroup(group);
  // Null loops are refused, while an empty list is accepted and gives a patch without any loop.
  if (!loops)
    return nullptr;
  auto* surface = new QRNEllipsoid(this, c, QRNReal3D(r, r, r), QRNMatrix3D(), pole);
  if (!surface->init(true) || surfaceAlreadyExists(surface)) {
    delete surface;
    return nullptr;
  }
  QRNPatch* patch = insPatch(group);
  patch->surface = surface;
  if (loops->empty())
    return patch;
  insCurveLoops(patch, *loops, group, true, true);
  return patch;
}

bool QRNSkin::insTorus(QRNReal3D& c, double a, double b, const QRNMatrix3D& m, int group, QRNBox* box)
{
  QRNNURBSSurface* torus = QRNNURBSSurface::createWholeTorus(c, a, b, m, this);
  if (!torus)
    return false;
  if (!torus->init(true)) {
    delete torus;
    return false;
  }
  // Copied now because insSurface deletes the torus when an equal patch exists.
  const QRNBox torusBox = torus->getBoundingBox();
  if (!insSurface(torus, group, true)) {
    delete torus;
    return false;
  }
  updateBoundingBoxWith(torusBox);
  if (box)
    *box = torusBox;
  const QRNReal3D e1 = m.column(0);
  const QRNReal3D e2 = m.column(1);
  const QRNReal3D e3 = m.column(2);
  const QRNMatrix3D section13(e1, e3, e2);
  const QRNMatrix3D section32(e3, e2, e1);
  // The tube has radius b and its centre line radius a + b. With a = 2 and b = 1 the outermost
  // circle has radius 4, the top and bottom ones radius 3 at heights +1 and -1, and the tube
  // sections radius 1 at distance 3 from the centre.
  insArc(a + 2 * b, a + 2 * b, 0.0, kTwoPi, c, m, group);
  insArc(a + b, a + b, 0.0, kTwoPi, c + e3 * b, m, group);
  insArc(a + b, a + b, 0.0, kTwoPi, c - e3 * b, m, group);
  insArc(b, b, 0.0, kTwoPi, c - e1 * (a + b), section13, group);
  insArc(b, b, 0.0, kTwoPi, c + e2 * (a + b), section32, group);
  insArc(b, b, 0.0, kTwoPi, c - e2 * (a + b), section32, group);
  return true;
}

QRNPatch* QRNSkin::getPatch(int i)
{
  // Only sewn entities are counted; those still in the lists of newly inserted ones cannot be
  // reached by index.
  return itemAt(patchList, i);
}

QRNEdge* QRNSkin::getEdge(int i)
{
  return itemAt(edgeList, i);
}

QRNNode* QRNSkin::getNode(int i)
{
  return dynamic_cast<QRNNode*>(itemAt(nodeList, i));
}

QRNMeshCanonicalObj* QRNSkin::getCanonicalObj(int i)
{
  return dynamic_cast<QRNMeshCanonicalObj*>(itemAt(canonicalObjList, i));
}

std::vector<QRNReal3D> QRNSkin::getNormals()
{
  std::vector<QRNPatch*> patches;
  // Null entries are passed on as well, so positions agree with getPatch.
  patchList.forEach([&](QRNPatch* p) { patches.push_back(p); });
  return getNormals(patches);
}

std::vector<QRNReal3D> QRNSkin::getNormals(const std::vector<QRNPatch*>& patches)
{
  std::vector<QRNReal3D> out;
  for (QRNPatch* p : patches) {
    // Every patch yields two entries, the point at 2i and the vector at 2i + 1. One without a
    // surface adds default values, which keeps the later indices in step.
    QRNReal3D point, vector;
    if (p && p->surface)
      p->surface->getNormal(point, vector);
    out.push_back(point);
    out.push_back(vector);
  }
  return out;
}
