#pragma once
// Cutting polylines and polygon rings down to an axis-parallel map
// rectangle, and the signed area of a ring.
//
// A rectangle is four half-planes (SClipEdge); every clip runs the geometry
// through them one after the other. Points on a side count as inside for
// polylines and for ClipRing. ClipRings keeps a polygon (outer ring first,
// clockwise with y north; holes the other way) as separate closed rings
// where it leaves and re-enters the rectangle, joining the cut pieces along
// the sides instead of bridging them: an arch whose bridge lies outside
// gives two rings. Only edges with (a, b) = (1, 0) or (0, 1) are built.
//
// No state beyond the edges' working records; an edge array is used by one
// clip at a time.

#include <MapImage/MapImageExport.h>
#include <Mercaton/TmplPoint3d.h>
#include <Mercaton/GeoRect.h>

#include <vector>

using ClipPoint = TmplPoint3d<double>;
using ClipLine = std::vector<ClipPoint>;
using ClipLines = std::vector<ClipLine>;

// Where a ring crosses an edge while ClipRings splits it.
struct SClipIntersection {
    ClipPoint point;
    bool entering = false;  // the ring enters the inside here
    int piece = 0;          // the piece it belongs to
    double tieBreak = 0;    // orders crossings at one place on the line
};

// One half-plane a·x + b·y + c >= 0 (insideSide true) or <= 0 (false).
struct SClipEdge {
    double a = 0;
    double b = 0;
    double c = 0;
    bool insideSide = true;
    // Working records of ClipRings, ordered along the rectangle's outline.
    std::vector<SClipIntersection> intersections;
    // Per piece: 0 a whole input ring, 2 cut from a ring, 3 joined into another.
    std::vector<int> pieceStatus;
    int pieceCounter = 0;
};

// Four edges: x - min x (inside true), x - max x (false), y - min y (true),
// y - max y (false).
MAPIMAGE_EXPORT void RectToClipEdges(const GeoRect& rect, std::vector<SClipEdge>& edges);
// The pieces of the polylines inside every edge; a polyline that leaves and
// re-enters gives several pieces, their ends exactly on the sides.
MAPIMAGE_EXPORT void ClipPolylines(const ClipLines& in, const std::vector<SClipEdge>& edges, ClipLines& out);
// One ring cut by every edge (Sutherland-Hodgman), for measuring: the result
// may run along the sides where the ring left and came back.
MAPIMAGE_EXPORT void ClipRing(const ClipLine& in, const std::vector<SClipEdge>& edges, ClipLine& out);
// The closed rings of the part of one polygon inside every edge. A ring
// wholly inside passes as it is; a joined ring ends with its first point
// again. The edges' working records are overwritten.
MAPIMAGE_EXPORT void ClipRings(const ClipLines& in, std::vector<SClipEdge>& edges, ClipLines& out);
// Signed area, positive for a clockwise ring (y north); 0 for an empty ring.
MAPIMAGE_EXPORT double RingArea(const ClipLine& ring);
