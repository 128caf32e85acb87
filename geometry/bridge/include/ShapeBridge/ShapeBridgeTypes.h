#pragma once
// The result records of the converter: a triangle mesh in the working system,
// one height slice of a surface as an obstacle, and a plane of the local
// system.

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/MultiShape2D.h>
#include <SurfKit/QRNReal3D.h>

#include <cstdint>
#include <exception>
#include <vector>

class QRNLine;

namespace QRN {
namespace ShapeBridge {

struct Shape2DMesh
{
  // x, y (longitude, latitude for a geographic system) and height per vertex.
  std::vector<double> meshCoordinates;
  // Three vertex numbers per triangle; vertex k is meshCoordinates[3k..3k+2].
  std::vector<std::int32_t> meshIndices;
};

struct Shape2DObstacle
{
  ShapeKernel::CompatibleShape2D obstacleShape;
  double obstacleMinHeight = 0.0;
  double obstacleMaxHeight = 0.0;
};

// One curve of a batch of getCurvePoints: a 3D line of the kit (the
// caller's), or when it is null and `curve` is valid, a 2D curve at `height`.
struct CurveRequest
{
  QRNLine* line = nullptr;
  ShapeKernel::Curve2D curve;
  double height = 0.0;
};

// Its points as getCurvePoints gives them, or what that throws.
struct CurvePoints
{
  std::vector<QRNReal3D> points;
  std::exception_ptr failure;
};

// The local points with x a + y b + z c + d = 0; c must not be 0.
struct PlaneParameters
{
  double xCoefficient = 0.0;
  double yCoefficient = 0.0;
  double zCoefficient = 1.0;
  double constantTerm = 0.0;
};

}  // namespace ShapeBridge
}  // namespace QRN
