#pragma once
// OGR points, line strings and rings into the geometry model, in a
// ShapeKernel metric (0 planar, 1 longitude and latitude in degrees).
// Vertices with a coordinate or height that is not finite are dropped, and
// so is a vertex equal (within the tolerance) to the vertex kept just before
// it. Fewer than two vertices kept: null. M values are not read.

#include <LayerStore/LayerStoreExport.h>

#include <ShapeKernel/MetricType.h>

#include <memory>

class OGRPoint;
class OGRLineString;
class OGRLinearRing;

namespace QRN {
namespace LayerStore {

class VecPoint;
class VecCurve3D;

// Height only when the point is 3D; an empty ShapeKernel point for a metric
// other than 0 and 1; null for an empty OGR point.
LAYERSTORE_EXPORT std::shared_ptr<VecPoint> convertPoint(const OGRPoint* point, ShapeKernel::MetricType metric);
LAYERSTORE_EXPORT std::shared_ptr<VecCurve3D> convertLineString(const OGRLineString* line,
                                                               ShapeKernel::MetricType metric);
// A closed ring keeps its closing vertex.
LAYERSTORE_EXPORT std::shared_ptr<VecCurve3D> convertLinearRing(const OGRLinearRing* ring,
                                                               ShapeKernel::MetricType metric);

}  // namespace LayerStore
}  // namespace QRN
