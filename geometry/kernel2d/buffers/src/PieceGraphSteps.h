#pragma once
// The piece graph's steps over its curve type (PieceGraph.h): one body for the
// handles and the planar curves.

#include <ShapeKernel/PieceGraph.h>

#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/WholeTurns.h>

#include "LinkedCellGrid.h"
#include "PlanarCurveValue.h"
#include "SharedSegmentEnd.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <type_traits>

namespace QRN {
namespace ShapeKernel {
namespace details {

// Records off the grids (on the ellipsoid) are candidates of every search.
template <class C>
struct BasicPieceGraph<C>::Index
{
  // boxes: the edge boxes of the curves, for the room of the grids' links.
  Index(const QRNReal2D& lo, const QRNReal2D& hi, std::size_t curves, std::size_t boxes)
    : edgeCells(lo, hi, curves), vertexCells(lo, hi, curves)
  {
    edgeCells.reserve(2 * boxes);
    vertexCells.reserve(2 * curves);
  }

  LinkedCellGrid edgeCells;
  LinkedCellGrid vertexCells;
  std::vector<std::uint32_t> offGridEdges;
  std::vector<std::uint32_t> offGridVertices;
  // Lists for the searches' answers, used again.
  std::vector<std::vector<std::uint32_t>> spareLists;
};

namespace steps {

// A list of ids lent by the graph's index for one search and given back after it
// (the searches nest: a crossing makes a vertex, which searches again).
template <class C>
class NearIds
{
public:
  explicit NearIds(const BasicPieceGraph<C>& graph) : m_index(graph.index.get())
  {
    if (m_index && !m_index->spareLists.empty()) {
      ids.swap(m_index->spareLists.back());
      m_index->spareLists.pop_back();
    }
  }
  ~NearIds()
  {
    if (m_index) {
      ids.clear();
      m_index->spareLists.push_back(std::move(ids));
    }
  }
  NearIds(const NearIds&) = delete;
  NearIds& operator=(const NearIds&) = delete;

  std::vector<std::uint32_t> ids;

private:
  typename BasicPieceGraph<C>::Index* m_index;
};

// Far wider than the tolerance of the tests the boxes stand in front of.
inline double boxMargin()
{
  return 10.0 * tolerance;
}

inline bool finite(const QRNReal2D& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// The margin of the ellipsoidal boxes' tests, metres.
inline double sphereMargin()
{
  return 10.0 * ellipsoid.tol;
}

// False only where the vertex surely lies off the edge: outside the planar box, or
// the ellipsoidal one (a vertex of the other metric is left to the curve).
template <class C>
bool mayHold(const GraphEdge<C>* e, const GraphVertex<C>* v)
{
  const QRNReal2D& p = v->xy;
  if (e->planar) {
    if (!v->planar)
      return true;
    const double m = boxMargin();
    return p.x >= e->lo.x - m && p.x <= e->hi.x + m && p.y >= e->lo.y - m && p.y <= e->hi.y + m;
  }
  if (e->onSphere && v->onSphere)
    return e->sphereBox.contains(p, sphereMargin());
  return true;
}

template <class C>
bool mayMeet(const GraphEdge<C>* a, const GraphEdge<C>* b)
{
  if (a->onSphere && b->onSphere)
    return a->sphereBox.overlaps(b->sphereBox, sphereMargin());
  if (!a->planar || !b->planar)
    return true;
  const double m = boxMargin();
  return a->lo.x <= b->hi.x + m && b->lo.x <= a->hi.x + m && a->lo.y <= b->hi.y + m && b->lo.y <= a->hi.y + m;
}

template <class C>
bool mayBeEqual(const GraphVertex<C>* v, bool planar, const QRNReal2D& xy)
{
  if (!planar || !v->planar)
    return true;
  const double m = boxMargin();
  return std::fabs(v->xy.x - xy.x) <= m && std::fabs(v->xy.y - xy.y) <= m;
}

template <class C>
void registerPiece(GraphPiece<C>* piece)
{
  piece->edge->pieces.push_back(piece);
  piece->start->outgoing.push_back(piece);
  piece->end->incoming.push_back(piece);
}

inline void sortOnce(std::vector<std::uint32_t>& ids)
{
  // The answers are mostly a few ids in ascending runs (one a grid cell), often
  // one run: sorted in place by hand, not by shifts through memmove. A list
  // already rising strictly (the grids never give an id twice in a row) has
  // nothing to move or drop.
  if (std::adjacent_find(ids.begin(), ids.end(), std::greater_equal<std::uint32_t>()) == ids.end())
    return;
  if (std::is_sorted(ids.begin(), ids.end())) {
    // Nothing to move.
  } else if (ids.size() <= 32) {
    for (std::size_t i = 1; i < ids.size(); ++i) {
      const std::uint32_t v = ids[i];
      std::size_t j = i;
      for (; j > 0 && ids[j - 1] > v; --j)
        ids[j] = ids[j - 1];
      ids[j] = v;
    }
  } else {
    std::sort(ids.begin(), ids.end());
  }
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

// f(lo, hi) for each box of a planar curve whose box is (lo, hi): one a segment
// along a polyline (a long polyline's box holds far more than lies near it),
// else the curve's.
template <class C, class F>
void forCurveBoxes(const C& curve, const QRNReal2D& lo, const QRNReal2D& hi, const F& f)
{
  if (!curve.isPolyLine()) {
    f(lo, hi);
    return;
  }
  const auto sides = [&](const auto& points) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const QRNReal2D a = points[i].coord(), b = points[i + 1].coord();
      f(QRNReal2D(std::min(a.x, b.x), std::min(a.y, b.y)), QRNReal2D(std::max(a.x, b.x), std::max(a.y, b.y)));
    }
  };
  // A planar polyline's vertices are read in place, not copied.
  if constexpr (std::is_same<C, PlanarCurveValue>::value)
    sides(curve.toPolyLine().vertices());
  else
    sides(curve.toPolyLine().getPoints());
}

template <class C, class F>
void forEdgeBoxes(const GraphEdge<C>* e, const F& f)
{
  forCurveBoxes(e->curve, e->lo, e->hi, f);
}

// f(lo, hi) for each finite box given to `boxes`; false when one is not finite.
template <class Boxes, class F>
bool forFiniteBoxes(const Boxes& boxes, const F& f)
{
  bool finiteBoxes = true;
  boxes([&](const QRNReal2D& lo, const QRNReal2D& hi) {
    if (!finite(lo) || !finite(hi))
      finiteBoxes = false;
    else
      f(lo, hi);
  });
  return finiteBoxes;
}

// The records off the grid added to a search's answer, which is then sorted once.
template <class C>
void addOffGrid(const BasicPieceGraph<C>& graph, bool edges, std::vector<std::uint32_t>& out)
{
  const std::vector<std::uint32_t>& off = edges ? graph.index->offGridEdges : graph.index->offGridVertices;
  out.insert(out.end(), off.begin(), off.end());
  sortOnce(out);
}

// The ids, ascending, of the records of the grid (and those off it) that may meet
// the boxes given to `boxes` widened by the margin; false when every record must
// be tried.
template <class C, class Boxes>
bool collectNear(const BasicPieceGraph<C>& graph, bool edges, const Boxes& boxes, std::vector<std::uint32_t>& out)
{
  if (!graph.index)
    return false;
  const LinkedCellGrid& cells = edges ? graph.index->edgeCells : graph.index->vertexCells;
  const double m = boxMargin();
  if (!forFiniteBoxes(boxes, [&](const QRNReal2D& lo, const QRNReal2D& hi) { cells.collect(lo, hi, m, out); }))
    return false;
  addOffGrid(graph, edges, out);
  return true;
}

// collectNear of the edges into edgesOut and of the vertices into verticesOut
// about the same boxes, each grid's cells found once for both.
template <class C, class Boxes>
bool collectBothNear(const BasicPieceGraph<C>& graph, const Boxes& boxes, std::vector<std::uint32_t>& edgesOut,
                     std::vector<std::uint32_t>& verticesOut)
{
  if (!graph.index)
    return false;
  const double m = boxMargin();
  if (!forFiniteBoxes(boxes, [&](const QRNReal2D& lo, const QRNReal2D& hi) {
        graph.index->edgeCells.collectWith(graph.index->vertexCells, lo, hi, m, edgesOut, verticesOut);
      }))
    return false;
  addOffGrid(graph, true, edgesOut);
  addOffGrid(graph, false, verticesOut);
  return true;
}

template <class C>
bool edgesNear(const BasicPieceGraph<C>& graph, const QRNReal2D& p, std::vector<std::uint32_t>& out)
{
  return collectNear(graph, true, [&](const auto& f) { f(p, p); }, out);
}

template <class C>
bool verticesNear(const BasicPieceGraph<C>& graph, const QRNReal2D& p, std::vector<std::uint32_t>& out)
{
  return collectNear(graph, false, [&](const auto& f) { f(p, p); }, out);
}

template <class C>
bool edgesNear(const BasicPieceGraph<C>& graph, const GraphEdge<C>* e, std::vector<std::uint32_t>& out)
{
  return collectNear(graph, true, [&](const auto& f) { forEdgeBoxes(e, f); }, out);
}

template <class C>
bool verticesNear(const BasicPieceGraph<C>& graph, const GraphEdge<C>* e, std::vector<std::uint32_t>& out)
{
  return collectNear(graph, false, [&](const auto& f) { forEdgeBoxes(e, f); }, out);
}

// Grids over the curves' common box when every curve is planar.
template <class C>
void prepareIndex(BasicPieceGraph<C>& graph, const std::vector<C>& curves)
{
  if (graph.index || !graph.vertices.empty() || !graph.edges.empty() || curves.empty())
    return;
  QRNReal2D lo(HUGE_VAL, HUGE_VAL), hi(-HUGE_VAL, -HUGE_VAL);
  double sides = 0.0;
  std::size_t boxes = 0;
  for (const C& c : curves) {
    if (!c.isEuclidean())
      return;
    boxes += c.isPolyLine() ? static_cast<std::size_t>(c.toPolyLine().getPointCount()) : 1;
    const auto box = c.getBoundingBox();
    const QRNReal2D a = box.minCoord().coord(), b = box.maxCoord().coord();
    if (!finite(a) || !finite(b))
      continue;
    lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
    hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
    sides += std::max(b.x - a.x, b.y - a.y);
  }
  // An extent whose sides overflow gets no grid.
  if (!(lo.x <= hi.x && lo.y <= hi.y && std::isfinite(hi.x - lo.x) && std::isfinite(hi.y - lo.y)))
    return;
  // Cells about four times as wide as the curves on average, so that an outline
  // that runs through its box (a ring) does not pile up in the few cells it
  // crosses; no more than 32 a curve (every cell's head is filled, and a large
  // ring's box is mostly empty cells: at 64 a curve the fill cost more than
  // the finer cells spared the searches). The cells only bound the walk:
  // each record's box decides whether it is near, so the answers do not depend
  // on their size.
  const double kCellsPerCurve = 32.0;
  const std::size_t n = curves.size();
  const double side = 4.0 * sides / static_cast<double>(n);
  const double fill = side > 0.0 ? (hi.x - lo.x) * (hi.y - lo.y) / (side * side) : 0.0;
  const std::size_t cells = std::isfinite(fill) && fill > static_cast<double>(n)
                              ? static_cast<std::size_t>(std::min(fill, kCellsPerCurve * static_cast<double>(n)))
                              : n;
  graph.index = std::make_unique<typename BasicPieceGraph<C>::Index>(lo, hi, cells, boxes);
}

template <class C>
GraphPiece<C>* splitPiece(BasicPieceGraph<C>& graph, GraphPiece<C>* piece, GraphVertex<C>* vertex, double t)
{
  if (vertex == piece->start || vertex == piece->end)
    return nullptr;
  GraphPiece<C>* n = graph.newPiece(piece->edge, vertex, piece->end, t, piece->t1);
  piece->edge->pieces.insertAfter(piece, n);
  auto& arriving = piece->end->incoming;
  std::replace(arriving.begin(), arriving.end(), piece, n);
  vertex->incoming.push_back(piece);
  vertex->outgoing.push_back(n);
  piece->t1 = t;
  piece->end = vertex;
  return n;
}

// Whether the curve holds the point, and then the point's parameter in t.
inline bool containsAt(const Curve2D& curve, const Point2D& p, double& t)
{
  if (!curve.contains(p))
    return false;
  t = curve.parameterAt(p);
  return true;
}

inline bool containsAt(const PlanarCurveValue& curve, const PointEuclidean2D& p, double& t)
{
  return curve.containsAt(p, t);
}

inline bool passesEachPointOnce(const Curve2D& curve)
{
  return curve.isSegment() || curve.isArc();
}

inline bool passesEachPointOnce(const PlanarCurveValue& curve)
{
  return curve.isSegment() || curve.isArc();
}

template <class C>
bool endsAPiece(const GraphEdge<C>* edge, const GraphVertex<C>* vertex)
{
  for (const GraphPiece<C>* q : edge->pieces)
    if (q->start == vertex || q->end == vertex)
      return true;
  return false;
}

template <class C>
void splitEdgeAt(BasicPieceGraph<C>& graph, GraphVertex<C>* vertex, GraphEdge<C>* edge)
{
  if (!mayHold(edge, vertex))
    return;
  // An edge still whole is never cut at its own ends.
  if (edge->pieces.size() == 1 && (vertex == edge->pieces.front()->start || vertex == edge->pieces.front()->end))
    return;
  // A segment or an arc passes a point once: at an end of one of its pieces the
  // point's parameter falls only in pieces that end there, which it cannot cut.
  if (passesEachPointOnce(edge->curve) && endsAPiece(edge, vertex))
    return;
  try {
    double t = 0.0;
    if (!containsAt(edge->curve, vertex->point, t))
      return;
    // The list grows while it is walked only after the split that ends the walk.
    for (std::size_t i = 0; i < edge->pieces.size(); ++i) {
      GraphPiece<C>* q = edge->pieces[i];
      if (q->t0 <= t && t <= q->t1 && steps::splitPiece(graph, q, vertex, t))
        return;
    }
  } catch (const QRN::EXCEPTION::GeometricException&) {
    // A point the curve cannot place leaves the edge whole.
  }
}

template <class C>
GraphVertex<C>* getVertex(BasicPieceGraph<C>& graph, const PointOf<C>& point, GraphVertex<C>* neighbour,
                          bool fromNeighbour);

// Whether the point equals a vertex at an end of the edge.
template <class C>
bool atAnEnd(const GraphEdge<C>* e, const PointOf<C>& x)
{
  return e->pieces.front()->start->point.equals(x) || e->pieces.back()->end->point.equals(x);
}

// The crossings of the edge with another edge, each given to vertexAt (which
// makes it a vertex as getVertex does without a neighbour) unless it equals a
// vertex at an end of either: insertIntersections' step for one edge.
template <class C, class VertexAt>
void meetEdge(GraphEdge<C>* edge, GraphEdge<C>* other, const VertexAt& vertexAt)
{
  if (other == edge || !mayMeet(edge, other))
    return;
  try {
    // A crossing equal to a vertex of the graph (mostly the end two edges in a
    // row share) finds a vertex and changes nothing: it is not looked up.
    const auto found = [&](const PointOf<C>& x) {
      if (!atAnEnd(edge, x) && !atAnEnd(other, x))
        vertexAt(x);
    };
    if constexpr (std::is_same<C, PlanarCurveValue>::value) {
      if (edge->curve.isSegment() && other->curve.isSegment()) {
        // As intersect answers two segments (the other's crossing with this
        // one), without a list: an overlap, which it refuses, shares no vertex.
        // Sides that leave one vertex (mostly neighbours) meet only there;
        // a side wholly to one side of the other's line meets it nowhere.
        if (leaveOneVertex(edge->curve.toSegment(), other->curve.toSegment(), edge->pieces.front()->start->xy,
                           edge->pieces.back()->end->xy) ||
            lieApart(edge->curve.toSegment(), other->curve.toSegment()))
          return;
        bool overlapping = false;
        PointEuclidean2D x;
        if (other->curve.toSegment().crossingOrOverlap(edge->curve.toSegment(), overlapping, x) == 1)
          found(x);
        return;
      }
    }
    for (const auto& x : edge->curve.intersect(other->curve, false))
      found(x);
  } catch (const QRN::EXCEPTION::GeometricException&) {
    // Overlapping or unsolvable pairs share no vertex here.
  }
}

template <class C>
void insertIntersections(BasicPieceGraph<C>& graph, GraphEdge<C>* edge)
{
  // Bridges are made only by getVertex with a neighbour, so no edge is added here.
  const auto vertexAt = [&](const PointOf<C>& x) {
    steps::getVertex(graph, x, static_cast<GraphVertex<C>*>(nullptr), true);
  };
  NearIds<C> near(graph);
  if (edge->planar && edgesNear(graph, edge, near.ids)) {
    for (const std::uint32_t f : near.ids)
      steps::meetEdge(edge, graph.edges[f], vertexAt);
  } else {
    for (std::size_t f = 0; f < graph.edges.size(); ++f)
      steps::meetEdge(edge, graph.edges[f], vertexAt);
  }
  near.ids.clear();
  if (edge->planar && verticesNear(graph, edge, near.ids)) {
    for (const std::uint32_t v : near.ids)
      steps::splitEdgeAt(graph, graph.vertices[v], edge);
  } else {
    for (std::size_t v = 0; v < graph.vertices.size(); ++v)
      steps::splitEdgeAt(graph, graph.vertices[v], edge);
  }
}

template <class C>
GraphVertex<C>* getVertex(BasicPieceGraph<C>& graph, const PointOf<C>& point, GraphVertex<C>* neighbour,
                          bool fromNeighbour)
{
  if (neighbour && neighbour->point.equals(point))
    return neighbour;
  GraphVertex<C>* found = nullptr;
  const QRNReal2D xy = point.coord();
  const bool planar = isPlanarPoint(point);
  const auto equal = [&](GraphVertex<C>* v) { return mayBeEqual(v, planar, xy) && v->point.equals(point); };
  NearIds<C> near(graph);
  if (planar && verticesNear(graph, xy, near.ids)) {
    for (const std::uint32_t v : near.ids)
      if (equal(graph.vertices[v])) {
        found = graph.vertices[v];
        break;
      }
  } else {
    for (std::size_t v = 0; v < graph.vertices.size(); ++v)
      if (equal(graph.vertices[v])) {
        found = graph.vertices[v];
        break;
      }
  }
  if (!found) {
    found = graph.newVertex(point);
    near.ids.clear();
    if (found->planar && edgesNear(graph, xy, near.ids)) {
      for (const std::uint32_t e : near.ids)
        steps::splitEdgeAt(graph, found, graph.edges[e]);
    } else {
      for (std::size_t e = 0; e < graph.edges.size(); ++e)
        steps::splitEdgeAt(graph, found, graph.edges[e]);
    }
  }
  if (neighbour) {
    GraphVertex<C>* from = fromNeighbour ? neighbour : found;
    GraphVertex<C>* to = fromNeighbour ? found : neighbour;
    GraphEdge<C>* bridge = graph.newEdge(C(makeSegment(from->point, to->point)));
    graph.addWholePiece(bridge, from, to);
    steps::insertIntersections(graph, bridge);
  }
  return found;
}

// addEdge after its start vertex, where the grids answer about the curve (a
// planar curve, no neighbour at its end): its end vertex, the edge and its
// crossings as getVertex and insertIntersections make them, from one search of
// each grid about the curve's boxes instead of two (one about its end, one
// about the edge). Null, with nothing changed, where they cannot answer.
// The edges near those boxes are the ones near the edge (only the edge itself
// is added before its crossings are sought, and it meets itself nowhere); they
// hold those near its end, which lies in one of the boxes, and the vertices near
// them those that may equal the end. The others there are no-ops: a vertex or
// an edge the searches leave out lies more than the margin (ten tolerances) off
// the boxes, so a point there never equals the end (equality is within a
// tolerance in each coordinate) and no curve holds a vertex there (a segment,
// an arc or a polyline holds points within about a tolerance and a half of it,
// and a split changes nothing before the curve is asked). The vertices made
// after the search (the end's, the crossings') are all tried on the edge, in
// the order they were made, after the others: the same order.
// The handles keep getVertex and insertIntersections: other kinds hold points
// by their own tests.
template <class C>
GraphEdge<C>* addEdgeNear(BasicPieceGraph<C>& graph, const C& curve, GraphVertex<C>* vs)
{
  // The planar kinds only, whose tests of a point are within the tolerance.
  if constexpr (!std::is_same<C, PlanarCurveValue>::value)
    return nullptr;
  if (!graph.index || !curve.isEuclidean())
    return nullptr;
  const auto box = curve.getBoundingBox();
  const QRNReal2D lo = box.minCoord().coord(), hi = box.maxCoord().coord();
  const PointOf<C> end = curve.endPoint();
  const QRNReal2D xy = end.coord();
  if (!finite(lo) || !finite(hi) || !isPlanarPoint(end) || !finite(xy))
    return nullptr;
  bool endInBox = false;
  const auto boxes = [&](const auto& f) { forCurveBoxes(curve, lo, hi, f); };
  boxes([&](const QRNReal2D& a, const QRNReal2D& b) {
    endInBox = endInBox || (a.x <= xy.x && xy.x <= b.x && a.y <= xy.y && xy.y <= b.y);
  });
  if (!endInBox)
    return nullptr;
  NearIds<C> nearEdges(graph);
  NearIds<C> nearVertices(graph);
  if (!collectBothNear(graph, boxes, nearEdges.ids, nearVertices.ids))
    return nullptr;
  const std::size_t since = graph.vertices.size();
  // The first vertex equal to the point among those near the boxes, then those
  // made since, as the searches would give them: ascending.
  const auto equalVertex = [&](const PointOf<C>& p, const QRNReal2D& at) -> GraphVertex<C>* {
    const auto equal = [&](GraphVertex<C>* v) { return mayBeEqual(v, true, at) && v->point.equals(p); };
    for (const std::uint32_t v : nearVertices.ids)
      if (equal(graph.vertices[v]))
        return graph.vertices[v];
    for (std::size_t v = since; v < graph.vertices.size(); ++v)
      if (equal(graph.vertices[v]))
        return graph.vertices[v];
    return nullptr;
  };
  GraphVertex<C>* ve = equalVertex(end, xy);
  if (!ve) {
    ve = graph.newVertex(end);
    for (const std::uint32_t e : nearEdges.ids)
      steps::splitEdgeAt(graph, ve, graph.edges[e]);
  }
  GraphEdge<C>* edge = graph.newEdge(curve);
  graph.addWholePiece(edge, vs, ve);
  // A crossing inside the boxes is near what they are, and the edge is near it
  // (its one record added since); one outside is looked up.
  const auto vertexAt = [&](const PointOf<C>& x) {
    const QRNReal2D at = x.coord();
    bool inBox = false;
    boxes([&](const QRNReal2D& a, const QRNReal2D& b) {
      inBox = inBox || (a.x <= at.x && at.x <= b.x && a.y <= at.y && at.y <= b.y);
    });
    if (!inBox || !isPlanarPoint(x)) {
      steps::getVertex(graph, x, static_cast<GraphVertex<C>*>(nullptr), true);
      return;
    }
    if (equalVertex(x, at))
      return;
    GraphVertex<C>* made = graph.newVertex(x);
    for (const std::uint32_t e : nearEdges.ids)
      steps::splitEdgeAt(graph, made, graph.edges[e]);
    steps::splitEdgeAt(graph, made, edge);
  };
  for (const std::uint32_t f : nearEdges.ids)
    steps::meetEdge(edge, graph.edges[f], vertexAt);
  for (const std::uint32_t v : nearVertices.ids)
    steps::splitEdgeAt(graph, graph.vertices[v], edge);
  // Made during the walk above: by index, as each may add more.
  for (std::size_t v = since; v < graph.vertices.size(); ++v)
    steps::splitEdgeAt(graph, graph.vertices[v], edge);
  return edge;
}

template <class C>
GraphEdge<C>* addEdge(BasicPieceGraph<C>& graph, const C& curve, GraphEdge<C>* previous, GraphEdge<C>* next)
{
  GraphVertex<C>* vs =
    steps::getVertex(graph, curve.startPoint(), previous ? previous->pieces.back()->end : nullptr, true);
  if (!next) {
    if (GraphEdge<C>* edge = steps::addEdgeNear(graph, curve, vs))
      return edge;
  }
  GraphVertex<C>* ve = steps::getVertex(graph, curve.endPoint(), next ? next->pieces.front()->start : nullptr, false);
  GraphEdge<C>* edge = graph.newEdge(curve);
  graph.addWholePiece(edge, vs, ve);
  steps::insertIntersections(graph, edge);
  return edge;
}

template <class C>
std::vector<GraphEdge<C>*> buildEdges(BasicPieceGraph<C>& graph, const std::vector<C>& curves, bool closed)
{
  prepareIndex(graph, curves);
  std::vector<GraphEdge<C>*> made;
  made.reserve(curves.size());
  for (std::size_t i = 0; i < curves.size(); ++i) {
    GraphEdge<C>* previous = i > 0 ? made.back() : nullptr;
    GraphEdge<C>* next = closed && i + 1 == curves.size() && i > 0 ? made.front() : nullptr;
    made.push_back(steps::addEdge(graph, curves[i], previous, next));
  }
  return made;
}

template <class C>
double arrivalAzimuth(const GraphPiece<C>* piece)
{
  return piece->edge->curve.tangent(piece->t1).azimuth();
}

// The turn from the arrival's azimuth to a way on's, clockwise positive, in [-180, 180].
inline double clockwiseTurn(double azimuth, double arrival)
{
  double diff = dropWholeTurns(azimuth - arrival, 360.0);
  while (diff > 180.0)
    diff -= 360.0;
  while (diff < -180.0)
    diff += 360.0;
  return diff;
}

// The way on of the greatest turn among those offered, the first of equals.
template <class Piece>
struct MostClockwise
{
  void offer(Piece* candidate, double diff)
  {
    if (!best || diff > bestDiff) {
      best = candidate;
      bestDiff = diff;
    }
  }
  Piece* best = nullptr;
  double bestDiff = 0.0;
};

// The way on whose turn from the arrival's direction is the most clockwise, told
// from the unit directions without their azimuths where that is sure: it turns
// farther than every other by 1e-9 radians or more, and none turns back nearly
// straight (where the azimuths' difference may come out at either end of its
// range). The azimuths' turns err by about 1e-12 degrees, so they pick the same
// one. Each turn is read through the diamond angle of (dot, -cross), which rises
// with the angle at no more than one per radian and errs by a few 1e-15.
// Null where the azimuths must tell.
template <class Piece, std::size_t N>
Piece* surelyMostClockwise(const QRNReal2D& arrival, const std::array<LineEuclidean2D, N>& ways,
                           const std::array<Piece*, N>& candidates, std::size_t n)
{
  constexpr double kApart = 1e-9;
  std::size_t best = n;
  double bestKey = 0.0, secondKey = -HUGE_VAL;
  for (std::size_t i = 0; i < n; ++i) {
    const QRNReal2D& d = ways[i].direction();
    const double x = arrival.x * d.x + arrival.y * d.y, y = arrival.y * d.x - arrival.x * d.y;
    const double sum = std::fabs(x) + std::fabs(y);
    if (!(sum > 0.5))
      return nullptr;
    const double key = y >= 0.0 ? 1.0 - x / sum : x / sum - 1.0;
    if (!(std::fabs(key) < 2.0 - kApart))
      return nullptr;
    if (best == n || key > bestKey) {
      secondKey = best == n ? secondKey : bestKey;
      best = i;
      bestKey = key;
    } else {
      secondKey = std::max(secondKey, key);
    }
  }
  return bestKey - secondKey > kApart ? candidates[best] : nullptr;
}

template <class C>
GraphPiece<C>* chooseNextPiece(const GraphPiece<C>* piece, const BasicPieceSet<C>& visited)
{
  // With one way on there is nothing to compare.
  GraphPiece<C>* only = nullptr;
  std::size_t open = 0;
  for (GraphPiece<C>* candidate : piece->end->outgoing)
    if (!visited.count(candidate)) {
      only = candidate;
      ++open;
    }
  if (open <= 1)
    return only;
  if constexpr (std::is_same<C, PlanarCurveValue>::value) {
    // The tangents in the order the azimuths below take them.
    constexpr std::size_t kWays = 8;
    if (open <= kWays) {
      const LineEuclidean2D arrival = piece->edge->curve.tangent(piece->t1);
      std::array<LineEuclidean2D, kWays> ways;
      std::array<GraphPiece<C>*, kWays> candidates{};
      std::size_t n = 0;
      for (GraphPiece<C>* candidate : piece->end->outgoing)
        if (!visited.count(candidate)) {
          candidates[n] = candidate;
          ways[n++] = candidate->edge->curve.tangent(candidate->t0);
        }
      if (GraphPiece<C>* sure = surelyMostClockwise(arrival.direction(), ways, candidates, n))
        return sure;
      const double arrivalAzimuth = arrival.azimuth();
      MostClockwise<GraphPiece<C>> choice;
      for (std::size_t i = 0; i < n; ++i)
        choice.offer(candidates[i], clockwiseTurn(ways[i].azimuth(), arrivalAzimuth));
      return choice.best;
    }
  }
  const double arrival = steps::arrivalAzimuth(piece);
  MostClockwise<GraphPiece<C>> choice;
  for (GraphPiece<C>* candidate : piece->end->outgoing)
    if (!visited.count(candidate))
      choice.offer(candidate, clockwiseTurn(candidate->edge->curve.tangent(candidate->t0).azimuth(), arrival));
  return choice.best;
}

// A run of pieces of a chain list, read as the chain.
template <class C>
class ChainRun
{
public:
  ChainRun(GraphPiece<C>* const* first, GraphPiece<C>* const* last) : m_first(first), m_last(last) {}
  explicit ChainRun(const BasicPieceChain<C>& chain) : m_first(chain.data()), m_last(chain.data() + chain.size()) {}

  GraphPiece<C>* const* begin() const { return m_first; }
  GraphPiece<C>* const* end() const { return m_last; }
  std::size_t size() const { return static_cast<std::size_t>(m_last - m_first); }
  bool empty() const { return m_first == m_last; }
  GraphPiece<C>* front() const { return *m_first; }
  GraphPiece<C>* back() const { return m_last[-1]; }
  GraphPiece<C>* operator[](std::size_t i) const { return m_first[i]; }

private:
  GraphPiece<C>* const* m_first;
  GraphPiece<C>* const* m_last;
};

// The chains of a graph one after the other in one list of pieces, in the
// order the walks close them: a list and its ends rather than a list a chain.
template <class C>
class ChainList
{
public:
  std::size_t size() const { return m_ends.size(); }
  ChainRun<C> operator[](std::size_t k) const
  {
    const std::size_t from = k == 0 ? 0 : m_ends[k - 1];
    return ChainRun<C>(m_pieces.data() + from, m_pieces.data() + m_ends[k]);
  }
  void add(GraphPiece<C>* const* first, GraphPiece<C>* const* last)
  {
    m_pieces.insert(m_pieces.end(), first, last);
    m_ends.push_back(m_pieces.size());
  }
  void reserve(std::size_t pieces) { m_pieces.reserve(pieces); }

private:
  std::vector<GraphPiece<C>*> m_pieces;
  std::vector<std::size_t> m_ends;
};

// emit(first, last) for each chain of the walk from start, in the order they
// close. pathVertices: marks by position in the vertex list, all clear, left
// clear; path: room for the walk, left empty.
template <class C, class Emit>
void walkChainsWith(GraphPiece<C>* start, BasicPieceSet<C>& visited, std::vector<bool>& pathVertices,
                    BasicPieceChain<C>& path, const Emit& emit)
{
  if (visited.count(start))
    return;
  path.assign(1, start);
  visited.insert(start);
  // The start vertices of the path's pieces.
  const auto mark = [&](const GraphVertex<C>* v, bool on) {
    if (v->id >= pathVertices.size())
      pathVertices.resize(std::max<std::size_t>(v->id + 1, 2 * pathVertices.size()), false);
    pathVertices[v->id] = on;
  };
  const auto onPath = [&](const GraphVertex<C>* v) { return v->id < pathVertices.size() && pathVertices[v->id]; };
  mark(start->start, true);
  while (!path.empty()) {
    GraphPiece<C>* g = path.back();
    if (!onPath(g->end)) {
      GraphPiece<C>* h = steps::chooseNextPiece(g, visited);
      if (!h) {
        for (const GraphPiece<C>* p : path)
          mark(p->start, false);
        emit(path.data(), path.data() + path.size());
        path.clear();
        return;
      }
      path.push_back(h);
      visited.insert(h);
      mark(h->start, true);
      continue;
    }
    // A loop has closed at g's end: cut it off the path.
    std::size_t k = path.size();
    while (k > 0) {
      --k;
      mark(path[k]->start, false);
      if (path[k]->start == g->end)
        break;
    }
    emit(path.data() + k, path.data() + path.size());
    path.resize(k);
  }
}

template <class C>
void walkChains(GraphPiece<C>* start, std::vector<BasicPieceChain<C>>& chains, BasicPieceSet<C>& visited)
{
  std::vector<bool> pathVertices;
  BasicPieceChain<C> path;
  steps::walkChainsWith(start, visited, pathVertices, path, [&](GraphPiece<C>* const* first, GraphPiece<C>* const* last) {
    chains.emplace_back(first, last);
  });
}

// Every chain of the graph: the walk from start first, then from each piece not
// yet walked in list order; startOnly: the walk from start alone.
template <class C>
ChainList<C> chainList(BasicPieceGraph<C>& graph, GraphPiece<C>* start, bool startOnly = false)
{
  ChainList<C> chains;
  // Every piece lies on one chain at most.
  chains.reserve(graph.pieces.size());
  BasicPieceSet<C> visited(graph.pieces.size());
  // One set of marks and one path for every walk, sized for the graph.
  std::vector<bool> pathVertices(graph.vertices.size(), false);
  BasicPieceChain<C> path;
  const auto add = [&](GraphPiece<C>* const* first, GraphPiece<C>* const* last) { chains.add(first, last); };
  if (start)
    steps::walkChainsWith(start, visited, pathVertices, path, add);
  if (startOnly)
    return chains;
  for (std::size_t p = 0; p < graph.pieces.size(); ++p)
    steps::walkChainsWith(graph.pieces[p], visited, pathVertices, path, add);
  return chains;
}

template <class C>
std::vector<BasicPieceChain<C>> extractChains(BasicPieceGraph<C>& graph, GraphPiece<C>* start)
{
  const ChainList<C> list = steps::chainList(graph, start);
  std::vector<BasicPieceChain<C>> chains;
  chains.reserve(list.size());
  for (std::size_t k = 0; k < list.size(); ++k)
    chains.emplace_back(list[k].begin(), list[k].end());
  return chains;
}

// The position in the list of the chain holding the piece; the list's size when none does.
template <class C>
std::size_t chainHolding(const ChainList<C>& chains, const GraphPiece<C>* piece)
{
  for (std::size_t k = 0; k < chains.size(); ++k) {
    const ChainRun<C> c = chains[k];
    if (std::find(c.begin(), c.end(), piece) != c.end())
      return k;
  }
  return chains.size();
}

// The chain of extractChains from the piece that holds it, from the walk that
// starts at it: the piece stays on that walk's path until the chain that holds
// it closes or is left open, so the walks from the other pieces after it hold
// other pieces only and are not made.
template <class C>
BasicPieceChain<C> chainThrough(BasicPieceGraph<C>& graph, GraphPiece<C>* piece)
{
  const ChainList<C> chains = steps::chainList(graph, piece, true);
  const std::size_t k = steps::chainHolding(chains, piece);
  if (k == chains.size())
    return {};
  return BasicPieceChain<C>(chains[k].begin(), chains[k].end());
}

template <class C>
BasicPieceChain<C> chainFromParameter(GraphEdge<C>* edge, BasicPieceGraph<C>& graph, double t)
{
  for (GraphPiece<C>* p : edge->pieces)
    if (p->t0 <= t && t <= p->t1)
      return steps::chainThrough(graph, p);
  return {};
}

// The part of a planar segment from p0 to p1 as its split and the pick below
// give it (cuts at the points strictly inside, sorted, neighbours that meet
// merged, the parts between them), without the handles and lists of a split.
inline SegmentEuclidean2D segmentPart(const SegmentEuclidean2D& s, const PointEuclidean2D& p0,
                                      const PointEuclidean2D& p1)
{
  struct Cut
  {
    double t;
    PointEuclidean2D point;
  };
  Cut cuts[4];
  std::size_t n = 0;
  for (const PointEuclidean2D* p : {&p0, &p1}) {
    double t = 0.0;
    if (!s.containsAt(*p, t))
      throw QRN::EXCEPTION::InvalidGeometry();
    if (t > 0.0 && t < 1.0)
      cuts[n++] = {t, *p};
  }
  cuts[n++] = {0.0, s.evaluateAt(0.0)};
  cuts[n++] = {1.0, s.evaluateAt(1.0)};
  // A stable sort of at most four cuts, by insertion: no buffer to take and free.
  for (std::size_t i = 1; i < n; ++i) {
    const Cut c = cuts[i];
    std::size_t j = i;
    for (; j > 0 && c.t < cuts[j - 1].t; --j)
      cuts[j] = cuts[j - 1];
    cuts[j] = c;
  }
  std::size_t e = 0;
  while (n >= 3 && e + 1 < n) {
    if (cuts[e].point.equals(cuts[e + 1].point)) {
      std::move(cuts + (e == 0 ? 2 : e + 1), cuts + n, cuts + (e == 0 ? 1 : e));
      --n;
    } else {
      ++e;
    }
  }
  if (n <= 2) {
    if (s.startPoint().equals(p0) && s.endPoint().equals(p1))
      return s;
    throw QRN::EXCEPTION::InvalidGeometry();
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const PointEuclidean2D a = s.evaluateAt(cuts[i].t), b = s.evaluateAt(cuts[i + 1].t);
    if (!a.equals(b) && a.equals(p0) && b.equals(p1))
      return SegmentEuclidean2D(a, b);
  }
  throw QRN::EXCEPTION::InvalidGeometry();
}

template <class C>
C pieceCurve(const GraphPiece<C>* piece)
{
  const C& curve = piece->edge->curve;
  // A segment cut at its own ends is the segment.
  if (piece->t0 == 0.0 && piece->t1 == 1.0 && curve.isSegment())
    return curve;
  const auto p0 = curve.evaluateAt(piece->t0);
  const auto p1 = curve.evaluateAt(piece->t1);
  if constexpr (std::is_same<C, PlanarCurveValue>::value) {
    if (curve.isSegment())
      return segmentPart(curve.toSegment(), p0, p1);
    if (curve.isPolyLine())
      return curve.toPolyLine().splitPart(p0, p1);
  }
  for (const C& part : curve.split({p0, p1}))
    if (part.startPoint().equals(p0) && part.endPoint().equals(p1))
      return part;
  throw QRN::EXCEPTION::InvalidGeometry();
}

template <class C>
std::vector<C> chainCurves(const ChainRun<C>& chain)
{
  std::vector<C> curves;
  curves.reserve(chain.size());
  for (const GraphPiece<C>* p : chain) {
    try {
      curves.push_back(steps::pieceCurve(p));
    } catch (const QRN::EXCEPTION::GeometricException&) {
      // The piece is left out; the result has a gap there.
    }
  }
  return curves;
}

template <class C>
std::vector<C> chainCurves(const BasicPieceChain<C>& chain)
{
  return steps::chainCurves(ChainRun<C>(chain));
}

template <class C>
std::vector<C> traceOuterChain(unsigned index, const std::vector<C>& pieces, bool closed, double t)
{
  if (pieces.empty())
    return {};
  t = std::min(1.0, std::max(0.0, t));
  BasicPieceGraph<C> graph;
  const std::vector<GraphEdge<C>*> edges = steps::buildEdges(graph, pieces, closed);
  const BasicPieceChain<C> chain = index < edges.size() ? steps::chainFromParameter(edges[index], graph, t)
                                                        : steps::chainFromParameter(edges[0], graph, 0.0);
  return steps::chainCurves(ChainRun<C>(chain));
}

}  // namespace steps

template <class C>
BasicPieceGraph<C>::BasicPieceGraph() = default;
template <class C>
BasicPieceGraph<C>::~BasicPieceGraph() = default;

template <class C>
GraphVertex<C>* BasicPieceGraph<C>::newVertex(const PointOf<C>& point)
{
  Vertex* v = vertices.emplace();
  v->id = static_cast<std::uint32_t>(vertices.size() - 1);
  v->point = point;
  v->xy = point.coord();
  v->planar = isPlanarPoint(point);
  v->onSphere = isSpherePoint(point);
  if (index) {
    if (!v->planar)
      index->offGridVertices.push_back(v->id);
    else if (steps::finite(v->xy))
      index->vertexCells.addPoint(v->id, v->xy);
    // A planar point with a non-finite coordinate is never near anything.
  }
  return v;
}

template <class C>
GraphEdge<C>* BasicPieceGraph<C>::newEdge(const C& curve)
{
  Edge* e = edges.emplace(curve);
  if (curve.isEuclidean()) {
    const auto box = curve.getBoundingBox();
    e->lo = box.minCoord().coord();
    e->hi = box.maxCoord().coord();
    e->planar = steps::finite(e->lo) && steps::finite(e->hi);
  }
  if constexpr (std::is_same<C, Curve2D>::value) {
    if (curve.isEllipsoidic()) {
      e->sphereBox = curve.getBoundingBox().toEllipsoidic();
      e->onSphere = e->sphereBox.finite();
    }
  }
  e->id = static_cast<std::uint32_t>(edges.size() - 1);
  if (index) {
    if (e->planar)
      steps::forEdgeBoxes(e, [&](const QRNReal2D& lo, const QRNReal2D& hi) { index->edgeCells.add(e->id, lo, hi); });
    else
      index->offGridEdges.push_back(e->id);
  }
  return e;
}

template <class C>
GraphPiece<C>* BasicPieceGraph<C>::newPiece(Edge* edge, Vertex* start, Vertex* end, double t0, double t1)
{
  Piece* p = pieces.emplace();
  p->edge = edge;
  p->start = start;
  p->end = end;
  p->t0 = t0;
  p->t1 = t1;
  p->id = static_cast<std::uint32_t>(pieces.size() - 1);
  return p;
}

template <class C>
GraphPiece<C>* BasicPieceGraph<C>::addWholePiece(Edge* edge, Vertex* start, Vertex* end)
{
  Piece* p = newPiece(edge, start, end, 0.0, 1.0);
  steps::registerPiece(p);
  return p;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
