#include <LayerStore/VectorInterface.h>

#include <LayerStore/LayerStoreException.h>

#include "GdalHandles.h"

#include <Basics/FileUtility.h>
#include <GeoFrame/Conversions.h>

#include <limits>
#include <stdexcept>

namespace QRN {
namespace LayerStore {

namespace {

void checkIndex(int index, std::size_t count)
{
  if (index < 0 || static_cast<std::size_t>(index) >= count)
    throw std::out_of_range("invalid vector<T> subscript");
}

}  // namespace

VectorInterface::VectorInterface() = default;

VectorInterface* VectorInterface::openFile(const std::string& path)
{
  // Narrow paths are UTF-8 here.
  return openFile(FileUtility::utf8_decode(path));
}

VectorInterface* VectorInterface::openFile(const std::wstring& path)
{
  auto result = std::make_unique<VectorInterface>();
  // Each layer whole, in one run.
  readFile(path, std::numeric_limits<std::size_t>::max(), [&](int, const Layer& layer, const auto&) {
    result->layers.push_back(layer);
    return true;
  });
  return result.release();
}

void VectorInterface::readFile(const std::wstring& path, std::size_t run, const FeatureRun& take)
{
  const DatasetHandle source = openVector(GeoFrame::toGDalFormat(path));
  if (!source)
    throw EXCEPTION::LayerStoreException(EXCEPTION::LayerStoreException::CannotOpen);
  const std::size_t most = run > 0 ? run : 1;
  int index = 0;
  for (int i = 0; i < source->GetLayerCount(); ++i) {
    OGRLayer* ogrLayer = source->GetLayer(i);
    if (!ogrLayer)
      continue;
    Layer layer;
    layer.setLayerSRS(ogrLayer);
    layer.collectTypeAttribute(ogrLayer);
    ogrLayer->ResetReading();
    FeatureManager& features = layer.getFeatureManager();
    bool more = true;
    while (more) {
      FeatureHandle feature{ogrLayer->GetNextFeature()};
      if (feature)
        layer.setFeature(feature.get());
      more = feature != nullptr;
      if (features.features.size() >= most || !more) {
        if (!take(index, layer, features.features))
          return;
        features.features.clear();
      }
    }
    ++index;
  }
}

int VectorInterface::getLayerCount() const { return static_cast<int>(layers.size()); }

Layer* VectorInterface::getLayer(int index)
{
  checkIndex(index, layers.size());
  return &layers[index];
}

FeatureManager& VectorInterface::getFeatureManager(int index)
{
  checkIndex(index, layers.size());
  return layers[index].getFeatureManager();
}

Layer* VectorInterface::getLayer(const std::string& name)
{
  for (Layer& layer : layers) {
    if (layer.getName() == name)
      return &layer;
  }
  return nullptr;
}

std::vector<std::shared_ptr<VecPoint>> VectorInterface::getPoints(int index) const
{
  checkIndex(index, layers.size());
  return layers[index].getPoints();
}

std::vector<std::shared_ptr<VecCurve>> VectorInterface::getCurves(int index) const
{
  checkIndex(index, layers.size());
  return layers[index].getCurves();
}

std::vector<std::shared_ptr<VecShape>> VectorInterface::getShapes(int index) const
{
  checkIndex(index, layers.size());
  return layers[index].getShapes();
}

std::vector<std::shared_ptr<VecGeometryCollection>> VectorInterface::getCollections(int index) const
{
  checkIndex(index, layers.size());
  return layers[index].getCollections();
}

void VectorInterface::addLayer(std::string name)
{
  Layer layer;
  layer.typeAttribute->name = std::move(name);
  layer.typeAttribute->srs = srs;
  layers.push_back(layer);
}

void VectorInterface::setLayerName(int index, const std::string& name)
{
  if (index >= 0 && static_cast<std::size_t>(index) < layers.size())
    layers[index].setName(name);
}

void VectorInterface::setSRS(std::shared_ptr<GeoFrame::SpatialReferenceSystem> value)
{
  srs = std::move(value);
  for (Layer& layer : layers) {
    if (!layer.typeAttribute->srs)
      layer.typeAttribute->srs = srs;
  }
}

void VectorInterface::addPoint(const std::string& name, const ShapeKernel::Point2D& point)
{
  if (Layer* layer = getLayer(name))
    layer->getFeatureManager().addPoint(point);
}

void VectorInterface::addCurve(const std::string& name, const ShapeKernel::Curve2D& curve)
{
  if (Layer* layer = getLayer(name))
    layer->getFeatureManager().addCurve(curve);
}

void VectorInterface::addShape(const std::string& name, const ShapeKernel::Shape2D& shape)
{
  if (Layer* layer = getLayer(name))
    layer->getFeatureManager().addShape(shape);
}

void VectorInterface::addPoint(int index, const ShapeKernel::Point2D& point)
{
  if (index >= 0 && static_cast<std::size_t>(index) < layers.size())
    layers[index].getFeatureManager().addPoint(point);
}

void VectorInterface::addCurve(int index, const ShapeKernel::Curve2D& curve)
{
  if (index >= 0 && static_cast<std::size_t>(index) < layers.size())
    layers[index].getFeatureManager().addCurve(curve);
}

void VectorInterface::addShape(int index, const ShapeKernel::Shape2D& shape)
{
  if (index >= 0 && static_cast<std::size_t>(index) < layers.size())
    layers[index].getFeatureManager().addShape(shape);
}

}  // namespace LayerStore
}  // namespace QRN
