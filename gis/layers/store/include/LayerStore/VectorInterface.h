#pragma once
// LayerStore: vector GIS data in memory as a data set of layers of features,
// read from and saved to files through GDAL/OGR.
//
// Calling order: initLayerStore (GeoParameters.h) once, then openFile /
// getFileInfo, or build a data set with addLayer, setSRS and the add
// operations and save it (saveOnFile, exportToFile, exportToKML). Failures
// the library detects raise QRN::EXCEPTION::LayerStoreException after a short
// line on standard output; kernel and surface-kit errors pass through.
// Ownership: the caller owns the data set; descriptions, features, records,
// geometries and systems are shared by copies and freed with the last one.
// One thread at a time; nothing is locked.

#include <LayerStore/Layer.h>
#include <LayerStore/LayerStoreExport.h>

#include <GeoFrame/SpatialReferenceSystem.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QRN {
namespace LayerStore {

struct LAYERSTORE_EXPORT VectorFileInfo
{
  VectorFileInfo();

  // The OGR driver that opened the file; empty when none is named.
  std::string driverName;
  // At least one layer declares a reference system.
  bool hasSRS;
  // The system shared by the layers that declare one; the empty system when
  // none does or two differ.
  GeoFrame::SpatialReferenceSystem srs;
  // min x, min y, min z, max x, max y, max z in the file's coordinates (z 0);
  // empty (min +max double, max -max double) when unknown.
  std::array<double, 6> box;
  // The same extent in WGS 84 longitude and latitude (degrees).
  std::array<double, 6> boxWGS84;
  std::int32_t layerCount;
  // -1 when OGR cannot count the features of some layer.
  std::int32_t featureCount;
};

class LAYERSTORE_EXPORT VectorInterface
{
public:
  VectorInterface();

  // The whole file; LayerStoreException 3 when no driver opens it. Features
  // without geometry, or whose geometry cannot be converted, are skipped.
  static VectorInterface* openFile(const std::wstring& path);
  static VectorInterface* openFile(const std::string& path);
  // The same reading, handed over as it goes: the features of each layer
  // (index among the layers read, as openFile numbers them) in runs of at
  // most `run`, the last run of a layer (empty for a layer without features)
  // when its end is reached, each released once `take` returns; `take`
  // returning false ends the reading. LayerStoreException 3 when no driver
  // opens it.
  using FeatureRun = std::function<bool(int layer, const Layer&, const std::vector<std::shared_ptr<Feature>>&)>;
  static void readFile(const std::wstring& path, std::size_t run, const FeatureRun& take);
  // The summary without reading features; `force` is handed to OGR's counts
  // and extents. LayerStoreException 3 when no driver opens the file.
  static VectorFileInfo getFileInfo(const std::wstring& path, bool force);

  int getLayerCount() const;
  // std::out_of_range("invalid vector<T> subscript") for a bad index.
  Layer* getLayer(int index);
  FeatureManager& getFeatureManager(int index);
  // The first layer of that name, or null.
  Layer* getLayer(const std::string& name);
  std::vector<std::shared_ptr<VecPoint>> getPoints(int index) const;
  std::vector<std::shared_ptr<VecCurve>> getCurves(int index) const;
  std::vector<std::shared_ptr<VecShape>> getShapes(int index) const;
  std::vector<std::shared_ptr<VecGeometryCollection>> getCollections(int index) const;

  // A new layer in the data set's system.
  void addLayer(std::string name);
  // A bad index does nothing.
  void setLayerName(int index, const std::string& name);
  // Also the system of every layer that has none.
  void setSRS(std::shared_ptr<GeoFrame::SpatialReferenceSystem> srs);

  // A feature with the 2D geometry in the first layer of that name (or at that
  // index); nothing when there is none.
  void addPoint(const std::string& layer, const ShapeKernel::Point2D& point);
  void addCurve(const std::string& layer, const ShapeKernel::Curve2D& curve);
  void addShape(const std::string& layer, const ShapeKernel::Shape2D& shape);
  void addPoint(int layer, const ShapeKernel::Point2D& point);
  void addCurve(int layer, const ShapeKernel::Curve2D& curve);
  void addShape(int layer, const ShapeKernel::Shape2D& shape);

  // Saving through the OGR driver `driver` (its own name, "ESRI Shapefile",
  // "DXF", "KML", "GML", ...); curves approximated within `tolerance`. An
  // existing file is not removed first. Returns 0 or raises
  // LayerStoreException (4 no driver, file or layer; 1 a refused feature).
  // On failure the output is closed and what this call created is removed.
  int saveOnFile(const std::string& driver, const std::wstring& path, double tolerance) const;
  int saveOnFile(const std::string& driver, const std::string& path, double tolerance) const;
  // The driver of the path's extension (after its last "."; exact case).
  int exportToFile(const std::wstring& path, double tolerance) const;
  // LIBKML, the path's extension replaced by (or, without one, followed by) ".kml".
  int exportToKML(const std::wstring& path, double tolerance) const;
  int exportToKML(const std::string& path, double tolerance) const;
  // Not available: LayerStoreException 2, nothing written.
  int exportToESRIShapefile(const std::wstring& path, double tolerance) const;
  int exportToESRIShapefile(const std::string& path, double tolerance) const;
  int exportToWKB(const std::wstring& path, double tolerance) const;
  int exportToWKB(const std::string& path, double tolerance) const;

  // Not owned beyond its share; given to layers that have none.
  std::shared_ptr<GeoFrame::SpatialReferenceSystem> srs;
  std::vector<Layer> layers;
};

}  // namespace LayerStore
}  // namespace QRN
