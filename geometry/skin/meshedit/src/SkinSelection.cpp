// Selection by criteria and proximity: the elements, wires, sides, nodes,
// edges and patches a client must look at before a solver run.

#include "SkinSelection.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SurfKit/QRNLine.h>

#include "MeshWalks.h"
#include "BucketWalk.h"

#include <Basics/QRNComputation.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

namespace {

double squaredLength(const QRNMeshVert* a, const QRNMeshVert* b)
{
  return a && b ? (b->coord() - a->coord()).squaredNorm() : 0.0;
}

// Each extent and the diagonal below s.
bool boxIsSmall(const QRNBox& box, double s)
{
  return !box.isEmpty() && QRNSkin::coincide(box.min, box.max, s);
}

// The found items, each once, in the order they were first found.
template <typename T>
struct Found
{
  std::set<T*> seen;
  std::vector<T*> list;
  void add(T* item)
  {
    if (seen.insert(item).second)
      list.push_back(item);
  }
};

}  // namespace

SkinSelection::SkinSelection(QRNSkin& s) : skin(s) {}

std::vector<QRNMeshElem*> SkinSelection::getTrianglesSatisfyingCriteria_for3D(const int* flags, double d1, double d2,
                                                                         double d3, double d4, double d5, double d6,
                                                                         double d7, double d8, double d9,
                                                                         double d10, double d11, int g)
{
  std::vector<QRNMeshElem*> out;
  if (!flags)
    return out;
  bool any = false;
  for (int i = 0; i < 7; ++i)
    any = any || flags[i] != 0;
  if (!any)
    return out;
  for (QRNMeshElem* e : skin.getMeshElements(g)) {
    double shortest, longest, perimeter, quality, area, smallest, largest;
    e->getQualityPameters(shortest, longest, perimeter, quality, area, smallest, largest);
    if (flags[0] && !(longest >= d6 && shortest <= d7))
      continue;
    if (flags[1] && !(d4 <= area && area <= d5))
      continue;
    if (flags[2] && !(d1 <= quality && quality <= d2))
      continue;
    if (flags[3] && !(smallest <= d3))
      continue;
    if (flags[4] && !(largest >= d3))
      continue;
    if (flags[5]) {
      if (!e->mesh || e->mesh->patches.empty())
        continue;
      const double distance = e->getPatchDistance(e->mesh);
      if (!(d8 <= distance && distance <= d9))
        continue;
    }
    if (flags[6]) {
      bool inside = true;
      for (int i = 0; i < e->numVerts && i < 4 && inside; ++i) {
        const double z = e->verts[i] ? e->verts[i]->coord().z : 0.0;
        inside = d10 <= z && z <= d11;
      }
      if (!inside)
        continue;
    }
    out.push_back(e);
  }
  return out;
}

std::vector<int> SkinSelection::getTrianglesSatisfyingCriteria(const int* flags, double d1, double d2, double d3,
                                                         double d4, double d5, double d6, double d7, double d8,
                                                         double d9, int g)
{
  std::vector<int> out;
  if (!flags)
    return out;
  skin.enumerateElements();
  const int seven[7] = {flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], 0};
  for (QRNMeshElem* e : getTrianglesSatisfyingCriteria_for3D(seven, d1, d2, d3, d4, d5, d6, d7, d8, d9, 0, 0, g))
    out.push_back(e->number - 1);
  return out;
}

std::vector<QRNMeshWire*> SkinSelection::getWiresSatisfyingCriterium_for3D(double lower, double upper, int g)
{
  std::vector<QRNMeshWire*> out;
  for (QRNMeshWire* w : skin.getMeshWires(g)) {
    const double length = w->getLength();
    if (lower <= length && length <= upper)
      out.push_back(w);
  }
  return out;
}

std::vector<int> SkinSelection::getWiresSatisfyingCriterium(double lower, double upper, int g)
{
  // Numbered as getMeshWire numbers them (the letter-ordered walk of every
  // wire), so that the answer names the wires the number-addressed
  // operations act on, for a group filter too.
  std::vector<int> out;
  int number = 0;
  const double lo2 = lower * lower, hi2 = upper * upper;
  skin.walkWires(0, false, [&](QRNMeshWire* w, int groupNumber, QRNEdge*) {
    const int k = number++;
    if (g != 0 && groupNumber != g)
      return;
    const double l2 = squaredLength(w->verts[0], w->verts[1]);
    if (lo2 <= l2 && l2 <= hi2)
      out.push_back(k);
  });
  return out;
}

std::vector<double> SkinSelection::getSidesSatisfyingCriterium(double lower, double upper, int g)
{
  std::vector<double> out;
  const double lo2 = lower * lower, hi2 = upper * upper;
  auto sides = [&](const QRNMesh2D* mesh) {
    for (const QRNMeshElem* e = mesh ? mesh->firstElement : nullptr; e; e = e->next) {
      const QRNMeshVert* v[3] = {e->verts[0], e->verts[1], e->verts[2]};
      for (int i = 0; i < 3; ++i) {
        const QRNMeshVert* a = v[i];
        const QRNMeshVert* b = v[(i + 1) % 3];
        if (!a || !b)
          continue;
        const double l2 = squaredLength(a, b);
        if (lo2 <= l2 && l2 <= hi2) {
          const QRNReal3D& p = a->coord();
          const QRNReal3D& q = b->coord();
          out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z});
        }
      }
    }
  };
  skin.getGroupList().forEach([&](QRNGroup* group) {
    if (group && (g == 0 || group->id == g))
      sides(group->getSurfaceMesh());
  });
  SkinMeshWalks::eachMeshOnce(
      skin.getPatchList(), [g](const QRNPatch* p) { return g == 0 || p->group == g; },
      [&](QRNPatch* p) {
        sides(p->mesh);
        return true;
      });
  return out;
}

namespace {

// One number per (node, bucket) filing, summed over a whole grid: equal sums
// tell that the grid holds what filing those nodes into those buckets gives.
std::uint64_t filingMark(const QRNNode* node, std::size_t bucket)
{
  std::uint64_t x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node)) * 0x9E3779B97F4A7C15ull ^
                    (static_cast<std::uint64_t>(bucket) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ull;
  return x ^ (x >> 29);
}

// The search of getNodesNearerThan without reading every bucket around each
// node, for the usual state: a distance short of the next bucket and a grid
// holding just the nodes of the node list filed in their own 27 buckets.
// Then node C is among the nodes around N exactly when one of C's buckets
// is one of N's, and a pair that coincides lies within the distance, so a
// sorted grid of the nodes' positions at about that distance finds every
// such pair. False, with nothing done, when the state is not that one.
class NearNodeSearch
{
public:
  NearNodeSearch(QRNSkin& skin, ListImpl<QRN::CompGeom::Mesher::Node*>& list, double d) : distance(d)
  {
    grid = SkinBuckets::bucketGrid(&skin);
    if (!grid || grid->cells.size() >= 0xFFFFFFFFu || !(d > 0.0) || !std::isfinite(d) ||
        SkinBuckets::searchRadius(d, *grid) > 1)
      return;
    order.reserve(list.size());
    first.reserve(list.size() + 1);
    buckets.reserve(27 * list.size());
    std::uint64_t listed = 0, held = 0;
    list.forEach([&](QRN::CompGeom::Mesher::Node* n) {
      auto* node = dynamic_cast<QRNNode*>(n);
      order.push_back(node);
      if (!node)
        return;
      first.push_back(buckets.size());
      SkinBuckets::distinctBuckets(*grid, node->celles, buckets);
      for (std::size_t k = first.back(); k < buckets.size(); ++k)
        listed += filingMark(node, buckets[k]);
    });
    first.push_back(buckets.size());
    for (std::size_t b = 0; b < grid->cells.size(); ++b)
      for (const QRNNode* node : grid->cells[b].nodes)
        held += filingMark(node, b);
    usable = listed == held;
  }

  bool isUsable() const { return usable; }

  // Each node with those it finds, column by column of the position cells
  // (nearby nodes together), then the nodes without a place; false when the
  // progress is cancelled (what was found stays in `found`).
  template <typename Found>
  bool run(QRNComputation& progress, Found& found)
  {
    prepareCells();
    // The coinciding pairs first, position cell by position cell, reading
    // only the cells; then those whose nodes share a bucket.
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::vector<bool> seen(nodes.size(), false);
    bool cancelled = false;
    const Column* around[9];
    for (const Column& column : columns) {
      int count = 0;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if (const Column* c = columnAt(column.x + dx, column.y + dy))
            around[count++] = c;
      for (std::size_t m = column.begin; m < column.end && !cancelled; ++m) {
        if ((cancelled = progress.addProgress(1.0)))
          break;
        const Placed& self = placed[m];
        seen[self.node] = true;
        for (int c = 0; c < count; ++c)
          for (std::size_t n = around[c]->begin; n < around[c]->end; ++n) {
            const Placed& at = placed[n];
            if (at.key.z >= self.key.z - 1 && at.key.z <= self.key.z + 1 && at.node != self.node &&
                QRNSkin::coincide(at.coord, self.coord, distance))
              pairs.emplace_back(self.node, at.node);
          }
      }
      if (cancelled)
        break;
    }
    // What the cell search leaves on a node: its buckets when it had none.
    // Those are the ones it asks, and no node of the grid is filed there.
    std::vector<std::vector<std::uint32_t>> late(nodes.size());
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      if (!seen[k]) {
        if (cancelled || (cancelled = progress.addProgress(1.0)))
          continue;
        seen[k] = true;
      }
      if (first[k] == first[k + 1] && nodes[k]->celles.empty()) {
        nodes[k]->getCelles();
        SkinBuckets::distinctBuckets(*grid, nodes[k]->celles, late[k]);
      }
    }
    for (const auto& [self, other] : pairs) {
      const bool filedSelf = first[self] < first[self + 1];
      const std::uint32_t* own = filedSelf ? &buckets[first[self]] : late[self].data();
      const std::size_t ownCount = filedSelf ? first[self + 1] - first[self] : late[self].size();
      bool shared = false;
      for (std::size_t m = first[other]; m < first[other + 1] && !shared; ++m)
        shared = std::find(own, own + ownCount, buckets[m]) != own + ownCount;
      if (shared) {
        found.add(nodes[self]);
        found.add(nodes[other]);
      }
    }
    // Entries that are not nodes count too.
    for (std::size_t k = nodes.size(); k < order.size() && !cancelled; ++k)
      cancelled = progress.addProgress(1.0);
    return !cancelled;
  }

private:
  struct Key
  {
    long long x, y, z;
    bool operator<(const Key& o) const { return x != o.x ? x < o.x : (y != o.y ? y < o.y : z < o.z); }
  };
  struct Placed
  {
    Key key;
    std::size_t node; // index among the list's nodes
    QRNReal3D coord;
  };
  // The placed nodes of one column of cells (one x and y), in z order.
  struct Column
  {
    long long x, y;
    std::size_t begin, end;
  };

  static std::size_t slotOf(long long x, long long y, std::size_t mask)
  {
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 32;
    return static_cast<std::size_t>(h) & mask;
  }
  const Column* columnAt(long long x, long long y) const
  {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = slotOf(x, y, mask);; at = (at + 1) & mask) {
      const std::size_t c = slots[at];
      if (c == kEmpty)
        return nullptr;
      if (columns[c].x == x && columns[c].y == y)
        return &columns[c];
    }
  }
  static constexpr std::size_t kEmpty = ~std::size_t(0);

  Key keyOf(const QRNReal3D& p) const
  {
    return {static_cast<long long>(std::floor(p.x / step)), static_cast<long long>(std::floor(p.y / step)),
            static_cast<long long>(std::floor(p.z / step))};
  }

  // The list's nodes by position in cells a little wider than the distance,
  // so that two coinciding nodes lie in neighbouring cells.
  void prepareCells()
  {
    step = distance * 1.001;
    for (QRNNode* node : order)
      if (node)
        nodes.push_back(node);
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      const QRNReal3D& p = nodes[k]->coord;
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        continue;
      // Far beyond any cell count: such a node meets nothing within the distance.
      if (std::fabs(p.x / step) > 1e15 || std::fabs(p.y / step) > 1e15 || std::fabs(p.z / step) > 1e15)
        continue;
      placed.push_back({keyOf(p), k, p});
    }
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.key < b.key; });
    for (std::size_t m = 0; m < placed.size(); ++m) {
      const Key& key = placed[m].key;
      if (columns.empty() || columns.back().x != key.x || columns.back().y != key.y)
        columns.push_back({key.x, key.y, m, m});
      columns.back().end = m + 1;
    }
    std::size_t size = 1;
    while (size < 2 * columns.size() + 1)
      size *= 2;
    slots.assign(size, kEmpty);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      std::size_t at = slotOf(columns[c].x, columns[c].y, size - 1);
      while (slots[at] != kEmpty)
        at = (at + 1) & (size - 1);
      slots[at] = c;
    }
  }

  const double distance;
  QRNUSSGrid* grid = nullptr;
  bool usable = false;
  double step = 0.0;
  std::vector<QRNNode*> order;       // the node list, null where an entry is not a node
  std::vector<QRNNode*> nodes;       // its nodes
  std::vector<std::size_t> first;    // node k's buckets: buckets[first[k] .. first[k + 1])
  std::vector<std::uint32_t> buckets; // as filed, before the search gives unfiled nodes theirs
  std::vector<Placed> placed;
  std::vector<Column> columns;
  std::vector<std::size_t> slots; // open addressing over the columns
};

}  // namespace

std::vector<QRNNode*> SkinSelection::getNodesNearerThan(double d, QRNComputation& progress)
{
  Found<QRNNode> found;
  {
    NearNodeSearch search(skin, skin.getNodeList(), d);
    if (search.isUsable()) {
      progress.setTotal(skin.getNodeList().size());
      search.run(progress, found);
      return found.list;
    }
  }
  progress.setTotal(skin.getNodeList().size());
  bool cancelled = false;
  std::vector<QRNNode*> around;
  skin.getNodeList().forEach([&](QRN::CompGeom::Mesher::Node* n) {
    if (cancelled || (cancelled = progress.addProgress(1.0)))
      return;
    auto* node = dynamic_cast<QRNNode*>(n);
    if (!node)
      return;
    node->getNodesOfCell(around, false, d);
    const QRNReal3D& p = node->coord;
    for (QRNNode* other : around) {
      if (!other || other == node)
        continue;
      if (QRNSkin::coincide(other->coord, p, d)) {
        found.add(node);
        found.add(other);
      }
    }
  });
  return found.list;
}

std::vector<QRNEdge*> SkinSelection::getEdgesNearerThan(double d, QRNComputation& progress)
{
  Found<QRNEdge> found;
  progress.setTotal(skin.getEdgeList().size());
  bool cancelled = false;
  std::vector<QRNEdge*> around;
  skin.getEdgeList().forEach([&](QRNEdge* edge) {
    if (cancelled || (cancelled = progress.addProgress(1.0)))
      return;
    if (!edge || !edge->curve)
      return;
    edge->getEdgesOfCell(around, false, d);
    for (QRNEdge* other : around) {
      if (!other || other == edge || !other->curve)
        continue;
      if (QRNLine::computeGap(*edge->curve, *other->curve) < d) {
        found.add(edge);
        found.add(other);
      }
    }
  });
  return found.list;
}

std::vector<QRNEdge*> SkinSelection::getEdgesSmallerThan(double s)
{
  std::vector<QRNEdge*> out;
  skin.getEdgeList().forEach([&](QRNEdge* e) {
    if (e && (boxIsSmall(e->getBox(), s) || (e->curve && e->curve->getLength() < s)))
      out.push_back(e);
  });
  return out;
}

std::vector<QRNPatch*> SkinSelection::getPatchesSmallerThan(double s)
{
  std::vector<QRNPatch*> out;
  skin.getPatchList().forEach([&](QRNPatch* p) {
    if (p && boxIsSmall(p->getBox(), s))
      out.push_back(p);
  });
  return out;
}

std::vector<QRNEdge*> SkinSelection::getUnmeshedWires()
{
  std::vector<QRNEdge*> out;
  skin.getEdgeList().forEach([&](QRNEdge* e) {
    if (e && e->incPatches.isEmpty() && (!e->mesh || e->mesh->numWires == 0))
      out.push_back(e);
  });
  return out;
}

std::vector<QRNPatch*> SkinSelection::getUnmeshedPatches()
{
  std::vector<QRNPatch*> out;
  skin.getPatchList().forEach([&](QRNPatch* p) {
    if (p && (!p->mesh || p->mesh->numTriangles + p->mesh->numQuadrilaterals == 0))
      out.push_back(p);
  });
  return out;
}

std::vector<QRNMeshElem*> QRNSkin::getTrianglesSatisfyingCriteria_for3D(const int* flags, double d1, double d2,
                                                                         double d3, double d4, double d5, double d6,
                                                                         double d7, double d8, double d9,
                                                                         double d10, double d11, int g)
{
  return SkinSelection(*this).getTrianglesSatisfyingCriteria_for3D(flags, d1, d2, d3, d4, d5, d6, d7, d8, d9, d10,
                                                                   d11, g);
}

std::vector<int> QRNSkin::getTrianglesSatisfyingCriteria(const int* flags, double d1, double d2, double d3,
                                                         double d4, double d5, double d6, double d7, double d8,
                                                         double d9, int g)
{
  return SkinSelection(*this).getTrianglesSatisfyingCriteria(flags, d1, d2, d3, d4, d5, d6, d7, d8, d9, g);
}

std::vector<QRNMeshWire*> QRNSkin::getWiresSatisfyingCriterium_for3D(double lower, double upper, int g)
{
  return SkinSelection(*this).getWiresSatisfyingCriterium_for3D(lower, upper, g);
}

std::vector<int> QRNSkin::getWiresSatisfyingCriterium(double lower, double upper, int g)
{
  return SkinSelection(*this).getWiresSatisfyingCriterium(lower, upper, g);
}

std::vector<double> QRNSkin::getSidesSatisfyingCriterium(double lower, double upper, int g)
{
  return SkinSelection(*this).getSidesSatisfyingCriterium(lower, upper, g);
}

std::vector<QRNNode*> QRNSkin::getNodesNearerThan(double d, QRNComputation& progress)
{
  return SkinSelection(*this).getNodesNearerThan(d, progress);
}

std::vector<QRNEdge*> QRNSkin::getEdgesNearerThan(double d, QRNComputation& progress)
{
  return SkinSelection(*this).getEdgesNearerThan(d, progress);
}

std::vector<QRNEdge*> QRNSkin::getEdgesSmallerThan(double s)
{
  return SkinSelection(*this).getEdgesSmallerThan(s);
}

std::vector<QRNPatch*> QRNSkin::getPatchesSmallerThan(double s)
{
  return SkinSelection(*this).getPatchesSmallerThan(s);
}

std::vector<QRNEdge*> QRNSkin::getUnmeshedWires()
{
  return SkinSelection(*this).getUnmeshedWires();
}

std::vector<QRNPatch*> QRNSkin::getUnmeshedPatches()
{
  return SkinSelection(*this).getUnmeshedPatches();
}
