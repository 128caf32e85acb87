#pragma once
// The record a Shape2D shares with its copies, filled once by initialize and
// never changed afterwards. What only some questions need (the boundary's
// handles where the record keeps plane segments, the curves' boxes
// and ends for the projections and ray tests, the corner sets of a plane loop,
// the prepared boundary) is made on the first such question, once, under a
// once-flag: the record stays read-only for every reader.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

#include "BoxGrid.h"
#include "GeodesicLoops.h"
#include "PreparedLoop.h"
#include "TolerantPointSet.h"

#include <array>
#include <memory>
#include <mutex>
#include <vector>

namespace QRN {
namespace ShapeKernel {

namespace details {

// A joint of a plane loop that turns by more than 0.1 degree.
struct PlaneTurn
{
  QRNReal2D at;
  bool convex;  // a left turn
};

}  // namespace details

class SHAPEKERNEL_EXPORT Shape2DImpl
{
public:
  // The boundary's curves. A loop of plane segments is kept as the segments
  // themselves and gets its handles when first asked for: building and
  // checking a shape needs none.
  const std::vector<Curve2D>& boundary() const;
  void setBoundary(std::vector<Curve2D> curves);
  void setSegments(std::vector<SegmentEuclidean2D> segments);
  // The plane segments the boundary's handles are made of, in its order; empty
  // where the record keeps other curves.
  const std::vector<SegmentEuclidean2D>& segments() const { return m_segments; }
  bool isEuclidean() const;

  Box2D boundingBox;
  // The boundary is the very loop of plane segments the loop check passed, in
  // its order and direction (not turned round, merged or replaced).
  bool sidesChecked = false;
  Point2D circleCentre;
  double circleRadius = -1.0;

  // Per boundary curve, for the point projections and the side ray tests: its
  // box, the box's diagonal, its ends.
  struct CurveCaches
  {
    std::vector<Box2D> curveBoxes;
    std::vector<double> curveBoxDiagonals;
    std::vector<Point2D> curveStarts;
    std::vector<Point2D> curveEnds;
    std::vector<std::array<double, 4>> curvePlaneBoxes;  // min x, min y, max x, max y; plane shapes only
    // Over curveBoxes, for a plane shape of many curves only.
    std::shared_ptr<const details::BoxGrid> grid;
  };
  const CurveCaches& caches() const;

  // Joints where the boundary turns left (convex) or right (concave) by more
  // than 0.1 degree, as classifyBoundaryVertices finds them.
  const TolerantPointSet& convexVertices() const { return vertexSets().second; }
  const TolerantPointSet& concaveVertices() const { return vertexSets().first; }

  // Where the record keeps plane segments each ending exactly where the next
  // starts: a bound d such that any two of their vertices lie at least d apart
  // in x or in y (the larger of the two), at most 8 tolerances as the first
  // question found it; minus infinity otherwise.
  double vertexSeparation() const;

  // The boundary prepared for point questions; null for a loop off the plane.
  const details::PreparedLoop* preparedLoop() const;
  // The same on the ellipsoid; null unless the loop is of geodesic sides.
  const details::PreparedGeodesicLoop* preparedGeodesicLoop() const;

  // Construction: the corner sets themselves, or a plane loop's turns, from
  // which the sets are made when first asked for.
  void setVertexSets(TolerantPointSet concave, TolerantPointSet convex);
  void setTurns(std::vector<details::PlaneTurn> turns);
  // Or the curves of a plane loop whose turns give the sets (planeTurns), as
  // they were when the record was made.
  void setTurnCurves(std::vector<Curve2D> curves);
  // Or, where the boundary is one closed plane polyline merged from a loop of
  // segments, those segments (the polyline's sides, made again when asked).
  void setTurnsFromMergedSides();
  // Or, where the boundary is those curves, the boundary itself (no copy kept).
  void setTurnsFromBoundary();

private:
  const std::pair<TolerantPointSet, TolerantPointSet>& vertexSets() const;

  mutable std::once_flag m_boundaryOnce, m_cachesOnce, m_setsOnce, m_preparedOnce, m_geodesicOnce, m_separationOnce;
  mutable std::vector<Curve2D> m_boundary;
  std::vector<SegmentEuclidean2D> m_segments;
  mutable CurveCaches m_caches;
  std::vector<details::PlaneTurn> m_turns;
  std::vector<Curve2D> m_turnCurves;
  bool m_turnsFromMergedSides = false;
  bool m_turnsFromBoundary = false;
  bool m_setsGiven = false;
  mutable std::pair<TolerantPointSet, TolerantPointSet> m_sets;  // concave, convex
  mutable double m_separation = 0.0;
  mutable std::unique_ptr<const details::PreparedLoop> m_prepared;
  mutable std::unique_ptr<const details::PreparedGeodesicLoop> m_geodesic;
};

}  // namespace ShapeKernel
}  // namespace QRN
