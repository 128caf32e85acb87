/*
 * Builds a tree of boxes over mesh faces, bounded in x and y and from above in z. The constructor
 * computes one range per face, sets aside in `everywhere` the faces it cannot bound, and lets
 * `build` permute the rest so that each node's own faces are consecutive. That permutation then
 * becomes `order`, with `orderRanges` parallel to it.
 */
#include "FaceBoxTree.h"

#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kGrowth = 1e-8; // the vertical hit test's
constexpr int kLeafFaces = 6;

// Vertex i of the element, as the point test reads it.
QRNReal3D corner(const QRNMeshElem* e, int i)
{
  // Wraps an index either way: -1 on a quad gives vertex 3.
  const int n = e->numVerts;
  const QRNMeshVert* v = e->verts[((i % n) + n) % n];
  return v ? v->coord() : QRNReal3D();
}

} // namespace

FaceBoxTree::FaceBoxTree(const std::vector<QRNMeshElemFace>& faces)
{
  std::vector<Range> ranges(faces.size());
  std::vector<int> items;
  items.reserve(faces.size());
  for (std::size_t f = 0; f < faces.size(); ++f) {
    const QRNMeshElem* el = faces[f].getElement();
    if (el->numVerts != 3 && el->numVerts != 4) {
      everywhere.push_back(static_cast<int>(f));
      continue;
    }
    // The triangles the point test takes, each grown as that test grows it.
    const int corners[2][3] = {{el->numVerts == 4 ? 1 : 0, el->numVerts == 4 ? 0 : 1, 2}, {0, 2, 3}};
    Range& r = ranges[f];
    r.xLow = r.yLow = HUGE_VAL;
    r.xHigh = r.yHigh = r.top = -HUGE_VAL;
    for (int t = 0; t < (el->numVerts == 4 ? 2 : 1); ++t) {
      // A quad gives the triangles 1, 0, 2 and 0, 2, 3; a triangle gives 0, 1, 2.
      const QRNReal3D a = corner(el, corners[t][0]), b = corner(el, corners[t][1]), c = corner(el, corners[t][2]);
      r.xLow = std::min(r.xLow, std::min({a.x, b.x, c.x}) - kGrowth);
      r.xHigh = std::max(r.xHigh, std::max({a.x, b.x, c.x}) + kGrowth);
      r.yLow = std::min(r.yLow, std::min({a.y, b.y, c.y}) - kGrowth);
      r.yHigh = std::max(r.yHigh, std::max({a.y, b.y, c.y}) + kGrowth);
      r.top = std::max(r.top, std::max({a.z, b.z, c.z}) + kGrowth);
    }
    const bool finite = std::isfinite(r.xLow) && std::isfinite(r.xHigh) && std::isfinite(r.yLow) &&
                        std::isfinite(r.yHigh) && std::isfinite(r.top);
    (finite ? items : everywhere).push_back(static_cast<int>(f));
  }
  if (items.empty())
    return;
  nodes.reserve(2 * items.size() / kLeafFaces + 2);
  // The root must exist before `build`, which fills a slot already made.
  nodes.emplace_back();
  build(items, 0, static_cast<int>(items.size()), ranges, 0);
  order = std::move(items);
  orderRanges.reserve(order.size());
  for (int f : order)
    orderRanges.push_back(ranges[static_cast<std::size_t>(f)]);
}

// Fills `slot` for items [begin, end), reordering only that stretch, then recurses on what the
// node does not keep itself.
void FaceBoxTree::build(std::vector<int>& items, int begin, int end, const std::vector<Range>& ranges, int slot)
{
  auto rangeOf = [&](int k) -> const Range& { return ranges[static_cast<std::size_t>(items[static_cast<std::size_t>(k)])]; };
  Node n;
  Range& box = n.range;
  box.xLow = box.yLow = HUGE_VAL;
  box.xHigh = box.yHigh = box.top = -HUGE_VAL;
  for (int k = begin; k < end; ++k) {
    const Range& r = rangeOf(k);
    box.xLow = std::min(box.xLow, r.xLow);
    box.xHigh = std::max(box.xHigh, r.xHigh);
    box.yLow = std::min(box.yLow, r.yLow);
    box.yHigh = std::max(box.yHigh, r.yHigh);
    box.top = std::max(box.top, r.top);
  }
  n.first = begin;
  n.count = end - begin;
  if (end - begin <= kLeafFaces) {
    nodes[static_cast<std::size_t>(slot)] = n;
    return;
  }
  // Faces covering more than an eighth of the node stay in it.
  const double area = (box.xHigh - box.xLow) * (box.yHigh - box.yLow);
  // The wide faces move to the front, [begin, split): a node of area 80 keeps those whose box
  // exceeds 10.
  const auto rest = std::partition(items.begin() + begin, items.begin() + end, [&](int f) {
    const Range& r = ranges[static_cast<std::size_t>(f)];
    return 8.0 * (r.xHigh - r.xLow) * (r.yHigh - r.yLow) > area;
  });
  const int split = static_cast<int>(rest - items.begin());
  if (end - split <= kLeafFaces) {
    nodes[static_cast<std::size_t>(slot)] = n;
    return;
  }
  // The node's own count shrinks to the wide faces, possibly none, while its box still covers the
  // children's faces too.
  n.count = split - begin;
  // The others halve at the median centre along the wider spread of centres.
  double cx[2] = {HUGE_VAL, -HUGE_VAL}, cy[2] = {HUGE_VAL, -HUGE_VAL};
  for (int k = split; k < end; ++k) {
    const Range& r = rangeOf(k);
    const double x = 0.5 * (r.xLow + r.xHigh), y = 0.5 * (r.yLow + r.yHigh);
    cx[0] = std::min(cx[0], x);
    cx[1] = std::max(cx[1], x);
    cy[0] = std::min(cy[0], y);
    cy[1] = std::max(cy[1], y);
  }
  const bool alongX = cx[1] - cx[0] >= cy[1] - cy[0];
  // At least seven faces remain here, so neither half is empty: seven split into three and four.
  // Halving by position ends the recursion even when all centres coincide.
  const int middle = split + (end - split) / 2;
  std::nth_element(items.begin() + split, items.begin() + middle, items.begin() + end, [&](int a, int b) {
    const Range& ra = ranges[static_cast<std::size_t>(a)];
    const Range& rb = ranges[static_cast<std::size_t>(b)];
    return alongX ? ra.xLow + ra.xHigh < rb.xLow + rb.xHigh : ra.yLow + ra.yHigh < rb.yLow + rb.yHigh;
  });
  n.child = static_cast<int>(nodes.size());
  // Stored by index before the children are appended, since growing `nodes` may move it. The two
  // children are neighbours, so `child` alone locates both.
  nodes[static_cast<std::size_t>(slot)] = n;
  nodes.emplace_back();
  nodes.emplace_back();
  build(items, split, middle, ranges, n.child);
  build(items, middle, end, ranges, n.child + 1);
}
