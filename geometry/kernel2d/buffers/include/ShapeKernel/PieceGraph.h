#pragma once
// The planar graph that removes an outline's self-intersections: every crossing
// and touching point becomes a vertex, every curve is cut into pieces between its
// vertices, and walks taking the most clockwise continuation give the chains of
// the outline. Internal to the library; exported for its tests.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/QRNReal2D.h>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

// Owns its records; they keep their addresses for the graph's life and name each
// other directly.
class SHAPEKERNEL_EXPORT PieceGraph
{
public:
  struct Piece;

  struct Vertex
  {
    std::uint32_t id = 0;  // position in the vertex list
    Point2D point;
    QRNReal2D xy;  // the point's coordinates, for the quick tests
    bool planar = false;
    std::vector<Piece*> incoming;
    std::vector<Piece*> outgoing;
  };

  struct Edge
  {
    std::uint32_t id = 0;  // position in the edge list
    Curve2D curve;
    // Planar edges keep their bounding box: points and edges away from it are not
    // tested against the curve.
    bool planar = false;
    QRNReal2D lo, hi;
    // In increasing parameter order, covering [0, 1] without gaps.
    std::vector<Piece*> pieces;
  };

  struct Piece
  {
    Edge* edge = nullptr;
    Vertex* start = nullptr;
    Vertex* end = nullptr;
    double t0 = 0.0;
    double t1 = 1.0;
  };

  PieceGraph();
  ~PieceGraph();
  PieceGraph(const PieceGraph&) = delete;
  PieceGraph& operator=(const PieceGraph&) = delete;

  // Grids over the planar vertices and edge boxes, which spare the vertex and
  // crossing searches the records far away; the searches keep list order.
  // Set up by buildEdges on an empty graph of planar curves.
  struct Index;
  std::unique_ptr<Index> index;

  Vertex* newVertex(const Point2D& point);
  Edge* newEdge(const Curve2D& curve);
  // Appended to the piece list only; the caller registers it.
  Piece* newPiece(Edge* edge, Vertex* start, Vertex* end, double t0, double t1);
  // A whole-curve piece from start to end, registered in the edge and the vertices.
  Piece* addWholePiece(Edge* edge, Vertex* start, Vertex* end);

  std::vector<std::unique_ptr<Vertex>> vertices;
  std::vector<std::unique_ptr<Piece>> pieces;
  std::vector<std::unique_ptr<Edge>> edges;
};

using PieceChain = std::vector<PieceGraph::Piece*>;
using PieceSet = std::unordered_set<const PieceGraph::Piece*>;

// One edge per curve, in order, each linked to the one before it; the last is
// linked to the first when closed.
SHAPEKERNEL_EXPORT std::vector<PieceGraph::Edge*> buildEdges(PieceGraph& graph, const std::vector<Curve2D>& curves,
                                                              bool closed);
SHAPEKERNEL_EXPORT PieceGraph::Edge* addEdge(PieceGraph& graph, const Curve2D& curve, PieceGraph::Edge* previous,
                                             PieceGraph::Edge* next);
// The neighbour when it matches, else the first equal vertex, else a new one
// split into every edge. A mismatched neighbour is bridged by a segment (from the
// neighbour when fromNeighbour, towards it otherwise).
SHAPEKERNEL_EXPORT PieceGraph::Vertex* getVertex(PieceGraph& graph, const Point2D& point,
                                                 PieceGraph::Vertex* neighbour, bool fromNeighbour);
// Vertices at the crossings of the edge with every other edge; then every vertex
// lying on the edge splits it.
SHAPEKERNEL_EXPORT void insertIntersections(PieceGraph& graph, PieceGraph::Edge* edge);
SHAPEKERNEL_EXPORT void splitEdgeAt(PieceGraph& graph, PieceGraph::Vertex* vertex, PieceGraph::Edge* edge);
// Null when the vertex is one of the piece's ends.
SHAPEKERNEL_EXPORT PieceGraph::Piece* splitPiece(PieceGraph& graph, PieceGraph::Piece* piece,
                                                 PieceGraph::Vertex* vertex, double t);
// Degrees clockwise from north of the piece's tangent at its end.
SHAPEKERNEL_EXPORT double arrivalAzimuth(const PieceGraph::Piece* piece);
// The unvisited outgoing piece of the end vertex turning most to the right.
SHAPEKERNEL_EXPORT PieceGraph::Piece* chooseNextPiece(const PieceGraph::Piece* piece, const PieceSet& visited);
SHAPEKERNEL_EXPORT void walkChains(PieceGraph::Piece* start, std::vector<PieceChain>& chains, PieceSet& visited);
SHAPEKERNEL_EXPORT std::vector<PieceChain> extractChains(PieceGraph& graph, PieceGraph::Piece* start);
SHAPEKERNEL_EXPORT PieceChain chainThrough(PieceGraph& graph, PieceGraph::Piece* piece);
SHAPEKERNEL_EXPORT PieceChain chainFromParameter(PieceGraph::Edge* edge, PieceGraph& graph, double t);
// InvalidGeometry when the piece cannot be cut back out of its edge's curve.
SHAPEKERNEL_EXPORT Curve2D pieceCurve(const PieceGraph::Piece* piece);
// The pieces' curves; a piece that cannot be cut is left out.
SHAPEKERNEL_EXPORT std::vector<Curve2D> chainCurves(const PieceChain& chain);

// The chain of the outline through the piece of curve `index` holding t.
SHAPEKERNEL_EXPORT std::vector<Curve2D> traceOuterChain(unsigned index, const std::vector<Curve2D>& pieces,
                                                        bool closed, double t);
// Every chain of a closed boundary.
SHAPEKERNEL_EXPORT std::vector<std::vector<Curve2D>> simplifyBoundary(const std::vector<Curve2D>& curves);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
