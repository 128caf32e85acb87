#pragma once
// The ordered feature list of a layer; copies share the features.

#include <LayerStore/LayerStoreExport.h>

#include <memory>
#include <vector>

class OGRLayer;

namespace QRN {
namespace ShapeKernel {
class Point2D;
class Curve2D;
class Shape2D;
}  // namespace ShapeKernel

namespace LayerStore {

class Feature;
class VecPoint;
class VecCurve;
class VecShape;
class VecGeometryCollection;
struct TypeAttribute;

class LAYERSTORE_EXPORT FeatureManager
{
public:
  FeatureManager();

  std::vector<std::shared_ptr<Feature>> getFeatures() const { return features; }
  void setFeature(std::vector<std::shared_ptr<Feature>> list) { features = std::move(list); }
  void push_back(std::shared_ptr<Feature> feature);

  // The features' geometries of that kind, in feature order: curves include
  // 3D curves, shapes include surfaces, collections every multi-kind.
  std::vector<std::shared_ptr<VecPoint>> getPoints() const;
  std::vector<std::shared_ptr<VecCurve>> getCurves() const;
  std::vector<std::shared_ptr<VecShape>> getShapes() const;
  std::vector<std::shared_ptr<VecGeometryCollection>> getCollections() const;

  // A new feature with a copy of the 2D geometry, no height, no record.
  void addPoint(const ShapeKernel::Point2D& point);
  void addCurve(const ShapeKernel::Curve2D& curve);
  void addShape(const ShapeKernel::Shape2D& shape);

  // Every feature in order (Feature::saveOnFile); 0 or the feature's error.
  int saveOnFile(OGRLayer* layer, double tolerance, const TypeAttribute* description) const;

  std::vector<std::shared_ptr<Feature>> features;
};

}  // namespace LayerStore
}  // namespace QRN
