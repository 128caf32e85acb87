// The paver: grows triangles or quadrilaterals from the current edge of the
// first front loop and rewrites the front after each element. Every ring
// stays closed with the region still to mesh on its right in (u, v); loops
// split off are pushed at the head of the front and worked on next.

#include "PaverFrontIndex.h"
#include "PaverGeometry.h"

#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshLoop.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/SkinContext.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNSkinParameters.h>

#include <cassert>
#include <cmath>
#include <string>
#include <unordered_set>

using namespace PaverGeometry;

namespace {

void link(QRNMeshEdge* x, QRNMeshEdge* y)
{
  x->next = y;
  y->previous = x;
}

// Removes the out-and-back pair x, x->next; the edge that followed them, or
// null when they were the whole ring.
QRNMeshEdge* removePair(FrontEdits& front, QRNMeshEdge* x)
{
  // Requires that y end where x starts. The edge before x then ends where the one after y starts,
  // and the two can be joined directly.
  QRNMeshEdge* y = x->next;
  if (y->next == x) {
    front.erase(x);
    front.erase(y);
    return nullptr;
  }
  QRNMeshEdge* after = y->next;
  link(x->previous, after);
  front.erase(x);
  front.erase(y);
  return after;
}

bool outAndBack(const QRNMeshEdge* x) { return x->next && x->next != x && x->next->end == x->start; }

// Every ring closed: each next link present, each back link matching.
bool ringClosed(const QRNMeshEdge* start)
{
  // The set of visited edges ends the walk on a broken ring, which might otherwise circle without
  // coming back to start.
  std::unordered_set<const QRNMeshEdge*> seen;
  const QRNMeshEdge* e = start;
  while (e && seen.insert(e).second) {
    if (!e->next || e->next->previous != e || !e->start || !e->end)
      return false;
    e = e->next;
  }
  return e == start;
}

bool outsideRectangle(const QRNReal2D& uv, const double* r)
{
  // The rectangle is lowest u, lowest v, highest u, highest v; a point on its border counts as
  // inside.
  return uv.x < r[0] || uv.y < r[1] || uv.x > r[2] || uv.y > r[3];
}

// Every coordinate below the length and the squared length below its square.
bool shorterThan(const QRNReal3D& d, double length)
{
  return std::fabs(d.x) < length && std::fabs(d.y) < length && std::fabs(d.z) < length &&
         d.squaredNorm() < length * length;
}

bool withinQuadTolerance(const QRNReal3D& a, const QRNReal3D& b)
{
  const QRNReal3D d = a - b;
  return std::fabs(d.x) <= 1e-8 && std::fabs(d.y) <= 1e-8 && std::fabs(d.z) <= 1e-8;
}

// Setting vert makes ins2dPoint return this vertex instead of inserting another.
void pointAt(Mesh2DPoint& X, QRNMeshVert* v)
{
  X.vert = v;
  X.position = v->position;
  X.parameters = v->surfaceParameters;
}

}  // namespace

// Ends the front early. The index works on the loops, so it is emptied while they still exist.
void QRNMesh2D::endFront()
{
  if (frontIndex) {
    frontIndex->freeStrays(frontLoop, true);
    frontIndex->clear();
  }
  delLoop(frontLoop);
  removeConstraints();
}

// Takes the loop out of the list wherever it stands. Pass false for deleteEdges when its edges
// have been joined into another ring or erased already; otherwise edges still in use would go with
// it.
void QRNMesh2D::dropLoop(QRNMeshLoop* loop, bool deleteEdges)
{
  FrontEdits{frontIndex}.loopsChanged();
  if (frontLoop == loop) {
    frontLoop = loop->next;
  } else {
    for (QRNMeshLoop* l = frontLoop; l; l = l->next) {
      if (l->next == loop) {
        l->next = loop->next;
        break;
      }
    }
  }
  if (deleteEdges)
    FrontEdits{frontIndex}.eraseRing(loop);
  delete loop;
}

// A null current is what removePair returns for a ring that is used up: the loop goes and there
// are no edges left to erase.
void QRNMesh2D::settleLoop(QRNMeshLoop* loop, QRNMeshEdge* current)
{
  FrontEdits{frontIndex}.loopsChanged();
  if (current)
    loop->current = current;
  else
    dropLoop(loop, false);
}

// A null current means that the split-off ring vanished, so nothing is pushed. The new loop takes
// the patch of the loop at the head of the front.
QRNMeshLoop* QRNMesh2D::pushLoop(QRNMeshEdge* current)
{
  if (!current)
    return nullptr;
  FrontEdits{frontIndex}.loopsChanged();
  return insLoop(current, frontLoop ? frontLoop->patch : nullptr, false);
}

QRNMeshVert* QRNMesh2D::ins2dPoint(Mesh2DPoint& point)
{
  if (!point.vert) {
    // An unchanged count after insVert shows that an existing vertex was returned.
    const auto before = numVertices;
    point.vert = insVert(point.parameters, point.position, true, true);
    // A vertex found at the place takes the new (u, v).
    if (frontIndex && numVertices == before)
      frontIndex->refile(point.vert);
  }
  return point.vert;
}

// Runs one step at a time until no loop is left. Returns -1 for no front, a broken ring, an abort
// or a failed step; otherwise the number of elements, which may be partial if the user cancels or
// declines a higher limit. Every early end after the rings are checked goes through endFront, so
// no half-used front remains.
int QRNMesh2D::meshByAdvancingFront(QRNComputation& computation)
{
  if (!frontLoop)
    return -1;
  for (const QRNMeshLoop* l = frontLoop; l; l = l->next) {
    if (!l->current || !ringClosed(l->current)) {
      endFront();
      return -1;
    }
  }
  // The front's place index for this run, forgotten on every way out.
  PaverFrontIndex index(frontLoop, settings.length);
  frontIndex = &index;
  // Declared after index and so destroyed before it: frontIndex is null by the time the index
  // goes.
  const struct Forget
  {
    PaverFrontIndex*& slot;
    ~Forget() { slot = nullptr; }
  } forget{frontIndex};
  aborted = false;
  const int defaultLimit = 100000;
  // Read afresh each round, because the limit may have been raised in between.
  auto limit = [&]() { return parameters ? parameters->maxNumTriPerPatch : defaultLimit; };
  computation.setTotal(limit());
  while (frontLoop) {
    const int count = numTriangles + numQuadrilaterals;
    const int N = limit();
    if (count >= N) {
      // Past the largest accepted limit the doubled value is not asked for.
      const bool canRaise = N <= SkinContext::kMostTrianglesPerPatch / 2;
      if (canRaise && SkinContext::MessageYesNo(("Exceeded maximum number of elements per surface (" +
                                             std::to_string(N) + ")\n\nDo you want to increase the maximum number to " +
                                             std::to_string(2 * N) + "?")
                                                .c_str())) {
        if (parameters)
          parameters->maxNumTriPerPatch = 2 * N;
        computation.setTotal(2 * N);
      } else {
        endFront();
        return count;
      }
    }
    if (aborted) {
      aborted = false;
      endFront();
      return -1;
    }
    // A step returns 0 when it only tidied the front, 1 when it made an element and 2 when it
    // failed.
    const int r = settings.quadrilaterals ? advanceFrontWithQuad() : advanceFrontWithTri();
    index.freeStrays(frontLoop, false);
    assert(index.matches(frontLoop));
    if (r > 1) {
      endFront();
      return -1;
    }
    const int made = numTriangles + numQuadrilaterals;
    if (computation.setProgress(made)) {
      endFront();
      return made;
    }
  }
  index.freeStrays(frontLoop, true);
  return numTriangles + numQuadrilaterals;
}

namespace {

// The start shared by both steps: 0 when the step is over (a two-edge loop
// dropped, or a current edge of coincident ends passed behind the other
// loops), 1 when it goes on.
template <typename Coincide>
int startStep(QRNMeshLoop*& front, FrontEdits edits, Coincide coincideEnds)
{
  QRNMeshLoop* L = front;
  QRNMeshEdge* e = L->current;
  // Two edges enclose nothing, so the loop is finished. A loop marked singleSegment is excused
  // from this once, as the mark is cleared just below.
  if (e->next->next == e && !L->singleSegment) {
    front = L->next;
    edits.eraseRing(L);
    delete L;
    return 0;
  }
  L->singleSegment = false;
  if (coincideEnds(e->start->position, e->end->position)) {
    // A ring whose every edge has coincident ends encloses nothing: passing
    // its edges over would never end.
    const QRNMeshEdge* f = e->next;
    while (f != e && coincideEnds(f->start->position, f->end->position))
      f = f->next;
    if (f == e) {
      front = L->next;
      edits.eraseRing(L);
      delete L;
      return 0;
    }
    // The degenerate edge stays in the ring; work moves to the next edge, and the loop goes to the
    // tail so that the others get their turn.
    L->current = e->next;
    if (L->next) {
      front = L->next;
      QRNMeshLoop* last = front;
      while (last->next)
        last = last->next;
      last->next = L;
      L->next = nullptr;
    }
    return 0;
  }
  return 1;
}

}  // namespace

// Picks the third vertex over the current edge, snaps it to the front where needed, and hands over
// to the method that fits where it landed.
int QRNMesh2D::advanceFrontWithTri()
{
  if (!startStep(frontLoop, FrontEdits{frontIndex}, [](const QRNReal3D& x, const QRNReal3D& y) { return coincide(x, y); }))
    return 0;
  QRNMeshLoop* L = frontLoop;
  Mesh2DPoint P;
  if (settings.kind == QRNMesh2DSettings::PAVER) {
    QRNMeshEdge* e = L->current;
    // Passes over a short edge that starts inside this mesh: at length 10, one under 8. The mark
    // -2.0 on the next edge stops that one from being passed over in turn, and is taken off when
    // it is used.
    if (e->skip != -2.0 && e->start->mesh == this &&
        shorterThan(e->start->position - e->end->position, 0.8 * settings.length)) {
      L->current = e->next;
      L->current->skip = -2.0;
    }
    e->skip = 0.0;
    if (!computeThirdVertexForEquilateralTri(P))
      pointAt(P, L->current->previous->start);
  } else if (settings.kind == QRNMesh2DSettings::ISOPARAM) {
    computeThirdVertexForIsoparametricTri(P);
  } else {
    return 2;
  }
  QRNMeshLoop* loop = nullptr;
  QRNMeshEdge* edge = nullptr;
  bool snapped = vertexBestApproximating(P, loop, edge, false);
  // Every hit changes the candidate, so it has to be tested again. The cap of 21 rounds ends a
  // search that keeps jumping between vertices.
  for (int attempt = 0; attempt < 21; ++attempt) {
    QRNMeshLoop* hitLoop = nullptr;
    QRNMeshEdge* hitEdge = nullptr;
    if (checkFrontIntersection(P, hitLoop, hitEdge) != 0) {
      loop = hitLoop;
      edge = hitEdge;
      snapped = true;
      continue;
    }
    if (snapped) {
      if (!edge)
        return addXYTriToLoop(P);
      findBestEdge(loop, edge);
      // A vertex on another loop joins the two rings into one; a vertex on the same loop cuts its
      // ring in two.
      return loop != L ? fuseLoopsWithTri(loop, edge) : breakLoopWithTri(edge);
    }
    if (!checkFrontProximity(P, loop, edge))
      return addXYTriToLoop(P);
    snapped = true;
  }
  L->current = L->current->next;
  return 2;
}

// Finds two points, C over the start of the current edge and D over its end, for the quadrilateral
// b, a, C, D. If the two fall together or one has to be given up, a triangle is made instead.
int QRNMesh2D::advanceFrontWithQuad()
{
  if (!startStep(frontLoop, FrontEdits{frontIndex}, withinQuadTolerance))
    return 0;
  QRNMeshLoop* L = frontLoop;
  QRNMeshEdge* e = L->current;
  Mesh2DPoint C, D;
  QRNMeshLoop* loopC = nullptr;
  QRNMeshLoop* loopD = nullptr;
  QRNMeshEdge* edgeC = nullptr;
  QRNMeshEdge* edgeD = nullptr;
  bool snapC = false, snapD = false;
  if (settings.kind == QRNMesh2DSettings::PAVER) {
    if (!computeVerticesForEquilateralQuad(C, D)) {
      pointAt(C, e->previous->start);
      pointAt(D, e->next->end);
    }
    // Kept because snapping may overwrite both points. If they collapse onto each other or onto
    // the edge, the search starts again from these.
    const Mesh2DPoint computedC = C, computedD = D;
    snapC = vertexBestApproximating(C, loopC, edgeC, true);
    snapD = vertexBestApproximating(D, loopD, edgeD, true);
    const QRNReal3D& A = e->start->position;
    const QRNReal3D& B = e->end->position;
    if (withinQuadTolerance(C.position, D.position) || withinQuadTolerance(C.position, A) ||
        withinQuadTolerance(C.position, B) || withinQuadTolerance(D.position, A) ||
        withinQuadTolerance(D.position, B)) {
      C = computedC;
      D = computedD;
      loopC = loopD = nullptr;
      edgeC = edgeD = nullptr;
      snapC = vertexBestApproximating(C, loopC, edgeC, false);
      snapD = vertexBestApproximating(D, loopD, edgeD, false);
    }
  } else if (settings.kind == QRNMesh2DSettings::ISOPARAM) {
    computeVerticesForIsoparametricQuad(C, D);
    snapC = vertexBestApproximating(C, loopC, edgeC, true);
    snapD = vertexBestApproximating(D, loopD, edgeD, true);
  } else {
    return 2;
  }

  const QRNReal2D ua = e->start->surfaceParameters, ub = e->end->surfaceParameters;
  auto copyC = [&]() {
    D = C;
    snapD = snapC;
    loopD = loopC;
    edgeD = edgeC;
  };
  auto copyD = [&]() {
    C = D;
    snapC = snapD;
    loopC = loopD;
    edgeC = edgeD;
  };
  // Going a, b, D, C, each corner must turn right, as the open region lies to the right of the
  // edge. With a (0,0) and b (1,0), D at (1,-1) gives -1 and stays, while D at (1,1) gives +1 and
  // is replaced by C. A point that fails takes the other's place, which leaves a triangle.
  if (!coincide(C.position, D.position)) {
    if (cross2(ub - ua, D.parameters - ub) > 0.0)
      copyC();
    else if (cross2(ub - ua, C.parameters - ua) > 0.0)
      copyD();
    else if (cross2(C.parameters - D.parameters, ua - C.parameters) > 0.0)
      copyC();
    else if (cross2(D.parameters - ub, C.parameters - D.parameters) > 0.0)
      copyD();
  }

  // Both start at 1 so that each point is tested at least once; afterwards only a point that was
  // hit is tested again.
  int hitC = 1, hitD = 1;
  int attempt = 0;
  for (; attempt < 21 && (hitC || hitD); ++attempt) {
    if (hitC) {
      QRNMeshLoop* l = nullptr;
      QRNMeshEdge* f = nullptr;
      hitC = checkFrontIntersection(C, l, f);
      if (hitC) {
        loopC = l;
        edgeC = f;
        snapC = true;
      }
    }
    if (hitD) {
      QRNMeshLoop* l = nullptr;
      QRNMeshEdge* f = nullptr;
      hitD = checkFrontIntersection(D, l, f);
      if (hitD) {
        loopD = l;
        edgeD = f;
        snapD = true;
      }
    }
    // The side from C to D is tested only once both points are clear, and a hit there sends the
    // point concerned round again.
    if (!hitC && !hitD && !coincide(C.position, D.position)) {
      QRNMeshLoop *lC = nullptr, *lD = nullptr;
      QRNMeshEdge *fC = nullptr, *fD = nullptr;
      checkFrontIntersection(C, D, hitC, hitD, lC, fC, lD, fD);
      if (hitC) {
        loopC = lC;
        edgeC = fC;
        snapC = true;
      }
      if (hitD) {
        loopD = lD;
        edgeD = fD;
        snapD = true;
      }
    }
  }
  if (hitC || hitD) {
    L->current = e->next;
    return 2;
  }

  if (!snapC && !snapD)
    return addXYQuadToLoop(C, D);
  if (coincide(C.position, D.position)) {
    // The one snapped of the two names the vertex.
    if (!snapC)
      copyD();
    if (!edgeC)
      return addXYTriToLoop(C);
    if (loopC != L)
      return fuseLoopsWithTri(loopC, edgeC);
    return breakLoopWithTri(edgeC);
  }
  // From here the choice depends on which points lie on the front. A point on another loop is
  // joined by a triangle alone, which merges the rings first and leaves quadrilaterals to later
  // steps.
  if (!snapC) {
    if (edgeD && loopD != L)
      return fuseLoopsWithTri(loopD, edgeD);
    if (edgeD)
      return breakLoopWithQuadVertD(edgeD, C);
    return addXYQuadToLoop(C, D);
  }
  if (!snapD) {
    if (edgeC && loopC != L)
      return fuseLoopsWithTri(loopC, edgeC);
    if (edgeC)
      return breakLoopWithQuadVertC(edgeC, D);
    return addXYQuadToLoop(C, D);
  }
  if (!edgeC)
    return edgeD ? addXYTriToLoop(C) : addXYQuadToLoop(C, D);
  if (!edgeD)
    return addXYTriToLoop(D);
  if (loopC != L)
    return fuseLoopsWithTri(loopC, edgeC);
  if (loopD != L)
    return fuseLoopsWithTri(loopD, edgeD);
  return breakLoopWithQuad(edgeC, edgeD);
}

// The current edge is reused: a to b becomes a to v and v to b, so the ring grows by one edge.
// Work moves on to the edge after them.
int QRNMesh2D::addXYTriToLoop(Mesh2DPoint& P)
{
  FrontEdits front{frontIndex};
  QRNMeshLoop* L = frontLoop;
  QRNMeshEdge* e = L->current;
  // Tested before ins2dPoint, so a rejected point adds no vertex.
  if (outsideRectangle(P.parameters, boundingRectangle))
    return 2;
  QRNMeshVert* a = e->start;
  QRNMeshVert* b = e->end;
  QRNMeshVert* v = ins2dPoint(P);
  if (!insTri(b, a, v))
    return 2;
  QRNMeshEdge* av = front.make(a, v);
  QRNMeshEdge* p = e->previous;
  link(p, av);
  link(av, e);
  front.setStart(e, v);
  L->current = e->next;
  return 1;
}

// The edge is replaced by a to C, C to D and D to b, the last one being the old edge with a new
// start. A ring of four edges becomes one of six.
int QRNMesh2D::addXYQuadToLoop(Mesh2DPoint& C, Mesh2DPoint& D)
{
  FrontEdits front{frontIndex};
  QRNMeshLoop* L = frontLoop;
  QRNMeshEdge* e = L->current;
  if (outsideRectangle(C.parameters, boundingRectangle) || outsideRectangle(D.parameters, boundingRectangle))
    return 2;
  QRNMeshVert* vC = ins2dPoint(C);
  QRNMeshVert* vD = ins2dPoint(D);
  // Both points may resolve to one vertex. C already carries it, so the triangle adds no other.
  if (vC == vD)
    return addXYTriToLoop(C);
  QRNMeshVert* a = e->start;
  QRNMeshVert* b = e->end;
  if (!insQuad(b, a, vC, vD))
    return 2;
  QRNMeshEdge* aC = front.make(a, vC);
  QRNMeshEdge* CD = front.make(vC, vD);
  link(e->previous, aC);
  link(aC, CD);
  link(CD, e);
  front.setStart(e, vD);
  L->current = e->next;
  return 1;
}

// Closes the corner at a with the previous edge, which then runs from its own start to b. The ring
// loses one edge.
int QRNMesh2D::addLeftTriToLoop()
{
  FrontEdits front{frontIndex};
  QRNMeshLoop* L = frontLoop;
  QRNMeshEdge* e = L->current;
  QRNMeshEdge* p = e->previous;
  QRNMeshEdge* n = e->next;
  QRNMeshVert* c = p->start;
  // The previous edge starts where the next one ends, so the three edges already enclose a
  // triangle.
  if (c == n->end)
    return addLeftRightTriToLoop();
  if (!insTri(e->end, e->start, c))
    return 2;
  front.setEnd(p, e->end);
  link(p, n);
  front.erase(e);
  L->current = n;
  return 1;
}

int QRNMesh2D::addRightTriToLoop()
{
  FrontEdits front{frontIndex};
  QRNMeshLoop* L = frontLoop;
  QRNMeshEdge* e = L->current;
  QRNMeshEdge* p = e->previous;
  QRNMeshEdge* n = e->next;
  QRNMeshVert* d = n->end;
  if (d == p->start)
    return addLeftRightTriToLoop();
  if (!insTri(e->end, e->start, d))
    return 2;
  QRNMeshEdge* nn = n->next;
  front.setEnd(e, d);
  link(e, nn);
  front.erase(n);
  // The new edge a to d may be followed by one straight back to a. That pair encloses nothing and
  // is removed.
  if (nn->end == e->start && nn != e)
    settleLoop(L, removePair(front, e));
  else
    L->current = nn;
  return 1;
}

// Previous, current and next edge form a closed triangle hanging on the ring at one vertex. All
// three go and the rest of the ring is joined up at that vertex.
int QRNMesh2D::addLeftRightTriToLoop()
{
  FrontEdits front{frontIndex};
  QRNMeshLoop* L = frontLoop;
  QRNMeshEdge* e = L->current;
  QRNMeshEdge* p = e->previous;
  QRNMeshEdge* n = e->next;
  if (n->next == p)
    return addLoopToMesh();
  QRNMeshVert* c = p->start;
  if (!insTri(e->end, e->start, c))
    return 2;
  QRNMeshEdge* pp = p->previous;
  QRNMeshEdge* nn = n->next;
  link(pp, nn);
  front.erase(p);
  front.erase(e);
  front.erase(n);
  L->current = nn;
  return 1;
}

// Turns a whole ring of three or four edges into one element and drops the loop with its edges.
// Any other size makes nothing and returns 0.
int QRNMesh2D::addLoopToMesh()
{
  QRNMeshLoop* L = frontLoop;
  QRNMeshEdge* e = L->current;
  const int size = ringSize(e, 4);
  QRNMeshVert* a = e->start;
  QRNMeshVert* b = e->end;
  QRNMeshVert* d = e->next->end;
  QRNMeshVert* c = e->previous->start;
  if (size == 3) {
    if (!insTri(b, a, d))
      return 2;
  } else if (size == 4) {
    if (!insQuad(b, a, c, d))
      return 2;
  } else {
    return 0;
  }
  dropLoop(L, true);
  return 1;
}

// Joins the loop of f to the current one through a triangle on f's start g. The result is one
// ring: previous edge, a to g, all of the other loop, g to b, next edge.
int QRNMesh2D::fuseLoopsWithTri(QRNMeshLoop* other, QRNMeshEdge* f)
{
  FrontEdits front{frontIndex};
  QRNMeshLoop* L = frontLoop;
  QRNMeshEdge* e = L->current;
  QRNMeshEdge* p = e->previous;
  QRNMeshEdge* n = e->next;
  QRNMeshVert* a = e->start;
  QRNMeshVert* b = e->end;
  QRNMeshVert* g = f->start;
  if (!insTri(b, a, g))
    return 2;
  QRNMeshEdge* fp = f->previous;
  front.setStart(e, g);
  link(fp, e);
  QRNMeshEdge* ag = front.make(a, g);
  link(p, ag);
  link(ag, f);
  // The other loop's edges now belong to this ring, so only the loop object is deleted.
  dropLoop(other, false);
  QRNMeshEdge* current = n;
  // Where the new side a-g runs straight back along an edge already there, the pair is removed.
  // The block below does the same for g-b, and moves current on if the pair took the next edge.
  if (p->start == g)
    removePair(front, p);
  else if (f->end == a)
    removePair(front, ag);
  if (fp->start == b) {
    QRNMeshEdge* after = removePair(front, fp);
    if (n == fp)
      current = after;
  } else if (n->end == g) {
    current = removePair(front, e);
  }
  settleLoop(L, current);
  return 1;
}

int QRNMesh2D::fuseLoopsWithQuad(QRNMeshLoop* other, QRNMeshEdge* f)
{
  FrontEdits front{frontIndex};
  QRNMeshLoop* L = frontLoop;
  QRNMeshEdge* e = L->current;
  QRNMeshEdge* p = e->previous;
  QRNMeshEdge* n = e->next;
  QRNMeshVert* g = f->start;
  QRNMeshVert* h = f->end;
  // Here f is the far side of the quadrilateral. Both old edges are reused, f as a to h and e as g
  // to b, so the two rings join without a new edge.
  if (!insQuad(e->end, e->start, h, g))
    return 2;
  QRNMeshEdge* fp = f->previous;
  front.setStart(f, e->start);
  link(p, f);
  front.setStart(e, g);
  link(fp, e);
  dropLoop(other, false);
  L->current = n;
  return 1;
}

// Cuts the ring at g, the start of f. With eight edges, e the first and f the fifth, one ring gets
// a to g and edges five to eight, the other edges two to four and g to b: five and four. If g is
// next to the edge there is nothing to cut, and the corner methods take over.
int QRNMesh2D::breakLoopWithTri(QRNMeshEdge* f)
{
  FrontEdits front{frontIndex};
  QRNMeshLoop* L = frontLoop;
  QRNMeshEdge* e = L->current;
  QRNMeshEdge* p = e->previous;
  QRNMeshEdge* n = e->next;
  if (f == n->next)
    return addRightTriToLoop();
  if (f == p)
    return addLeftTriToLoop();
  QRNMeshVert* a = e->start;
  QRNMeshVert* b = e->end;
  QRNMeshVert* g = f->start;
  if (!insTri(b, a, g))
    return 2;
  QRNMeshEdge* fp = f->previous;
  QRNMeshEdge* gb = front.make(g, b);
  link(fp, gb);
  link(gb, n);
  front.setEnd(e, g);
  link(e, f);
  // The ring of e keeps the loop.
  QRNMeshEdge* current = e;
  if (p->start == g)
    current = removePair(front, p);
  else if (f->end == a)
    current = removePair(front, e);
  settleLoop(L, current);
  // The ring of g->b is a new loop.
  QRNMeshEdge* newCurrent = n;
  if (fp->start == b)
    newCurrent = removePair(front, fp);
  else if (n->end == g)
    newCurrent = removePair(front, gb);
  pushLoop(newCurrent);
  return 1;
}

// Uses the previous edge as the second side. Vertex a leaves the front and the number of edges
// stays the same.
int QRNMesh2D::addLeftQuadToLoop(Mesh2DPoint& D)
{
  FrontEdits front{frontIndex};
  QRNMeshLoop* L = frontLoop;
  QRNMeshEdge* e = L->current;
  QRNMeshEdge* p = e->previous;
  if (outsideRectangle(D.parameters, boundingRectangle))
    return 2;
  QRNMeshVert* vD = ins2dPoint(D);
  if (!insQuad(e->end, e->start, p->start, vD))
    return 2;
  front.setEnd(p, vD);
  front.setStart(e, vD);
  L->current = e->next;
  return 1;
}

// The mirror case with the next edge: b leaves the front, and e and n are re-aimed through the new
// vertex.
int QRNMesh2D::addRightQuadToLoop(Mesh2DPoint& C)
{
  FrontEdits front{frontIndex};
  QRNMeshLoop* L = frontLoop;
  QRNMeshEdge* e = L->current;
  QRNMeshEdge* n = e->next;
  if (outsideRectangle(C.parameters, boundingRectangle))
    return 2;
  QRNMeshVert* vC = ins2dPoint(C);
  if (!insQuad(e->end, e->start, vC, n->end))
    return 2;
  front.setEnd(e, vC);
  front.setStart(n, vC);
  L->current = n;
  return 1;
}

// Three edges of the ring in a row, ending with the current one, become sides; the current edge is
// reused as the fourth and the ring loses two.
int QRNMesh2D::addLeftLeftQuadToLoop()
{
  FrontEdits front{frontIndex};
  QRNMeshLoop* L = frontLoop;
  QRNMeshEdge* e = L->current;
  if (ringSize(e, 4) == 4)
    return addLoopToMesh();
  QRNMeshEdge* p = e->previous;
  QRNMeshEdge* pp = p->previous;
  QRNMeshEdge* n = e->next;
  QRNMeshVert* c = p->start;
  QRNMeshVert* c2 = pp->start;
  if (!insQuad(e->end, e->start, c, c2))
    return 2;
  QRNMeshEdge* ppp = pp->previous;
  front.setStart(e, c2);
  link(ppp, e);
  front.erase(p);
  front.erase(pp);
  // The next edge may run straight back along the new side; then both are removed.
  if (n->end == c2)
    settleLoop(L, removePair(front, e));
  else
    L->current = n;
  return 1;
}

// The same with the two edges that follow. Work stays on the new side, unless the previous edge
// runs back along it and the pair is removed.
int QRNMesh2D::addRightRightQuadToLoop()
{
  FrontEdits front{frontIndex};
  QRNMeshLoop* L = frontLoop;
  QRNMeshEdge* e = L->current;
  if (ringSize(e, 4) == 4)
    return addLoopToMesh();
  QRNMeshEdge* p = e->previous;
  QRNMeshEdge* n = e->next;
  QRNMeshEdge* nn = n->next;
  QRNMeshVert* d = n->end;
  QRNMeshVert* d2 = nn->end;
  if (!insQuad(e->end, e->start, d2, d))
    return 2;
  QRNMeshEdge* nnn = nn->next;
  front.setEnd(e, d2);
  link(e, nnn);
  front.erase(n);
  front.erase(nn);
  if (p->start == d2) {
    QRNMeshEdge* after = removePair(front, p);
    settleLoop(L, after ? after->next : nullptr);
  } else {
    L->current = e;
  }
  return 1;
}

// Previous, current and next edge become three sides. The previous one is stretched to the far end
// of the next as the new front, so the ring loses two edges.
int QRNMesh2D::addLeftRightQuadToLoop()
{
  FrontEdits front{frontIndex};
  QRNMeshLoop* L = frontLoop;
  QRNMeshEdge* e = L->current;
  const int size = ringSize(e, 4);
  if (size == 3 || size == 4)
    return addLoopToMesh();
  QRNMeshEdge* p = e->previous;
  QRNMeshEdge* n = e->next;
  QRNMeshEdge* nn = n->next;
  if (!insQuad(e->end, e->start, p->start, n->end))
    return 2;
  front.setEnd(p, n->end);
  link(p, nn);
  front.erase(e);
  front.erase(n);
  L->current = nn;
  return 1;
}

// C is the start of f and D is new. The ring is cut at g: one part goes on through a to g, the
// other through g to D and D to b.
int QRNMesh2D::breakLoopWithQuadVertC(QRNMeshEdge* f, Mesh2DPoint& D)
{
  FrontEdits front{frontIndex};
  QRNMeshLoop* L = frontLoop;
  QRNMeshEdge* e = L->current;
  QRNMeshEdge* p = e->previous;
  QRNMeshEdge* n = e->next;
  if (f == p)
    return addLeftQuadToLoop(D);
  if (outsideRectangle(D.parameters, boundingRectangle))
    return 2;
  QRNMeshVert* a = e->start;
  QRNMeshVert* g = f->start;
  QRNMeshVert* vD = ins2dPoint(D);
  if (!insQuad(e->end, a, g, vD))
    return 2;
  QRNMeshEdge* fp = f->previous;
  QRNMeshEdge* ag = front.make(a, g);
  QRNMeshEdge* gD = front.make(g, vD);
  link(p, ag);
  link(ag, f);
  link(fp, gD);
  link(gD, e);
  front.setStart(e, vD);
  // Here f runs from g straight back to a, so it cancels the new a to g; the part ending with the
  // previous edge remains.
  if (f->end == a)
    removePair(front, ag);
  L->current = p;
  pushLoop(n);
  return 1;
}

// D is the start of f and C is new. The part with the previous edge gets a to C and C to g, while
// the old edge, now g to b, closes the other part.
int QRNMesh2D::breakLoopWithQuadVertD(QRNMeshEdge* f, Mesh2DPoint& C)
{
  FrontEdits front{frontIndex};
  QRNMeshLoop* L = frontLoop;
  QRNMeshEdge* e = L->current;
  QRNMeshEdge* p = e->previous;
  QRNMeshEdge* n = e->next;
  QRNMeshEdge* fp = f->previous;
  if (fp == n)
    return addRightQuadToLoop(C);
  if (outsideRectangle(C.parameters, boundingRectangle))
    return 2;
  QRNMeshVert* a = e->start;
  QRNMeshVert* b = e->end;
  QRNMeshVert* g = f->start;
  QRNMeshVert* vC = ins2dPoint(C);
  if (!insQuad(b, a, vC, g))
    return 2;
  QRNMeshEdge* aC = front.make(a, vC);
  QRNMeshEdge* Cg = front.make(vC, g);
  link(p, aC);
  link(aC, Cg);
  link(Cg, f);
  front.setStart(e, g);
  link(fp, e);
  L->current = p;
  QRNMeshEdge* newCurrent = fp->start == b ? removePair(front, fp) : n;
  pushLoop(newCurrent);
  return 1;
}

// Here f itself is the side opposite the current edge, from D to C. It becomes a to C and e
// becomes D to b, so the ring is cut in two without a new edge.
int QRNMesh2D::breakLoopWithQuad(QRNMeshEdge* f)
{
  FrontEdits front{frontIndex};
  QRNMeshLoop* L = frontLoop;
  QRNMeshEdge* e = L->current;
  QRNMeshEdge* p = e->previous;
  QRNMeshEdge* n = e->next;
  QRNMeshEdge* fp = f->previous;
  // If f is only one edge away from the current one, the edge between them is a third side and one
  // of the parts would be empty.
  if (f->next == p)
    return addLeftLeftQuadToLoop();
  if (fp == n)
    return addRightRightQuadToLoop();
  QRNMeshVert* a = e->start;
  QRNMeshVert* b = e->end;
  QRNMeshVert* gD = f->start;
  QRNMeshVert* gC = f->end;
  if (!insQuad(b, a, gC, gD))
    return 2;
  front.setStart(e, gD);
  link(fp, e);
  front.setStart(f, a);
  link(p, f);
  QRNMeshEdge* newCurrent = n;
  if (fp->start == b)
    newCurrent = removePair(front, fp);
  QRNMeshEdge* current = f;
  if (f->next->end == a)
    current = removePair(front, f);
  // The current loop is settled first because pushLoop puts the new one in front of it.
  settleLoop(L, current);
  pushLoop(newCurrent);
  return 1;
}

// C is the start of the previous edge and D the start of f. The previous edge becomes C to D and
// leads into f; the current edge becomes D to b and closes the part with the next edge.
int QRNMesh2D::breakLoopWithLeftQuad(QRNMeshEdge* f)
{
  FrontEdits front{frontIndex};
  QRNMeshLoop* L = frontLoop;
  QRNMeshEdge* e = L->current;
  QRNMeshEdge* p = e->previous;
  QRNMeshEdge* n = e->next;
  QRNMeshEdge* fp = f->previous;
  if (fp == n)
    return addLeftRightQuadToLoop();
  QRNMeshVert* b = e->end;
  QRNMeshVert* g = f->start;
  if (!insQuad(b, e->start, p->start, g))
    return 2;
  front.setStart(e, g);
  link(fp, e);
  front.setEnd(p, g);
  link(p, f);
  L->current = p;
  pushLoop(fp->start == b ? removePair(front, fp) : n);
  return 1;
}

// D is the end of the next edge and C the start of f. The current edge becomes a to C and leads
// into f; the next edge becomes C to D and closes the other part.
int QRNMesh2D::breakLoopWithRightQuad(QRNMeshEdge* f)
{
  FrontEdits front{frontIndex};
  QRNMeshLoop* L = frontLoop;
  QRNMeshEdge* e = L->current;
  QRNMeshEdge* p = e->previous;
  QRNMeshEdge* n = e->next;
  if (f == p)
    return addLeftRightQuadToLoop();
  QRNMeshVert* a = e->start;
  QRNMeshVert* g = f->start;
  if (!insQuad(e->end, a, g, n->end))
    return 2;
  QRNMeshEdge* fp = f->previous;
  front.setEnd(e, g);
  link(e, f);
  front.setStart(n, g);
  link(fp, n);
  if (f->end == a)
    removePair(front, e);
  L->current = p;
  pushLoop(n);
  return 1;
}

// C and D lie at two separate places on the ring, so it can fall into three parts, along a-C, C-D
// and D-b. With twelve edges, e the first, D at the start of the fourth and C at the start of the
// eighth, the parts have six, five and three.
int QRNMesh2D::breakLoopWithQuad(QRNMeshEdge* fC, QRNMeshEdge* fD)
{
  FrontEdits front{frontIndex};
  QRNMeshLoop* L = frontLoop;
  QRNMeshEdge* e = L->current;
  QRNMeshEdge* p = e->previous;
  QRNMeshEdge* n = e->next;
  QRNMeshVert* gC = fC->start;
  QRNMeshVert* gD = fD->start;
  // These cases must come first: where C and D are joined by an edge, or one of them is next to
  // the current edge, fewer than three parts result.
  if (fD->end == gC)
    return breakLoopWithQuad(fD);
  if (fD->previous == n)
    return breakLoopWithRightQuad(fC);
  if (fC == p)
    return breakLoopWithLeftQuad(fD);
  QRNMeshVert* a = e->start;
  QRNMeshVert* b = e->end;
  if (!insQuad(b, a, gC, gD))
    return 2;
  QRNMeshEdge* fDp = fD->previous;
  QRNMeshEdge* fCp = fC->previous;
  front.setStart(e, gD);
  link(fDp, e);
  QRNMeshEdge* aC = front.make(a, gC);
  link(p, aC);
  link(aC, fC);
  QRNMeshEdge* CD = front.make(gC, gD);
  link(fCp, CD);
  link(CD, fD);
  QRNMeshEdge* afterE = n;
  if (fDp->start == b)
    afterE = removePair(front, fDp);
  QRNMeshEdge* ringA = aC;
  if (fC->end == a)
    ringA = removePair(front, aC) ? p : nullptr;
  // A part of just two edges running out and back encloses nothing. When the parts along a-C and
  // C-D are both like that, they are erased and the loop goes on with the third alone.
  const bool ringAPair = ringA && outAndBack(ringA) && ringA->next->next == ringA;
  const bool ringCDPair = outAndBack(CD) && CD->next->next == CD;
  if (ringAPair && ringCDPair) {
    removePair(front, ringA);
    removePair(front, CD);
    settleLoop(L, afterE);
    return 1;
  }
  settleLoop(L, ringA ? p : nullptr);
  // Two parts become new loops; the one along D-b is pushed last and so stands at the head, to be
  // worked on next.
  pushLoop(CD);
  pushLoop(afterE);
  return 1;
}
