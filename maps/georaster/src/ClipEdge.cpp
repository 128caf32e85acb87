/*
 * Clips polylines and rings to a rectangle, one border line at a time. RectToClipEdges turns the
 * rectangle into four half-planes, and each Clip function hands its step to clipChain, which feeds
 * the result for one edge into the next. Polylines split where they leave, a single ring stays one
 * ring, and a set of rings is cut into pieces that are rejoined along the edge. That last step
 * keeps its crossings and piece states in the SClipEdge itself, so ClipRings needs writable edges,
 * and concurrent calls must not share them. RingArea gives a signed area.
 */
#include <MapImage/ClipEdge.h>

#include <cmath>
#include <utility>

namespace {

// The sign tells the side and insideSide says which sign is inside. For x0 = 10 and x1 = 20, x =
// 12 gives 2 (inside when positive) and -8 (inside when negative).
double clipSide(const SClipEdge& e, const ClipPoint& p) { return e.a * p.x + e.b * p.y + e.c; }

// Polylines and single rings: a point on the line is inside.
bool clipInside(const SClipEdge& e, const ClipPoint& p)
{
    const double s = clipSide(e, p);
    return s == 0 || (s > 0) == e.insideSide;
}

// Ring sets need this stricter test: a ring that merely runs along the line from outside has no
// strictly inside point and is dropped whole.
bool clipStrictlyInside(const SClipEdge& e, const ClipPoint& p)
{
    const double s = clipSide(e, p);
    return s != 0 && (s > 0) == e.insideSide;
}

// The line is x = X0 when a = 1, y = Y0 when b = 1: "across" is the
// coordinate the line fixes, "along" the other.
bool clipVertical(const SClipEdge& e) { return e.a != 0; }

double& clipAcross(ClipPoint& p, bool vertical) { return vertical ? p.x : p.y; }
double& clipAlong(ClipPoint& p, bool vertical) { return vertical ? p.y : p.x; }
double clipAcrossOf(const ClipPoint& p, bool vertical) { return vertical ? p.x : p.y; }
double clipAlongOf(const ClipPoint& p, bool vertical) { return vertical ? p.y : p.x; }

// Interpolates z as well. For the line x = 4, P = (2, 0, 0) and Q = (6, 8, 10) give dp = -2, dq =
// 2, t = 0.5 and the point (4, 4, 5). An end already on the line is returned unchanged.
ClipPoint clipIntersectPolyline(const SClipEdge& e, const ClipPoint& P, const ClipPoint& Q)
{
    const bool v = clipVertical(e);
    const double line = v ? -e.c / e.a : -e.c / e.b;
    const double dp = clipAcrossOf(P, v) - line;
    const double dq = clipAcrossOf(Q, v) - line;
    if (dp == 0)
        return P;
    if (dq == 0)
        return Q;
    if (dp == dq)
        return P;
    const double t = dp / (dp - dq);
    ClipPoint r(P.x + (Q.x - P.x) * t, P.y + (Q.y - P.y) * t, P.z + (Q.z - P.z) * t);
    // Overwrites the interpolated coordinate so that rounding cannot leave the point slightly off
    // the line, where a later side test would misplace it.
    clipAcross(r, v) = line;
    return r;
}

// Unlike the polyline version, the result has z = 0, even when an end lies on the line. Taking the
// along coordinate straight from an end where possible avoids rounding it, which matters because
// crossings are later compared for equality.
ClipPoint clipIntersectRing(const SClipEdge& e, const ClipPoint& P, const ClipPoint& Q)
{
    const bool v = clipVertical(e);
    const double line = v ? -e.c / e.a : -e.c / e.b;
    const double dp = clipAcrossOf(P, v) - line;
    const double dq = clipAcrossOf(Q, v) - line;
    ClipPoint r(0, 0, 0);
    clipAcross(r, v) = line;
    if (dp != 0 && dq == 0) {
        clipAlong(r, v) = clipAlongOf(Q, v);
    } else if (dp == 0 || dp == dq || clipAlongOf(P, v) == clipAlongOf(Q, v)) {
        clipAlong(r, v) = clipAlongOf(P, v);
    } else {
        const double t = dp / (dp - dq);
        clipAlong(r, v) = clipAlongOf(P, v) + (clipAlongOf(Q, v) - clipAlongOf(P, v)) * t;
    }
    return r;
}

// One input line may give several pieces. A half-plane is convex, so a segment with both ends
// outside cannot enter it and needs no output.
void clipPolylinesStep(const ClipLines& in, const SClipEdge& e, ClipLines& out)
{
    out.clear();
    out.reserve(in.capacity() + 10);
    for (const ClipLine& line : in) {
        ClipLine piece;
        if (line.empty())
            continue;
        if (clipInside(e, line[0]))
            piece.push_back(line[0]);
        for (std::size_t i = 1; i < line.size(); ++i) {
            const ClipPoint& q = line[i - 1];
            const ClipPoint& p = line[i];
            const bool qIn = clipInside(e, q), pIn = clipInside(e, p);
            if (!qIn && pIn) {
                piece.push_back(clipIntersectPolyline(e, q, p));
                piece.push_back(p);
            } else if (qIn && pIn) {
                piece.push_back(p);
            } else if (qIn && !pIn) {
                piece.push_back(clipIntersectPolyline(e, q, p));
                out.push_back(std::move(piece));
                piece = ClipLine();
            }
        }
        if (!piece.empty())
            out.push_back(std::move(piece));
    }
}

// Successive crossings are simply joined, so a concave ring that leaves and returns stays one ring
// with stretches along the edge.
void clipRingStep(const ClipLine& in, const SClipEdge& e, ClipLine& out)
{
    out.clear();
    out.reserve(in.size() + 10);
    if (in.empty())
        return;
    // Starting from the last point covers the closing segment, so the ring need not repeat its
    // first point.
    ClipPoint q = in.back();
    for (const ClipPoint& p : in) {
        const bool qIn = clipInside(e, q), pIn = clipInside(e, p);
        if (qIn && pIn) {
            out.push_back(p);
        } else if (qIn && !pIn) {
            out.push_back(clipIntersectRing(e, q, p));
        } else if (!qIn && pIn) {
            out.push_back(clipIntersectRing(e, q, p));
            out.push_back(p);
        }
        q = p;
    }
}

// With y upwards, the key grows up the x0 edge, down the x1 edge, leftwards on y0 and rightwards
// on y1.
double clipSigma(const SClipEdge& e) { return e.insideSide ? 1.0 : -1.0; }

// Clockwise along the rectangle's outline.
double clipKey(const SClipEdge& e, const ClipPoint& p) { return clipSigma(e) * (e.a * p.y - e.b * p.x); }

// Keeps the crossings sorted by key, then by tieBreak, the negative cosine between the outward
// segment and the key direction. On the x0 edge an outward (-1, 1) gives about -0.71 and (-1, -1)
// about 0.71, so at a shared point the upward one comes first.
void clipAddRecord(SClipEdge& e, const ClipPoint& point, bool entering, int piece, const ClipPoint& insideEnd,
                   const ClipPoint& outsideEnd)
{
    const double dx = outsideEnd.x - insideEnd.x, dy = outsideEnd.y - insideEnd.y;
    const double norm = std::sqrt((dx * dx + dy * dy) * (e.a * e.a + e.b * e.b));
    const double tie = norm > 0 ? clipSigma(e) * (e.b * dx - e.a * dy) / norm : 0.0;
    SClipIntersection record;
    record.point = point;
    record.entering = entering;
    record.piece = piece;
    record.tieBreak = tie;
    const double key = clipKey(e, point);
    auto it = e.intersections.begin();
    for (; it != e.intersections.end(); ++it) {
        const double k = clipKey(e, it->point);
        if (k > key || (k == key && it->tieBreak > tie))
            break;
    }
    e.intersections.insert(it, record);
}

bool clipSameXY(const ClipPoint& a, const ClipPoint& b) { return a.x == b.x && a.y == b.y; }

// Cuts one ring that has points on both sides into pieces.
void clipCutRing(const ClipLine& ring, SClipEdge& e, ClipLines& pieces)
{
    const std::size_t n = ring.size();
    std::size_t first = 0;
    // Starting at a point that is not strictly inside makes each piece begin with an entry and end
    // with an exit. The caller must ensure such a point exists, or ring[first] would run past the
    // end.
    while (first < n && clipStrictlyInside(e, ring[first]))
        ++first;
    ClipPoint prev = ring[first];
    bool inside = false;
    ClipLine piece;
    // Running to step n returns to the starting point, which closes a piece still open there.
    for (std::size_t step = 1; step <= n; ++step) {
        const ClipPoint& p = ring[(first + step) % n];
        // Skips repeated points, including the closing point of rings that an earlier edge's step
        // has closed.
        if (clipSameXY(p, prev))
            continue;
        const bool strict = clipStrictlyInside(e, p);
        if (!inside && strict) {
            const ClipPoint cross = clipIntersectRing(e, prev, p);
            piece.push_back(cross);
            // pieceCounter is the index this piece will get in pieces. It advances together with
            // pieces and pieceStatus, so all three must change together.
            clipAddRecord(e, cross, true, e.pieceCounter, p, prev);
            piece.push_back(p);
            inside = true;
        } else if (inside && strict) {
            piece.push_back(p);
        } else if (inside && !strict) {
            const ClipPoint cross = clipIntersectRing(e, prev, p);
            piece.push_back(cross);
            clipAddRecord(e, cross, false, e.pieceCounter, prev, p);
            if (!piece.empty()) {
                pieces.push_back(std::move(piece));
                e.pieceStatus.push_back(2);
                ++e.pieceCounter;
                piece = ClipLine();
            }
            inside = false;
        }
        prev = p;
    }
    if (!piece.empty()) {
        pieces.push_back(std::move(piece));
        e.pieceStatus.push_back(2);
        ++e.pieceCounter;
    }
}

// Cuts the rings first, then walks the sorted crossings to join the pieces. Clearing the edge's
// records here lets the same edges serve several calls.
void clipRingsStep(const ClipLines& in, SClipEdge& e, ClipLines& out)
{
    e.intersections.clear();
    e.pieceStatus.clear();
    e.pieceCounter = 0;
    out.clear();
    out.reserve(2 * in.size() + 10);

    ClipLines pieces;
    pieces.reserve(2 * in.size() + 10);
    for (const ClipLine& ring : in) {
        bool strict = false, other = false;
        for (std::size_t i = 0; i < ring.size() && !(strict && other); ++i) {
            if (clipStrictlyInside(e, ring[i]))
                strict = true;
            else
                other = true;
        }
        if (!strict)
            continue;  // wholly outside or on the line, or empty
        if (!other) {
            pieces.push_back(ring);
            e.pieceStatus.push_back(0);
            ++e.pieceCounter;
            continue;
        }
        clipCutRing(ring, e, pieces);
    }

    if (e.intersections.empty()) {
        out = std::move(pieces);
        return;
    }

    std::vector<SClipIntersection>& records = e.intersections;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // 0 is a ring kept whole, 2 a cut piece still to be joined, 3 a piece already absorbed
        // into another ring.
        const int status = e.pieceStatus[i];
        if (status == 0) {
            out.push_back(pieces[i]);
            continue;
        }
        if (status == 3)
            continue;
        ClipLine ring = pieces[i];
        const int me = static_cast<int>(i);
        const std::size_t n = records.size();
        // Bounds the walk, since crossings of inconsistent rings might never close: 4 records
        // allow 7 steps. Giving up empties the output, so later edges get nothing either.
        const std::size_t limit = n * (n - 1) / 2 + 1;
        std::size_t steps = 0;
        std::size_t at = 0;
        bool complete = false;
        // Each exit is followed to the next entry along the key, the side where a clockwise ring
        // has its interior. With exit A at y = 1, entry B at 2, exit B at 3 and entry A at 4 on
        // the x0 edge, A absorbs B, and B's exit then leads back to A, closing one ring.
        while (!complete && !records.empty()) {
            if (steps == limit) {
                // The records do not close: give up on this step's output.
                out.clear();
                return;
            }
            ++steps;
            if (at >= records.size())
                at = 0;
            const SClipIntersection leave = records[at];
            if (leave.entering || leave.piece != me) {
                ++at;
                continue;
            }
            std::size_t next = records.size();
            for (std::size_t k = 1; k < records.size(); ++k) {
                const std::size_t j = (at + k) % records.size();
                if (records[j].entering) {
                    next = j;
                    break;
                }
            }
            if (next == records.size()) {
                ++at;
                continue;
            }
            const SClipIntersection enter = records[next];
            if (enter.piece == me) {
                ring.push_back(ring.front());
                records.erase(records.begin() + static_cast<std::ptrdiff_t>(next));
                complete = true;
            } else if (enter.point == ring.front()) {
                ring.push_back(enter.point);
                e.pieceStatus[enter.piece] = 3;
                records.erase(records.begin() + static_cast<std::ptrdiff_t>(next));
                complete = true;
            } else {
                ClipLine& joined = pieces[enter.piece];
                ring.insert(ring.end(), joined.begin(), joined.end());
                joined.clear();
                e.pieceStatus[enter.piece] = 3;
                const int from = enter.piece;
                // The absorbed piece's exit must now count as this ring's own, or the walk could
                // not continue from it.
                for (SClipIntersection& r : records)
                    if (r.piece == from)
                        r.piece = me;
                if (clipSameXY(ring.back(), ring.front()) && ring.back().z == ring.front().z)
                    complete = true;
                ++at;
            }
        }
        out.push_back(std::move(ring));
    }
}

}  // namespace

// Expects x0 <= x1 and y0 <= y1; otherwise no point is inside all four edges. Previous contents of
// edges are replaced.
void RectToClipEdges(const GeoRect& rect, std::vector<SClipEdge>& edges)
{
    edges.assign(4, SClipEdge());
    edges[0].a = 1;
    edges[0].c = -rect.x0;
    edges[0].insideSide = true;
    edges[1].a = 1;
    edges[1].c = -rect.x1;
    edges[1].insideSide = false;
    edges[2].b = 1;
    edges[2].c = -rect.y0;
    edges[2].insideSide = true;
    edges[3].b = 1;
    edges[3].c = -rect.y1;
    edges[3].insideSide = false;
}

namespace {

// Runs the geometry through one edge after the other, the output of one
// step being the input of the next.
template <class Geometry, class Edges, class Step>
void clipChain(const Geometry& in, Edges& edges, Geometry& out, Step step)
{
    // Working on a copy lets in and out be the same object. Without edges the input comes back
    // unchanged.
    Geometry current = in;
    Geometry next;
    for (auto& e : edges) {
        step(current, e, next);
        std::swap(current, next);
    }
    out.swap(current);
}

}  // namespace

void ClipPolylines(const ClipLines& in, const std::vector<SClipEdge>& edges, ClipLines& out)
{
    clipChain(in, edges, out, clipPolylinesStep);
}

void ClipRing(const ClipLine& in, const std::vector<SClipEdge>& edges, ClipLine& out)
{
    clipChain(in, edges, out, clipRingStep);
}

// The output may mix rings that repeat their first point with rings that do not: joined rings are
// closed here, untouched ones stay as they came.
void ClipRings(const ClipLines& in, std::vector<SClipEdge>& edges, ClipLines& out)
{
    clipChain(in, edges, out, clipRingsStep);
}

// Positive for clockwise rings with y upwards: (0, 0), (0, 1), (1, 1), (1, 0) gives 1. A repeated
// closing point adds zero, so closed and open rings give the same area.
double RingArea(const ClipLine& ring)
{
    const std::size_t n = ring.size();
    if (n == 0)
        return 0;
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const ClipPoint& p = ring[i];
        const ClipPoint& q = ring[(i + n - 1) % n];
        sum += (p.x - q.x) * (p.y + q.y);
    }
    return sum / 2;
}
