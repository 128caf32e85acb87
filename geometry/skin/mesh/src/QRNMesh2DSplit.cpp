// Splitting element sides and elements, cutting quadrilaterals, and the
// reverse: removing vertices of valence two or three and collapsing short
// sides. New elements are made before the old ones go, so that the corners
// they keep are never deleted and made again.

#include "MeshSideHelpers.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

using namespace MeshSides;

namespace {

// Long tag given to the wires and elements that a split makes when the caller asks for marking.
constexpr std::int32_t kMarkTag = 5555;

// Projects p on the line through a and b, then clamps the parameter so that the nearest point
// stays on the segment. With a = (0,0,0), b = (10,0,0) and p = (13,4,0), t is 1.3, clamped to 1,
// and the distance is measured from b: 5. A segment of zero length leaves t at 0, which avoids the
// division and measures from a.
double pointSegmentDistance(const QRNReal3D& p, const QRNReal3D& a, const QRNReal3D& b)
{
  const QRNReal3D d = b - a;
  const double l2 = d.squaredNorm();
  double t = l2 > 0.0 ? (p - a).dot(d) / l2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return (p - (a + d * t)).norm();
}

// The last test needs a length below 1e-8, which is stricter than the tests per axis: a difference
// of 0.9e-8 on two axes passes those, but its squared length of 1.62e-16 fails.
bool coincides(const QRNReal3D& a, const QRNReal3D& b)
{
  const QRNReal3D d = a - b;
  return std::fabs(d.x) <= 1e-8 && std::fabs(d.y) <= 1e-8 && std::fabs(d.z) <= 1e-8 && d.squaredNorm() < 1e-16;
}

// Puts v between a and b wherever the two stand next to each other in the edge's vertex list, in
// either order: A, B, C becomes A, V, B, C.
void relistBetween(QRNEdge* edge, const QRNMeshVert* a, const QRNMeshVert* b, QRNMeshVert* v)
{
  std::vector<QRNMeshVert*> entries;
  edge->meshVertices.forEach([&](QRNMeshVert* x) { entries.push_back(x); });
  std::vector<QRNMeshVert*> next;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    next.push_back(entries[i]);
    if (i + 1 < entries.size() && ((entries[i] == a && entries[i + 1] == b) || (entries[i] == b && entries[i + 1] == a)))
      next.push_back(v);
  }
  // Equal sizes mean that a and b were not neighbours here, so the edge keeps its list as it is.
  if (next.size() == entries.size())
    return;
  edge->meshVertices.clear();
  for (QRNMeshVert* x : next)
    edge->meshVertices.pushBack(x);
}

// Steps past vertices that are corners of e. A walk over the vertex list needs this before e is
// eliminated, because corners may go together with it.
QRNMeshVert* nextOutside(QRNMeshVert* v, const QRNMeshElem* e)
{
  while (v && vertexIndex(e, v) >= 0)
    v = v->next;
  return v;
}

}  // namespace

// Gives the new element the double-face flag of the one it replaces, so old must still be alive
// here. A null old gives a single-faced element, and the result is null when makeElem fails.
QRNMeshElem* QRNMesh2D::makeLike(const QRNMeshElem* old, std::initializer_list<QRNMeshVert*> corners, bool withFSS,
                                 bool mark)
{
  std::vector<QRNMeshVert*> list(corners);
  QRNMeshElem* made = makeElem(list.data(), static_cast<int>(list.size()), old ? old->isDoubleFace() : false, withFSS);
  if (made && mark)
    made->setLongTag(kMarkTag);
  return made;
}

// Reads just the front patch. The refinement loops call this once at the end instead of passing
// withFSS to each split.
void QRNMesh2D::refreshFSS()
{
  QRNPatch* patch = patches.empty() ? nullptr : patches.front();
  if (!patch || !patch->fss)
    return;
  for (QRNMeshElem* e = firstElement; e; e = e->next)
    e->getFSSfromPatch(patch);
}

// Squared distance, so callers compare it with squared limits. A point that can't be projected
// yields 0 and thus counts as lying on the surface, which keeps it from causing a split.
double QRNMesh2D::surfaceDistance2(const QRNReal3D& p) const
{
  QRNReal2D uv;
  QRNReal3D q;
  QRNPatch* patch = nullptr;
  return projectPointOnSurface(p, uv, q, patch, meshTolerance()) ? (q - p).squaredNorm() : 0.0;
}

// Puts a vertex V on one side and replaces each element that shares the side, also those of other
// meshes, by triangles around V. Wires joining the two corners are cut too. Returns 0 on success,
// after which element is no longer in its mesh, and 1 when nothing could be split.
int QRNMesh2D::splitEdgeWithFractalZ(QRNMeshElem* element, int side, QRNMesh* vertexMesh, QRNMeshVert** made,
                                     double height, bool applyOffset, bool withFSS, const QRNReal3D* point, bool mark)
{
  if (!element || side < 0 || side >= element->numVerts || side >= 4)
    return 1;
  const int n = element->numVerts;
  QRNMeshVert* A = element->verts[side];
  QRNMeshVert* B = element->verts[(side + 1) % n];
  if (!A || !B)
    return 1;
  const double tol = meshTolerance();
  // The midpoint is the default. The caller's point replaces it just when it lies within tolerance
  // of the side, and the height is added last: corners (0,0,0) and (4,0,0) with height 0.5 give
  // (2,0,0.5).
  QRNReal3D P = (A->position + B->position) * 0.5;
  if (point && pointSegmentDistance(*point, A->position, B->position) <= tol)
    P = *point;
  if (applyOffset)
    P.z += height;

  // Chooses the mesh that will hold V. A side with exactly one wire belongs to an edge mesh, so V
  // goes there and is pulled onto the curve if the projection succeeds. A suppressed edge, or
  // several wires on the side, leaves target null and the surface rules below decide.
  const std::vector<QRNMeshWire*> wires = wiresJoining(A, B);
  QRNMesh* target = nullptr;
  bool onCurve = false, onSurface = false;
  double t = 0.0;
  QRNReal2D uv;
  if (wires.size() == 1 && wires.front()->mesh) {
    QRNMesh1D* edgeMesh = wires.front()->mesh;
    const QRNEdge* first = edgeMesh->edges.empty() ? nullptr : edgeMesh->edges.front();
    if (!first) {
      target = vertexMesh;
    } else if (!first->suppressed) {
      target = edgeMesh;
      QRNReal3D q;
      QRNEdge* along = nullptr;
      if (edgeMesh->projectPointOnLine(P, t, q, along)) {
        P = q;
        onCurve = true;
      }
    }
  }
  // A side shared with another mesh needs a vertex that both can use, hence vertexMesh. Otherwise
  // V is projected on this mesh's surface, except with an offset, since projecting would take the
  // added height away again.
  if (!target) {
    const std::vector<QRNMeshElem*> sharing = elementsWithSide(A, B);
    const bool foreign = std::any_of(sharing.begin(), sharing.end(), [&](const QRNMeshElem* e) { return e->mesh != this; });
    if (foreign) {
      target = vertexMesh;
    } else if (!applyOffset) {
      QRNReal3D q;
      QRNPatch* patch = nullptr;
      if (projectPointOnSurface(P, uv, q, patch, tol)) {
        P = q;
        target = this;
        onSurface = true;
      } else {
        target = vertexMesh;
      }
    } else {
      target = patches.empty() ? vertexMesh : this;
    }
  }
  // Reached when the rules chose vertexMesh but the caller passed null.
  if (!target)
    return 1;
  QRNMeshVert* V = onCurve ? target->insVert(t, P, true, false)
                           : onSurface ? target->insVert(uv, P, true, false) : target->insVert(P, true, false);
  // A, B or a corner of a sharing element would give some new triangle the same corner twice. Both
  // checks stand before the first change to wires and elements, so a refusal leaves these as they
  // were.
  if (!V || V == A || V == B)
    return 1;
  const std::vector<QRNMeshElem*> sharing = elementsWithSide(A, B);
  for (const QRNMeshElem* e : sharing)
    if (vertexIndex(e, V) >= 0)
      return 1;

  // Both halves are inserted directly after w, the second half first, so the list reads w, first,
  // second and keeps its direction once w is gone. The edge's vertex list is updated in the same
  // step to stay in line with the wires.
  for (QRNMeshWire* w : wires) {
    QRNMesh1D* edgeMesh = w->mesh;
    if (!edgeMesh)
      continue;
    QRNMeshWire* second = edgeMesh->insWireAfter(V, w->verts[1], w);
    QRNMeshWire* first = edgeMesh->insWireAfter(w->verts[0], V, w);
    if (mark) {
      for (QRNMeshWire* x : {first, second})
        if (x)
          x->setLongTag(kMarkTag);
    }
    for (QRNEdge* e : edgeMesh->edges)
      if (e)
        relistBetween(e, A, B, V);
    edgeMesh->elimWire(w);
  }

  for (QRNMeshElem* e : sharing) {
    QRNMesh2D* owner = e->mesh;
    if (!owner)
      continue;
    // Rotates the corners so that w[0] to w[1] is the split side in this element's own direction.
    // Neighbours often run along the side the other way: in a quadrilateral with A at index 0 and
    // B at index 3, s0 is (0 + 4 - 1) % 4 = 3, so w[0] is B and w[1] is A.
    const int m = e->numVerts;
    const int i = vertexIndex(e, A);
    const bool forward = e->verts[(i + 1) % m] == B;
    const int s0 = forward ? i : (i + m - 1) % m;
    QRNMeshVert* w[4];
    for (int k = 0; k < m; ++k)
      w[k] = e->verts[(s0 + k) % m];
    // A triangle becomes two triangles and a quadrilateral three, fanned around V. Each list runs
    // in the same sense as the old element, so the orientation is kept.
    if (m == 3) {
      owner->makeLike(e, {w[0], V, w[2]}, withFSS, mark);
      owner->makeLike(e, {w[2], V, w[1]}, withFSS, mark);
    } else {
      owner->makeLike(e, {w[0], V, w[3]}, withFSS, mark);
      owner->makeLike(e, {w[3], V, w[2]}, withFSS, mark);
      owner->makeLike(e, {w[2], V, w[1]}, withFSS, mark);
    }
    owner->elimElem(e);
  }
  if (made)
    *made = V;
  return 0;
}

// Splits at the midpoint, without height offset and without marking.
int QRNMesh2D::splitEdge(QRNMeshElem* element, int side, QRNMesh* vertexMesh, QRNMeshVert** made, bool withFSS)
{
  return splitEdgeWithFractalZ(element, side, vertexMesh, made, 0.0, false, withFSS, nullptr, false);
}

// Replaces the element by a fan of triangles around an inner point, three for a triangle and four
// for a quadrilateral. Returns 0 on success and 1 if the element is unsuitable or no centre vertex
// could be made.
int QRNMesh2D::splitWithCross(QRNMeshElem* element, QRNMesh* vertexMesh, const QRNReal3D* inner, int mark)
{
  if (!element || element->mesh != this || (element->numVerts != 3 && element->numVerts != 4))
    return 1;
  const int n = element->numVerts;
  for (int i = 0; i < n; ++i)
    if (!element->verts[i])
      return 1;
  const double tol = meshTolerance();
  QRNReal3D P;
  // The wanted point is used if the element contains it, be it inside or on a side; otherwise the
  // mean of the corners is taken.
  if (inner && element->contains(*inner, tol) != 0) {
    P = *inner;
  } else {
    for (int i = 0; i < n; ++i)
      P = P + element->verts[i]->position;
    P = P * (1.0 / n);
  }
  // When the projection fails, P stays where it is, but uv still has to be filled because the
  // insertion on a patch takes both.
  QRNReal2D uv;
  const bool free = patches.empty();
  if (!free) {
    QRNReal3D q;
    QRNPatch* patch = nullptr;
    if (projectPointOnSurface(P, uv, q, patch, tol))
      P = q;
    else if (patches.front() && patches.front()->surface)
      patches.front()->surface->parametersAt(P, uv.x, uv.y);
  }
  // Tested after the projection, which may have moved P onto a corner; a fan from there would
  // contain triangles without area.
  for (int i = 0; i < n; ++i)
    if (coincides(P, element->verts[i]->position))
      return 1;
  // A mesh without patches has no surface parameters, so the centre goes to vertexMesh, and a null
  // vertexMesh makes the split fail.
  QRNMeshVert* centre = free ? (vertexMesh ? vertexMesh->insVert(P, true, false) : nullptr)
                             : insVert(uv, P, false, false);
  if (!centre)
    return 1;
  for (int i = 0; i < n; ++i)
    makeLike(element, {centre, element->verts[i], element->verts[(i + 1) % n]}, true, mark != 0);
  elimElem(element);
  return 0;
}

// Splits the elements that contain the position: with a fan when it lies inside, along the side
// when it lies on one.
int QRNMesh2D::insMeshVert(QRNReal3D& position, QRNMesh* vertexMesh, bool mark)
{
  const double tol = meshTolerance();
  int code = 0;
  for (QRNMeshElem* e = firstElement; e;) {
    QRNMeshElem* following = e->next;
    code = e->contains(position, tol);
    // Code 1 stands for inside, and 10 to 13 for sides 0 to 3, so 12 means side 2.
    if (code == 1) {
      splitWithCross(e, vertexMesh, &position, mark);
    } else if (code >= 10 && code < 14) {
      const int s = code - 10;
      // Splitting a side also removes the neighbour across it. If that neighbour is the saved
      // successor, the walk must move one further before the split, or it would go on from a
      // removed element.
      const QRNMeshAdjElem* r = s < e->numVerts ? e->adjacent[s] : nullptr;
      if (r && r->elem == following && following)
        following = following->next;
      splitEdgeWithFractalZ(e, s, vertexMesh, nullptr, 0.0, false, true, &position, mark);
    }
    e = following;
  }
  return code;
}

// Cuts along the diagonal from corner k to the one opposite. Any k is wrapped into 0 to 3, so -1
// means corner 3. With k = 1 the triangles are 1, 2, 3 and 1, 3, 0, both in the old orientation.
int QRNMesh2D::splitAtVertex(QRNMeshElem* element, int k, bool withFSS)
{
  if (!element || element->numVerts != 4 || element->mesh != this)
    return 1;
  k = ((k % 4) + 4) % 4;
  QRNMeshVert* w[4];
  for (int i = 0; i < 4; ++i)
    w[i] = element->verts[(k + i) % 4];
  makeLike(element, {w[0], w[1], w[2]}, withFSS, false);
  makeLike(element, {w[0], w[2], w[3]}, withFSS, false);
  elimElem(element);
  return 0;
}

bool QRNMesh2D::splitQuadrilateral(QRNMeshElem* element, bool withFSS)
{
  if (!element || element->numVerts != 4)
    return false;
  int detail = 0;
  // For a quadrilateral that isn't planar, isPlanar reports through detail the corner to cut from,
  // so the quality comparison is left out.
  if (!element->isPlanar(detail)) {
    splitAtVertex(element, detail, withFSS);
    return true;
  }
  const QRNReal3D& w0 = element->verts[0]->position;
  const QRNReal3D& w1 = element->verts[1]->position;
  const QRNReal3D& w2 = element->verts[2]->position;
  const QRNReal3D& w3 = element->verts[3]->position;
  using Q = QRNMeshElem;
  // Each diagonal is rated by the worse of its two triangles. Qualities 0.9 and 0.2 for diagonal
  // 0-2 rate 0.2, and 0.5 and 0.6 for diagonal 1-3 rate 0.5, so the cut starts at corner 1. A tie
  // keeps 0-2.
  const double d02 = std::min(Q::getTriangleQuality(w0, w1, w2), Q::getTriangleQuality(w2, w3, w0));
  const double d13 = std::min(Q::getTriangleQuality(w0, w1, w3), Q::getTriangleQuality(w1, w2, w3));
  splitAtVertex(element, d13 > d02 ? 1 : 0, withFSS);
  return true;
}

// Returns the number of quadrilaterals split. The triangles are made without FSS, which is then
// filled in one sweep at the end if wanted.
int QRNMesh2D::splitAllQuadrilaterals(bool withFSS)
{
  if (numQuadrilaterals == 0)
    return 0;
  clearCells(true);
  int count = 0;
  for (QRNMeshElem* e = firstElement; e;) {
    QRNMeshElem* following = e->next;
    if (e->numVerts == 4 && splitQuadrilateral(e, false))
      ++count;
    e = following;
  }
  if (withFSS)
    refreshFSS();
  return count;
}

int QRNMesh2D::refineMeshBySplittingNonConvexNonPlanarElements(bool withFSS)
{
  clearCells(true);
  int count = 0;
  for (QRNMeshElem* e = firstElement; e;) {
    // Read before the split, since e is eliminated by it. Only e goes, so the successor stays
    // valid.
    QRNMeshElem* following = e->next;
    int detail = 0;
    if (!e->isPlanar(detail)) {
      splitAtVertex(e, detail, withFSS);
      ++count;
    }
    e = following;
  }
  return count;
}

// Replaces the three elements around V by one: a triangle if all three are triangles, or a
// quadrilateral if one of them is a quadrilateral and allowQuad is set. Returns false, with the
// elements unchanged, if the surroundings don't fit.
bool QRNMesh2D::elimTriValentVertex(QRNMeshVert* V, bool boundary, bool allowQuad, bool withFSS)
{
  if (!V)
    return false;
  // Without boundary, V must belong to this mesh and have exactly three neighbours. With boundary,
  // V must not be an inner vertex, and the check further down wants exactly three other corners.
  if (!boundary && (V->mesh != this || V->numNearVertices != 3))
    return false;
  if (boundary && isInner(V))
    return false;
  std::vector<QRNMeshElem*> around;
  for (const QRNMeshIncidentElem* r = V->incidentElements; r; r = r->next)
    if (r->elem && std::find(around.begin(), around.end(), r->elem) == around.end())
      around.push_back(r->elem);
  if (around.size() != 3)
    return false;
  QRNMeshElem* quad = nullptr;
  for (QRNMeshElem* e : around) {
    if (e->numVerts == 3)
      continue;
    if (!allowQuad || e->numVerts != 4 || quad)
      return false;
    quad = e;
  }
  std::set<QRNMeshVert*> others;
  for (QRNMeshElem* e : around)
    for (int i = 0; i < e->numVerts; ++i)
      if (e->verts[i] != V)
        others.insert(e->verts[i]);
  if (boundary && others.size() != 3)
    return false;
  std::vector<QRNMeshVert*> corners;
  // The side d to c is taken in the direction of the first triangle, so the new triangle d, c, e
  // keeps its orientation. The corner e is the neighbour of V that this triangle lacks.
  if (!quad) {
    const QRNMeshElem* t = around.front();
    const int i = vertexIndex(t, V);
    QRNMeshVert* d = t->verts[(i + 1) % 3];
    QRNMeshVert* c = t->verts[(i + 2) % 3];
    QRNMeshVert* e = nullptr;
    for (const QRNMeshNearVert* n = V->nearVertices; n && !e; n = n->next)
      if (n->vert != d && n->vert != c && others.count(n->vert))
        e = n->vert;
    if (!e)
      return false;
    corners = {d, c, e};
  } else {
    // The quadrilateral V, q1, q2, q3 swaps V for e, the neighbour of V that is neither q1 nor q3.
    // This gives q1, q2, q3, e, the outline of all three elements together.
    const int i = vertexIndex(quad, V);
    QRNMeshVert* q1 = quad->verts[(i + 1) % 4];
    QRNMeshVert* q2 = quad->verts[(i + 2) % 4];
    QRNMeshVert* q3 = quad->verts[(i + 3) % 4];
    QRNMeshVert* e = nullptr;
    for (const QRNMeshNearVert* n = V->nearVertices; n && !e; n = n->next)
      if (n->vert != q1 && n->vert != q3 && others.count(n->vert))
        e = n->vert;
    if (!e)
      return false;
    corners = {q1, q2, q3, e};
  }
  QRNMeshElem* made = makeElem(corners.data(), static_cast<int>(corners.size()), false, withFSS);
  if (!made)
    return false;
  for (QRNMeshElem* e : around)
    if (e->mesh)
      e->mesh->elimElem(e);
  return true;
}

// Returns the number of vertices eliminated. With boundary set, each vertex is tried whatever its
// neighbour count, and elimTriValentVertex does the sorting out.
int QRNMesh2D::refineMeshByEliminating3valentVertices(bool boundary, bool allowQuad, bool withFSS)
{
  int count = 0;
  for (QRNMeshVert* v = firstVertex; v;) {
    QRNMeshVert* following = v->next;
    if ((boundary || v->numNearVertices == 3) && elimTriValentVertex(v, boundary, allowQuad, withFSS))
      ++count;
    v = following;
  }
  return count;
}

// Removes elements that hang on a vertex with just two neighbours: either its single element, or
// one of two elements that equal each other within tolerance. Quadrilaterals are left alone.
int QRNMesh2D::refineMeshByEliminating2ValentVertices()
{
  const double tol = meshTolerance();
  int count = 0;
  for (QRNMeshVert* v = firstVertex; v;) {
    QRNMeshVert* following = v->next;
    if (v->numNearVertices == 2 && v->mesh == this && v->incidentElements) {
      const QRNMeshIncidentElem* r = v->incidentElements;
      const bool single = !r->next;
      const bool twin = r->next && !r->next->next && r->elem && r->next->elem && r->elem->equals(r->next->elem, tol);
      QRNMeshElem* first = r->elem;
      if ((single || twin) && first && first->numVerts != 4 && first->mesh) {
        // Must come before elimElem, while the corners can still be read. If the list goes v, p,
        // q, x and the element is v, p, q, the walk continues at x.
        following = nextOutside(following, first);
        first->mesh->elimElem(first);
        ++count;
      }
    }
    v = following;
  }
  return count;
}

// Works in rounds: collect the short sides, merge them from the shortest up, and start again,
// because merging moves corners and can make new short sides. It ends with the first round that
// merges nothing. A cancelled run returns the merges made so far.
int QRNMesh2D::refineMeshByEliminatingEdgesShorterThan(double length, bool innerOnly, QRNMesh* vertexMesh,
                                                        QRNComputation& progress, int mergeMode, int mergeOption,
                                                        bool withFSS)
{
  progress.setTotal(getNumElements());
  int count = 0;
  for (;;) {
    progress.setProgress(0.0);
    std::vector<std::pair<double, std::pair<QRNMeshVert*, QRNMeshVert*>>> pairs;
    std::set<std::pair<QRNMeshVert*, QRNMeshVert*>> seen;
    for (QRNMeshElem* e = firstElement; e; e = e->next) {
      if (progress.addProgress(1.0))
        return count;
      const int n = e->numVerts;
      for (int s = 0; s < n; ++s) {
        QRNMeshVert* a = e->verts[s];
        QRNMeshVert* b = e->verts[(s + 1) % n];
        const double l2 = (a->position - b->position).squaredNorm();
        // A side of exactly the given length stays. With innerOnly, one inner end is enough for a
        // side to be considered.
        if (l2 >= length * length || (innerOnly && !isInner(a) && !isInner(b)))
          continue;
        // Ordering the two pointers makes a side look the same from both its elements, so it is
        // listed once.
        if (seen.insert(std::minmax(a, b)).second)
          pairs.push_back({l2, {a, b}});
      }
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    if (!pairs.empty())
      clearCells(true);
    std::set<QRNMeshVert*> touched;
    for (const auto& [l2, pair] : pairs) {
      (void)l2;
      // Pairs were measured before the merges of this round, and a merged vertex may have moved or
      // gone. Pairs that name a touched vertex therefore wait for the next round.
      if (touched.count(pair.first) || touched.count(pair.second))
        continue;
      std::vector<QRNMeshVert*> affected;
      if (QRNMesh::mergeVertices(pair.first, pair.second, vertexMesh, mergeMode != 0 ? 1 : 0, nullptr, &affected,
                                 mergeOption, nullptr, withFSS) == 0) {
        ++count;
        touched.insert(affected.begin(), affected.end());
        touched.insert(pair.first);
        touched.insert(pair.second);
      }
    }
    if (touched.empty())
      break;
  }
  if (withFSS)
    refreshFSS();
  return count;
}

// Does the same for a given set of vertices, looking at pairs within the set that are connected.
// Progress advances once per pair, so five vertices take ten steps a round. The set is updated as
// vertices merge.
int QRNMesh2D::refineMeshByEliminatingEdgesShorterThan(double length, QRNMesh* vertexMesh,
                                                        std::set<QRNMeshVert*>& vertices, QRNComputation& progress,
                                                        int mergeMode, int mergeOption, bool mergeFlag)
{
  int count = 0;
  for (;;) {
    std::vector<std::pair<QRNMeshVert*, QRNMeshVert*>> pairs;
    for (auto i = vertices.begin(); i != vertices.end(); ++i)
      for (auto j = std::next(i); j != vertices.end(); ++j) {
        if (progress.addProgress(1.0))
          return count;
        if ((*i)->isConnectedTo(*j) && ((*i)->position - (*j)->position).squaredNorm() < length * length)
          pairs.emplace_back(*i, *j);
      }
    std::set<QRNMeshVert*> touched;
    for (const auto& [a, b] : pairs) {
      if (touched.count(a) || touched.count(b))
        continue;
      QRNMeshVert* kept = nullptr;
      std::vector<QRNMeshVert*> affected;
      if (QRNMesh::mergeVertices(a, b, vertexMesh, mergeMode != 0 ? 1 : 0, &kept, &affected, mergeOption, nullptr,
                                 mergeFlag) != 0)
        continue;
      ++count;
      touched.insert(a);
      touched.insert(b);
      // The surviving vertex may be among the affected ones, so it is put back after the erasing,
      // not before.
      for (QRNMeshVert* v : affected) {
        vertices.erase(v);
        touched.insert(v);
      }
      if (kept)
        vertices.insert(kept);
    }
    if (touched.empty())
      break;
  }
  return count;
}

int QRNMesh2D::refineMeshBySplittingEdgesLongerThan(double length, bool innerOnly, QRNMesh* vertexMesh,
                                                     QRNComputation& progress, bool withFSS)
{
  // The list is copied first because splitting changes the chain of elements.
  std::vector<QRNMeshElem*> all;
  for (QRNMeshElem* e = firstElement; e; e = e->next)
    all.push_back(e);
  return refineMeshBySplittingEdgesLongerThan(length, innerOnly, vertexMesh, all, progress, withFSS);
}

namespace {

// Finds an element of the given meshes that currently holds the side a-b, and writes its side
// index. Sides are remembered by their corners because splits replace the elements.
QRNMeshElem* holderOf(QRNMeshVert* a, QRNMeshVert* b, const std::set<QRNMesh2D*>& meshes, int& side)
{
  return sideHolder(a, b, [&](const QRNMeshElem* e) { return meshes.count(e->mesh) > 0; }, side);
}

}  // namespace

// Splits each long side once, with no second look at the halves: with a limit of 3, a straight
// side of 10 becomes two of 5. Sides are collected before the first split, and cancelling at that
// stage returns 0.
int QRNMesh2D::refineMeshBySplittingEdgesLongerThan(double length, bool innerOnly, QRNMesh* vertexMesh,
                                                     std::vector<QRNMeshElem*>& elements, QRNComputation& progress,
                                                     bool withFSS)
{
  progress.setTotal(static_cast<double>(elements.size()));
  std::set<QRNMesh2D*> meshes;
  std::vector<std::pair<QRNMeshVert*, QRNMeshVert*>> sides;
  std::set<std::pair<QRNMeshVert*, QRNMeshVert*>> seen;
  for (QRNMeshElem* e : elements) {
    if (!e || !e->mesh)
      continue;
    meshes.insert(e->mesh);
    const int n = e->numVerts;
    for (int s = 0; s < n; ++s) {
      QRNMeshVert* a = e->verts[s];
      QRNMeshVert* b = e->verts[(s + 1) % n];
      if (innerOnly && !e->mesh->isInternalEdge(e, s))
        continue;
      if ((a->position - b->position).squaredNorm() > length * length && seen.insert(std::minmax(a, b)).second)
        sides.emplace_back(a, b);
    }
    if (progress.addProgress(1.0))
      return 0;
  }
  progress.setTotal(static_cast<double>(sides.size()));
  progress.setProgress(0.0);
  int count = 0;
  // Splitting one side leaves the other sides of its elements whole in the new triangles, so a
  // listed side can still be found by its corners after earlier splits.
  for (const auto& [a, b] : sides) {
    int side = 0;
    QRNMeshElem* e = holderOf(a, b, meshes, side);
    if (e && e->mesh->splitEdgeWithFractalZ(e, side, vertexMesh, nullptr, 0.0, false, false, nullptr, false) == 0)
      ++count;
    if (progress.addProgress(1.0))
      return count;
  }
  if (withFSS)
    for (QRNMesh2D* m : meshes)
      m->refreshFSS();
  return count;
}

// Repeats the splitting until no side of this mesh can be split any more. With a limit of 3, a
// straight side of 10 goes to 5 and then to 2.5. Sides created by the splits are measured in the
// next round as well.
int QRNMesh2D::refineMeshBySplittingAllEdgesLongerThan(double length, QRNMesh* vertexMesh, QRNComputation& progress)
{
  // Below the mesh tolerance (or not a number) the splits would never end.
  if (!std::isfinite(length) || length < meshTolerance())
    return 0;
  progress.setTotal(2.0 * getNumElements());
  const std::set<QRNMesh2D*> self{this};
  int count = 0;
  for (;;) {
    std::vector<std::pair<QRNMeshVert*, QRNMeshVert*>> sides;
    std::set<std::pair<QRNMeshVert*, QRNMeshVert*>> seen;
    for (QRNMeshElem* e = firstElement; e; e = e->next) {
      forEachSide(e, [&](QRNMeshVert* a, QRNMeshVert* b) {
        if ((a->position - b->position).squaredNorm() > length * length && seen.insert(std::minmax(a, b)).second)
          sides.emplace_back(a, b);
      });
      if (progress.addProgress(1.0))
        return 0;
    }
    int made = 0;
    for (const auto& [a, b] : sides) {
      int side = 0;
      QRNMeshElem* e = holderOf(a, b, self, side);
      if (e && splitEdgeWithFractalZ(e, side, vertexMesh, nullptr, 0.0, false, false, nullptr, false) == 0)
        ++made;
      if (progress.addProgress(1.0))
        return count + made;
    }
    count += made;
    // Also ends the loop when long sides remain but every attempt to split them fails.
    if (made == 0)
      break;
  }
  for (int pass = 0; pass < 3; ++pass)
    refineMeshByEliminatingUnnecessaryTriangles(length, vertexMesh);
  return count;
}

// Splits elements whose centroid lies too far from the surface. The squared limit T starts at the
// largest distance found and falls by 5% of it per pass down to distance squared, so the worst
// elements are treated first. With M = 4 and distance 1, T goes 4, 3.8, 3.6 and so on to 1.
int QRNMesh2D::refineMeshBySplittingDistantElems(double distance, QRNMesh* vertexMesh, QRNComputation& progress)
{
  if (patches.empty())
    return 0;
  const bool allPlanar = std::all_of(patches.begin(), patches.end(), [](QRNPatch* p) {
    return !p || !p->surface || p->surface->isPlanar(1e-8);
  });
  if (allPlanar)
    return 0;
  double M = 0.0;
  for (QRNMeshElem* e = firstElement; e; e = e->next)
    M = std::max(M, surfaceDistance2(e->getCentroid()));
  progress.setTotal(1.0);
  const double d2 = distance * distance;
  if (d2 >= M)
    return 0;
  const double step = 0.05 * M;
  double T = M;
  int count = 0;
  while (T > d2) {
    if (progress.addProgress(0.1))
      break;
    // Makes the last pass use the requested limit exactly instead of stepping past it.
    if (T < step + d2)
      T = d2;
    // Fixes which elements this pass looks at. The pointers are compared but not followed, so
    // neighbours removed by a split may remain in the set.
    std::set<QRNMeshElem*> marked;
    for (QRNMeshElem* e = firstElement; e; e = e->next)
      marked.insert(e);
    for (QRNMeshElem* e = firstElement; e;) {
      if (!marked.count(e)) {
        e = e->next;
        continue;
      }
      // Each element is looked at once per pass unless it is split.
      marked.erase(e);
      bool vertexFar = false;
      for (int i = 0; i < e->numVerts && !vertexFar; ++i)
        vertexFar = surfaceDistance2(e->verts[i]->position) > T;
      // A far corner would stay far after a split, so such elements are skipped. The centroid test
      // is strict, which lets the first pass, where T equals M, take the farthest element.
      if (vertexFar || surfaceDistance2(e->getCentroid()) < T) {
        e = e->next;
        continue;
      }
      // Picks the side whose midpoint is farthest from the surface, if it is beyond T. Without
      // one, or if that split fails and leaves e in place, the element is split from its centre.
      int best = -1;
      double bestDistance = T;
      for (int s = 0; s < e->numVerts; ++s) {
        const QRNReal3D mid = (e->verts[s]->position + e->verts[(s + 1) % e->numVerts]->position) * 0.5;
        const double d = surfaceDistance2(mid);
        if (d > bestDistance) {
          bestDistance = d;
          best = s;
        }
      }
      QRNMeshElem* following = e->next;
      bool split = best >= 0 && splitEdgeWithFractalZ(e, best, vertexMesh, nullptr, 0.0, false, false, nullptr, false) == 0;
      if (!split)
        split = splitWithCross(e, vertexMesh, nullptr, 0) == 0;
      if (split) {
        ++count;
        // A side split may have removed the saved successor as well, so the walk starts again from
        // the front; elements already dealt with are skipped through the set.
        e = firstElement;
      } else {
        e = following;
      }
    }
    T -= step;
  }
  return count;
}

void QRNMesh2D::findDegenerate_SuppressNode() {}

// Returns the number of elements the points led to: 0 if no quadrilateral could be made, 1 if it
// is planar, and 2 if it had to be cut into triangles.
int QRNMesh2D::addQuadOrSplit(const QRNReal3D* points, QRNMesh* vertexMesh)
{
  QRNMeshElem* quad = points ? addQuad(points, vertexMesh) : nullptr;
  if (!quad)
    return 0;
  int vertex = 0;
  if (quad->isPlanar(vertex))
    return 1;
  splitAtVertex(quad, vertex, false);
  return 2;
}
