#pragma once
// The planar graph of a tessellation in the integer parameter lattice
// (0 to 2^20 per axis across the parameter box). Straight edges are added by
// the surfaces' drawing operations; extractRegions splits them at their
// crossings and at the vertices they pass through, links the pieces into
// half-edges (faces to the left, bounded faces counter-clockwise), groups the
// faces into regions separated by boundary edges and votes each region inside
// or outside from its connected boundary runs. triangulateFace ear-clips one
// face exactly. Every decision is made in 64-bit integers.

#include <SurfKit/PainterVertexList.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/SurfKitExport.h>

#include <list>
#include <vector>

constexpr int TessellationLatticeSize = 1 << 20;

struct SURFKIT_EXPORT PainterVertex
{
  int latticeU = 0;
  int latticeV = 0;
  QRNReal3D point;
  QRNReal3D normal;
  QRNReal2D params;

  PainterVertex() = default;
  PainterVertex(int u, int v) : latticeU(u), latticeV(v) {}
};

struct TessellationEdge
{
  PainterVertex from;
  PainterVertex to;
  bool boundary = false;
  bool leftOutside = false;
  bool rightOutside = false;
};

template <class Vertex> struct HalfEdgeOf;

// A distinct lattice point and one of its outgoing half-edges (null while it has none).
template <class Vertex> struct TessellationVertexOf
{
  HalfEdgeOf<Vertex>* halfEdge = nullptr;
  Vertex vertex;
};

template <class Vertex> struct HalfEdgeOf
{
  TessellationVertexOf<Vertex>* from = nullptr;
  TessellationVertexOf<Vertex>* to = nullptr;
  HalfEdgeOf* twin = nullptr;
  HalfEdgeOf* next = nullptr;
  HalfEdgeOf* prev = nullptr;
  int region = -1;
  bool boundary = false;
  bool outside = false;
};

template <class Vertex> struct TessellationRegionOf
{
  using Face = std::vector<HalfEdgeOf<Vertex>*>;
  std::vector<Face> faces;
  bool outside = false;
};

using HalfEdge = HalfEdgeOf<PainterVertex>;
using TessellationRegion = TessellationRegionOf<PainterVertex>;

template <class Vertex> class SURFKIT_EXPORT Tessellation
{
public:
  using VertexEntry = TessellationVertexOf<Vertex>;
  using HalfEdgeType = HalfEdgeOf<Vertex>;
  using Region = TessellationRegionOf<Vertex>;

  // Nothing for an edge whose ends share a lattice point.
  void addEdge(const Vertex& from, const Vertex& to, bool boundary, bool leftOutside, bool rightOutside);
  // Rebuilds vertices and half-edges from every edge added so far; regions
  // gets one entry per region. Returns the region count.
  int extractRegions(std::vector<Region>& regions);

  std::list<VertexEntry, TessellationPoolAllocator<VertexEntry>> vertices;
  std::list<TessellationEdge, TessellationPoolAllocator<TessellationEdge>> edges;
  std::list<HalfEdgeType, TessellationPoolAllocator<HalfEdgeType>> halfEdges;

private:
  void link(VertexEntry* a, VertexEntry* b, const TessellationEdge& edge);
};

extern template class Tessellation<PainterVertex>;

// Lattice predicates of the graph.
// p inside or on the counter-clockwise triangle (a, b, c).
SURFKIT_EXPORT bool latticePointInTriangle(const PainterVertex& p, const PainterVertex& a, const PainterVertex& b,
                                           const PainterVertex& c);
// Whether the direction a -> p lies strictly inside the counter-clockwise turn
// from a -> r to a -> s (the whole turn when r and s coincide).
SURFKIT_EXPORT bool latticeBetween(const PainterVertex& p, const PainterVertex& r, const PainterVertex& a,
                                   const PainterVertex& s);
// The outgoing half-edge of `vertex` after which an edge toward p belongs in
// the counter-clockwise order, or the existing half-edge toward p (duplicate
// set). Null when the vertex has no half-edge yet.
SURFKIT_EXPORT HalfEdge* findSlot(TessellationVertexOf<PainterVertex>& vertex, const PainterVertex& p,
                                  bool& duplicate);

// Appends the face's ear-clipping triangles, three references each, all
// counter-clockwise; a face it cannot finish (a clockwise cycle among them)
// leaves the list as it was.
SURFKIT_EXPORT void triangulateFace(const TessellationRegion::Face& face, PainterVertexList& triangles);
