#pragma once
// The planar graph that removes an outline's self-intersections: every crossing
// and touching point becomes a vertex, every curve is cut into pieces between its
// vertices, and walks taking the most clockwise continuation give the chains of
// the outline. Internal to the library; exported for its tests.
//
// The graph is a template over its curve type: Curve2D handles here, and inside
// the library planar curves held by value that answer as the handles do.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/QRNReal2D.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

// The point type of a curve type.
template <class C>
using PointOf = decltype(std::declval<const C&>().startPoint());

// Records made one after the other in blocks, which keep their addresses while
// the list grows; element i is a pointer to the i-th record.
template <class T>
class RecordList
{
public:
  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  T* operator[](std::size_t i) const { return const_cast<T*>(&m_blocks[i / kBlock][i % kBlock]); }
  T* front() const { return (*this)[0]; }
  T* back() const { return (*this)[m_size - 1]; }
  template <class... A>
  T* emplace(A&&... args)
  {
    if (m_size % kBlock == 0) {
      m_blocks.emplace_back();
      m_blocks.back().reserve(kBlock);
    }
    m_blocks.back().emplace_back(std::forward<A>(args)...);
    ++m_size;
    return back();
  }

private:
  static constexpr std::size_t kBlock = 256;
  std::vector<std::vector<T>> m_blocks;
  std::size_t m_size = 0;
};

// The pieces at a vertex (mostly one or two) or along an edge (mostly one to
// four), the first kInPlace held in place.
template <class P, std::size_t kInPlace = 2>
class PieceList
{
public:
  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  P* begin() { return data(); }
  P* end() { return data() + m_size; }
  const P* begin() const { return data(); }
  const P* end() const { return data() + m_size; }
  P front() const { return data()[0]; }
  P back() const { return data()[m_size - 1]; }
  P operator[](std::size_t i) const { return data()[i]; }
  void push_back(P p)
  {
    if (m_size < kInPlace) {
      m_inPlace[m_size++] = p;
      return;
    }
    if (m_size == kInPlace)
      m_more.assign(m_inPlace, m_inPlace + kInPlace);
    m_more.push_back(p);
    ++m_size;
  }
  // p right after the entry `after`, which the list holds.
  void insertAfter(P after, P p)
  {
    if (m_size < kInPlace) {
      std::size_t i = m_size;
      for (; i > 0 && m_inPlace[i - 1] != after; --i)
        m_inPlace[i] = m_inPlace[i - 1];
      m_inPlace[i] = p;
      ++m_size;
      return;
    }
    if (m_size == kInPlace)
      m_more.assign(m_inPlace, m_inPlace + kInPlace);
    m_more.insert(std::find(m_more.begin(), m_more.end(), after) + 1, p);
    ++m_size;
  }

private:
  P* data() { return m_size <= kInPlace ? m_inPlace : m_more.data(); }
  const P* data() const { return m_size <= kInPlace ? m_inPlace : m_more.data(); }
  P m_inPlace[kInPlace] = {};
  std::vector<P> m_more;
  std::size_t m_size = 0;
};

template <class C>
struct GraphPiece;

template <class C>
struct GraphVertex
{
  std::uint32_t id = 0;  // position in the vertex list
  PointOf<C> point;
  QRNReal2D xy;  // the point's coordinates, for the quick tests
  bool planar = false;
  bool onSphere = false;  // an ellipsoidal point, xy its longitude and latitude
  PieceList<GraphPiece<C>*> incoming;
  PieceList<GraphPiece<C>*> outgoing;
};

template <class C>
struct GraphEdge
{
  explicit GraphEdge(const C& c) : curve(c) {}

  std::uint32_t id = 0;  // position in the edge list
  C curve;
  // Planar edges keep their bounding box: points and edges away from it are not
  // tested against the curve.
  bool planar = false;
  QRNReal2D lo, hi;
  // Ellipsoidal edges keep theirs likewise.
  bool onSphere = false;
  BoxEllipsoidic2D sphereBox;
  // In increasing parameter order, covering [0, 1] without gaps.
  PieceList<GraphPiece<C>*, 4> pieces;
};

template <class C>
struct GraphPiece
{
  GraphEdge<C>* edge = nullptr;
  GraphVertex<C>* start = nullptr;
  GraphVertex<C>* end = nullptr;
  double t0 = 0.0;
  double t1 = 1.0;
  std::uint32_t id = 0;  // position in the piece list
};

// Owns its records; they keep their addresses for the graph's life and name each
// other directly.
template <class C>
class SHAPEKERNEL_EXPORT BasicPieceGraph
{
public:
  using Vertex = GraphVertex<C>;
  using Edge = GraphEdge<C>;
  using Piece = GraphPiece<C>;

  BasicPieceGraph();
  ~BasicPieceGraph();
  BasicPieceGraph(const BasicPieceGraph&) = delete;
  BasicPieceGraph& operator=(const BasicPieceGraph&) = delete;

  // Grids over the planar vertices and edge boxes, which spare the vertex and
  // crossing searches the records far away; the searches keep list order.
  // Set up by buildEdges on an empty graph of planar curves.
  struct Index;
  std::unique_ptr<Index> index;

  Vertex* newVertex(const PointOf<C>& point);
  Edge* newEdge(const C& curve);
  // Appended to the piece list only; the caller registers it.
  Piece* newPiece(Edge* edge, Vertex* start, Vertex* end, double t0, double t1);
  // A whole-curve piece from start to end, registered in the edge and the vertices.
  Piece* addWholePiece(Edge* edge, Vertex* start, Vertex* end);

  RecordList<Vertex> vertices;
  RecordList<Piece> pieces;
  RecordList<Edge> edges;
};

extern template class BasicPieceGraph<Curve2D>;

template <class C>
using BasicPieceChain = std::vector<GraphPiece<C>*>;
// Pieces of one graph marked by their position in its piece list.
template <class C>
class BasicPieceSet
{
public:
  // Room for the pieces of a graph of n pieces.
  explicit BasicPieceSet(std::size_t n = 0) : m_marks(n, false) {}

  void insert(const GraphPiece<C>* p)
  {
    if (p->id >= m_marks.size())
      m_marks.resize(std::max<std::size_t>(p->id + 1, 2 * m_marks.size()), false);
    m_marks[p->id] = true;
  }
  std::size_t count(const GraphPiece<C>* p) const { return p->id < m_marks.size() && m_marks[p->id] ? 1 : 0; }

private:
  std::vector<bool> m_marks;
};

using PieceGraph = BasicPieceGraph<Curve2D>;
using PieceChain = BasicPieceChain<Curve2D>;
using PieceSet = BasicPieceSet<Curve2D>;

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
// pieceCurve of a piece from t0 to t1 of a planar segment, as the planar curves
// of the buffer outline cut it without a split; InvalidGeometry alike.
SHAPEKERNEL_EXPORT Curve2D planarSegmentPart(const Curve2D& segment, double t0, double t1);

// The chain of the outline through the piece of curve `index` holding t.
SHAPEKERNEL_EXPORT std::vector<Curve2D> traceOuterChain(unsigned index, const std::vector<Curve2D>& pieces,
                                                        bool closed, double t);
// Every chain of a closed boundary.
SHAPEKERNEL_EXPORT std::vector<std::vector<Curve2D>> simplifyBoundary(const std::vector<Curve2D>& curves);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
