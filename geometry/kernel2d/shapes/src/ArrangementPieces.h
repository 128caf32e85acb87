#pragma once
// The boundaries of several shapes cut where they meet, each piece labelled with
// the shapes on its two sides: the basis of the region operations.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Shape2D.h>

#include "ShapeIndices.h"

#include <map>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

// A piece with the ascending indices of the shapes containing its two sides.
struct ArrangementPiece
{
  Curve2D piece;
  ShapeIndices leftShapes;
  ShapeIndices rightShapes;
};

namespace details {

// Piece index -> (left label, right label); bit 1 inside A, bit 2 inside B.
using PieceLabels = std::map<int, std::pair<int, int>>;

struct CurveMeetings
{
  int shape;
  int curve;
  std::vector<Point2D> points;
  std::vector<std::pair<int, int>> partners;
  std::vector<std::vector<Point2D>> partnerPoints;
};

// Cut positions sorted by parameter (stable) with equal neighbours merged, the
// first and last kept: the rule of itemsFromPoints.
SHAPEKERNEL_EXPORT void sortAndMergeNeighbours(std::vector<SplitPosition>& items);
// The pieces of a curve at meeting points found with other curves: points the
// curve does not hold are not cut at, and a segment's pieces end at the points
// themselves (as a polyline's do), so that both curves of a meeting end their
// pieces at the very same point.
SHAPEKERNEL_EXPORT std::vector<Curve2D> piecesAtMeetings(const Curve2D& curve, const std::vector<Point2D>& cuts);
// piecesAtMeetings of a plane arc, curve its handle, asked of the arc itself.
SHAPEKERNEL_EXPORT std::vector<Curve2D> arcPiecesAtMeetings(const Curve2D& curve, const ArcEuclidean2D& arc,
                                                            const std::vector<PointEuclidean2D>& cuts);
// near, when given: for every curve of every shape, whether a curve of another
// shape comes within the margin of the pair search (a curve that is not near
// lies wholly on one side of every other boundary).
SHAPEKERNEL_EXPORT std::vector<CurveMeetings> boundaryMeetings(const std::vector<const IShape2D*>& shapes,
                                                               std::vector<std::vector<char>>* near = nullptr);
// The pieces of A's and B's boundaries, coincident stretches once.
SHAPEKERNEL_EXPORT void classifyBoundaryPieces(const IShape2D& a, const IShape2D& b, std::vector<Curve2D>& pieces,
                                               PieceLabels& labels);
struct LoopOrigins;
// The same with the labels beside the pieces, index for index ((-1, -1) for a
// piece handed in that has none). With origins, where each piece is a curve of
// A's (1) or B's (2) boundary itself, uncut, and that boundary the loop a plain
// shape's check passed: its place there (0 for any other piece).
SHAPEKERNEL_EXPORT void classifyBoundaryPieces(const IShape2D& a, const IShape2D& b, std::vector<Curve2D>& pieces,
                                               std::vector<std::pair<int, int>>& sides,
                                               LoopOrigins* origins = nullptr);
SHAPEKERNEL_EXPORT std::pair<std::vector<int>, std::vector<int>> pieceSideShapes(const Curve2D& piece,
                                                                                 const IShape2DList& shapes,
                                                                                 int ownIndex, bool outer);
SHAPEKERNEL_EXPORT std::vector<ArrangementPiece> boundaryArrangement(const IShape2DList& shapes);
// What an operation asks of the pieces' side sets: all of them, or only those
// of the pieces a union (one side empty) or an intersection (one side the whole
// list) may keep.
enum class SideQuestion
{
  Sets,
  Union,
  Intersection
};
// The arrangement's pieces in its order, without those the question's
// operation leaves out for certain (a shape of the list holds both their sides,
// for the union; a shape holds neither, for the intersection); the pieces given
// carry the same sets as in boundaryArrangement.
SHAPEKERNEL_EXPORT std::vector<ArrangementPiece> decidedArrangement(const IShape2DList& shapes, SideQuestion question);
// decidedArrangement for the intersection, without the pieces of boundaries of
// the plane that end outside a shape of the list by more than the prepared
// tests' margin (their pieces are not made): the pieces the intersection keeps
// are the same, in the same order, with the same sets.
SHAPEKERNEL_EXPORT std::vector<ArrangementPiece> intersectionArrangement(const IShape2DList& shapes);
SHAPEKERNEL_EXPORT void unionPieces(const std::vector<Shape2D>& shapes, std::vector<Curve2D>& pieces,
                                    PieceLabels& labels);
SHAPEKERNEL_EXPORT int rightSideCount(const Curve2D& piece, const std::vector<Shape2D>& shapes);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
