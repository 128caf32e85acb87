// Mesh repair across patch meshes: pairs of mesh vertices closer than a
// distance (found through a temporary uniform grid of about five vertices
// per cell), projection onto a plane, and the skin's wedge and mesh-vertex
// lists.

#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshVertex.h>
#include <SkinForge/QRNSkin.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNSubComputation.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

// Finds close vertex pairs by sorting vertices into grid cells and searching only the cells within
// reach of each one, then merges the pairs in order of distance. The overloads taking elements or
// returning positions feed the same search. The remaining methods edit the skin's own wedge and
// vertex lists or move vertices onto a plane, and some of them invalidate stored check results
// afterwards.
constexpr double kVerticesPerCell = 5.0;

// Clamps while the value is still a double, because casting one outside the int range is
// undefined. With origin 0, h 2 and count 5, x = 5 gives cell 2, x = -1 gives 0 and x = 11 gives
// 4.
int cellIndex(double x, double origin, double h, int count)
{
  const double c = std::floor((x - origin) / h);
  if (c < 0)
    return 0;
  if (c > count - 1)
    return count - 1;
  return static_cast<int>(c);
}

}  // namespace

// Axes no longer than the current cell size are left out of the volume, and the size is recomputed
// until no further axis drops out. For extent (100, 100, 1), n = 1000 and d = 0.1, three axes give
// about 3.88; the third axis then drops out, two give about 7.27, and that is returned. The count
// k must fall on each extra pass, so the loop ends. n must not be zero.
double QRNSkin::collapseCellSize(const QRNReal3D& extent, std::size_t n, double d)
{
  double c = d;
  int previous = 4;
  for (;;) {
    int k = 0;
    double volume = 1.0;
    for (int axis = 0; axis < 3; ++axis)
      if (extent[axis] > c) {
        ++k;
        volume *= extent[axis];
      }
    if (k == 0)
      return 2 * d + c;
    if (k >= previous)
      return c;
    c = std::pow(kVerticesPerCell * volume / static_cast<double>(n), 1.0 / k) + 2 * d;
    previous = k;
  }
}

// Returns the number of pairs, stored flat as first, second, first, second. Stopping during the
// binning pass returns 0 with no pairs; stopping during the search keeps those found so far.
int QRNSkin::getMeshVerticesToBeCollapsed(const std::vector<QRNMeshVert*>& vertices, std::vector<QRNMeshVert*>& pairs,
                                          double d, QRNComputation& computation)
{
  pairs.clear();
  std::vector<QRNMeshVert*> verts;
  for (QRNMeshVert* v : vertices)
    if (v)
      verts.push_back(v);
  // Written as a negation so that a NaN distance is rejected too.
  if (verts.empty() || !(d > 0))
    return 0;
  QRNReal3D lo = verts[0]->getPosition(), hi = lo;
  std::vector<QRNReal3D> at(verts.size());
  for (std::size_t i = 0; i < verts.size(); ++i) {
    at[i] = verts[i]->getPosition();
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], at[i][a]);
      hi[a] = std::max(hi[a], at[i][a]);
    }
  }
  const double h = collapseCellSize(hi - lo, verts.size(), d);
  // Starting d below the lowest vertex keeps p - d from falling before the first cell.
  const QRNReal3D origin(lo.x - d, lo.y - d, lo.z - d);
  int count[3];
  for (int a = 0; a < 3; ++a) {
    const double cells = std::floor((hi[a] - origin[a]) / h) + 1;
    // The cap keeps the cast in range and the product of three counts, at most 1e18, within a
    // 64-bit size_t. Vertices past the cap share the last cell, and searches are clamped the same
    // way, so they are still found.
    count[a] = static_cast<int>(std::min(cells, 1e6));
  }
  auto cellOf = [&](int i, int j, int k) {
    return (static_cast<std::size_t>(i) * count[1] + j) * count[2] + k;
  };
  // The vertices ordered by cell, each cell a run: (cell, vertex) sorted.
  std::vector<std::pair<std::size_t, std::size_t>> byCell;
  byCell.reserve(verts.size());
  computation.setTotal(2.0 * static_cast<double>(verts.size()));
  for (std::size_t v = 0; v < verts.size(); ++v) {
    byCell.emplace_back(cellOf(cellIndex(at[v].x, origin.x, h, count[0]), cellIndex(at[v].y, origin.y, h, count[1]),
                               cellIndex(at[v].z, origin.z, h, count[2])),
                        v);
    if (computation.addProgress(1.0))
      return 0;
  }
  // A small grid is indexed by cell and filled by counting (linear); a
  // large sparse one is sorted.
  const std::size_t total = static_cast<std::size_t>(count[0]) * count[1] * count[2];
  std::vector<std::size_t> start;
  if (total <= 4 * verts.size() + 64) {
    // Counts go in one slot late, so the running sum turns them into run starts: cells holding 2,
    // 0 and 1 vertices give 0, 2, 2, 3. A start left empty tells run() to use binary search
    // instead.
    start.assign(total + 1, 0);
    for (const auto& entry : byCell)
      ++start[entry.first + 1];
    for (std::size_t c = 0; c < total; ++c)
      start[c + 1] += start[c];
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    std::vector<std::pair<std::size_t, std::size_t>> placed(byCell.size());
    for (const auto& entry : byCell)
      placed[next[entry.first]++] = entry;
    byCell.swap(placed);
  } else {
    std::sort(byCell.begin(), byCell.end());
  }
  std::vector<QRNReal3D> sorted(byCell.size());
  std::vector<QRNMeshVert*> sortedVerts(byCell.size());
  for (std::size_t i = 0; i < byCell.size(); ++i) {
    sorted[i] = at[byCell[i].second];
    sortedVerts[i] = verts[byCell[i].second];
  }
  // The run of one cell: [first, last) of the sorted vertices.
  auto run = [&](std::size_t c) {
    if (!start.empty())
      return std::make_pair(start[c], start[c + 1]);
    auto lo = std::lower_bound(byCell.begin(), byCell.end(), std::make_pair(c, std::size_t(0)));
    auto hi = lo;
    while (hi != byCell.end() && hi->first == c)
      ++hi;
    return std::make_pair(static_cast<std::size_t>(lo - byCell.begin()), static_cast<std::size_t>(hi - byCell.begin()));
  };
  const double d2 = d * d;
  for (std::size_t v = 0; v < verts.size(); ++v) {
    const QRNReal3D& p = at[v];
    int from[3], to[3];
    // The cell size exceeds 2d, so this range spans at most two cells per axis.
    for (int a = 0; a < 3; ++a) {
      from[a] = cellIndex(p[a] - d, origin[a], h, count[a]);
      to[a] = cellIndex(p[a] + d, origin[a], h, count[a]);
    }
    for (int i = from[0]; i <= to[0]; ++i)
      for (int j = from[1]; j <= to[1]; ++j) {
        // Cells along the last axis are consecutive: one run for the row.
        const std::size_t first = run(cellOf(i, j, from[2])).first;
        const std::size_t last = run(cellOf(i, j, to[2])).second;
        for (std::size_t l = first; l < last; ++l) {
          // Each unordered pair once, never a vertex with itself.
          if (sortedVerts[l] <= verts[v])
            continue;
          const double dx = sorted[l].x - p.x, dy = sorted[l].y - p.y, dz = sorted[l].z - p.z;
          // The comparison is strict: with d = 5, offsets of 3 and 4 give 25, which is not below
          // 25, so that pair is left out.
          if (std::fabs(dx) < d && std::fabs(dy) < d && std::fabs(dz) < d && dx * dx + dy * dy + dz * dz < d2) {
            pairs.push_back(verts[v]);
            pairs.push_back(sortedVerts[l]);
          }
        }
      }
    if (computation.addProgress(1.0))
      break;
  }
  return static_cast<int>(pairs.size() / 2);
}

// Merges nothing; positions receives two consecutive points for each pair found.
void QRNSkin::getMeshVerticesToBeCollapsed(const std::vector<QRNMeshVert*>& vertices, double d,
                                           std::vector<QRNReal3D>& positions, QRNComputation& computation)
{
  positions.clear();
  std::vector<QRNMeshVert*> pairs;
  getMeshVerticesToBeCollapsed(vertices, pairs, d, computation);
  for (QRNMeshVert* v : pairs)
    positions.push_back(v->getPosition());
}

void QRNSkin::getMeshVerticesToBeCollapsed(const std::vector<QRNMeshElem*>& elements, double d,
                                           std::vector<QRNReal3D>& positions, QRNComputation& computation)
{
  std::vector<QRNMeshVert*> vertices;
  for (QRNMeshElem* e : elements)
    if (e)
      for (int i = 0; i < e->numVerts && i < 4; ++i)
        vertices.push_back(e->verts[i]);
  getMeshVerticesToBeCollapsed(vertices, d, positions, computation);
}

// Merges the closest pairs first and returns how many merges succeeded. The search takes one of
// the three progress units and the merging two.
int QRNSkin::collapseMeshVertices(const std::vector<QRNMeshVert*>& vertices, double d, QRNComputation& computation,
                                  bool withFSS)
{
  computation.setTotal(3.0);
  computation.setProgress(0.0);
  QRNSubComputation sub(computation, 1.0);
  std::vector<QRNMeshVert*> flat;
  getMeshVerticesToBeCollapsed(vertices, flat, d, sub);
  // A stopped search may have left a partial pair list, so nothing is merged from it.
  if (computation.isCancelled())
    return 0;
  // The distances are taken once, before any merge: a merge deletes the
  // vertices it replaces, and later pairs may name them.
  struct Pair
  {
    QRNMeshVert* first;
    QRNMeshVert* second;
    double distance2;
  };
  std::vector<Pair> pairs;
  pairs.reserve(flat.size() / 2);
  for (std::size_t i = 0; i + 1 < flat.size(); i += 2) {
    const QRNReal3D gap = flat[i + 1]->position - flat[i]->position;
    pairs.push_back({flat[i], flat[i + 1], gap.dot(gap)});
  }
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const Pair& x, const Pair& y) { return x.distance2 < y.distance2; });
  if (computation.isCancelled())
    return 0;
  sub.nextStep(2.0);
  sub.setTotal(static_cast<double>(pairs.size()));
  std::set<QRNMeshVert*> removed;
  int merges = 0;
  for (const Pair& pair : pairs) {
    // If merging A and B reports B as gone, a later pair B, C is skipped, as its pointer is no
    // longer valid. C is then merged only through another pair that names it.
    if (!removed.count(pair.first) && !removed.count(pair.second)) {
      std::vector<QRNMeshVert*> gone;
      if (QRNMesh::mergeVertices(pair.first, pair.second, globalMesh, true, nullptr, &gone, withFSS) == 0) {
        ++merges;
        removed.insert(gone.begin(), gone.end());
      }
    }
    if (sub.addProgress(1.0))
      break;
  }
  return merges;
}

int QRNSkin::collapseMeshVertices(const std::vector<QRNMeshElem*>& elements, double d, QRNComputation& computation,
                                  bool withFSS)
{
  if (elements.empty())
    return 0;
  computation.setTotal(static_cast<double>(elements.size()));
  std::vector<QRNMeshVert*> vertices;
  // Elements share corners, and a vertex listed twice would yield its pairs twice.
  std::set<QRNMeshVert*> seen;
  for (QRNMeshElem* e : elements) {
    if (e)
      for (int i = 0; i < e->numVerts && i < 4; ++i)
        if (e->verts[i] && seen.insert(e->verts[i]).second)
          vertices.push_back(e->verts[i]);
    if (computation.addProgress(1.0))
      return 0;
  }
  return collapseMeshVertices(vertices, d, computation, withFSS);
}

// Follows the next links from firstVertex until null; globalMesh must be set.
std::vector<QRNMeshVert*> QRNSkin::getMeshCommonVertices()
{
  std::vector<QRNMeshVert*> out;
  for (QRNMeshVert* v = globalMesh->firstVertex; v; v = v->next)
    out.push_back(v);
  return out;
}

// Matches the end points in either order within meshTolerance and removes every match from both
// lists. Returns true if at least one wedge went.
bool QRNSkin::removeMeshWedge(const QRNReal3D& a, const QRNReal3D& b)
{
  const double t = meshTolerance;
  auto matches = [&](const QRNMeshWedge& w) {
    return (coincide(w.first, a, t) && coincide(w.second, b, t)) ||
           (coincide(w.first, b, t) && coincide(w.second, a, t));
  };
  std::size_t removed = 0;
  for (std::vector<QRNMeshWedge>* list : {&boundaryEdges, &meshWedges}) {
    const std::size_t before = list->size();
    list->erase(std::remove_if(list->begin(), list->end(), matches), list->end());
    removed += before - list->size();
  }
  return removed > 0;
}

void QRNSkin::removeMeshWedges(std::vector<int> boundaryIndices, std::vector<int> wedgeIndices)
{
  auto drop = [](std::vector<QRNMeshWedge>& list, std::vector<int> indices) {
    std::sort(indices.begin(), indices.end());
    // Going from the highest index down keeps the lower ones valid while the last entry fills each
    // hole: removing 1 and 3 from A, B, C, D leaves A, C. The order of the rest can change, and
    // the result relies on each index being given once.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
      if (*it < 0 || static_cast<std::size_t>(*it) >= list.size())
        continue;
      list[*it] = list.back();
      list.pop_back();
    }
  };
  drop(boundaryEdges, boundaryIndices);
  drop(meshWedges, wedgeIndices);
  if (!boundaryIndices.empty() || !wedgeIndices.empty())
    invalidateCheck(7);
}

// Deletes the listed objects, including those absent from meshVertexes. The set makes a repeated
// pointer be deleted once, and the vertexes that stay end up ordered by address.
void QRNSkin::removeMeshVertexes(const std::vector<QRNMeshVertex*>& list)
{
  std::set<QRNMeshVertex*> gone(list.begin(), list.end());
  std::vector<QRNMeshVertex*> rest;
  for (QRNMeshVertex* v : meshVertexes)
    if (!gone.count(v))
      rest.push_back(v);
  std::sort(rest.begin(), rest.end());
  meshVertexes = rest;
  for (QRNMeshVertex* v : gone)
    delete v;
}

// Moves vertices lying within distance of the plane, limit included, along its normal onto it. A
// zero normal changes nothing.
void QRNSkin::projectOnPlaneNearVert(const std::set<QRNMeshVert*>& vertices, const QRNReal3D& point,
                                     const QRNReal3D& normal, double distance)
{
  const double length = std::sqrt(normal.dot(normal));
  if (!(length > 0))
    return;
  const QRNReal3D u = normal * (1.0 / length);
  for (QRNMeshVert* v : vertices) {
    if (!v)
      continue;
    // Signed distance from the vertex to the plane. With point (0, 0, 0), normal (0, 0, 2) and
    // distance 0.5, a vertex at z = 0.3 has s = -0.3 and moves to z = 0, while one at z = 0.8
    // stays.
    const double s = u.dot(point - v->position);
    if (std::fabs(s) <= distance)
      v->position = v->position + u * s;
  }
  for (int category : {3, 4, 5, 6, 9, 12})
    invalidateCheck(category);
}
