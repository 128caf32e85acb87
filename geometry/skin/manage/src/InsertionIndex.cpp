#include "InsertionIndex.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNGeometricalObject.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNNUBSCurve.h>

#include <algorithm>
#include <cmath>

InsertionIndex::InsertionIndex(QRNSkin& skin, double tolerance) : skin(skin), tolerance(tolerance), cell(2 * tolerance)
{
  rebuild();
}

bool InsertionIndex::keyOf(const QRNReal3D& p, Key& key) const
{
  // Points that are not finite coincide with nothing. Cells twice the
  // tolerance keep two coinciding points in neighbouring cells despite the
  // quotient's rounding while it is below 2^52; beyond, points share the
  // outermost cell, which only widens the candidates.
  constexpr double kLimit = 4503599627370496.0;
  const auto coordinate = [&](double v, std::int64_t& out) {
    const double c = std::floor(v / cell);
    if (!std::isfinite(v) || std::isnan(c))
      return false;
    out = static_cast<std::int64_t>(std::clamp(c, -kLimit, kLimit));
    return true;
  };
  return coordinate(p.x, key.x) && coordinate(p.y, key.y) && coordinate(p.z, key.z);
}

// QRNLine::equals compares the curves' ends; a segment against a NUBS or
// NURBS curve compares its ends with the first and last control points.
void InsertionIndex::endPoints(QRNLine& curve, std::vector<QRNReal3D>& out)
{
  out.clear();
  out.push_back(curve.evaluateAt(0.0));
  out.push_back(curve.evaluateAt(1.0));
  const auto kind = curve.getType();
  if (kind == QRNGeometricalObject::NUBS_CURVE || kind == QRNGeometricalObject::NURBS_CURVE) {
    const std::vector<QRNReal3D>& control = static_cast<QRNNUBSCurve&>(curve).getControlPoints();
    if (!control.empty()) {
      out.push_back(control.front());
      out.push_back(control.back());
    }
  }
}

void InsertionIndex::rebuild()
{
  nodes = Cells<QRNNode>();
  edges = Cells<QRNEdge>();
  curveless.clear();
  const auto node = [&](QRN::CompGeom::Mesher::Node* n) {
    if (auto* q = dynamic_cast<QRNNode*>(n))
      addNode(q);
  };
  skin.getNodeList().forEach(node);
  skin.getTempNodeList().forEach(node);
  const auto edge = [&](QRNEdge* e) { addEdge(e); };
  skin.getEdgeList().forEach(edge);
  skin.getTempEdgeList().forEach(edge);
  nodeCount = skin.getNodeList().size() + skin.getTempNodeList().size();
  edgeCount = skin.getEdgeList().size() + skin.getTempEdgeList().size();
}

void InsertionIndex::follow()
{
  if (nodeCount != skin.getNodeList().size() + skin.getTempNodeList().size() ||
      edgeCount != skin.getEdgeList().size() + skin.getTempEdgeList().size())
    rebuild();
}

void InsertionIndex::addNode(QRNNode* node)
{
  ++nodeCount;
  Key key;
  if (node && keyOf(node->coord, key))
    nodes.add(key, node);
}

void InsertionIndex::addEdge(QRNEdge* edge)
{
  ++edgeCount;
  if (!edge)
    return;
  if (edge->curve)
    placeEdge(edge);
  else
    curveless.push_back(edge);
}

void InsertionIndex::placeEdge(QRNEdge* edge)
{
  endPoints(*edge->curve, points);
  std::vector<Key> keys;
  for (const QRNReal3D& p : points) {
    Key key;
    if (keyOf(p, key) && std::find(keys.begin(), keys.end(), key) == keys.end())
      keys.push_back(key);
  }
  for (const Key& key : keys)
    edges.add(key, edge);
}

void InsertionIndex::settleCurveless()
{
  auto still = curveless.begin();
  for (QRNEdge* edge : curveless)
    if (edge->curve)
      placeEdge(edge);
    else
      *still++ = edge;
  curveless.erase(still, curveless.end());
}

template <typename T>
void InsertionIndex::gather(const Cells<T>& grid, const QRNReal3D& p, std::vector<T*>& out) const
{
  Key key;
  if (!keyOf(p, key))
    return;
  // A point within the tolerance of p on each axis lies in the cells of
  // [p - t, p + t], two of the three around p's; a quarter of the tolerance
  // more covers the rounding of the differences and quotients while p's
  // spacing is below an eighth of it, else all three are asked.
  const double pad = 1.25 * tolerance;
  const auto span = [&](double v, std::int64_t k, std::int64_t& lo, std::int64_t& hi) {
    lo = k - 1;
    hi = k + 1;
    if (!(std::fabs(v) * 0x1p-48 < tolerance))
      return;
    lo = std::max(lo, static_cast<std::int64_t>(std::floor((v - pad) / cell)));
    hi = std::min(hi, static_cast<std::int64_t>(std::floor((v + pad) / cell)));
  };
  std::int64_t lo[3], hi[3];
  span(p.x, key.x, lo[0], hi[0]);
  span(p.y, key.y, lo[1], hi[1]);
  span(p.z, key.z, lo[2], hi[2]);
  // At most 27 cells; a code met twice is one cell's list (an empty cell
  // lists nothing either way).
  std::uint64_t asked[27];
  int count = 0;
  for (std::int64_t x = lo[0]; x <= hi[0]; ++x)
    for (std::int64_t y = lo[1]; y <= hi[1]; ++y)
      for (std::int64_t z = lo[2]; z <= hi[2]; ++z) {
        const std::uint64_t code = codeOf(Key{x, y, z});
        const int head = grid.table.first(code);
        if (head < 0 || std::find(asked, asked + count, code) != asked + count)
          continue;
        asked[count++] = code;
        for (int at = head; at >= 0; at = grid.table.entry(at).next)
          out.push_back(grid.items[static_cast<std::size_t>(grid.table.entry(at).group)]);
      }
}

const std::vector<QRNNode*>& InsertionIndex::nodesNear(const QRNReal3D& point)
{
  nearNodes.clear();
  gather(nodes, point, nearNodes);
  return nearNodes;
}

// Every answer of the edge's curve's equals(curve) starts from the curve's
// start meeting one of the edge's points, or from its first control point
// when a segment is asked about a NUBS or NURBS curve.
const std::vector<QRNEdge*>& InsertionIndex::edgesNear(QRNLine& curve)
{
  std::vector<QRNEdge*>& out = nearEdges;
  out.clear();
  settleCurveless();
  endPoints(curve, points);
  if (points.size() > 2)
    points[1] = points[2];
  points.resize(points.size() > 2 ? 2 : 1);
  Key first, second;
  if (points.size() == 2 && keyOf(points[0], first) && keyOf(points[1], second) && first == second)
    points.resize(1);
  for (const QRNReal3D& p : points)
    gather(edges, p, out);
  // An edge sits in the cell of each of its points.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}
