// Simplification of a patch mesh by collapsing its cheapest sides, the cost
// of a side being the quadric error of its two vertices at their merge place.

#include <SkinForge/Edge.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNSubComputation.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <vector>
#include <utility>

namespace {

// Shrinks a patch mesh by merging the two ends of one side at a time, taking sides in the order of
// the candidate set. simplifyMeshByQuadrics first sees that the vertex quadrics exist, then has
// computeCosts fill the set, then collapses sides until the target is passed or nothing more can
// merge. The set holds the Edge values, while the quadricList of a vertex, created here on first
// use, holds places in that set, so the two have to change together. collapseElem works apart from
// this and uses no costs.
EdgeIteratorList& candidatesOf(QRNMeshVert* v)
{
  if (!v->quadricList) {
    v->quadricList = new EdgeIteratorList;
    // About six for a vertex inside a triangle mesh.
    v->quadricList->reserve(8);
  }
  return *v->quadricList;
}

// Matches by address alone and does not read the candidate. It has to run before the candidate is
// erased from the set, or the vertex would go on listing a place that no longer exists.
void forget(QRNMeshVert* v, const Edge* where)
{
  if (!v || !v->quadricList)
    return;
  EdgeIteratorList& list = *v->quadricList;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const EdgeIterator& it) { return it.position == where; }),
             list.end());
}

// A vertex counts as inner when the mesh it belongs to is two-dimensional; one without a mesh, or
// on a mesh of another dimension, counts as boundary.
bool inner(const QRNMeshVert* v)
{
  return v->mesh && v->mesh->getDimension() == 2;
}

// The pairs of vertices already costed, only asked whether a pair came
// before: open addressing over a power-of-two table, at most half full,
// without a node a pair (about 1.5 pairs a triangle).
class PairsSeen
{
public:
  // Takes the smallest power of two that is at least 16 and twice the expected count: 100 expected
  // pairs need 200 slots and get 256. The power of two is what lets place wrap with a mask instead
  // of a division.
  explicit PairsSeen(std::size_t expected)
  {
    std::size_t size = 16;
    while (size < 2 * expected)
      size *= 2;
    slots.assign(size, Pair{nullptr, nullptr});
  }

  // True when the pair is new (and now held).
  bool insert(const QRNMeshVert* a, const QRNMeshVert* b)
  {
    // Growing comes before placing, so an empty slot is always left to end the probe. With 16
    // slots eight pairs fit, and the ninth insert finds 18 > 16 and doubles the table.
    if (2 * (count + 1) > slots.size())
      grow();
    if (!place(slots, a, b))
      return false;
    ++count;
    return true;
  }

private:
  using Pair = std::pair<const QRNMeshVert*, const QRNMeshVert*>;

  // A null first pointer marks an empty slot, so a must not be null. (a, b) and (b, a) are
  // different entries here, which is why the caller orders each pair first.
  static bool place(std::vector<Pair>& table, const QRNMeshVert* a, const QRNMeshVert* b)
  {
    const std::size_t mask = table.size() - 1;
    const auto bits = [](const QRNMeshVert* v) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(v)); };
    const std::uint64_t h = bits(a) * 0x9e3779b97f4a7c15ull ^ bits(b) * 0xc2b2ae3d27d4eb4full;
    // Aligned pointers end in zero bits and multiplying by an odd constant keeps them zero, so the
    // high bits are folded down before the mask cuts them off. A taken slot moves the probe one
    // further, wrapping at the end.
    for (std::size_t i = static_cast<std::size_t>(h ^ (h >> 29)) & mask;; i = (i + 1) & mask) {
      Pair& slot = table[i];
      if (!slot.first) {
        slot = Pair{a, b};
        return true;
      }
      if (slot.first == a && slot.second == b)
        return false;
    }
  }

  // The slot of a pair depends on the table size, so every held pair is placed anew rather than
  // copied across. The pairs are already distinct and count stays as it is.
  void grow()
  {
    std::vector<Pair> larger(2 * slots.size(), Pair{nullptr, nullptr});
    for (const Pair& p : slots)
      if (p.first)
        place(larger, p.first, p.second);
    slots.swap(larger);
  }

  std::vector<Pair> slots;
  std::size_t count = 0;
};

}  // namespace

Edge::Edge(QRNMeshVert* a, QRNMeshVert* b, QRNMesh2D* owner) : first(a), second(b), mesh(owner)
{
  updateCost();
}

// Evaluates v * Q * v for v = (m, 1), where Q is the sum of the quadrics of both ends and m the
// place they would merge at. With a Q whose only nonzero value is a 1 at index 10, a place at z =
// 2 costs 2 * 1 * 2 = 4. An end without a quadric adds nothing, and a side missing an end gets
// length and cost 0.
void Edge::updateCost()
{
  length = (first && second) ? (second->position - first->position).norm() : 0.0;
  cost = 0.0;
  if (first && second) {
    QRNReal3D m;
    QRNReal2D uv;
    double t = 0.0;
    QRNPatch* patch = nullptr;
    QRNEdge* edge = nullptr;
    // A negative result means no merge place was found, and the plain middle of the two ends
    // stands in for it.
    if (QRNMesh::computeMidPoint(first, second, m, uv, t, patch, edge, true) < 0)
      m = (first->position + second->position) * 0.5;
    // The sum of the two quadrics added in place, as their operator+ adds them.
    double q[16] = {};
    for (const QuadricMatrix* end : {first->quadric, second->quadric})
      if (end)
        for (int i = 0; i < 16; ++i)
          q[i] += end->values[i];
    const double v[4] = {m.x, m.y, m.z, 1.0};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        cost += v[i] * q[4 * i + j] * v[j];
  }
}

bool QRNMesh2D::computeQuadrics(QRNMesh* vertexMesh, QRNComputation& progress)
{
  return vertexMesh ? vertexMesh->computeQuadrics(progress) : false;
}

// Lists and set are emptied together because the lists refer into the set. The vertices are
// reached through the elements, and their list objects stay allocated for the next build.
void QRNMesh2D::dropCandidates()
{
  for (QRNMeshElem* e = firstElement; e; e = e->next)
    for (int i = 0; i < e->numVerts && i < 4; ++i)
      if (e->verts[i] && e->verts[i]->quadricList)
        e->verts[i]->quadricList->clear();
  candidates.clear();
}

// Makes one candidate per distinct side, then moves them all into the set. Cancelling is only
// possible during the walk over the elements, before anything is appended; it empties the
// candidates and returns false, leaving quadricState unset by this call.
bool QRNMesh2D::computeCosts(QRNMesh*, bool innerOnly, QRNComputation& progress)
{
  PairsSeen seen(2 * static_cast<std::size_t>(numTriangles + numQuadrilaterals));
  std::vector<Edge> made;
  made.reserve(2 * static_cast<std::size_t>(numTriangles + numQuadrilaterals));
  for (QRNMeshElem* e = firstElement; e; e = e->next) {
    if (progress.addProgress(1.0)) {
      dropCandidates();
      return false;
    }
    const int n = e->numVerts;
    for (int s = 0; s < n && s < 4; ++s) {
      QRNMeshVert* a = e->verts[s];
      QRNMeshVert* b = e->verts[(s + 1) % n];
      // With innerOnly a side needs just one inner end to qualify; only sides with both ends on
      // the boundary are left out.
      if (!a || !b || (innerOnly && !inner(a) && !inner(b)))
        continue;
      // Two neighbouring elements usually run along their common side in opposite directions.
      // Ordering the ends by address turns both into the same pair, so the side is costed once.
      const auto [low, high] = std::minmax(a, b);
      if (!seen.insert(low, high))
        continue;
      made.emplace_back(a, b, this);
    }
  }
  // Into the set in its own order, each after the last (no search down the
  // tree); the vertices list them in the order they were made, and of
  // equivalent candidates the first made goes in, as one by one.
  const std::vector<std::uint32_t> order = CandidateSet::sortedOrder(made);
  std::vector<const Edge*> placed(made.size(), nullptr);
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (k > 0 && !(made[order[k - 1]] < made[order[k]]))
      continue;
    const auto [where, added] = candidates.append(made[order[k]]);
    if (added)
      placed[order[k]] = where;
  }
  // A candidate that lost to an equivalent one has no place and must not be listed by its
  // vertices. If made[0] and made[5] are equivalent and 0 comes first in order, placed[5] stays
  // null and only made[0] is listed.
  for (std::size_t k = 0; k < made.size(); ++k) {
    if (!placed[k])
      continue;
    candidatesOf(made[k].first).emplace_back(placed[k]);
    candidatesOf(made[k].second).emplace_back(placed[k]);
  }
  // Tells later calls without reset that the set can be used as it stands, including the choice of
  // sides that innerOnly made here.
  quadricState = true;
  return true;
}

// Returns the number of collapses, not of removed elements. It is 0 when the mesh already has
// fewer elements than target, when vertexMesh is null, or when a preparing stage is cancelled.
int QRNMesh2D::simplifyMeshByQuadrics(int target, bool innerOnly, QRNMesh* vertexMesh, QRNComputation& progress,
                                      int mergeOption, double minQuality, double maxLength, bool reset)
{
  const int n = numTriangles + numQuadrilaterals;
  if (n < target || !vertexMesh)
    return 0;
  if (reset) {
    quadricState = false;
    vertexMesh->resetQuadrics();
    dropCandidates();
  }
  // Read after the reset above, so that a reset is seen here. With both stages due, quadrics,
  // costs and collapses get a third of the progress each; with only costs due it is split in
  // halves, and with neither the loop has it all.
  const bool needQuadrics = !vertexMesh->quadricsComputed;
  const bool needCosts = !quadricState;
  const double h = needQuadrics ? 3.0 : (needCosts ? 2.0 : 1.0);
  if (needQuadrics) {
    QRNSubComputation slice(progress, 1.0 / 3.0);
    slice.setTotal(vertexMesh->getNumVertices());
    if (!vertexMesh->computeQuadrics(slice))
      return 0;
  }
  if (needCosts) {
    QRNSubComputation slice(progress, 1.0 / h);
    slice.setTotal(n);
    if (!computeCosts(vertexMesh, innerOnly, slice))
      return 0;
  }
  QRNSubComputation loop(progress, 1.0 / h);
  loop.setTotal(n - target);
  clearCells(true);

  // Measuring a merge beforehand is only done when a limit is really set; a minQuality of 0 and
  // the largest double as maxLength turn it off.
  const bool filter = minQuality > 0.0 || maxLength < std::numeric_limits<double>::max();
  int count = 0;
  // A handful each: plain vectors searched in place, kept from one collapse
  // to the next.
  std::vector<QRNMeshVert*> affected;
  std::vector<const Edge*> dropped;
  std::vector<std::pair<QRNMeshVert*, QRNMeshVert*>> rebuilt;
  // Every pass makes at most one collapse and then starts again from the front of the set, since
  // the sides rebuilt around the kept vertex may now come first.
  for (;;) {
    bool merged = false;
    // A place in the walk holds only while the set is unchanged: after a
    // demotion the walk goes on from the candidate that followed.
    for (CandidateSet::Cursor it = candidates.first(); !candidates.atEnd(it);) {
      const Edge* const held = candidates.at(it);
      // A copy, because held is erased on demotion and may be erased after a merge, while the ends
      // are still needed.
      const Edge edge = *held;
      if (filter) {
        double quality = 1.0, length = 0.0;
        if (QRNMesh::getPropertiesOfMerging(edge.first, edge.second, vertexMesh, mergeOption, quality, length) != 0 ||
            quality < minQuality || length > maxLength) {
          // A side outside the limits keeps its place and flag and is measured again in the next
          // pass, when its surroundings may have changed.
          it = candidates.next(it);
          continue;
        }
      }
      // Both quadrics are saved before the merge, which can remove either vertex. Their sum goes
      // to the kept vertex, so the error gathered so far is carried into later costs.
      QuadricMatrix saved[2];
      if (edge.first->quadric)
        saved[0] = *edge.first->quadric;
      if (edge.second->quadric)
        saved[1] = *edge.second->quadric;
      QRNMeshVert* kept = nullptr;
      affected.clear();
      QRNMesh::EdgeMap lists;
      const int result =
          QRNMesh::mergeVertices(edge.first, edge.second, vertexMesh, 1, &kept, &affected, 0, &lists, false);
      if (result != 0) {
        it = candidates.next(it);
        // The flag limits demotion to once per candidate. Without it a side that is refused again
        // could be reinserted ahead of the walk over and over, and the walk would not end.
        if (result == 1 && !edge.flag) {
          // The address of the next candidate is remembered instead of its cursor, because the
          // erase and insert below invalidate cursors; find then turns it back into a place.
          const Edge* const following = candidates.atEnd(it) ? nullptr : candidates.at(it);
          // Tried again only after every side that was not refused.
          forget(edge.first, held);
          forget(edge.second, held);
          candidates.erase(held);
          Edge demoted = edge;
          demoted.updateCost();
          demoted.flag = true;
          const auto [where, added] = candidates.insert(demoted);
          if (added) {
            candidatesOf(demoted.first).emplace_back(where);
            candidatesOf(demoted.second).emplace_back(where);
          }
          it = following ? candidates.find(following) : candidates.past();
        }
        continue;
      }
      ++count;
      merged = true;
      if (kept) {
        if (!kept->quadric)
          kept->quadric = new QuadricMatrix;
        *kept->quadric = saved[0] + saved[1];
      }
      const std::vector<QRNMeshVert*>& gone = affected;
      dropped.clear();
      rebuilt.clear();
      for (const auto& [vertex, entries] : lists) {
        for (const EdgeIterator& entry : entries) {
          const auto where = entry.position;
          // A side can be listed by both of its ends. The check by address has to come before
          // where is read, as the candidate is already erased the second time.
          if (std::find(dropped.begin(), dropped.end(), where) != dropped.end())
            continue;
          dropped.push_back(where);
          QRNMeshVert* other = where->first == vertex ? where->second : where->first;
          const bool otherAlive = std::find(gone.begin(), gone.end(), other) == gone.end();
          if (otherAlive)
            forget(other, where);
          candidates.erase(where);
          // A set of inner sides stays one: two boundary vertices are never paired.
          if (!kept || !otherAlive || other == kept || (innerOnly && !inner(kept) && !inner(other)))
            continue;
          const auto pair = std::minmax(kept, other);
          // Different old sides can become the same new one: if a merges into b and both had a
          // side to c, both yield the pair b, c, which is costed and inserted once. The Edge
          // constructor runs after the kept quadric is set, so the new cost includes it.
          if (std::find(rebuilt.begin(), rebuilt.end(), std::make_pair(pair.first, pair.second)) != rebuilt.end())
            continue;
          rebuilt.emplace_back(pair.first, pair.second);
          const auto [made, added] = candidates.insert(Edge(pair.first, pair.second, this));
          if (added) {
            candidatesOf(pair.first).emplace_back(made);
            candidatesOf(pair.second).emplace_back(made);
          }
        }
      }
      break;
    }
    // A whole walk without a merge leaves nothing to try, so the target is given up and the
    // collapses made so far are returned.
    if (!merged)
      return count;
    if (loop.addProgress(2.0))
      break;
    // Each collapse is reckoned as two elements, as for an inner side between triangles. From 100
    // elements with a target of 90, five collapses give 90 and go on, the sixth gives 88 and
    // stops.
    if (n - 2 * count < target)
      break;
  }
  return count;
}

int QRNMesh2D::simplifyMeshByQuadrics(double fraction, bool innerOnly, QRNMesh* vertexMesh, QRNComputation& progress,
                                      int mergeOption, double minQuality, double maxLength, bool reset)
{
  // fraction is the share of elements to keep, rounded down: 0.5 of 101 elements gives a target of
  // 50.
  const int target = static_cast<int>(std::floor(fraction * (numTriangles + numQuadrilaterals)));
  return simplifyMeshByQuadrics(target, innerOnly, vertexMesh, progress, mergeOption, minQuality, maxLength, reset);
}

int QRNMesh2D::simplifyMeshByQuadrics(int, std::set<QRNMeshVert*>&, QRNMesh*, QRNComputation&, int, double, double,
                                      bool)
{
  return 0;
}

int QRNMesh2D::simplifyMeshByQuadrics(double, std::set<QRNMeshVert*>&, QRNMesh*, QRNComputation&, int, double,
                                      double, bool)
{
  return 0;
}

// Merges the corners of one element together as far as possible. Returns 0 when at least one merge
// succeeded and 1 when nothing changed, which includes a null element and one whose corners all
// belong to vertexMesh.
int QRNMesh2D::collapseElem(QRNMeshElem* element, QRNMesh* vertexMesh)
{
  if (!element)
    return 1;
  std::vector<QRNMeshVert*> remaining;
  for (int i = 0; i < element->numVerts && i < 4; ++i)
    if (element->verts[i])
      remaining.push_back(element->verts[i]);
  const bool allInVertexMesh =
      std::all_of(remaining.begin(), remaining.end(), [&](const QRNMeshVert* v) { return v->mesh == vertexMesh; });
  if (allInVertexMesh)
    return 1;
  bool any = false;
  while (remaining.size() >= 2) {
    QRNMeshVert* last = remaining.back();
    bool merged = false;
    for (std::size_t i = 0; i + 1 < remaining.size(); ++i) {
      QRNMeshVert* v = remaining[i];
      // Two vertices of vertexMesh are never merged with each other; at least one of the pair has
      // to lie elsewhere.
      if (v->mesh == vertexMesh && last->mesh == vertexMesh)
        continue;
      QRNMeshVert* kept = nullptr;
      std::vector<QRNMeshVert*> affected;
      if (QRNMesh::mergeVertices(v, last, vertexMesh, false, &kept, &affected, true) != 0)
        continue;
      // The kept vertex takes the place of v and the last one is dropped, then whatever the merge
      // reported as affected is removed too, so no later round touches it. The list gets shorter
      // with each merge, which ends the outer loop.
      remaining[i] = kept;
      remaining.pop_back();
      remaining.erase(std::remove_if(remaining.begin(), remaining.end(),
                                     [&](QRNMeshVert* r) {
                                       return !r || std::find(affected.begin(), affected.end(), r) != affected.end();
                                     }),
                      remaining.end());
      merged = any = true;
      break;
    }
    if (!merged)
      break;
  }
  return any ? 0 : 1;
}
