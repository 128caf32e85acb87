#pragma once
// One layer of a data set: a shared description (name, reference system,
// declared fields) and a feature list. Copies share the description and the
// features.
//
// Reading (from OGR objects, for the library's own use): geometries are
// converted in the metric of their own system, else of the given or layer
// system (ellipsoidal for a geographic one); a layer without a system reads
// in the planar metric and leaves its geometries without system.

#include <LayerStore/Feature.h>
#include <LayerStore/FeatureManager.h>
#include <LayerStore/LayerStoreExport.h>

#include <ShapeKernel/MetricType.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class GDALDataset;
class OGRFeature;
class OGRGeometry;
class OGRGeometryCollection;
class OGRLayer;
class OGRLineString;
class OGRLinearRing;
class OGRMultiLineString;
class OGRMultiPoint;
class OGRMultiPolygon;
class OGRPoint;
class OGRPolygon;

namespace QRN {
namespace GeoFrame {
class SpatialReferenceSystem;
}

namespace LayerStore {

class VecGeometry;
class VecGeometryCollection;
class VecMultiCurve;
class VecMultiPoint;
class VecMultiShape;

struct LAYERSTORE_EXPORT TypeAttribute
{
  std::shared_ptr<GeoFrame::SpatialReferenceSystem> srs;
  // Empty for layers read from a file.
  std::string name;
  std::map<std::string, FieldType> types;
};

class LAYERSTORE_EXPORT Layer
{
public:
  using SRSPtr = std::shared_ptr<GeoFrame::SpatialReferenceSystem>;

  Layer();

  std::string getName() const;
  void setName(const std::string& name);
  FeatureManager& getFeatureManager() { return featureManager; }
  const FeatureManager& getFeatureManager() const { return featureManager; }

  std::vector<std::shared_ptr<VecPoint>> getPoints() const { return featureManager.getPoints(); }
  std::vector<std::shared_ptr<VecCurve>> getCurves() const { return featureManager.getCurves(); }
  std::vector<std::shared_ptr<VecShape>> getShapes() const { return featureManager.getShapes(); }
  std::vector<std::shared_ptr<VecGeometryCollection>> getCollections() const
  {
    return featureManager.getCollections();
  }

  // Ellipsoidal for a geographic system, else (and without system) planar.
  ShapeKernel::MetricType getMetric() const;

  // Declares a field, replacing an earlier type of that name.
  void setAttributeType(const std::string& name, FieldType type);
  // The declared type, or FieldUndeclared.
  FieldType getAttributeType(const std::string& name) const;

  // Reading from OGR. Each returns a new geometry or null.
  void setFeature(OGRFeature* feature);
  std::shared_ptr<VecGeometry> setGeometry(OGRGeometry* geometry);
  std::shared_ptr<VecPoint> setPoint(OGRPoint* point, SRSPtr srs);
  std::shared_ptr<VecMultiPoint> setPoint(OGRMultiPoint* points);
  std::shared_ptr<VecCurve> setCurve(OGRLineString* line, SRSPtr srs);
  std::shared_ptr<VecCurve> setCurve(OGRLinearRing* ring, SRSPtr srs);
  std::shared_ptr<VecMultiCurve> setCurve(OGRMultiLineString* lines);
  std::shared_ptr<VecShape> setShape(OGRPolygon* polygon, SRSPtr srs);
  std::shared_ptr<VecMultiShape> setShape(OGRMultiPolygon* polygons);
  std::shared_ptr<VecGeometryCollection> setGeometries(OGRGeometryCollection* geometries);

  // For the library's own use.
  int setLayerSRS(OGRLayer* layer);
  int collectTypeAttribute(OGRLayer* layer);
  int saveOnFile(GDALDataset* dataset, double tolerance) const;
  int saveAttributeField(OGRLayer* layer) const;
  // 0, or 1 for a type outside FieldType.
  int saveField(const std::pair<std::string, FieldType>& field, OGRLayer* layer) const;

  std::shared_ptr<TypeAttribute> typeAttribute;
  FeatureManager featureManager;

private:
  // The system of one geometry: its own (the layer's object when they agree
  // horizontally), else `given`; the metric follows.
  SRSPtr systemOf(const OGRGeometry* geometry, const SRSPtr& given, ShapeKernel::MetricType& metric) const;
  struct ReadSystem;
  // The last geometry reference read and the system it gave (systemOf).
  mutable std::shared_ptr<ReadSystem> lastReadSystem;
  int saveField(const std::pair<std::string, FieldType>& field, OGRLayer* layer, bool wide) const;
};

}  // namespace LayerStore
}  // namespace QRN
