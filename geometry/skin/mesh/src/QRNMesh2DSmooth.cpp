// Smoothing of a patch mesh's inner vertices over its surface (Laplacian
// and side smoothing) and the fractal noise that roughens a coarse mesh.

#include "MeshSideHelpers.h"

#include <SkinForge/MeshRandom.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

using namespace MeshSides;

namespace {

// Moves the inner vertices of a patch mesh to smoother places, and separately roughens the mesh by
// splitting sides with random offsets. In smoothing, smoothVertices picks the vertices, a
// candidate function proposes a place for each, and moveVertex projects it on the patches and
// applies it if the neighbouring elements allow. Vertices move one after another in place, so a
// later one already sees the new positions of its neighbours. addFractalNoise works level by
// level, from the longest sides to shorter ones.
enum class Move { Failed, Skipped, Kept, Moved };

std::vector<QRNReal3D> neighbourPositions(const QRNMeshVert* v)
{
  std::vector<QRNReal3D> out;
  for (const QRNMeshNearVert* n = v->nearVertices; n; n = n->next)
    if (n->vert)
      out.push_back(n->vert->position);
  return out;
}

// Candidates are computed on the surface of the first patch alone; moveVertex afterwards projects
// them over all patches. Null when there is no patch or the first entry is null.
QRNSurface* firstSurface(const std::vector<QRNPatch*>& patches)
{
  return patches.empty() || !patches.front() ? nullptr : patches.front()->surface;
}

// Boundary vertices stay fixed, and fewer than three neighbours do not surround a vertex.
bool movable(const QRNMeshVert* v)
{
  return isInner(v) && v->numNearVertices >= 3;
}

}  // namespace

// Returns false when the projection fails or the distance limit is broken. True does not prove a
// move: a place refused by the orientation check leaves the vertex where it was and still returns
// true.
bool QRNMesh2D::moveVertex(QRNMeshVert* v, const QRNReal3D& candidate, const QRNReal2D& uv, double tolerance,
                           double maxDistance)
{
  QRNReal2D projectedUV;
  QRNReal3D q;
  QRNPatch* patch = nullptr;
  if (!projectPointOnSurface(candidate, projectedUV, q, patch, tolerance))
    return false;
  // The limit is measured from each neighbour to the new place, not from the old position of the
  // vertex. Zero or less switches it off.
  if (maxDistance > 0.0) {
    for (const QRNMeshNearVert* n = v->nearVertices; n; n = n->next)
      if (n->vert && (n->vert->position - q).norm() > maxDistance)
        return false;
  }
  // Past the projection and the distance limit: the vertex counts as handled.
  if (!QRNMesh::checkAdjElementOrientation(*v, *v, q)) {
    v->surfaceParameters = uv;
    v->position = q;
    if (QRNSkin* owner = getSkin())
      for (int category : {3, 4, 5, 6, 9, 12})
        owner->invalidateCheck(category);
  }
  return true;
}

namespace {

double smoothingTolerance(const QRNMesh2DSettings& settings)
{
  // Five percent of the side length with a floor: length 2 gives 0.1, length 0 gives 1e-8, so the
  // tolerance is never zero.
  return std::max(0.05 * settings.length, 1e-8);
}

}  // namespace

// A null element means the whole mesh, otherwise just its corners. A cancelled run keeps the moves
// already made.
void QRNMesh2D::smoothVertices(QRNComputation* progress, QRNMeshElem* element, double maxDistance,
                               const SmoothingCandidate& candidate)
{
  QRNSurface* surface = firstSurface(patches);
  if (!surface)
    return;
  const double tol = smoothingTolerance(settings);
  std::vector<QRNMeshVert*> chosen;
  if (element) {
    for (int i = 0; i < element->numVerts && i < 4; ++i)
      if (element->verts[i])
        chosen.push_back(element->verts[i]);
  } else {
    for (QRNMeshVert* v = firstVertex; v; v = v->next)
      chosen.push_back(v);
  }
  if (progress)
    progress->setTotal(getNumVertices());
  int handled = 0;
  for (QRNMeshVert* v : chosen) {
    QRNReal3D out;
    QRNReal2D uv;
    // The order matters: a candidate is asked for only if the vertex may move, and out and uv are
    // used only once the candidate has filled them. Skipped vertices do not count as progress.
    if (!movable(v) || !candidate(surface, v, tol, out, uv) || !moveVertex(v, out, uv, tol, maxDistance))
      continue;
    if (progress && progress->setProgress(++handled))
      return;
  }
}

namespace {

bool laplacianCandidate(QRNSurface* surface, QRNMeshVert* v, double tol, QRNReal3D& out, QRNReal2D& uv)
{
  return surface->equidistantPoint(neighbourPositions(v), out, uv.x, uv.y, tol, false);
}

}  // namespace

void QRNMesh2D::laplacianSmoothing(QRNComputation& progress, double maxDistance)
{
  smoothVertices(&progress, nullptr, maxDistance, laplacianCandidate);
}

void QRNMesh2D::laplacianSmoothing(double maxDistance)
{
  QRNComputation own;
  laplacianSmoothing(own, maxDistance);
}

void QRNMesh2D::laplacianSmoothing(QRNMeshElem* element)
{
  // The null check is needed because smoothVertices would take a null element as a request to
  // smooth the whole mesh.
  if (element)
    smoothVertices(nullptr, element, 0.0, laplacianCandidate);
}

namespace {

// The side-smoothing candidate of v: the neighbours in turning order,
// weighted by the surface.
bool sideCandidate(QRNSurface* surface, QRNMeshVert* v, double length, double tol, QRNReal3D& out, QRNReal2D& uv)
{
  std::vector<QRNReal3D> ordered;
  std::vector<std::pair<QRNReal3D, std::pair<QRNReal3D, QRNReal3D>>> quads;
  if (!v->ordinateAdiacentVertex(ordered, 0.0, quads, true) || ordered.empty())
    return false;
  std::vector<QRNReal3D> proposals;
  std::vector<double> weights;
  // Of the results only the weights are used further; they are applied to the ordered neighbours,
  // not to the proposals. Any failing step leaves the vertex untouched.
  if (!surface->hopePoint(ordered, v->position, length, proposals, weights, quads, false, true))
    return false;
  double u = 0.0, w = 0.0;
  if (!surface->ponderatePoint(ordered, weights, out, u, w, tol, false))
    return false;
  uv = QRNReal2D(u, w);
  return true;
}

}  // namespace

void QRNMesh2D::sideSmoothing(QRNComputation& progress)
{
  const double length = settings.length;
  smoothVertices(&progress, nullptr, 0.0, [length](QRNSurface* s, QRNMeshVert* v, double tol, QRNReal3D& out, QRNReal2D& uv) {
    return sideCandidate(s, v, length, tol, out, uv);
  });
}

void QRNMesh2D::sideSmoothing(QRNMeshElem* element)
{
  const double length = settings.length;
  if (element)
    smoothVertices(nullptr, element, 0.0, [length](QRNSurface* s, QRNMeshVert* v, double tol, QRNReal3D& out, QRNReal2D& uv) {
      return sideCandidate(s, v, length, tol, out, uv);
    });
}

// Splits sides in levels of falling length and returns how many were split. The threshold starts
// at the longest side L and drops by step: L = 10 and step = 3 give levels 10, 7, 4 and 1, and the
// next, -2, ends the loop. A negative radius means the whole mesh; otherwise a side is taken if
// one end lies within radius of centre.
int QRNMesh2D::addFractalNoise(QRNMesh* vertexMesh, double step, double noiseLength, double amplitude,
                               double exponent, QRNReal3D& centre, double radius, QRNComputation& progress,
                               bool withFSS)
{
  // A step of 0 or less would repeat the first level for ever.
  if (!(step > 0.0) || !std::isfinite(step))
    return 0;
  double L2 = 0.0;
  for (QRNMeshElem* e = firstElement; e; e = e->next)
    for (int s = 0; s < e->numVerts; ++s)
      L2 = std::max(L2, (e->verts[s]->position - e->verts[(s + 1) % e->numVerts]->position).squaredNorm());
  const double L = std::sqrt(L2);
  int count = 0;
  for (int level = 0;; ++level) {
    const double h = L - level * step;
    if (!(h > 0.0))
      break;
    // Levels above noiseLength still split their sides, but without any offset.
    const double amp = h > noiseLength ? 0.0 : amplitude;
    // The sides are gathered before any is split, as splitting changes the elements being walked.
    // seen keeps a side shared by two elements from being taken twice.
    std::vector<std::pair<std::pair<QRNMeshVert*, QRNMeshVert*>, double>> sides;
    std::set<std::pair<QRNMeshVert*, QRNMeshVert*>> seen;
    for (QRNMeshElem* e = firstElement; e; e = e->next)
      forEachSide(e, [&](QRNMeshVert* a, QRNMeshVert* b) {
        if (radius >= 0.0 && (a->position - centre).norm() >= radius && (b->position - centre).norm() >= radius)
          return;
        const double sq = (a->position - b->position).squaredNorm();
        if (sq < h * h || !seen.insert(std::minmax(a, b)).second)
          return;
        const int r = MeshRandom::next();
        // A draw of 16384 gives no offset, smaller ones a negative and larger ones a positive z.
        // sq is the squared length, so an exponent of 0.5 makes the offset proportional to the
        // length.
        const double z = (r - 16384) * amp * std::pow(sq, exponent) / MeshRandom::kMax;
        sides.push_back({{a, b}, z});
      });
    progress.setTotal(static_cast<double>(sides.size()));
    progress.setProgress(0.0);
    for (const auto& [pair, z] : sides) {
      int side = 0;
      // The holder is looked up afresh because earlier splits in this level may have changed the
      // elements; a side no longer found is passed over.
      QRNMeshElem* holder = sideHolder(pair.first, pair.second, [this](const QRNMeshElem* e) { return e->mesh == this; }, side);
      const bool raised = std::fabs(z) >= 1e-8;
      if (holder &&
          splitEdgeWithFractalZ(holder, side, vertexMesh, nullptr, raised ? z : 0.0, raised, withFSS, nullptr, false) == 0)
        ++count;
      if (progress.addProgress(1.0))
        return count;
    }
  }
  return count;
}
