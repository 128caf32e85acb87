// Edge flipping: two elements sharing one side are re-connected across the
// other diagonal of their union, keeping both element objects; the passes
// that choose the sides, and the removal of unnecessary valence-4 vertices.

#include "MeshSideHelpers.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMesh2DCell.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNSkin.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace MeshSides;

namespace {

// The vertex of `e` other than `excluded` lying between x and y.
QRNMeshVert* between(const QRNMeshElem* e, const QRNMeshVert* x, const QRNMeshVert* y, const QRNMeshVert* excluded)
{
  // Finds the vertex whose two ring neighbours are x and y, in either direction. A triangle made
  // of x, y and excluded has none, so null is the normal answer there; in a quadrilateral it is
  // the fourth corner, if that corner lies between them.
  const int n = e->numVerts;
  for (int i = 0; i < n; ++i) {
    QRNMeshVert* v = e->verts[i];
    if (v == x || v == y || v == excluded)
      continue;
    const QRNMeshVert* before = e->verts[(i + n - 1) % n];
    const QRNMeshVert* after = e->verts[(i + 1) % n];
    if ((before == x && after == y) || (before == y && after == x))
      return v;
  }
  return nullptr;
}

QRNReal3D unit(const QRNReal3D& v)
{
  // Vectors shorter than 1e-16 become the default vector instead of being divided by almost zero.
  const double n2 = v.squaredNorm();
  return n2 < 1e-32 ? QRNReal3D() : v * (1.0 / std::sqrt(n2));
}

// The validity test of a new element; its normal through `normal`.
bool validElement(const std::vector<QRNMeshVert*>& c, QRNReal3D& normal)
{
  const QRNReal3D& p0 = c[0]->position;
  const QRNReal3D& p1 = c[1]->position;
  const QRNReal3D& p2 = c[2]->position;
  // For a quadrilateral this is one of four tests: the triangle at every corner must reach quality
  // 0.001, so a corner lying almost on the line of its neighbours rejects the element.
  if (QRNMeshElem::getTriangleQuality(p0, p1, p2) < 0.001)
    return false;
  if (c.size() == 3) {
    // Not of unit length, which is enough because do_flip looks only at the sign of the dot
    // product.
    normal = (p1 - p0).cross(p2 - p1);
    return true;
  }
  const QRNReal3D& p3 = c[3]->position;
  if (QRNMeshElem::getTriangleQuality(p1, p2, p3) < 0.001 || QRNMeshElem::getTriangleQuality(p2, p3, p0) < 0.001 ||
      QRNMeshElem::getTriangleQuality(p3, p0, p1) < 0.001)
    return false;
  const QRNReal3D p[4] = {p0, p1, p2, p3};
  QRNReal3D corner[4];
  for (int k = 0; k < 4; ++k)
    corner[k] = unit((p[k] - p[(k + 3) % 4]).cross(p[(k + 1) % 4] - p[k]));
  normal = unit(corner[0] + corner[1] + corner[2] + corner[3]);
  // All four corner normals must lie within about a quarter of a degree of their mean (cosine
  // 0.99999). This rejects warped quadrilaterals and concave ones too, whose inward corner has a
  // reversed normal.
  for (const QRNReal3D& n : corner)
    if (n.dot(normal) < 0.99999)
      return false;
  return true;
}

// Takes e out of its vertices' lists and its neighbours' adjacency, then frees its own adjacency
// records. It works from the old vertices and neighbours, so it has to run before new vertices are
// stored.
void detach(QRNMeshElem* e)
{
  for (int i = 0; i < e->numVerts && i < 4; ++i)
    if (e->verts[i])
      e->verts[i]->elimIncElem(e);
  for (int s = 0; s < 4; ++s) {
    for (QRNMeshAdjElem* r = e->adjacent[s]; r; r = r->next)
      if (r->elem)
        r->elem->elimAdjElem(e);
    while (e->adjacent[s]) {
      QRNMeshAdjElem* following = e->adjacent[s]->next;
      delete e->adjacent[s];
      e->adjacent[s] = following;
    }
  }
}

}  // namespace

// A side is locked when a wire joins a and b, unless the first edge of that wire's mesh is
// suppressed. A wire without a mesh or edge locks as well, and one locking wire is enough. A null
// a gives false.
bool QRNMesh2D::isLockedSide(const QRNMeshVert* a, const QRNMeshVert* b)
{
  for (const QRNMeshIncidentWire* r = a ? a->incidentWires : nullptr; r; r = r->next) {
    const QRNMeshWire* w = r->wire;
    if (!w || !joinsPair(w, a, b))
      continue;
    const QRNEdge* e = (w->mesh && !w->mesh->edges.empty()) ? w->mesh->edges.front() : nullptr;
    if (!e || !e->suppressed)
      return true;
  }
  return false;
}

// Replaces side a-b by c-d. Around the union the corners run d, p, b, q, c, r, a, s, where p, q, r
// and s exist only for quadrilaterals; the first element takes d to c and the second c to d.
// Returns 0 when done, 1 when the pair gives no 3- or 4-cornered shapes, 5 for a poor element and
// 4 for opposed normals. Nothing is changed before the last of these tests has passed.
int QRNMesh2D::do_flip(QRNMeshElem* element, QRNMeshElem* neighbour, QRNMeshVert* a, QRNMeshVert* b, QRNMeshVert* c,
                       QRNMeshVert* d, bool force)
{
  QRNMeshVert* p = between(neighbour, d, b, a);
  QRNMeshVert* q = between(element, b, c, a);
  QRNMeshVert* r = between(element, c, a, b);
  QRNMeshVert* s = between(neighbour, a, d, b);
  std::vector<QRNMeshVert*> first{d};
  if (p)
    first.push_back(p);
  first.push_back(b);
  if (q)
    first.push_back(q);
  first.push_back(c);
  std::vector<QRNMeshVert*> second{c};
  if (r)
    second.push_back(r);
  second.push_back(a);
  if (s)
    second.push_back(s);
  second.push_back(d);
  // Two quadrilaterals have eight corners to share out, so a diagonal that would cut them into
  // three and five is refused here, while four and four passes.
  if (first.size() < 3 || first.size() > 4 || second.size() < 3 || second.size() > 4)
    return 1;
  if (!force) {
    QRNReal3D n1, n2;
    if (!validElement(first, n1) || !validElement(second, n2))
      return 5;
    // Opposed normals mean that the new pair would fold over itself.
    if (n1.dot(n2) < 0.0)
      return 4;
  }
  if (QRNSkin* owner = getSkin()) {
    owner->clearMeshWedges(true, true);
    owner->erasePortsAndLoads(element, "");
    owner->erasePortsAndLoads(neighbour, "");
    for (int category : {4, 5, 10, 6, 12, 13, 14})
      owner->invalidateCheck(category);
  }
  const int m = neighbour->numVerts;
  // Both new corner lists follow the winding of element. A neighbour that also runs from a to b
  // was wound the other way, so it is turned round by this change and its front and back volumes
  // swap with it.
  for (int i = 0; i < m; ++i) {
    if (neighbour->verts[i] == a && neighbour->verts[(i + 1) % m] == b) {
      std::swap(neighbour->frontVolume, neighbour->backVolume);
      break;
    }
  }
  // A wire between a and b still needs them connected, even when no element side joins them.
  if (!wireJoins(a, b))
    QRNMesh::disconnect(a, b);
  const int oldQuads = (element->numVerts == 4) + (neighbour->numVerts == 4);
  detach(element);
  detach(neighbour);
  connect(c, d);
  auto store = [](QRNMeshElem* e, const std::vector<QRNMeshVert*>& list) {
    e->numVerts = static_cast<int>(list.size());
    for (int i = 0; i < 4; ++i)
      e->verts[i] = i < e->numVerts ? list[i] : nullptr;
    for (QRNMeshVert* v : list)
      v->insIncElem(e);
  };
  store(element, first);
  store(neighbour, second);
  const int newQuads = (element->numVerts == 4) + (neighbour->numVerts == 4);
  // There are two elements before and after, so each quadrilateral gained is a triangle lost.
  numQuadrilaterals += newQuads - oldQuads;
  numTriangles -= newQuads - oldQuads;
  // Only after both elements hold their new corners, because they now meet at c-d and no longer at
  // a-b.
  element->reconstructAdjacencyRelations();
  neighbour->reconstructAdjacencyRelations();
  // After the change, so that the cells hold the new extents.
  for (QRNMeshElem* e : {element, neighbour})
    if (e->cell)
      e->cell->Refresh(e->getBoundingBox());
  return 0;
}

// Flips the side from verts[side] to the next vertex. A null c or d means that every vertex off
// the side is tried, at most four pairs for two quadrilaterals, until one succeeds. Adds two codes
// to those of do_flip: 2 when the side does not have exactly one neighbour, 3 when an element is
// of another mesh or the side is locked.
int QRNMesh2D::flip(QRNMeshElem* element, int side, QRNMeshVert* c, QRNMeshVert* d, bool force)
{
  if (!element || side < 0 || side >= element->numVerts || side >= 4)
    return 1;
  const QRNMeshAdjElem* r = element->adjacent[side];
  if (!r || r->next || !r->elem)
    return 2;
  QRNMeshElem* neighbour = r->elem;
  QRNMeshVert* a = element->verts[side];
  QRNMeshVert* b = element->verts[(side + 1) % element->numVerts];
  if (element->mesh != this || neighbour->mesh != this || isLockedSide(a, b))
    return 3;
  std::vector<QRNMeshVert*> ours, theirs;
  if (c)
    ours.push_back(c);
  else
    for (int i = 0; i < element->numVerts; ++i)
      if (element->verts[i] != a && element->verts[i] != b)
        ours.push_back(element->verts[i]);
  if (d)
    theirs.push_back(d);
  else
    for (int i = 0; i < neighbour->numVerts; ++i)
      if (neighbour->verts[i] != a && neighbour->verts[i] != b)
        theirs.push_back(neighbour->verts[i]);
  int result = 1;
  for (QRNMeshVert* x : ours) {
    for (QRNMeshVert* y : theirs) {
      // Status 1 says only that this pair doesn't fit, so it must not hide a more telling refusal
      // from another pair.
      const int status = do_flip(element, neighbour, a, b, x, y, force);
      if (status != 1)
        result = status;
      if (result == 0)
        return 0;
    }
  }
  return result;
}

// Names the corners around a side A-B: in the element C is next to B and E next to A; in the
// neighbour X is next to A and Y next to B. C-X and E-Y are thus the diagonals that divide two
// quadrilaterals four and four. In a triangle both names give the same vertex. The outputs may be
// partly set when the result is false.
bool QRNMesh2D::sideQuad(QRNMeshElem* element, int side, QRNMeshVert*& A, QRNMeshVert*& B, QRNMeshVert*& C,
                         QRNMeshVert*& E, QRNMeshVert*& X, QRNMeshVert*& Y, bool& anyQuad) const
{
  if (!isInteriorSide(element, side))
    return false;
  const int n = element->numVerts;
  QRNMeshElem* g = element->adjacent[side]->elem;
  A = element->verts[side];
  B = element->verts[(side + 1) % n];
  C = element->verts[(side + 2) % n];
  E = n == 4 ? element->verts[(side + 3) % n] : C;
  const int m = g->numVerts;
  int k = 0;
  while (k < m && g->verts[k] != A)
    ++k;
  if (k == m)
    return false;
  // The neighbour may be wound either way, so B is looked for on both sides of A.
  if (g->verts[(k + 1) % m] == B) {
    X = g->verts[(k + m - 1) % m];
    Y = g->verts[(k + m - 2) % m];
  } else if (g->verts[(k + m - 1) % m] == B) {
    X = g->verts[(k + 1) % m];
    Y = g->verts[(k + 2) % m];
  } else {
    return false;
  }
  // Stepping two places round a triangle lands on B, not on the far corner.
  if (m == 3)
    Y = X;
  anyQuad = n == 4 || m == 4;
  return true;
}

bool QRNMesh2D::isInteriorSide(const QRNMeshElem* element, int side) const
{
  if (!element || side < 0 || side >= element->numVerts || side >= 4)
    return false;
  const QRNMeshAdjElem* r = element->adjacent[side];
  return r && !r->next && r->elem && r->elem->mesh == this && element->mesh == this;
}

// Proposes the shorter of the two diagonals if it is shorter than the side. With squared lengths 4
// for the side, 3 for C-X and 2 for E-Y, it picks E-Y. An equal length gives no flip, which keeps
// a side from being flipped back and forth. The outputs c and d are written only on success.
bool QRNMesh2D::isEdgeToDelaunayFlip(QRNMeshElem* element, int side, QRNMeshVert** c, QRNMeshVert** d)
{
  QRNMeshVert *A, *B, *C, *E, *X, *Y;
  bool anyQuad = false;
  if (!sideQuad(element, side, A, B, C, E, X, Y, anyQuad))
    return false;
  const double a2 = (C->position - X->position).squaredNorm();
  const double e2 = anyQuad ? (E->position - Y->position).squaredNorm() : a2;
  const double b2 = (A->position - B->position).squaredNorm();
  if (a2 < 1e-8 || e2 < 1e-8)
    return false;
  QRNMeshVert* P = nullptr;
  QRNMeshVert* Q = nullptr;
  if (a2 < b2) {
    P = a2 > e2 ? E : C;
    Q = a2 > e2 ? Y : X;
  } else if (b2 > e2) {
    P = E;
    Q = Y;
  } else {
    return false;
  }
  const double L2 = (P->position - Q->position).squaredNorm();
  const QRNReal3D N1 = (P->position - A->position).cross(Q->position - A->position);
  const QRNReal3D N2 = (Q->position - B->position).cross(P->position - B->position);
  // The cross product is the diagonal's length times the corner's distance from it, so A and B
  // must each stand off by at least a tenth of that length: 0.2 for a diagonal of 2. A negative
  // dot product means that both lie on the same side of it.
  if (N1.squaredNorm() < 0.01 * L2 * L2 || N2.squaredNorm() < 0.01 * L2 * L2 || N1.dot(N2) < 0.0)
    return false;
  if (c)
    *c = P;
  if (d)
    *d = Q;
  return true;
}

int QRNMesh2D::refineMeshByDelaunayFlipping(QRNMesh*)
{
  int count = 0;
  for (QRNMeshElem* e = firstElement; e;) {
    // flip keeps both element objects, but the successor is still taken before e is changed.
    QRNMeshElem* following = e->next;
    for (int s = 0; s < e->numVerts; ++s) {
      QRNMeshVert *c = nullptr, *d = nullptr;
      if (isEdgeToDelaunayFlip(e, s, &c, &d) && flip(e, s, c, d, false) == 0) {
        ++count;
        // The element's sides are different after a flip, so the side loop can't go on; one flip
        // per visit.
        break;
      }
    }
    e = following;
  }
  return count;
}

int QRNMesh2D::refineMeshByBestQualityFlipping(QRNMesh*)
{
  // Longest diagonal this pass may create. Without a skin the factor is 1.1, so a mesh length of
  // 10 allows up to 11.
  const double limit = cleanUpFactor() * settings.length;
  int count = 0;
  for (QRNMeshElem* e = firstElement; e;) {
    QRNMeshElem* following = e->next;
    for (int s = 0; s < e->numVerts; ++s) {
      QRNMeshVert *A, *B, *C, *E, *X, *Y;
      bool anyQuad = false;
      if (!sideQuad(e, s, A, B, C, E, X, Y, anyQuad))
        continue;
      const double t = (C->position - X->position).squaredNorm();
      const double sq = anyQuad ? (E->position - Y->position).squaredNorm() : t;
      if (t < 1e-8 || sq < 1e-8)
        return 0;
      if (t > limit * limit)
        continue;
      using Q = QRNMeshElem;
      // F is the worse of the two triangles on the present side, G the worse of the two on the
      // diagonal C-X. Only a strict gain flips: 0.3 against 0.5 does, equal values don't.
      const double F = std::min(Q::getTriangleQuality(A->position, B->position, C->position),
                                Q::getTriangleQuality(A->position, B->position, X->position));
      const double G = std::min(Q::getTriangleQuality(B->position, C->position, X->position),
                                Q::getTriangleQuality(A->position, C->position, X->position));
      if (!(G > F))
        continue;
      const QRNReal3D N1 = (C->position - A->position).cross(X->position - A->position);
      const QRNReal3D N2 = (X->position - B->position).cross(C->position - B->position);
      if (N1.squaredNorm() < 0.01 * t * t || N2.squaredNorm() < 0.01 * t * t || N1.dot(N2) < 0.0)
        continue;
      if (flip(e, s, C, X, false) == 0)
        ++count;
      break;
    }
    e = following;
  }
  return count;
}

int QRNMesh2D::refineMeshByFlippingDegenerateEdges()
{
  const double tol = meshTolerance();
  int count = 0;
  for (QRNMeshElem* e = firstElement; e;) {
    QRNMeshElem* following = e->next;
    if (e->isDegenerate(tol)) {
      for (int s = 0; s < e->numVerts; ++s) {
        // Locked sides are skipped here, though flip would also refuse them, to save the search
        // over all diagonals.
        if (!isInteriorSide(e, s) || isLockedSide(e->verts[s], e->verts[(s + 1) % e->numVerts]))
          continue;
        if (flip(e, s, nullptr, nullptr, false) == 0) {
          ++count;
          break;
        }
      }
    }
    e = following;
  }
  return count;
}

int QRNMesh2D::refineMeshByFlippingCornerTriangles(QRNMesh* vertexMesh)
{
  int count = 0;
  for (QRNMeshElem* e = firstElement; e;) {
    QRNMeshElem* following = e->next;
    // True for a triangle whose three vertices all exist and none of which belongs to a
    // two-dimensional mesh.
    const bool boundaryOnly = e->numVerts == 3 && std::none_of(e->verts, e->verts + 3, [](const QRNMeshVert* v) {
                                return !v || (v->mesh && v->mesh->getDimension() == 2);
                              });
    if (boundaryOnly) {
      for (int s = 0; s < 3; ++s) {
        const QRNMeshAdjElem* r = e->adjacent[s];
        // Accepts only the side with exactly one neighbour, itself a triangle, when the other two
        // sides have none: the triangle fills a corner.
        if (e->adjacent[(s + 1) % 3] || e->adjacent[(s + 2) % 3] || !r || r->next || !r->elem ||
            r->elem->numVerts != 3)
          continue;
        // The neighbour is about to be re-connected or split, so the walk steps past it while its
        // next link can still be read.
        if (r->elem == following)
          following = following->next;
        // When no flip is possible the shared side gets split instead, with the cell tree cleared
        // first. Both outcomes are counted.
        if (flip(e, s, nullptr, nullptr, false) != 0) {
          clearCells(true);
          splitEdge(e, s, vertexMesh, nullptr, false);
        }
        ++count;
        break;
      }
    }
    e = following;
  }
  return count;
}

int QRNMesh2D::refineMeshByEliminatingUnnecessaryTriangles(double length, QRNMesh* vertexMesh)
{
  int count = 0;
  for (QRNMeshVert* v = firstVertex; v;) {
    if (v->numNearVertices != 4 || v->mesh != this) {
      v = v->next;
      continue;
    }
    QRNMeshVert* u[4];
    int k = 0;
    for (const QRNMeshNearVert* n = v->nearVertices; n && k < 4; n = n->next)
      u[k++] = n->vert;
    if (k < 4 || std::find(u, u + 4, nullptr) != u + 4) {
      v = v->next;
      continue;
    }
    QRNMeshVert* pairs[2][2];
    // Sorts the four neighbours into opposite pairs. If u0 touches u1 and u3, its opposite is u2;
    // if it touches u1 but not u3, it is u3; if it doesn't touch u1, it is u1.
    if (u[0]->isConnectedTo(u[1])) {
      if (u[0]->isConnectedTo(u[3]))
        pairs[0][0] = u[0], pairs[0][1] = u[2], pairs[1][0] = u[1], pairs[1][1] = u[3];
      else
        pairs[0][0] = u[0], pairs[0][1] = u[3], pairs[1][0] = u[1], pairs[1][1] = u[2];
    } else {
      pairs[0][0] = u[0], pairs[0][1] = u[1], pairs[1][0] = u[2], pairs[1][1] = u[3];
    }
    // Zero asks for the default length, worked out at the first vertex that needs it and then kept
    // for the whole pass.
    if (length == 0.0)
      length = cleanUpFactor() * settings.length;
    QRNMeshVert* kept = nullptr;
    bool merged = false;
    bool tried = false;
    for (auto& pair : pairs) {
      if ((pair[0]->position - pair[1]->position).squaredNorm() >= length * length)
        continue;
      tried = true;
      // Tries to merge v into one end of the pair and then the other. Only the first pair closer
      // than the length is tried, even if both merges fail.
      for (QRNMeshVert* w : {pair[0], pair[1]}) {
        const QRNReal3D place = w->position;
        const QRNReal2D uv = w->surfaceParameters;
        if (QRNMesh::mergeVertices(v, w, vertexMesh, false, &kept, nullptr, false) == 0) {
          merged = true;
          if (kept) {
            // The surviving vertex is put where w was, whatever place the merge gave it.
            kept->position = place;
            kept->surfaceParameters = uv;
          }
          break;
        }
      }
      break;
    }
    if (!merged) {
      (void)tried;
      v = v->next;
      continue;
    }
    ++count;
    if (!kept)
      break;
    // The kept vertex may belong to a boundary mesh: walk on from the head.
    v = kept->mesh == this ? kept->next : firstVertex;
  }
  return count;
}

int QRNMesh2D::refineMeshByBestFitFlipping()
{
  return 0;
}

double QRNMesh2D::cleanUpFactor() const
{
  // A mesh without a skin uses 1.1.
  const QRNSkin* owner = getSkin();
  return owner ? owner->getCleanUpFactor() : 1.1;
}
