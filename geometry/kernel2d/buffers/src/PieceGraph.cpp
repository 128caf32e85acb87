// The piece graph and the walks over it, for handles (the steps are in
// PieceGraphSteps.h).
#include <ShapeKernel/PieceGraph.h>

#include "BufferSteps.h"
#include "PieceGraphSteps.h"

namespace QRN {
namespace ShapeKernel {
namespace details {

// Compiles the graph's members for both curve types, then forwards each handle function to its
// template in steps. Edges are built first, with crossings and touching vertices cutting them into
// pieces; walks then follow unvisited pieces into chains, and the chains become curves again.
template class BasicPieceGraph<Curve2D>;
template class BasicPieceGraph<PlanarCurveValue>;

// Gives one edge a curve, in the same order. When closed, the last of several curves is tied to
// the first one's start vertex; a gap between neighbours is bridged by an extra segment edge,
// which is not in the result.
std::vector<PieceGraph::Edge*> buildEdges(PieceGraph& graph, const std::vector<Curve2D>& curves, bool closed)
{
  return steps::buildEdges(graph, curves, closed);
}

PieceGraph::Edge* addEdge(PieceGraph& graph, const Curve2D& curve, PieceGraph::Edge* previous, PieceGraph::Edge* next)
{
  return steps::addEdge(graph, curve, previous, next);
}

PieceGraph::Vertex* getVertex(PieceGraph& graph, const Point2D& point, PieceGraph::Vertex* neighbour,
                              bool fromNeighbour)
{
  return steps::getVertex(graph, point, neighbour, fromNeighbour);
}

void insertIntersections(PieceGraph& graph, PieceGraph::Edge* edge)
{
  steps::insertIntersections(graph, edge);
}

// The ranges include both ends: a point at a shared end cuts neither piece, as splitPiece returns
// null there.
void splitEdgeAt(PieceGraph& graph, PieceGraph::Vertex* vertex, PieceGraph::Edge* edge)
{
  steps::splitEdgeAt(graph, vertex, edge);
}

// A piece over 0 to 1 cut at 0.25 keeps 0 to 0.25, and the new piece, next in the edge's list,
// takes 0.25 to 1.
PieceGraph::Piece* splitPiece(PieceGraph& graph, PieceGraph::Piece* piece, PieceGraph::Vertex* vertex, double t)
{
  return steps::splitPiece(graph, piece, vertex, t);
}

double arrivalAzimuth(const PieceGraph::Piece* piece)
{
  return steps::arrivalAzimuth(piece);
}

// Arriving at 350 degrees, a way on at 10 turns by 20 and one at 300 by -50, so the first is
// chosen.
PieceGraph::Piece* chooseNextPiece(const PieceGraph::Piece* piece, const PieceSet& visited)
{
  return steps::chooseNextPiece(piece, visited);
}

void walkChains(PieceGraph::Piece* start, std::vector<PieceChain>& chains, PieceSet& visited)
{
  steps::walkChains(start, chains, visited);
}

std::vector<PieceChain> extractChains(PieceGraph& graph, PieceGraph::Piece* start)
{
  return steps::extractChains(graph, start);
}

PieceChain chainThrough(PieceGraph& graph, PieceGraph::Piece* piece)
{
  return steps::chainThrough(graph, piece);
}

// At a cut's parameter the earlier piece wins; the chain is empty when no piece holds t.
PieceChain chainFromParameter(PieceGraph::Edge* edge, PieceGraph& graph, double t)
{
  return steps::chainFromParameter(edge, graph, t);
}

Curve2D pieceCurve(const PieceGraph::Piece* piece)
{
  return steps::pieceCurve(piece);
}

std::vector<Curve2D> chainCurves(const PieceChain& chain)
{
  return steps::chainCurves(chain);
}

Curve2D planarSegmentPart(const Curve2D& segment, double t0, double t1)
{
  const SegmentEuclidean2D s = PlanarCurveValue::of(segment).toSegment();
  // The parameters must ascend: 0.25 and 0.75 give the middle part, the reverse order throws
  // InvalidGeometry.
  return Curve2D(steps::segmentPart(s, s.evaluateAt(t0), s.evaluateAt(t1)));
}

std::vector<Curve2D> traceOuterChain(unsigned index, const std::vector<Curve2D>& pieces, bool closed, double t)
{
  return steps::traceOuterChain(index, pieces, closed, t);
}

namespace {

// The curves of every chain of the closed boundary's graph one after the other,
// and the number of curves of each chain.
template <class C>
std::vector<C> boundaryChains(const std::vector<C>& curves, std::vector<std::size_t>& sizes)
{
  BasicPieceGraph<C> graph;
  steps::buildEdges(graph, curves, true);
  std::vector<C> all;
  for (const BasicPieceChain<C>& chain : steps::extractChains(graph, static_cast<GraphPiece<C>*>(nullptr))) {
    const std::vector<C> part = steps::chainCurves(chain);
    all.insert(all.end(), part.begin(), part.end());
    // Counts curves rather than pieces, since chainCurves leaves out a piece it cannot cut.
    sizes.push_back(part.size());
  }
  return all;
}

}  // namespace

std::vector<std::vector<Curve2D>> simplifyBoundary(const std::vector<Curve2D>& curves)
{
  if (curves.empty())
    return {};
  std::vector<std::size_t> sizes;
  const std::vector<Curve2D> all = steps::overPlanarCurves(curves, [&](const auto& c) {
    // Cleared on entry, so the counts match only the latest call's curves.
    sizes.clear();
    return boundaryChains(c, sizes);
  });
  std::vector<std::vector<Curve2D>> result;
  std::size_t at = 0;
  for (const std::size_t n : sizes) {
    // Counts 3, 0, 2 give the ranges 0 to 3, 3 to 3 (an empty chain) and 3 to 5.
    result.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(at), all.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  }
  return result;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
