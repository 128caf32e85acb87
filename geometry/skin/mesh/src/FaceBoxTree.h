#pragma once
// A box tree over the faces of a face list, seen from below: each node
// holds the plan-view range and the top of the triangles under it, grown
// by the vertical hit test's 1e-8 exactly as that test grows them, so a
// vertical ray from a point meets only faces of the nodes whose range holds
// the point and whose top is not below it. A face much larger than its
// node's share stays in the node instead of widening a child; faces with a
// range that is not finite are met by every ray. Built from the vertex
// positions of the moment.

#include <SkinForge/QRNMeshFaces.h>

#include <vector>

class FaceBoxTree
{
public:
  explicit FaceBoxTree(const std::vector<QRNMeshElemFace>& faces);

  // Calls visit(face index) for every face whose range holds p, each once,
  // in no fixed order; stops at the first visit that returns false. False
  // when a visit stopped it.
  template <typename Visit>
  bool visitUnder(const QRNReal3D& p, Visit visit) const;

private:
  struct Range
  {
    double xLow, xHigh, yLow, yHigh, top;
    bool holds(const QRNReal3D& p) const
    {
      return !(p.x < xLow || p.x > xHigh || p.y < yLow || p.y > yHigh || p.z > top);
    }
  };
  struct Node
  {
    Range range;
    // Its own faces, [first, first + count) of `order`; children at
    // `child` and `child` + 1, or none (-1).
    int first = 0;
    int count = 0;
    int child = -1;
  };

  // Fills nodes[slot] with items [begin, end), splitting below it.
  void build(std::vector<int>& items, int begin, int end, const std::vector<Range>& ranges, int slot);

  std::vector<Node> nodes;
  std::vector<int> order;
  std::vector<Range> orderRanges; // the range of each face of `order`
  std::vector<int> everywhere;
};

template <typename Visit>
bool FaceBoxTree::visitUnder(const QRNReal3D& p, Visit visit) const
{
  for (int f : everywhere)
    if (!visit(f))
      return false;
  if (nodes.empty() || !nodes[0].range.holds(p))
    return true;
  int stack[128];
  int depth = 0;
  stack[depth++] = 0;
  while (depth > 0) {
    const Node& n = nodes[static_cast<std::size_t>(stack[--depth])];
    for (int k = n.first; k < n.first + n.count; ++k)
      if (orderRanges[static_cast<std::size_t>(k)].holds(p) && !visit(order[static_cast<std::size_t>(k)]))
        return false;
    if (n.child < 0)
      continue;
    for (int c = n.child; c < n.child + 2; ++c)
      if (nodes[static_cast<std::size_t>(c)].range.holds(p))
        stack[depth++] = c;
  }
  return true;
}
