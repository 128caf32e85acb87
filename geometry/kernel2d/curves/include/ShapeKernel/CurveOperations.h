/*
 * Feeds rows of curve operations to two macros, X and O, that the including code supplies; a table
 * expands to nothing until it is used, and one changed row reaches every class generated from it.
 * Operations common to all curves sit in blocks A to D, while each kind has its own SK_KIND_OPS
 * list, assembled from shared fragments for split, inverse, moves and spiral data. The list
 * suffixes match the names in SK_CURVE_KINDS, so a list can be selected by token pasting. Row
 * order fixes slot order, so inserting or moving a row shifts the ones after it. Type names are
 * resolved where a table is expanded, so the types must be declared there.
 */
#pragma once
// The one list of the curve operations, from which the interfaces, the adapters,
// the null objects and the placeholder classes are generated.
//
// Each entry is X(result, name, concrete, (parameters), (arguments)), or O(...) for a
// further overload of a name already listed: the interface
// operation `name`, carried out by the concrete classes' method `concrete`. In the
// arguments, C(x) marks a handle argument that an adapter converts into the
// concrete value of its metric (a point, a line, a point list, a kind handle, an
// out-point); the others pass unchanged.
//
// The blocks come in the interface's slot order; the slots between them (dispatch
// entries, the per-kind blocks, projectShape, the kind queries) are written out
// where the interface is declared.

// Kinds in kind order: the order of every per-kind block.
#define SK_CURVE_KINDS(X) \
  X(Arc)                  \
  X(Segment)              \
  X(WindSpiral)           \
  X(SegLocus)             \
  X(ArcLocus)             \
  X(MovingSpiral)         \
  X(PolyLine)             \
  X(RhumbLine)            \
  X(BufferCurve)

// Kinds in the order of the kind queries (Segment first).
#define SK_CURVE_KIND_QUERIES(X) \
  X(Segment)                     \
  X(Arc)                         \
  X(WindSpiral)                  \
  X(SegLocus)                    \
  X(ArcLocus)                    \
  X(MovingSpiral)                \
  X(PolyLine)                    \
  X(RhumbLine)                   \
  X(BufferCurve)

// Slots 0-13.
#define SK_CURVE_OPS_A(X, O)                                                                    \
  X(Point2D, startPoint, startPoint, (), ())                                                    \
  X(Point2D, midPoint, midPoint, (), ())                                                        \
  X(Point2D, endPoint, endPoint, (), ())                                                        \
  X(Point2D, evaluateAt, evaluateAt, (double t), (t))                                           \
  X(double, parameterAt, parameterAt, (const Point2D& a), (C(a)))                               \
  X(double, curvatureAt, curvatureAt, (double t), (t))                                          \
  X(Curve2D, inverse, inverse, (), ())                                                          \
  X(bool, contains, contains, (const Point2D& a), (C(a)))                                       \
  X(bool, isLyingOn, isLyingOn, (const Line2D& line), (C(line)))                                \
  X(std::vector<Curve2D>, split, split, (const std::vector<Point2D>& points), (C(points)))      \
  X(Line2D, tangent, tangent, (const double& t), (t))                                           \
  O(Line2D, tangent, tangent, (const Point2D& a), (C(a)))                                       \
  X(std::vector<Point2D>, tangentTowardsPoint, tangentTowardsPoint, (const Point2D& a), (C(a))) \
  X(Point2D, projectPoint, projectPoint, (const Point2D& a, double& t), (C(a), t))

// Slots 15-17 (after the nearest-point dispatch entry).
#define SK_CURVE_OPS_B(X, O)                                                       \
  X(Point2D, nearestPoint, nearestPoint, (const Point2D& a, double& t), (C(a), t)) \
  X(Curve2D, parallel, parallel, (double d), (d))                                  \
  X(std::vector<Segment2D>, segmentize, segmentize, (double chordError), (chordError))

// Slots 19-23 (after the intersection dispatch entry).
#define SK_CURVE_OPS_C(X, O)                                                                     \
  X(std::vector<Point2D>, intersect, intersectLine, (const Line2D& line), (C(line)))             \
  X(Box2D, getBoundingBox, getBoundingBox, (), ())                                               \
  X(double, length, length, (), ())                                                              \
  X(std::vector<QRNReal2D>, approxBySegment, approxBySegment, (double chordError), (chordError)) \
  X(double, getChordApproximationError, getChordApproximationError, (int chords), (chords))

// Slots 73-78 (after the equality block).
#define SK_CURVE_OPS_D(X, O)                                                               \
  X(Curve2D, rotate, rotate, (const Point2D& centre, double angle), (C(centre), angle))    \
  X(Curve2D, translate, translate, (const Line2D& direction, double d), (C(direction), d)) \
  X(Point2D, driftTo, driftTo, (const Point2D& a, double d), (C(a), d))                    \
  X(Shape2D, bufferize, bufferize, (double d), (d))                                        \
  X(std::vector<Point2D>, specialPoints, specialPoints, (), ())                            \
  X(std::vector<Point2D>, specialPointsOnCurve, specialPointsOnCurve, (), ())

// Joins the four blocks into 28 rows (14 + 3 + 5 + 6) for uses that need the operations but not
// their slot positions. It cannot lay out the interface by itself, because slots 14, 18 and 24 to
// 72 fall between the blocks and are missing here. Rows follow each other without a separator, so
// X and O must supply their own semicolons or bodies. A result type with a bare comma, such as a
// std::pair of two points, would split into two macro arguments and cannot be used as a row's
// first column.
#define SK_CURVE_PLAIN_OPS(X, O) SK_CURVE_OPS_A(X, O) SK_CURVE_OPS_B(X, O) SK_CURVE_OPS_C(X, O) SK_CURVE_OPS_D(X, O)

// The kinds' own operations, each list followed in the interface by isEuclidean
// and isEllipsoidic. C++ does not let one object override two operations that
// differ only in their result, so the kind forms of split, inverse, rotate and
// translate (which answer a kind handle, where the curve forms answer Curve2D)
// are the interface slots kindSplit, kindInverse, kindRotate and kindTranslate;
// the kind handles expose them as split, inverse, rotate and translate.
#define SK_KIND_COMMON_SPLIT(K, X, O) \
  X(std::vector<K##2D>, kindSplit, split, (const std::vector<Point2D>& points), (C(points)))
// K must be the bare kind name, since an operand of ## is pasted without being expanded first: K =
// Arc gives X(Arc2D, kindInverse, inverse, (), ()). The third column is the same concrete method
// that the curve-wide inverse row names, so one method serves both slots. O is accepted but unused
// here, which keeps the call form of the fragments uniform.
#define SK_KIND_COMMON_INVERSE(K, X, O) X(K##2D, kindInverse, inverse, (), ())
// Split, inverse and the two moves are separate fragments because some kinds place rows of their
// own between them: Arc has its tangency operations between inverse and the moves, and PolyLine
// has selfSplit between split and inverse. All nine kinds use this fragment, so a row added here
// lands in every kind and shifts whatever follows it there. Only the point or line goes through C;
// the angle and the distance have no metric form and pass as they are.
#define SK_KIND_COMMON_MOVES(K, X, O)                                                     \
  X(K##2D, kindRotate, rotate, (const Point2D& centre, double angle), (C(centre), angle)) \
  X(K##2D, kindTranslate, translate, (const Line2D& direction, double d), (C(direction), d))

// Segment adds nothing to the shared fragments, so its list is exactly four rows: kindSplit,
// kindInverse, kindRotate and kindTranslate, answering Segment2D or, for split, a vector of them.
// Everything else a segment can do comes from the curve-wide blocks.
#define SK_KIND_OPS_Segment(X, O) \
  SK_KIND_COMMON_SPLIT(Segment, X, O) SK_KIND_COMMON_INVERSE(Segment, X, O) SK_KIND_COMMON_MOVES(Segment, X, O)

// The same four rows as Segment, with RhumbLine2D as the result type. An operation meant for this
// kind alone belongs in this list; put into a common fragment it would appear in the other eight
// kinds as well, and their concrete classes would then need the method too.
#define SK_KIND_OPS_RhumbLine(X, O) \
  SK_KIND_COMMON_SPLIT(RhumbLine, X, O) SK_KIND_COMMON_INVERSE(RhumbLine, X, O) SK_KIND_COMMON_MOVES(RhumbLine, X, O)

// Again only the four shared rows, typed BufferCurve2D. No row hands back the source curve or the
// distance that makeBufferCurve takes, so a caller that needs them later has to keep them itself.
#define SK_KIND_OPS_BufferCurve(X, O)     \
  SK_KIND_COMMON_SPLIT(BufferCurve, X, O) \
  SK_KIND_COMMON_INVERSE(BufferCurve, X, O) SK_KIND_COMMON_MOVES(BufferCurve, X, O)

// The plain getters still carry two empty pairs of parentheses, because X takes five arguments in
// every row. The parameter named radius in tangencyArcsTowardsArc hides the operation radius
// inside a generated member, so the argument list passes the caller's value and not this arc's
// radius. The three rows from tangencyPointsOfParallel to tangencySegmentAtFixedAngle are spelled
// out here with the same text as SK_KIND_SPIRAL_TANGENCIES; a signature change has to be made in
// both places to keep the kinds alike.
#define SK_KIND_OPS_Arc(X, O)                                                                                         \
  X(Point2D, centerPoint, centerPoint, (), ())                                                                        \
  X(Line2D, centerDir, centerDir, (), ())                                                                             \
  X(bool, isCircle, isCircle, (), ())                                                                                 \
  X(bool, clockWise, clockWise, (), ())                                                                               \
  X(double, radius, radius, (), ())                                                                                   \
  X(double, startAngle, startAngle, (), ())                                                                           \
  X(double, sweepAngle, sweepAngle, (), ())                                                                           \
  SK_KIND_COMMON_SPLIT(Arc, X, O)                                                                                     \
  SK_KIND_COMMON_INVERSE(Arc, X, O)                                                                                   \
  X(Point2D, angleDriftTo, angleDriftTo, (const Point2D& a, double angle), (C(a), angle))                             \
  X(std::vector<Point2D>, tangencyPointsOfParallel, tangencyPointsOfParallel, (const Line2D& line), (C(line)))        \
  X(Line2D, tangencyLineOfParallel, tangencyLineOfParallel, (const Line2D& line), (C(line)))                          \
  X(Segment2D, tangencySegmentAtFixedAngle, tangencySegmentAtFixedAngle, (const Line2D& line, double angle),          \
    (C(line), angle))                                                                                                 \
  X(std::vector<Segment2D>, tangencySegmentsTowardsArc, tangencySegmentsTowardsArc, (const Arc2D& other), (C(other))) \
  X(std::vector<Arc2D>, tangencyArcsTowardsArc, tangencyArcsTowardsArc, (const Arc2D& other, double radius),          \
    (C(other), radius))                                                                                               \
  X(std::vector<Point2D>, arcTangentTowardsPoint, arcTangentTowardsPoint, (const Point2D& a, double d), (C(a), d))    \
  SK_KIND_COMMON_MOVES(Arc, X, O)

// The first six rows of both spiral kinds. The fragment stops before clockWise, although both
// kinds have it, because WindSpiral puts delayAngle first: counted from 0 within the kind's list,
// clockWise is row 7 for WindSpiral and row 6 for MovingSpiral. Moving it in here would change
// WindSpiral's slot order.
#define SK_KIND_SPIRAL_HEAD(X, O)              \
  X(double, theta0, theta0, (), ())            \
  X(double, theta1, theta1, (), ())            \
  X(Point2D, centerPoint, centerPoint, (), ()) \
  X(Line2D, centerDir, centerDir, (), ())      \
  X(double, radius, radius, (), ())            \
  X(double, windEffectRatio, windEffectRatio, (), ())

// Shared by WindSpiral, MovingSpiral and ArcLocus, so an edit here changes three interfaces at
// once. The line goes through C in each row, while the fixed angle passes unchanged. The points
// come back as a vector and so can be none or several; the line and segment forms have a single
// result and no empty value to return.
#define SK_KIND_SPIRAL_TANGENCIES(X, O)                                                                        \
  X(std::vector<Point2D>, tangencyPointsOfParallel, tangencyPointsOfParallel, (const Line2D& line), (C(line))) \
  X(Line2D, tangencyLineOfParallel, tangencyLineOfParallel, (const Line2D& line), (C(line)))                   \
  X(Segment2D, tangencySegmentAtFixedAngle, tangencySegmentAtFixedAngle, (const Line2D& line, double angle),   \
    (C(line), angle))

// Nineteen rows. Unlike in Arc, the moves come directly after inverse and the tangencies follow
// them, so the order of one kind cannot be assumed for another. The tangency towards another
// spiral accepts only a WindSpiral2D, whose handle C must be able to convert. Since approximation
// answers a PolyLine2D, expanding this list also needs that type.
#define SK_KIND_OPS_WindSpiral(X, O)                                                              \
  SK_KIND_SPIRAL_HEAD(X, O)                                                                       \
  X(double, delayAngle, delayAngle, (), ())                                                       \
  X(bool, clockWise, clockWise, (), ())                                                           \
  X(Point2D, touchPoint, touchPoint, (), ())                                                      \
  SK_KIND_COMMON_SPLIT(WindSpiral, X, O)                                                          \
  SK_KIND_COMMON_INVERSE(WindSpiral, X, O)                                                        \
  SK_KIND_COMMON_MOVES(WindSpiral, X, O)                                                          \
  SK_KIND_SPIRAL_TANGENCIES(X, O)                                                                 \
  X(std::vector<Segment2D>, tangencySegmentsTowardsWindSpiral, tangencySegmentsTowardsWindSpiral, \
    (const WindSpiral2D& other), (C(other)))                                                      \
  X(WindSpiral2D, extend, extend, (), ())                                                         \
  X(PolyLine2D, approximation, approximation, (), ())

// Also nineteen rows, lined up with WindSpiral's except at rows 6 and 7, which are clockWise and
// clockWiseExpansion here but delayAngle and clockWise there. The two lists are therefore not
// interchangeable by position, even where the names agree.
#define SK_KIND_OPS_MovingSpiral(X, O)                                                                \
  SK_KIND_SPIRAL_HEAD(X, O)                                                                           \
  X(bool, clockWise, clockWise, (), ())                                                               \
  X(bool, clockWiseExpansion, clockWiseExpansion, (), ())                                             \
  X(Point2D, touchPoint, touchPoint, (), ())                                                          \
  SK_KIND_COMMON_SPLIT(MovingSpiral, X, O)                                                            \
  SK_KIND_COMMON_INVERSE(MovingSpiral, X, O)                                                          \
  SK_KIND_COMMON_MOVES(MovingSpiral, X, O)                                                            \
  SK_KIND_SPIRAL_TANGENCIES(X, O)                                                                     \
  X(std::vector<Segment2D>, tangencySegmentsTowardsMovingSpiral, tangencySegmentsTowardsMovingSpiral, \
    (const MovingSpiral2D& other), (C(other)))                                                        \
  X(MovingSpiral2D, extend, extend, (), ())                                                           \
  X(PolyLine2D, approximation, approximation, (), ())

// The nominal rows stand beside the curve-wide startPoint, endPoint, evaluateAt, parameterAt and
// length under names of their own, so a locus can answer for its nominal segment as well as for
// itself. Keep the two families apart: a parameter obtained from nominalParameterAt goes with
// nominalEvaluateAt, not with evaluateAt.
#define SK_KIND_OPS_SegLocus(X, O)                                              \
  X(Point2D, nominalStartPoint, nominalStartPoint, (), ())                      \
  X(double, distStartPoint, distStartPoint, (), ())                             \
  X(Point2D, nominalEndPoint, nominalEndPoint, (), ())                          \
  X(double, distEndPoint, distEndPoint, (), ())                                 \
  SK_KIND_COMMON_SPLIT(SegLocus, X, O)                                          \
  SK_KIND_COMMON_INVERSE(SegLocus, X, O)                                        \
  X(Point2D, nominalEvaluateAt, nominalEvaluateAt, (double t), (t))             \
  X(double, nominalParameterAt, nominalParameterAt, (const Point2D& a), (C(a))) \
  X(double, nominalLength, nominalLength, (), ())                               \
  X(Segment2D, nominalSegment, nominalSegment, (), ())                          \
  X(double, splay, splay, (), ())                                               \
  SK_KIND_COMMON_MOVES(SegLocus, X, O)

// Here angleDriftTo comes before split, whereas Arc has it after inverse. The spiral head is not
// used, since centre and radius are offered only in nominal form, but the spiral tangencies are.
// The last row has the same name as the free factory makeExtendedArcLocus: inside a class that
// declares this member, an unqualified call finds the member and hides the factory, so the factory
// must be called with its namespace.
#define SK_KIND_OPS_ArcLocus(X, O)                                                                                     \
  X(Point2D, nominalStartPoint, nominalStartPoint, (), ())                                                             \
  X(double, distStartPoint, distStartPoint, (), ())                                                                    \
  X(Point2D, nominalEndPoint, nominalEndPoint, (), ())                                                                 \
  X(double, distEndPoint, distEndPoint, (), ())                                                                        \
  X(Point2D, angleDriftTo, angleDriftTo, (const Point2D& a, double angle), (C(a), angle))                              \
  SK_KIND_COMMON_SPLIT(ArcLocus, X, O)                                                                                 \
  SK_KIND_COMMON_INVERSE(ArcLocus, X, O)                                                                               \
  X(Point2D, nominalEvaluateAt, nominalEvaluateAt, (double t), (t))                                                    \
  X(double, nominalParameterAt, nominalParameterAt, (const Point2D& a), (C(a)))                                        \
  X(double, nominalLength, nominalLength, (), ())                                                                      \
  X(Point2D, nominalCenterPoint, nominalCenterPoint, (), ())                                                           \
  X(double, nominalRadius, nominalRadius, (), ())                                                                      \
  X(double, nominalSweepAngle, nominalSweepAngle, (), ())                                                              \
  X(double, nominalStartAngle, nominalStartAngle, (), ())                                                              \
  X(bool, clockWise, clockWise, (), ())                                                                                \
  X(double, splay, splay, (), ())                                                                                      \
  X(Arc2D, nominalArc, nominalArc, (), ())                                                                             \
  SK_KIND_COMMON_MOVES(ArcLocus, X, O)                                                                                 \
  SK_KIND_SPIRAL_TANGENCIES(X, O)                                                                                      \
  X(std::vector<Segment2D>, tangencySegmentsTowardsArcLoci, tangencySegmentsTowardsArcLoci, (const ArcLocus2D& other), \
    (C(other)))                                                                                                        \
  X(ArcLocus2D, makeExtendedArcLocus, makeExtendedArcLocus, (), ())

// getInterestingSegments has three overloads, by point, line and box: the first is an X row and
// the others are O rows, so an expansion that needs each name once can define O as empty. In
// minimumDistance p and q are out-points, so C has to carry the results back to the caller's
// handles, while index, distance and tract are plain references written directly. Access by index
// and by parameter have different names, getSegmentFromIndex and getSegmentFromParam, because an
// int converts silently to double; tractTangent is likewise distinct from tangent, where an
// integer would be taken as the parameter t.
#define SK_KIND_OPS_PolyLine(X, O)                                                                                \
  X(bool, IsSuperposeTo, IsSuperposeTo, (const PolyLine2D& other), (C(other)))                                    \
  X(int, getPointCount, getPointCount, (), ())                                                                    \
  X(std::vector<Point2D>, getPoints, getPoints, (), ())                                                           \
  X(std::vector<Segment2D>, getSegments, getSegments, (), ())                                                     \
  X(Segment2D, getSegmentFromIndex, getSegmentFromIndex, (int i), (i))                                            \
  X(Segment2D, getSegmentFromParam, getSegmentFromParam, (double t), (t))                                         \
  X(std::vector<Segment2D>, getInterestingSegments, getInterestingSegments, (const Point2D& a), (C(a)))           \
  O(std::vector<Segment2D>, getInterestingSegments, getInterestingSegments, (const Line2D& line), (C(line)))      \
  O(std::vector<Segment2D>, getInterestingSegments, getInterestingSegments, (const Box2D& box), (C(box)))         \
  X(PolyLine2D, polylineBetweenPoints, polylineBetweenPoints, (const Point2D& a, const Point2D& b), (C(a), C(b))) \
  X(double, minimumDistance, minimumDistance, (const PolyLine2D& other, Point2D& p, Point2D& q),                  \
    (C(other), C(p), C(q)))                                                                                       \
  X(bool, isVertexPoint, isVertexPoint, (const Point2D& a, int& index), (C(a), index))                            \
  X(Point2D, nearestPointAndTract, nearestPointAndTract, (const Point2D& a, double& distance, int& tract),        \
    (C(a), distance, tract))                                                                                      \
  X(Line2D, tractTangent, tractTangent, (const int& i), (i))                                                      \
  SK_KIND_COMMON_SPLIT(PolyLine, X, O)                                                                            \
  X(std::vector<PolyLine2D>, selfSplit, selfSplit, (), ())                                                        \
  SK_KIND_COMMON_INVERSE(PolyLine, X, O)                                                                          \
  SK_KIND_COMMON_MOVES(PolyLine, X, O)
