#pragma once
// The record a Shape2D shares with its copies, filled once by initialize and
// never changed afterwards.

#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Point2D.h>

#include "BoxGrid.h"
#include "PreparedLoop.h"
#include "TolerantPointSet.h"

#include <array>
#include <memory>
#include <mutex>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class Shape2DImpl
{
public:
  std::vector<Curve2D> boundary;
  // Per boundary curve, for the point projections and the side ray tests: its
  // box, the box's diagonal, its ends.
  std::vector<Box2D> curveBoxes;
  std::vector<double> curveBoxDiagonals;
  std::vector<Point2D> curveStarts;
  std::vector<Point2D> curveEnds;
  std::vector<std::array<double, 4>> curvePlaneBoxes;  // min x, min y, max x, max y; plane shapes only
  // Over curveBoxes, for a plane shape of many curves only.
  std::shared_ptr<const details::BoxGrid> grid;
  Box2D boundingBox;
  TolerantPointSet convexVertices;
  TolerantPointSet concaveVertices;
  Point2D circleCentre;
  double circleRadius = -1.0;

  // The boundary prepared for point questions, made on the first one; null for a
  // loop off the plane. The record never changes, so neither does this.
  const details::PreparedLoop* preparedLoop() const
  {
    std::call_once(m_preparedOnce, [this] { m_prepared = details::PreparedLoop::prepare(boundary); });
    return m_prepared.get();
  }

private:
  mutable std::once_flag m_preparedOnce;
  mutable std::unique_ptr<const details::PreparedLoop> m_prepared;
};

}  // namespace ShapeKernel
}  // namespace QRN
