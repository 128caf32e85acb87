#pragma once
// The check of a loop a Boolean result closes: a loop its check refuses for a
// sliver no wider than the tolerance bounds no region, and is left out.

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Shape2D.h>

#include <optional>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

// A loop's check: passed, refused, or refused (or thrown on, sides found
// overlying) for a sliver no wider than the tolerance, which bounds no region:
// such a loop is left out; thrown on too for two runs along each other that
// pass for twins. The check's throw on any other loop goes on.
enum class LoopCheck
{
  passed,
  refused,
  sliver
};

LoopCheck checkResultLoop(CheckedLoop& loop);

// What Shape2D(curves, true, true) makes of a loop, the same throw and the same
// note in the log where it fails; none for a sliver.
std::optional<Shape2D> resultShape(CheckedLoop& loop);

// IShape2D::buildShapesFromLoops for a Boolean's kept pieces: the same shapes
// in the same order, the slivers left out.
std::vector<Shape2D> resultShapesFromLoops(const std::vector<Curve2D>& curves);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
