#pragma once
// A tree over the vertices of an outline in their order: each node holds a
// run of items (item k is vertex k, or with `span` 1 the edge from vertex k
// to vertex k + 1) and a box, turned along the run's main direction, that
// holds every vertex of its items. Neighbours along an outline lie close
// together, so the turned boxes of short runs stay thin even where the
// outline is dense with long spikes. A query names a convex region by its
// extent along a few directions and is told the leaves whose boxes it may
// reach, in item order; items can be marked gone, and a vertex that moves
// widens the boxes that hold it.

#include <SurfKit/QRNReal2D.h>

#include <algorithm>
#include <cmath>
#include <vector>

class OutlineTree
{
public:
  // A direction (unit or zero) and the range of the region along it.
  struct Slab
  {
    double x, y, low, high;
  };

  OutlineTree(const std::vector<QRNReal2D>& vertices, int span) : points(vertices), span(span)
  {
    const int items = static_cast<int>(points.size()) - span;
    if (items <= 0)
      return;
    nodes.reserve(static_cast<std::size_t>(2 * items / kLeaf + 2));
    nodes.emplace_back();
    leafOf.resize(static_cast<std::size_t>(items));
    build(0, 0, items - 1);
  }

  // Boxes holding vertex k take its present position in.
  void widen(int k)
  {
    eachHolding(k, [&](Node& n) { n.take(points[static_cast<std::size_t>(k)]); });
  }
  // Item k is gone: its leaves skip it, emptied nodes are passed by.
  void remove(int k)
  {
    if (nodes.empty())
      return;
    gone.resize(points.size(), false);
    gone[static_cast<std::size_t>(k)] = true;
    int i = 0;
    while (true) {
      Node& n = nodes[static_cast<std::size_t>(i)];
      --n.live;
      if (n.child < 0)
        break;
      i = k <= nodes[static_cast<std::size_t>(n.child)].last ? n.child : n.child + 1;
    }
  }
  bool isGone(int k) const { return !gone.empty() && gone[static_cast<std::size_t>(k)]; }

  // visit(first, last) for the leaves, in item order, holding items of
  // [from, to] whose boxes no slab keeps apart; stops when a visit returns
  // false (and then returns false).
  template <typename Visit>
  bool nearLeaves(const Slab* slabs, int count, int from, int to, Visit visit) const
  {
    if (nodes.empty() || from > to)
      return true;
    return descend(0, slabs, count, from, to, visit);
  }

  // visit(first, last) for the leaves holding live items whose boxes no slab
  // keeps apart, in no fixed order: from the leaf of item `near` outwards,
  // each ancestor's other child in turn, so that a region around that item
  // is settled below the nodes that hold it anyway. Stops as above.
  template <typename Visit>
  bool nearLeavesAround(int near, const Slab* slabs, int count, Visit visit) const
  {
    if (nodes.empty())
      return true;
    int i = leafOf[static_cast<std::size_t>(near)];
    const Node& leaf = nodes[static_cast<std::size_t>(i)];
    if (leaf.live > 0 && leaf.meets(slabs, count) && !visit(leaf.first, leaf.last))
      return false;
    for (int up = leaf.parent; up >= 0; i = up, up = nodes[static_cast<std::size_t>(up)].parent) {
      const Node& n = nodes[static_cast<std::size_t>(up)];
      const int other = i == n.child ? n.child + 1 : n.child;
      if (!descend(other, slabs, count, 0, static_cast<int>(points.size()), visit))
        return false;
    }
    return true;
  }

private:
  static constexpr int kLeaf = 8;

  struct Node
  {
    int first = 0, last = 0;   // items
    int child = -1;            // children child and child + 1, or none
    int parent = -1;
    int live = 0;              // items not gone
    double ux = 1.0, uy = 0.0; // the box's first direction; the second is (-uy, ux)
    double lowU = HUGE_VAL, highU = -HUGE_VAL, lowV = HUGE_VAL, highV = -HUGE_VAL;

    void take(const QRNReal2D& p)
    {
      const double u = ux * p.x + uy * p.y, v = ux * p.y - uy * p.x;
      lowU = std::min(lowU, u);
      highU = std::max(highU, u);
      lowV = std::min(lowV, v);
      highV = std::max(highV, v);
    }
    // No slab keeps the box apart from the region.
    bool meets(const Slab* slabs, int count) const
    {
      for (int k = 0; k < count; ++k) {
        const Slab& s = slabs[k];
        // The box's corners along the slab's direction.
        const double a = s.x * ux + s.y * uy, b = s.y * ux - s.x * uy;
        const double low = std::min(a * lowU, a * highU) + std::min(b * lowV, b * highV);
        const double high = std::max(a * lowU, a * highU) + std::max(b * lowV, b * highV);
        if (high < s.low || low > s.high)
          return false;
      }
      return true;
    }
  };

  void build(int slot, int first, int last, int parent = -1)
  {
    Node n;
    n.parent = parent;
    n.first = first;
    n.last = last;
    n.live = last - first + 1;
    // The main direction of the run's vertices.
    const int v0 = first, v1 = last + span;
    double sx = 0, sy = 0;
    for (int k = v0; k <= v1; ++k) {
      sx += points[static_cast<std::size_t>(k)].x;
      sy += points[static_cast<std::size_t>(k)].y;
    }
    const double m = v1 - v0 + 1, cx = sx / m, cy = sy / m;
    double xx = 0, xy = 0, yy = 0;
    for (int k = v0; k <= v1; ++k) {
      const double dx = points[static_cast<std::size_t>(k)].x - cx, dy = points[static_cast<std::size_t>(k)].y - cy;
      xx += dx * dx;
      xy += dx * dy;
      yy += dy * dy;
    }
    const double angle = 0.5 * std::atan2(2.0 * xy, xx - yy);
    if (std::isfinite(angle)) {
      n.ux = std::cos(angle);
      n.uy = std::sin(angle);
    }
    for (int k = v0; k <= v1; ++k)
      n.take(points[static_cast<std::size_t>(k)]);
    if (last - first + 1 > kLeaf) {
      n.child = static_cast<int>(nodes.size());
      nodes.emplace_back();
      nodes.emplace_back();
      const int middle = first + (last - first) / 2;
      nodes[static_cast<std::size_t>(slot)] = n;
      build(n.child, first, middle, slot);
      build(n.child + 1, middle + 1, last, slot);
      return;
    }
    nodes[static_cast<std::size_t>(slot)] = n;
    for (int k = first; k <= last; ++k)
      leafOf[static_cast<std::size_t>(k)] = slot;
  }

  // Every node whose items hold a vertex k: items k - span .. k.
  template <typename Act>
  void eachHolding(int k, Act act)
  {
    if (nodes.empty())
      return;
    std::vector<int> stack{0};
    while (!stack.empty()) {
      Node& n = nodes[static_cast<std::size_t>(stack.back())];
      stack.pop_back();
      if (n.last < k - span || n.first > k)
        continue;
      act(n);
      if (n.child >= 0) {
        stack.push_back(n.child);
        stack.push_back(n.child + 1);
      }
    }
  }

  template <typename Visit>
  bool descend(int i, const Slab* slabs, int count, int from, int to, Visit& visit) const
  {
    const Node& n = nodes[static_cast<std::size_t>(i)];
    if (n.last < from || n.first > to || n.live == 0 || !n.meets(slabs, count))
      return true;
    if (n.child < 0)
      return visit(std::max(n.first, from), std::min(n.last, to));
    return descend(n.child, slabs, count, from, to, visit) && descend(n.child + 1, slabs, count, from, to, visit);
  }

  const std::vector<QRNReal2D>& points;
  const int span;
  std::vector<Node> nodes;
  std::vector<int> leafOf;
  std::vector<bool> gone;
};
