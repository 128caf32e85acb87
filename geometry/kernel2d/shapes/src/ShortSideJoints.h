#pragma once
// The kept pieces of a Boolean result where near-coincident boundaries leave a
// side a few tolerances long between the result's sides.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>

#include <cstdint>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

struct LoopOrigins;

// Pieces run with the result on their left. Where corners of near-coincident
// boundaries lie a tolerance or two apart, the result's outline turns through
// sides only that long, and a short side and its neighbour can overlie each
// other within the tolerance: the loop check refuses them as neighbours that
// meet beyond their joint. At a joint where one kept piece ends and one
// starts, both plane segments and one at most a few tolerances long, two that
// overlie are joined into the segment from the first's start to the second's
// end where the joint lies within the tolerance of it: the joint is a point of
// that segment as the kernel's tests see it. Where neither neighbour overlies
// the short side but the two meet each other across it (a cut a tolerance or
// so before a corner), the short side goes into the neighbour it lies on by
// the same rule; where one holds the other's end within the tolerance, at a
// corner of the box that end passes for (as the check of a merged run finds
// it), only into a neighbour whose line it runs on. A short side between a
// segment and an arc whose line passes another piece's end within the
// tolerance past its end at the segment, more than the tolerance from it (the
// loop check takes that end), goes back into the segment by the same rule.
// Where a short side and its
// neighbour run from one point to another beside a kept piece between the
// same two points, one more piece starting there than ending, and the three
// bound a sliver no wider than the tolerance, that piece is dropped: the
// outline took the stretch twice. Where
// the short side and its neighbour turn back on each other instead (a tip
// past the piece's end, which the loop check refuses), the two go.
// Joints where more pieces meet, and pieces of other kinds, stay. A plane arc
// piece whose ends are one point (an arc cut where the feet of two meeting
// points fall within the tolerance of each other) is dropped first: its
// neighbours' ends are equal, and on its own it would close a loop of no
// region. origins, where given, holds a code per piece: a joined
// piece's becomes 0, a dropped piece's goes with it; the same for their apart
// flags, which a joined piece loses. Whether a short side was among them.
// endsPaired, where given: whether every piece's start is to the bit another's
// end, as far as a fold of the abscissas' bits tells (false where pieces were
// joined or dropped, or the fold does not cancel: the ends may still match
// within the tolerance).
SHAPEKERNEL_EXPORT bool joinShortSides(std::vector<Curve2D>& kept, LoopOrigins* origins = nullptr,
                                       bool* endsPaired = nullptr);

// Whether a piece is a plane segment at most a few tolerances long.
SHAPEKERNEL_EXPORT bool isShortSide(const Curve2D& c);

// Where the kept pieces leave one more piece ending than starting at one
// point, and one more starting than ending at another a few tolerances from
// it, the loop walk is left with a path it cannot close: a short piece between
// the two, a tolerance or so from other boundaries, whose side tests found the
// other shapes where its neighbours' did not. A kept short side running from
// the second point to the first is dropped (a short arc too, where no other
// kept piece has an end at its start: a side run back over it would close a
// loop of no width beside the outline), else a spare piece (one the
// operation left out) between them is kept, running from the first to the
// second, else the side from the first to the second: where corners of
// near-coincident boundaries lie a few tolerances apart, the pieces that ran
// across went as twins of pieces whose ends lie only within the tolerance of
// theirs. Where that side would close a sliver with two kept short sides from
// the second point round to the first (a corner's tip past another boundary),
// those two go instead. Two such points up to twice a short side apart are
// settled round a sliver they bound with a third point: the kept piece run
// back to a dead end goes, or the spare pieces round the sliver are kept.
// Two such points any distance apart: a kept piece from the second to the
// first goes where another kept piece runs the same way with one end on its
// end and the other within twice the tolerance of its other (loose twins both
// kept). Else, where they are the only two such points and up to twice a
// short side apart, a kept segment from the second to the first with nothing
// else kept at one of its ends (a spur) goes, or they are bridged as two
// points a short side apart are. One more piece ending than starting at a
// point, with no partner: a kept end there passing also for the start of two
// kept short sides round a sliver back to it (a point that does not pass for
// the first), the two go. One more piece ending (or starting) than the other
// at a point, with no partner: a kept short side or short arc with an end
// there whose other end also passes for another kept end (start) there goes,
// where that balances every end (near circles cut a tolerance apart, the arc
// of one ending between the two cuts of the other). The short sides are
// joined again. Only plane pieces; nothing where the ends
// match. Whether any piece was dropped or kept.
SHAPEKERNEL_EXPORT bool balanceShortPieces(std::vector<Curve2D>& kept, const std::vector<Curve2D>& spare);

// A kept short arc between two long pieces that cross each other at a point
// passing for both its ends: the two are cut back to their crossing, which
// becomes their joint, and the arc goes. Whether any went.
SHAPEKERNEL_EXPORT bool cutAcrossShortArcs(std::vector<Curve2D>& kept);

// Where two kept plane segments end at points that pass for one without being
// the same, and cross each other a few tolerances from there, at a point that
// passes for neither end (their lines meet at a narrow angle just past the
// joint), the loop check refuses them whether they are neighbours or not:
// both are cut back to their crossing, which becomes their joint. A piece may
// be cut at both ends; an end that two others cross is left, with them.
// origins as for joinShortSides.
SHAPEKERNEL_EXPORT void trimCrossedJoints(std::vector<Curve2D>& kept, LoopOrigins* origins = nullptr);

// joinShortSides, then trimCrossedJoints, of the pieces of a two-shape
// operation, its pieces without a code found once for both. Between the two,
// where a short side was among them: a short side ending at a point where
// more than two pieces meet, that overlies one of them next to it round the
// point, goes into it (the walk may pair the two there, which the loop check
// then refuses); and two sides of a tip a tolerance wide that meet at a point
// no other piece reaches, their far ends reached by no other piece either
// (the operation took the side across the tip for a stretch both boundaries
// share), go; no loop can take them.
SHAPEKERNEL_EXPORT void mendJoints(std::vector<Curve2D>& kept, LoopOrigins& origins);

// Whether a closed loop is a sliver no wider than the tolerance: plane segments
// each at most a few tolerances long, holding no disc of the tolerance's radius
// (twice its area over its perimeter below the tolerance). Near-coincident
// boundaries leave such a loop at a corner they share; it bounds no region a
// result holds.
SHAPEKERNEL_EXPORT bool isSliverLoop(const std::vector<Curve2D>& loop);

// Whether a closed loop of plane arcs and segments, at least one an arc, is
// no wider than the tolerance: the points of every arc and of every segment
// longer than a few tolerances lie within it of another curve of the loop.
// Two arcs of near-coincident boundaries, a tolerance or less apart all along,
// leave such a loop, and so do a rounded corner's arc and sides beside the
// other's; like a sliver it bounds no region a result holds.
SHAPEKERNEL_EXPORT bool isArcSliverLoop(const std::vector<Curve2D>& loop);

// Whether a closed loop of plane segments, polylines and arcs is two runs
// between two of its vertices that pass for twins as two pieces do: lengths
// along the curves within 5 % of each other, every vertex of each, and every
// point of its arcs, within ten tolerances of the other's curves. Boundaries
// a tolerance or two apart along several sides, their corners not within the
// tolerance of each other, leave such a strip: one side, bounding no region;
// so do rounded corners a tolerance or two apart, their arcs and sides joined
// by short stubs.
SHAPEKERNEL_EXPORT bool isTwinRunsLoop(const std::vector<Curve2D>& loop);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
