#pragma once
// The two metrics of the kernel: the value factories take (MetricType) and the tag
// types every adapter template is instantiated with (Euclidean, Ellipsoidic).

#include <cstdint>

namespace QRN {
namespace ShapeKernel {

enum MetricType : std::int32_t
{
  // Planar (x, y) in the caller's length unit.
  METRIC_EUCLIDEAN = 0,
  // Longitude and latitude in degrees on the kernel ellipsoid; metres and azimuths.
  METRIC_ELLIPSOIDIC = 1,
  // The metric of the Line2D argument; only the arc factories taking a Line2D accept it.
  METRIC_OF_LINE = 2
};

struct Euclidean
{
};

struct Ellipsoidic
{
};

}  // namespace ShapeKernel
}  // namespace QRN
