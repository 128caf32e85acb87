// The piece graph and the walks over it.
#include <ShapeKernel/PieceGraph.h>

#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/WholeTurns.h>

#include "BoxGrid.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace QRN {
namespace ShapeKernel {
namespace details {

namespace {

using Vertex = PieceGraph::Vertex;
using Piece = PieceGraph::Piece;
using Edge = PieceGraph::Edge;

// Far wider than the tolerance of the tests the boxes stand in front of.
double boxMargin()
{
  return 10.0 * tolerance;
}

// False only where the point surely lies off the planar edge.
bool mayHold(const Edge* e, const QRNReal2D& p)
{
  if (!e->planar)
    return true;
  const double m = boxMargin();
  return p.x >= e->lo.x - m && p.x <= e->hi.x + m && p.y >= e->lo.y - m && p.y <= e->hi.y + m;
}

bool mayMeet(const Edge* a, const Edge* b)
{
  if (!a->planar || !b->planar)
    return true;
  const double m = boxMargin();
  return a->lo.x <= b->hi.x + m && b->lo.x <= a->hi.x + m && a->lo.y <= b->hi.y + m && b->lo.y <= a->hi.y + m;
}

bool mayBeEqual(const Vertex* v, bool planar, const QRNReal2D& xy)
{
  if (!planar || !v->planar)
    return true;
  const double m = boxMargin();
  return std::fabs(v->xy.x - xy.x) <= m && std::fabs(v->xy.y - xy.y) <= m;
}

void registerPiece(Piece* piece)
{
  piece->edge->pieces.push_back(piece);
  piece->start->outgoing.push_back(piece);
  piece->end->incoming.push_back(piece);
}

bool finite(const QRNReal2D& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y);
}

void sortOnce(std::vector<std::uint32_t>& ids)
{
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

}  // namespace

// Records off the grids (on the ellipsoid) are candidates of every search.
struct PieceGraph::Index
{
  Index(const QRNReal2D& lo, const QRNReal2D& hi, std::size_t curves)
    : edgeCells(lo, hi, curves), vertexCells(lo, hi, curves)
  {
  }

  BoxGrid edgeCells;
  BoxGrid vertexCells;
  std::vector<std::uint32_t> offGridEdges;
  std::vector<std::uint32_t> offGridVertices;
};

PieceGraph::PieceGraph() = default;
PieceGraph::~PieceGraph() = default;

namespace {

// The ids, ascending, of the edges that may meet the box widened by the margin;
// false when every edge must be tried.
bool edgesNear(const PieceGraph& graph, const QRNReal2D& lo, const QRNReal2D& hi, std::vector<std::uint32_t>& out)
{
  if (!graph.index || !finite(lo) || !finite(hi))
    return false;
  const double m = boxMargin();
  graph.index->edgeCells.collect({lo.x - m, lo.y - m}, {hi.x + m, hi.y + m}, out);
  out.insert(out.end(), graph.index->offGridEdges.begin(), graph.index->offGridEdges.end());
  sortOnce(out);
  return true;
}

bool verticesNear(const PieceGraph& graph, const QRNReal2D& lo, const QRNReal2D& hi,
                  std::vector<std::uint32_t>& out)
{
  if (!graph.index || !finite(lo) || !finite(hi))
    return false;
  const double m = boxMargin();
  graph.index->vertexCells.collect({lo.x - m, lo.y - m}, {hi.x + m, hi.y + m}, out);
  out.insert(out.end(), graph.index->offGridVertices.begin(), graph.index->offGridVertices.end());
  sortOnce(out);
  return true;
}

// Grids over the curves' common box when every curve is planar.
void prepareIndex(PieceGraph& graph, const std::vector<Curve2D>& curves)
{
  if (graph.index || !graph.vertices.empty() || !graph.edges.empty() || curves.empty())
    return;
  QRNReal2D lo(HUGE_VAL, HUGE_VAL), hi(-HUGE_VAL, -HUGE_VAL);
  for (const Curve2D& c : curves) {
    if (!c.isEuclidean())
      return;
    const Box2D box = c.getBoundingBox();
    const QRNReal2D a = box.minCoord().coord(), b = box.maxCoord().coord();
    if (!finite(a) || !finite(b))
      continue;
    lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
    hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
  }
  // An extent whose sides overflow gets no grid.
  if (lo.x <= hi.x && lo.y <= hi.y && std::isfinite(hi.x - lo.x) && std::isfinite(hi.y - lo.y))
    graph.index = std::make_unique<PieceGraph::Index>(lo, hi, curves.size());
}

}  // namespace

PieceGraph::Vertex* PieceGraph::newVertex(const Point2D& point)
{
  vertices.push_back(std::make_unique<Vertex>());
  Vertex* v = vertices.back().get();
  v->id = static_cast<std::uint32_t>(vertices.size() - 1);
  v->point = point;
  v->xy = point.coord();
  v->planar = point.isEuclidean();
  if (index) {
    if (!v->planar)
      index->offGridVertices.push_back(v->id);
    else if (finite(v->xy))
      index->vertexCells.add(v->id, v->xy, v->xy);
    // A planar point with a non-finite coordinate is never near anything.
  }
  return v;
}

PieceGraph::Edge* PieceGraph::newEdge(const Curve2D& curve)
{
  edges.push_back(std::make_unique<Edge>());
  Edge* e = edges.back().get();
  e->curve = curve;
  if (curve.isEuclidean()) {
    const Box2D box = curve.getBoundingBox();
    e->lo = box.minCoord().coord();
    e->hi = box.maxCoord().coord();
    e->planar = finite(e->lo) && finite(e->hi);
  }
  e->id = static_cast<std::uint32_t>(edges.size() - 1);
  if (index) {
    if (e->planar)
      index->edgeCells.add(e->id, e->lo, e->hi);
    else
      index->offGridEdges.push_back(e->id);
  }
  return e;
}

PieceGraph::Piece* PieceGraph::newPiece(Edge* edge, Vertex* start, Vertex* end, double t0, double t1)
{
  pieces.push_back(std::make_unique<Piece>());
  Piece* p = pieces.back().get();
  p->edge = edge;
  p->start = start;
  p->end = end;
  p->t0 = t0;
  p->t1 = t1;
  return p;
}

PieceGraph::Piece* PieceGraph::addWholePiece(Edge* edge, Vertex* start, Vertex* end)
{
  Piece* p = newPiece(edge, start, end, 0.0, 1.0);
  registerPiece(p);
  return p;
}

PieceGraph::Piece* splitPiece(PieceGraph& graph, PieceGraph::Piece* piece, PieceGraph::Vertex* vertex, double t)
{
  if (vertex == piece->start || vertex == piece->end)
    return nullptr;
  Piece* n = graph.newPiece(piece->edge, vertex, piece->end, t, piece->t1);
  std::vector<Piece*>& list = piece->edge->pieces;
  list.insert(std::find(list.begin(), list.end(), piece) + 1, n);
  std::vector<Piece*>& arriving = piece->end->incoming;
  std::replace(arriving.begin(), arriving.end(), piece, n);
  vertex->incoming.push_back(piece);
  vertex->outgoing.push_back(n);
  piece->t1 = t;
  piece->end = vertex;
  return n;
}

void splitEdgeAt(PieceGraph& graph, PieceGraph::Vertex* vertex, PieceGraph::Edge* edge)
{
  if (!mayHold(edge, vertex->xy))
    return;
  try {
    if (!edge->curve.contains(vertex->point))
      return;
    const double t = edge->curve.parameterAt(vertex->point);
    // The list grows while it is walked only after the split that ends the walk.
    for (std::size_t i = 0; i < edge->pieces.size(); ++i) {
      Piece* q = edge->pieces[i];
      if (q->t0 <= t && t <= q->t1 && splitPiece(graph, q, vertex, t))
        return;
    }
  } catch (const QRN::EXCEPTION::GeometricException&) {
    // A point the curve cannot place leaves the edge whole.
  }
}

void insertIntersections(PieceGraph& graph, PieceGraph::Edge* edge)
{
  const auto meet = [&](Edge* other) {
    if (other == edge || !mayMeet(edge, other))
      return;
    try {
      for (const Point2D& x : edge->curve.intersect(other->curve, false))
        getVertex(graph, x, nullptr, true);
    } catch (const QRN::EXCEPTION::GeometricException&) {
      // Overlapping or unsolvable pairs share no vertex here.
    }
  };
  // Bridges are made only by getVertex with a neighbour, so no edge is added here.
  std::vector<std::uint32_t> near;
  if (edge->planar && edgesNear(graph, edge->lo, edge->hi, near)) {
    for (const std::uint32_t f : near)
      meet(graph.edges[f].get());
  } else {
    for (std::size_t f = 0; f < graph.edges.size(); ++f)
      meet(graph.edges[f].get());
  }
  near.clear();
  if (edge->planar && verticesNear(graph, edge->lo, edge->hi, near)) {
    for (const std::uint32_t v : near)
      splitEdgeAt(graph, graph.vertices[v].get(), edge);
  } else {
    for (std::size_t v = 0; v < graph.vertices.size(); ++v)
      splitEdgeAt(graph, graph.vertices[v].get(), edge);
  }
}

PieceGraph::Vertex* getVertex(PieceGraph& graph, const Point2D& point, PieceGraph::Vertex* neighbour,
                              bool fromNeighbour)
{
  if (neighbour && neighbour->point.equals(point))
    return neighbour;
  Vertex* found = nullptr;
  const QRNReal2D xy = point.coord();
  const bool planar = point.isEuclidean();
  const auto equal = [&](Vertex* v) { return mayBeEqual(v, planar, xy) && v->point.equals(point); };
  std::vector<std::uint32_t> near;
  if (planar && verticesNear(graph, xy, xy, near)) {
    for (const std::uint32_t v : near)
      if (equal(graph.vertices[v].get())) {
        found = graph.vertices[v].get();
        break;
      }
  } else {
    for (const std::unique_ptr<Vertex>& v : graph.vertices)
      if (equal(v.get())) {
        found = v.get();
        break;
      }
  }
  if (!found) {
    found = graph.newVertex(point);
    near.clear();
    if (found->planar && edgesNear(graph, xy, xy, near)) {
      for (const std::uint32_t e : near)
        splitEdgeAt(graph, found, graph.edges[e].get());
    } else {
      for (std::size_t e = 0; e < graph.edges.size(); ++e)
        splitEdgeAt(graph, found, graph.edges[e].get());
    }
  }
  if (neighbour) {
    Vertex* from = fromNeighbour ? neighbour : found;
    Vertex* to = fromNeighbour ? found : neighbour;
    Edge* bridge = graph.newEdge(Curve2D(makeSegment(from->point, to->point)));
    graph.addWholePiece(bridge, from, to);
    insertIntersections(graph, bridge);
  }
  return found;
}

PieceGraph::Edge* addEdge(PieceGraph& graph, const Curve2D& curve, PieceGraph::Edge* previous,
                          PieceGraph::Edge* next)
{
  Vertex* vs = getVertex(graph, curve.startPoint(), previous ? previous->pieces.back()->end : nullptr, true);
  Vertex* ve = getVertex(graph, curve.endPoint(), next ? next->pieces.front()->start : nullptr, false);
  Edge* edge = graph.newEdge(curve);
  graph.addWholePiece(edge, vs, ve);
  insertIntersections(graph, edge);
  return edge;
}

std::vector<PieceGraph::Edge*> buildEdges(PieceGraph& graph, const std::vector<Curve2D>& curves, bool closed)
{
  prepareIndex(graph, curves);
  std::vector<Edge*> made;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    Edge* previous = i > 0 ? made.back() : nullptr;
    Edge* next = closed && i + 1 == curves.size() && i > 0 ? made.front() : nullptr;
    made.push_back(addEdge(graph, curves[i], previous, next));
  }
  return made;
}

double arrivalAzimuth(const PieceGraph::Piece* piece)
{
  return piece->edge->curve.tangent(piece->t1).azimuth();
}

PieceGraph::Piece* chooseNextPiece(const PieceGraph::Piece* piece, const PieceSet& visited)
{
  const double arrival = arrivalAzimuth(piece);
  Piece* best = nullptr;
  double bestDiff = 0.0;
  for (Piece* candidate : piece->end->outgoing) {
    if (visited.count(candidate))
      continue;
    double diff = candidate->edge->curve.tangent(candidate->t0).azimuth() - arrival;
    diff = dropWholeTurns(diff, 360.0);
    while (diff > 180.0)
      diff -= 360.0;
    while (diff < -180.0)
      diff += 360.0;
    if (!best || diff > bestDiff) {
      best = candidate;
      bestDiff = diff;
    }
  }
  return best;
}

void walkChains(PieceGraph::Piece* start, std::vector<PieceChain>& chains, PieceSet& visited)
{
  if (visited.count(start))
    return;
  PieceChain path{start};
  visited.insert(start);
  std::unordered_set<const Vertex*> pathVertices{start->start};
  while (!path.empty()) {
    Piece* g = path.back();
    if (!pathVertices.count(g->end)) {
      Piece* h = chooseNextPiece(g, visited);
      if (!h) {
        chains.push_back(path);
        return;
      }
      path.push_back(h);
      visited.insert(h);
      pathVertices.insert(h->start);
      continue;
    }
    // A loop has closed at g's end: cut it off the path.
    std::size_t k = path.size();
    while (k > 0) {
      --k;
      pathVertices.erase(path[k]->start);
      if (path[k]->start == g->end)
        break;
    }
    chains.emplace_back(path.begin() + static_cast<std::ptrdiff_t>(k), path.end());
    path.resize(k);
  }
}

std::vector<PieceChain> extractChains(PieceGraph& graph, PieceGraph::Piece* start)
{
  std::vector<PieceChain> chains;
  PieceSet visited;
  if (start)
    walkChains(start, chains, visited);
  for (std::size_t p = 0; p < graph.pieces.size(); ++p)
    walkChains(graph.pieces[p].get(), chains, visited);
  return chains;
}

PieceChain chainThrough(PieceGraph& graph, PieceGraph::Piece* piece)
{
  for (const PieceChain& chain : extractChains(graph, piece))
    if (std::find(chain.begin(), chain.end(), piece) != chain.end())
      return chain;
  return {};
}

PieceChain chainFromParameter(PieceGraph::Edge* edge, PieceGraph& graph, double t)
{
  for (Piece* p : edge->pieces)
    if (p->t0 <= t && t <= p->t1)
      return chainThrough(graph, p);
  return {};
}

Curve2D pieceCurve(const PieceGraph::Piece* piece)
{
  const Curve2D& curve = piece->edge->curve;
  const Point2D p0 = curve.evaluateAt(piece->t0);
  const Point2D p1 = curve.evaluateAt(piece->t1);
  for (const Curve2D& part : curve.split({p0, p1}))
    if (part.startPoint().equals(p0) && part.endPoint().equals(p1))
      return part;
  throw QRN::EXCEPTION::InvalidGeometry();
}

std::vector<Curve2D> chainCurves(const PieceChain& chain)
{
  std::vector<Curve2D> curves;
  for (const Piece* p : chain) {
    try {
      curves.push_back(pieceCurve(p));
    } catch (const QRN::EXCEPTION::GeometricException&) {
      // The piece is left out; the result has a gap there.
    }
  }
  return curves;
}

std::vector<Curve2D> traceOuterChain(unsigned index, const std::vector<Curve2D>& pieces, bool closed, double t)
{
  if (pieces.empty())
    return {};
  t = std::min(1.0, std::max(0.0, t));
  PieceGraph graph;
  const std::vector<Edge*> edges = buildEdges(graph, pieces, closed);
  const PieceChain chain =
    index < edges.size() ? chainFromParameter(edges[index], graph, t) : chainFromParameter(edges[0], graph, 0.0);
  return chainCurves(chain);
}

std::vector<std::vector<Curve2D>> simplifyBoundary(const std::vector<Curve2D>& curves)
{
  if (curves.empty())
    return {};
  PieceGraph graph;
  buildEdges(graph, curves, true);
  std::vector<std::vector<Curve2D>> result;
  for (const PieceChain& chain : extractChains(graph, nullptr))
    result.push_back(chainCurves(chain));
  return result;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
