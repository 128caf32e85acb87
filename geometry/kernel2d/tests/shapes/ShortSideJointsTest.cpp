// The joints of a Boolean result's short sides, on the corner where three
// pentagons a millionth apart met in a union: the outline turned through
// sides 1.94 and 1.11 tolerances long at 42 degrees, which overlie each other
// within the tolerance, and the loop check refused the union.

#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MultiShape2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Shape2D.h>

#include "PlaneSweep.h"
#include "RegionTestSupport.h"
#include "ShapeTestSupport.h"
#include "ShortSideJoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace ShapeTestSupport;

namespace {

// The arc through three points.
Curve2D arc(double x0, double y0, double xm, double ym, double x1, double y1)
{
  using QRN::ShapeKernel::PointEuclidean2D;
  return Curve2D(
    QRN::ShapeKernel::ArcEuclidean2D(PointEuclidean2D(x0, y0), PointEuclidean2D(xm, ym), PointEuclidean2D(x1, y1)));
}

// The corner's kept pieces, closed by a segment far from it.
std::vector<Curve2D> corner()
{
  return {seg(4.427141337, 1.343132256, 3.771838800, 3.129659817),
          seg(3.771838800, 3.129659817, 3.771837400, 3.129661158),
          seg(3.771837400, 3.129661158, 3.771836290, 3.129661193),
          seg(3.771836290, 3.129661193, 3.465755204, 3.118206630),
          seg(3.465755204, 3.118206630, 4.427141337, 1.343132256)};
}

}  // namespace

TEST(ShortSideJoints, JoinsOnlyAShortSideOverlyingItsNeighbour)
{
  struct Row
  {
    std::string what;
    std::vector<Curve2D> pieces;
    std::size_t left;  // pieces after the joints are mended
    // The joined side's ends, where a joint was mended.
    XY from = {3.771838800, 3.129659817}, to = {3.771836290, 3.129661193};
  };
  std::vector<Row> rows;
  rows.push_back({"two short sides overlying each other", corner(), 4});
  // A triangle's tip poking 1.06 tolerances out of a nonagon's side in their
  // union, its sides 1.65 and 1.08 tolerances long: the tip lies off the chord
  // by more than the tolerance, the sides still overlie each other.
  rows.push_back({"a tip a little off the chord between its sides' far ends",
                  {seg(1.8395538110421674, -2.2089093276106335, 1.9126274472225893, -0.85996059989949836),
                   seg(1.9126274472225893, -0.85996059989949836, 1.9126285760279089, -0.85995939366652963),
                   seg(1.9126285760279089, -0.85995939366652963, 1.9126275258051055, -0.85995914925613859),
                   seg(1.9126275258051055, -0.85995914925613859, 1.9126276328756886, -0.85995717271939953),
                   seg(1.9126276328756886, -0.85995717271939953, 1.1015156968046813, 0.22037107683542945),
                   seg(1.1015156968046813, 0.22037107683542945, 1.8395538110421674, -2.2089093276106335)},
                  5,
                  {1.9126274472225893, -0.85996059989949836},
                  {1.9126275258051055, -0.85995914925613859}});
  {
    // The second short side turned round: its joints hold two ends, no start.
    std::vector<Curve2D> turned = corner();
    turned[2] = turned[2].inverse();
    rows.push_back({"a short side turned round", turned, 5});
  }
  {
    // A third piece starting at the joint of the short sides.
    std::vector<Curve2D> three = corner();
    three.push_back(seg(3.771837400, 3.129661158, 3.0, 4.0));
    rows.push_back({"three pieces at the joint", three, 6});
  }
  // A rectangle two tolerances wide: its short sides turn square, overlying nothing.
  rows.push_back({"short sides at right angles",
                  {seg(0, 0, 1, 0), seg(1, 0, 1, 2e-6), seg(1, 2e-6, 0, 2e-6), seg(0, 2e-6, 0, 0)}, 4});
  for (Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::vector<Curve2D> before = row.pieces;
    QRN::ShapeKernel::details::joinShortSides(row.pieces);
    ASSERT_EQ(row.pieces.size(), row.left);
    if (row.left == before.size()) {
      for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(row.pieces[i].equals(before[i])) << i;
      continue;
    }
    // The loop the check refused, and after the joint the loop it takes, the
    // short sides one side from the first one's start to the second one's end.
    EXPECT_THROW(Shape2D(before, true, true), QRN::EXCEPTION::GeometricException);
    EXPECT_NO_THROW(Shape2D(row.pieces, true, true));
    EXPECT_TRUE(row.pieces[1].startPoint().equals(pt(row.from.first, row.from.second)));
    EXPECT_TRUE(row.pieces[1].endPoint().equals(pt(row.to.first, row.to.second)));
  }
}

// A corner where three polygons met in a union: a side of one polygon ends
// where the others' near-coincident sides cross it, they go on 1.66
// tolerances along one of them, and the next side starts 0.36 tolerances off
// that point, 1.36 from the first side's end and within the tolerance of the
// first side's line a little past its end. Merged into a run of the loop, that
// side meets the first one there, and the loop check refused the union. The
// short side goes into the next one, whose line it runs on; one that turns
// off both its neighbours' lines stays, or the side it went into would cut
// across the corner's other sides.
TEST(ShortSideJoints, JoinsAShortSideAtACornerOfTheToleranceBox)
{
  const XY end = {-0x1.35e46ee60e599p+1, -0x1.fce496b53933dp+0}, next = {-0x1.35e46889d4918p+1, -0x1.fce4a9bf07008p+0};
  const auto corner = [&](XY turn) {
    // The short side first: the side after it starts the run that merges.
    return std::vector<Curve2D>{seg(end.first, end.second, turn.first, turn.second),
                                seg(-0x1.35e49b0b2bd94p+1, -0x1.fce48774d7814p+0, end.first, end.second),
                                seg(next.first, next.second, -0x1.e10d6ed3b3452p+0, -0x1.664393ab9550fp+1),
                                seg(-0x1.e10d6ed3b3452p+0, -0x1.664393ab9550fp+1, 3, -3), seg(3, -3, 3, 3),
                                seg(3, 3, -0x1.35e49b0b2bd94p+1, -0x1.fce48774d7814p+0)};
  };
  struct Row
  {
    const char* what;
    std::vector<Curve2D> pieces;
    bool joined;
  };
  const std::vector<Row> rows = {
    {"a short side along the next side's line", corner({-0x1.35e465b551608p+1, -0x1.fce4abaaeca68p+0}), true},
    // Four polygons' corner in a union: the short side turns 60 degrees off
    // the side before, whose end lies within the tolerance of the next one's
    // line just before its start, and 90 off that one.
    {"a short side turning off both lines",
     {seg(0x1.970ca580e2b81p+0, -0x1.b323d29b19fffp-2, 0x1.970cba4fb4a78p+0, -0x1.b323bacd86a52p-2),
      seg(0x1.970c94368d516p+0, -0x1.b324e72ae119cp-2, 0x1.970ca8c4026bcp+0, -0x1.b3239e6d301c6p-2),
      seg(0x1.970cba4fb4a78p+0, -0x1.b323bacd86a52p-2, 0x1.50a8cc691ab9fp+0, 0x1.12b1f74e11876p-1),
      seg(0x1.50a8cc691ab9fp+0, 0x1.12b1f74e11876p-1, 0x1.970c94368d516p+0, -0x1.b324e72ae119cp-2)},
     false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<Curve2D> pieces = row.pieces;
    QRN::ShapeKernel::details::joinShortSides(pieces);
    ASSERT_EQ(pieces.size(), row.joined ? row.pieces.size() - 1 : row.pieces.size());
    if (!row.joined)
      continue;
    EXPECT_THROW(MultiShape2D{row.pieces}, QRN::EXCEPTION::GeometricException);
    EXPECT_TRUE(pieces[1].startPoint().equals(pt(end.first, end.second)));
    EXPECT_EQ(pieces[1].startPoint().coord().x, end.first);
    EXPECT_NO_THROW(MultiShape2D{pieces});
  }
}

// Five polygons' corners within a few tolerances in a union: one side runs
// 2.2 tolerances from its corner to where a second polygon's side crosses it,
// and the next piece starts 0.95 tolerances short of that, where a third one's
// side crosses it. The sides before and after lie within the tolerance of one
// line, and the loop check refused the union. The side before goes straight
// to the next piece's start, the short side with it.
TEST(ShortSideJoints, JoinsPastAShortSideRunningBeyondTheNextStart)
{
  const XY from = {-0x1.506e58041adbdp+1, -0x1.645da9fa23e01p+0}, corner = {-0x1.506e569ba8e8ap+1, -0x1.645e425c80035p+0},
           next = {-0x1.506e4e3edb8ecp+1, -0x1.645e4f3367b5fp+0}, far = {-0x1.506e512c231a5p+1, -0x1.645eb70730e86p+0};
  // In the order the union kept them: the loop check merges them into runs so.
  const std::vector<Curve2D> before = {
    seg(-0x1.506e5ca1416cdp+1, -0x1.645d77bef8279p+0, -0x1.506e583588bb5p+1, -0x1.645d951480d0dp+0),
    seg(-0x1.506e583588bb5p+1, -0x1.645d951480d0dp+0, from.first, from.second),
    seg(far.first, far.second, -0x1.506e3c7b5f09cp+1, -0x1.645ed5bd9b2eep+0),
    seg(next.first, next.second, far.first, far.second),
    seg(corner.first, corner.second, -0x1.506e47f3c6f12p+1, -0x1.645e58dcfefc4p+0),
    seg(from.first, from.second, corner.first, corner.second),
    seg(-0x1.506e3c7b5f09cp+1, -0x1.645ed5bd9b2eep+0, -2.5, -1.3921),
    seg(-2.5, -1.3921, -0x1.506e5ca1416cdp+1, -0x1.645d77bef8279p+0)};
  EXPECT_THROW(MultiShape2D{before}, QRN::EXCEPTION::GeometricException);
  std::vector<Curve2D> pieces = before;
  QRN::ShapeKernel::details::joinShortSides(pieces);
  ASSERT_EQ(pieces.size(), before.size() - 1);
  const auto side = std::find_if(pieces.begin(), pieces.end(), [&](const Curve2D& c) {
    return c.startPoint().coord().x == from.first && c.startPoint().coord().y == from.second;
  });
  ASSERT_NE(side, pieces.end());
  EXPECT_EQ(side->endPoint().coord().x, next.first);
  EXPECT_EQ(side->endPoint().coord().y, next.second);
  EXPECT_NO_THROW(MultiShape2D{pieces});
}

// A corner where a square and a triangle met in a difference, their corners
// 0.41 tolerances apart: the square's side from its corner and the triangle's
// side into its own cross 1.5 tolerances from both, and the loop check
// refused the wedge between them. Cut back to the crossing, the two sides
// join there; where they end at the very same point nothing changes.
TEST(ShortSideJoints, TrimsOnlySidesCrossingPastAJointOfUnequalEnds)
{
  const XY square = {-2.0054539057460552, 0.52904795838059471}, triangle = {-2.005454250257126, 0.52904773983676912};
  const auto wedge = [](XY end) {
    return std::vector<Curve2D>{seg(-2.0054539057460552, 0.52904795838059471, -0.19277757362512049, -1.7842706643885782),
                                seg(-0.19277757362512049, -1.7842706643885782, 0.42707438344962145, -1.2985654264896049),
                                seg(0.42707438344962145, -1.2985654264896049, end.first, end.second)};
  };
  std::vector<Curve2D> pieces = wedge(triangle);
  EXPECT_THROW(Shape2D(pieces, true, true), QRN::EXCEPTION::GeometricException);
  QRN::ShapeKernel::details::trimCrossedJoints(pieces);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_NO_THROW(Shape2D(pieces, true, true));
  const QRNReal2D joint = pieces[0].startPoint().coord(), end = pieces[2].endPoint().coord();
  EXPECT_TRUE(joint.x == end.x && joint.y == end.y);
  EXPECT_FALSE(pieces[0].startPoint().equals(pt(square.first, square.second)));

  const std::vector<Curve2D> exact = wedge(square);
  std::vector<Curve2D> same = exact;
  QRN::ShapeKernel::details::trimCrossedJoints(same);
  for (std::size_t i = 0; i < exact.size(); ++i)
    EXPECT_TRUE(same[i].equals(exact[i]) && same[i].startPoint().coord().x == exact[i].startPoint().coord().x) << i;
}

// Where four polygons' corners lay within a few tolerances, one boundary was
// cut a quarter of a tolerance off another's piece, which was not cut there:
// the union kept that piece and the two beside it, both ways from one point
// to another with the result on their left. The one piece goes where the
// three bound a sliver; a triangle wider than the tolerance, or a way back,
// stays as it is.
TEST(ShortSideJoints, DropsAPieceTheOutlineAlsoTakesThroughAShortSide)
{
  const XY from = {-0x1.39f9d9c8a81p-2, 0x1.934d2dced9384p+0}, to = {-0x1.39faa8bc3be0dp-2, 0x1.934d67d7029a1p+0};
  const auto outline = [&](XY joint, bool back) {
    std::vector<Curve2D> pieces = {seg(from.first, from.second, joint.first, joint.second),
                                   seg(joint.first, joint.second, to.first, to.second),
                                   seg(to.first, to.second, -0.5, 2.5), seg(-0.5, 2.5, from.first, from.second),
                                   seg(from.first, from.second, to.first, to.second)};
    if (back)
      pieces.back() = pieces.back().inverse();
    return pieces;
  };
  const XY bend = {-0x1.39fa5953bc174p-2, 0x1.934d57955aa3cp+0};
  struct Row
  {
    const char* what;
    std::vector<Curve2D> pieces;
    bool dropped;
  };
  const std::vector<Row> rows = {
    {"a bend a quarter of a tolerance off the piece", outline(bend, false), true},
    {"a bend wider than the tolerance", outline({from.first - 3.5e-6, from.second}, false), false},
    {"the piece turned round", outline(bend, true), false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<Curve2D> pieces = row.pieces;
    QRN::ShapeKernel::details::joinShortSides(pieces);
    const bool kept =
      std::any_of(pieces.begin(), pieces.end(), [&](const Curve2D& c) { return c.equals(row.pieces.back()); });
    EXPECT_EQ(!kept, row.dropped);
    if (row.dropped) {
      EXPECT_THROW(Shape2D(row.pieces, true, true), QRN::EXCEPTION::GeometricException);
      EXPECT_NO_THROW(Shape2D(pieces, true, true));
    }
  }
}

// A square's outline two tolerances short of closing at a corner where near-
// coincident boundaries left a short piece out, or with a short piece run from
// the corner back to the gap's end: the piece left out closes it, run the way
// the outline goes; the one run back goes, also where two more pieces start
// than end at its start (the next piece's start passes for both its ends).
// With nothing between the two points, the side between them closes it. With a gap wider than a short side
// the two points and a third may bound a sliver: then the two short pieces left out round it close the gap,
// and a piece run back to a dead end goes where another runs through the
// third point, the way round the sliver the outline takes. Else, up to twice
// a short side wide, a spur run back across the gap (one end a dead end)
// goes, or the side across closes it, also where the third point bounds a
// triangle; wider, or with the outline closed, nothing changes. Where the side
// across a gap would close a sliver with two kept short sides, the tip of a
// corner past another boundary, those two go instead.
TEST(ShortSideJoints, BalancesAnOutlineAPieceShortOrOneTooMany)
{
  const std::vector<Curve2D> open = {seg(0, 0, 1, 0), seg(1, 0, 1, 1), seg(1, 1, 0, 1), seg(0, 1, 0, 2e-6)};
  const Curve2D gap = seg(0, 2e-6, 0, 0);
  std::vector<Curve2D> closed = open;
  closed.back() = seg(0, 1, 0, 0);
  std::vector<Curve2D> wide = open;
  wide.back() = seg(0, 1, 0, 5e-6);
  // The gap nine tolerances wide; and the outline closed, a side five
  // tolerances long into the corner from a dead end.
  std::vector<Curve2D> wider9 = open;
  wider9.back() = seg(0, 1, 0, 9e-6);
  std::vector<Curve2D> deadSide = closed;
  deadSide.push_back(seg(0, -5e-6, 0, 0));
  std::vector<Curve2D> back = closed;
  back.push_back(gap.inverse());
  const std::vector<Curve2D> twoWays = {seg(0, 0, 1, 0), seg(1, 0, 0, 1), seg(0, 1, -0.6e-6, 0),
                                        seg(0.6e-6, 0, -0.6e-6, 0)};
  // The gap five tolerances wide with a third point 0.4 tolerances off it,
  // the pieces round the sliver given either way.
  const std::vector<Curve2D> round = {seg(0, 5e-6, 0.4e-6, 2e-6), seg(0, 0, 0.4e-6, 2e-6)};
  const std::vector<Curve2D> wider = {seg(0, 5e-6, 3e-6, 2e-6), seg(3e-6, 2e-6, 0, 0)};
  // The outline from the corner along the bottom through (6.5e-6, 0), and a
  // piece from the corner back to a dead end half a tolerance above it.
  const auto deadEnd = [](double y) {
    return std::vector<Curve2D>{seg(0, 0, 7e-6, 0), seg(7e-6, 0, 1, 0), seg(1, 0, 1, 1), seg(1, 1, 0, 1),
                                seg(0, 1, 0, 0),    seg(0, 0, 5.4e-6, y)};
  };
  // A square whose bottom side ends in the middle, and a tip below it from a
  // point before that one back to it.
  const auto tip = [](double base, double depth) {
    return std::vector<Curve2D>{seg(0, 0, 0.5, 0),
                                seg(0.5, 0, 1, 0),
                                seg(1, 0, 1, 1),
                                seg(1, 1, 0, 1),
                                seg(0, 1, 0, 0),
                                seg(0.5 - base, 0, 0.5 - base / 2, -depth),
                                seg(0.5 - base / 2, -depth, 0.5, 0)};
  };
  struct Row
  {
    const char* what;
    std::vector<Curve2D> kept, spare;
    std::size_t left;  // pieces afterwards
    bool closes;
  };
  const std::vector<Row> rows = {{"the piece left out, as it runs", open, {gap}, 5, true},
                                 {"the piece left out, run the other way", open, {gap.inverse()}, 5, true},
                                 {"a short piece run back", back, {}, 4, true},
                                 {"a short piece run back, two ways too many at its start", twoWays, {}, 3, true},
                                 {"nothing between the two points", open, {seg(1, 0, 1, 2e-6)}, 5, true},
                                 {"a gap five tolerances wide", wide, {}, 5, true},
                                 {"a side five tolerances long into the corner from a dead end", deadSide, {}, 4, true},
                                 {"a gap nine tolerances wide", wider9, {}, 4, false},
                                 {"a gap five tolerances wide, round a sliver", wide, round, 6, true},
                                 {"a gap five tolerances wide, round a triangle", wide, wider, 5, true},
                                 {"a piece run back across a sliver", deadEnd(0.5e-6),
                                  {seg(5.4e-6, 0.5e-6, 6.5e-6, 0)}, 5, true},
                                 {"a piece run back across a triangle, a spur", deadEnd(3e-6),
                                  {seg(5.4e-6, 3e-6, 6.5e-6, 0)}, 5, true},
                                 {"a tip narrower than the tolerance", tip(1.4e-6, 1.1e-6), {}, 5, true},
                                 {"a tip wider than the tolerance", tip(3.8e-6, 3.2e-6), {}, 8, false},
                                 {"the outline closed", closed, {gap}, 4, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<Curve2D> kept = row.kept;
    QRN::ShapeKernel::details::balanceShortPieces(kept, row.spare);
    ASSERT_EQ(kept.size(), row.left);
    if (row.closes)
      EXPECT_NO_THROW(Shape2D(kept, true, true));
    else
      EXPECT_THROW(Shape2D(kept, true, true), QRN::EXCEPTION::GeometricException);
  }
}

// A two-shape difference's kept pieces: a square's sides and, off the middle of
// one, the two sides of a tip a tolerance wide whose far ends no other piece
// reaches (the side across was taken for the two boundaries' shared stretch).
// The tip goes; one wider than the tolerance, or with an end another piece
// reaches, stays.
TEST(ShortSideJoints, DropsATipNoLoopCanTake)
{
  const std::vector<Curve2D> square = {seg(0, 0, 1, 0), seg(1, 0, 1, 1), seg(1, 1, 0, 1), seg(0, 1, 0, 0)};
  const auto tip = [&](double depth, bool reached) {
    std::vector<Curve2D> pieces = square;
    pieces.push_back(seg(0.5, 0, 0.5 + 1.75e-6, -depth));
    pieces.push_back(seg(0.5 + 1.75e-6, -depth, 0.5 + 3.5e-6, 0));
    if (reached)
      pieces.push_back(seg(0.5 + 3.5e-6, 0, 0.5, 0.5));
    return pieces;
  };
  struct Row
  {
    const char* what;
    std::vector<Curve2D> pieces;
    std::size_t left;
  };
  const std::vector<Row> rows = {{"a tip a tolerance deep", tip(1e-6, false), 4},
                                 {"a tip three and a half tolerances deep", tip(3.5e-6, false), 6},
                                 {"a tip whose end another piece reaches", tip(1e-6, true), 7}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<Curve2D> pieces = row.pieces;
    QRN::ShapeKernel::details::LoopOrigins origins;
    origins.code.assign(pieces.size(), 0);
    origins.apart.assign(pieces.size(), 0);
    QRN::ShapeKernel::details::mendJoints(pieces, origins);
    EXPECT_EQ(pieces.size(), row.left);
    EXPECT_EQ(origins.code.size(), pieces.size());
  }
}

// Loops of a difference's kept pieces that the check refused, each closing
// where two sides end at points that pass for one and cross just before: two
// tolerances or more from one end, and a sliver whose middle side crosses its
// neighbours near both of its ends. Cut back to their crossings, the joints
// are exact and the check passes.
TEST(ShortSideJoints, TrimsSidesCrossingTwoTolerancesBeforeTheirJoint)
{
  struct Row
  {
    const char* what;
    std::vector<Curve2D> loop;
  };
  const std::vector<Row> rows = {
    {"sides crossing 1.22 and 2.06 tolerances before their ends",
     {seg(-2.5108581826211913, -0.01676922526580904, -2.4545012771670649, -0.26650288311251402),
      seg(-2.4545012771670649, -0.26650288311251402, -1.2603225779303255, -1.4423121401325423),
      seg(-1.2603225779303255, -1.4423121401325423, 0.37997494952149269, -1.7858440833928344),
      seg(0.37997551200208579, -1.7858449087891159, -2.5108581826211913, -0.01676922526580904)}},
    {"a side crossing both its neighbours near its ends",
     {seg(-1.2819158478170802, -3.2139639471105999, 0.74104555054245891, -3.1824848055171353),
      seg(0.74104515327967535, -3.1824853133494413, -3.0495914455598454, -2.2297454116304545),
      seg(-3.0495913804684625, -2.2297449842400989, -1.2819158478170802, -3.2139639471105999)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<Curve2D> pieces = row.loop;
    EXPECT_THROW(Shape2D(pieces, true, true), QRN::EXCEPTION::GeometricException);
    QRN::ShapeKernel::details::trimCrossedJoints(pieces);
    ASSERT_EQ(pieces.size(), row.loop.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const QRNReal2D end = pieces[i].endPoint().coord(), next = pieces[(i + 1) % pieces.size()].startPoint().coord();
      EXPECT_TRUE(end.x == next.x && end.y == next.y) << "joint " << i;
    }
    EXPECT_NO_THROW(Shape2D(pieces, true, true));
  }
}

// Two sides meet exactly at a point that a third side's end passes for, and
// the third crosses each of them a tolerance or two before it. Which of the
// two it would be cut back with is not told: all three stay, and the exact
// joint with them.
TEST(ShortSideJoints, LeavesAJointWhereOneEndCrossesTwoSides)
{
  const std::vector<Curve2D> before = {seg(-1.0, 0.0, 0.0, 0.0), seg(0.0, 0.0, -1.0, 0.1),
                                       seg(-1.0, -0.2000006, 0.5e-6, 0.5e-6)};
  std::vector<Curve2D> pieces = before;
  QRN::ShapeKernel::details::trimCrossedJoints(pieces);
  ASSERT_EQ(pieces.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_TRUE(pieces[i].equals(before[i]) && pieces[i].startPoint().coord().x == before[i].startPoint().coord().x &&
                pieces[i].endPoint().coord().x == before[i].endPoint().coord().x)
      << i;
}

// A rounded corner, its arc tangent to the sides, cut a tolerance or two from
// the arc's end where another boundary's joint lay: the arc and the side
// beyond the short piece stay within the tolerance of each other there, and
// the loop check refused them as non-neighbours meeting. The short piece goes
// into its neighbour of the same segment or circle; at a corner that is not
// tangent the neighbours do not meet and nothing changes.
TEST(ShortSideJoints, JoinsAShortPieceBetweenACornerArcAndItsSide)
{
  const auto arc = [](double cx, double cy, const Point2D& from, const Point2D& to) {
    return Curve2D(makeArc(pt(cx, cy), from, to, false));
  };
  // An arc starting half a tolerance before it touches the side's line, cut
  // 0.6 tolerances past that point.
  const Point2D arcStart = pt(1.0 - std::sin(0.5e-6), 1.0 - std::cos(0.5e-6));
  const Point2D onArc = pt(1.0 + std::sin(0.6e-6), 1.0 - std::cos(0.6e-6));
  const Point2D shortOfTangent = pt(1.0 + std::cos(0.5e-6), 1.0 - std::sin(0.5e-6));
  struct Row
  {
    std::string what;
    std::vector<Curve2D> pieces;
    std::size_t joined;  // the piece holding the short one afterwards, or none
    Point2D from, to;
  };
  const std::size_t kNone = static_cast<std::size_t>(-1);
  const std::vector<Row> rows = {
    // The arc ends half a tolerance short of where it touches the side's
    // line, the side cut 0.6 tolerances past that point.
    {"a short piece of the side after the arc",
     {seg(0, 0, 1, 0), arc(1, 1, pt(1, 0), shortOfTangent), Curve2D(makeSegment(shortOfTangent, pt(2, 1 + 0.6e-6))),
      seg(2, 1 + 0.6e-6, 2, 3), seg(2, 3, 0, 3), seg(0, 3, 0, 0)},
     2,
     shortOfTangent,
     pt(2, 3)},
    {"a short piece of the arc after the side",
     {Curve2D(makeSegment(pt(0, 0), arcStart)), arc(1, 1, arcStart, onArc), arc(1, 1, onArc, pt(2, 1)), seg(2, 1, 2, 3),
      seg(2, 3, 0, 3), seg(0, 3, 0, 0)},
     1,
     arcStart,
     pt(2, 1)},
    {"a short piece of a side at right angles to the arc",
     {seg(0, 0, 1, 0), arc(1, 1, pt(1, 0), pt(2, 1)), seg(2, 1, 2 + 1.1e-6, 1), seg(2 + 1.1e-6, 1, 3, 1), seg(3, 1, 3, 3),
      seg(3, 3, 0, 3), seg(0, 3, 0, 0)},
     kNone,
     pt(0, 0),
     pt(0, 0)}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<Curve2D> pieces = row.pieces;
    QRN::ShapeKernel::details::joinShortSides(pieces);
    if (row.joined == kNone) {
      EXPECT_EQ(pieces.size(), row.pieces.size());
      for (std::size_t i = 0; i < std::min(pieces.size(), row.pieces.size()); ++i)
        EXPECT_TRUE(pieces[i].equals(row.pieces[i])) << i;
      EXPECT_NO_THROW(Shape2D(pieces, true, true));
      continue;
    }
    EXPECT_THROW(Shape2D(row.pieces, true, true), QRN::EXCEPTION::GeometricException);
    EXPECT_EQ(pieces.size(), row.pieces.size() - 1);
    if (pieces.size() != row.pieces.size() - 1)
      continue;
    EXPECT_NO_THROW(Shape2D(pieces, true, true));
    EXPECT_EQ(pieces[row.joined].isArc(), row.pieces[row.joined].isArc());
    EXPECT_TRUE(pieces[row.joined].startPoint().equals(row.from));
    EXPECT_TRUE(pieces[row.joined].endPoint().equals(row.to));
  }
}

// Loops a loop check refuses as overlying sides: a side with the two halves of
// another's beside it, 0.2 to 2 tolerances off and joined to it by a short
// piece, is one side; a strip 20 tolerances wide, or one whose halves bend 12
// tolerances off the side, bounds a region.
TEST(ShortSideJoints, TakesTwoArcsATolerancesApartForASliver)
{
  // A half circle of radius 2 out, and back through a middle `gap` inside it.
  const Curve2D out = arc(2, 0, 0, 2, -2, 0);
  const auto lens = [&](double gap) { return std::vector<Curve2D>{out, arc(-2, 0, 0, 2 - gap, 2, 0)}; };
  const double m = std::sqrt(2.0);
  const auto roundedCorner = [&](double far) {
    return std::vector<Curve2D>{arc(2, 0, m, m, 0, 2), seg(0, 2, -1, 2), seg(-1, 2, -1 + 2e-6, 2 - far),
                                seg(-1 + 2e-6, 2 - far, 0, 2 - 0.6e-6), arc(0, 2 - 0.6e-6, m - 0.2e-6, m - 0.2e-6, 2, 0)};
  };
  struct Row
  {
    const char* what;
    std::vector<Curve2D> loop;
    bool sliver;
  };
  const std::vector<Row> rows = {
    {"two arcs 0.6 tolerances apart at most", lens(0.6e-6), true},
    {"two arcs 3 tolerances apart at the middle", lens(3e-6), false},
    {"an arc and its chord", {out, seg(-2, 0, 2, 0)}, false},
    {"two arcs and a short side", {out, seg(-2, 0, -2, -1e-6), arc(-2, -1e-6, 0, 2 - 0.5e-6, 2, 0)}, true},
    // Round a rounded corner: a quarter arc on into a side, back from `far`
    // below the side's end (a short side across) along a side and an arc.
    {"a corner's arcs and sides 0.6 tolerances apart", roundedCorner(0.6e-6), true},
    {"a corner's sides 3 tolerances apart at their far ends", roundedCorner(3e-6), false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(QRN::ShapeKernel::details::isArcSliverLoop(row.loop), row.sliver);
  }
}

TEST(ShortSideJoints, TakesTwoRunsAlongEachOtherForTwins)
{
  const auto strip = [](double joint, double middle) {
    return std::vector<Curve2D>{seg(0, 0, 2, 0.2e-6), seg(2, 0.2e-6, 1, middle), seg(1, middle, 0, joint),
                                seg(0, joint, 0, 0)};
  };
  struct Row
  {
    const char* what;
    std::vector<Curve2D> loop;
    bool twins;
  };
  // A rounded corner, side, quarter arc and side, and back along it 2
  // tolerances inside, the way back's arc through a middle `bow` inside the
  // first arc.
  const auto corner = [](double bow) {
    const double g = 2e-6, c = std::sqrt(0.5);
    return std::vector<Curve2D>{seg(2, -1, 2, 0),
                                arc(2, 0, 1 + c, c, 1, 1),
                                seg(1, 1, 0, 1),
                                seg(0, 1, 0, 1 - g),
                                seg(0, 1 - g, 1, 1 - g),
                                arc(1, 1 - g, 1 + (1 - bow) * c, (1 - bow) * c, 2 - g, 0),
                                seg(2 - g, 0, 2 - g, -1),
                                seg(2 - g, -1, 2, -1)};
  };
  const std::vector<Row> rows = {{"a side and two halves beside it", strip(2e-6, 1.1e-6), true},
                                 {"a strip 20 tolerances wide", strip(20e-6, 20e-6), false},
                                 {"halves bent 12 tolerances off the side", strip(2e-6, 12e-6), false},
                                 {"a rounded corner and one beside it", corner(2e-6), true},
                                 {"the arc beside it bowed 12 tolerances off", corner(12e-6), false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(QRN::ShapeKernel::details::isTwinRunsLoop(row.loop), row.twins);
  }
}

// A Boolean's kept pieces closing a square and, apart from it, the sliver two
// rounded corners' sides a tolerance or so apart leave, joined by a stub of a
// corner arc at one end and a short side at the other: the loop check throws
// on the sides as overlying. The result leaves the sliver out, as the
// two-shape Booleans do; the curves' own constructor still throws on it.
TEST(ShortSideJoints, BooleanResultLeavesOutASliverLoop)
{
  using QRN::ShapeKernel::ArcEuclidean2D;
  using QRN::ShapeKernel::PointEuclidean2D;
  using QRN::ShapeKernel::SegmentEuclidean2D;
  const std::vector<Curve2D> square = {seg(10, 0, 12, 0), seg(12, 0, 12, 2), seg(12, 2, 10, 2), seg(10, 2, 10, 0)};
  // The loop the two-shape b - a closes on near-rounded arc pair 668.
  const PointEuclidean2D p0(-0x1.69e4bd2d6ea0ep+1, 0x1.9b75ca6cb2c93p+0), p1(-0x1.69e4bd0a44cf1p+1, 0x1.9b75a79441309p+0),
    p2(-0x1.68d00739bb205p+1, 0x1.1289ac405072cp-1), p3(-0x1.68d0028f58f9cp+1, 0x1.128996f890882p-1),
    p4(-0x1.68d002aafe62fp+1, 0x1.1289cdc33af8ap-1);
  const std::vector<Curve2D> sliver = {
    Curve2D(ArcEuclidean2D(PointEuclidean2D(-0x1.a8718f19e048fp-1, 0x1.9f7e2fbfdebd5p+0), p0, p1, false)),
    Curve2D(SegmentEuclidean2D(p1, p2)),
    Curve2D(SegmentEuclidean2D(p3, p4)),
    Curve2D(SegmentEuclidean2D(p4, p0))};
  std::vector<Curve2D> curves = square;
  curves.insert(curves.end(), sliver.begin(), sliver.end());
  EXPECT_THROW(MultiShape2D{curves}, QRN::EXCEPTION::GeometricException);
  const MultiShape2D result = QRN::ShapeKernel::details::booleanResult(curves);
  ASSERT_EQ(result.getComponents().size(), 1u);
  EXPECT_NEAR(RegionTestSupport::area(result), 4.0, 1e-9);
}
