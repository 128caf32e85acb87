#include <LayerStore/FeatureManager.h>

#include <LayerStore/Feature.h>
#include <LayerStore/LayerStoreException.h>
#include <LayerStore/VecCurve.h>
#include <LayerStore/VecGeometryCollection.h>
#include <LayerStore/VecPoint.h>
#include <LayerStore/VecShape.h>

namespace QRN {
namespace LayerStore {

namespace {

template <class Kind, class Test>
std::vector<std::shared_ptr<Kind>> select(const std::vector<std::shared_ptr<Feature>>& features, Test test)
{
  std::vector<std::shared_ptr<Kind>> result;
  for (const auto& f : features) {
    if (f && f->geometry && test(*f->geometry))
      result.push_back(std::dynamic_pointer_cast<Kind>(f->geometry));
  }
  return result;
}

}  // namespace

FeatureManager::FeatureManager() = default;

void FeatureManager::push_back(std::shared_ptr<Feature> feature) { features.push_back(std::move(feature)); }

std::vector<std::shared_ptr<VecPoint>> FeatureManager::getPoints() const
{
  return select<VecPoint>(features, [](const VecGeometry& g) { return g.isPoint(); });
}

std::vector<std::shared_ptr<VecCurve>> FeatureManager::getCurves() const
{
  return select<VecCurve>(features, [](const VecGeometry& g) { return g.isCurve(); });
}

std::vector<std::shared_ptr<VecShape>> FeatureManager::getShapes() const
{
  return select<VecShape>(features, [](const VecGeometry& g) { return g.isShape(); });
}

std::vector<std::shared_ptr<VecGeometryCollection>> FeatureManager::getCollections() const
{
  return select<VecGeometryCollection>(features, [](const VecGeometry& g) { return g.isCollection(); });
}

void FeatureManager::addPoint(const ShapeKernel::Point2D& point)
{
  features.push_back(std::make_shared<Feature>(std::make_shared<VecPoint>(point), nullptr));
}

void FeatureManager::addCurve(const ShapeKernel::Curve2D& curve)
{
  features.push_back(std::make_shared<Feature>(std::make_shared<VecCurve>(curve), nullptr));
}

void FeatureManager::addShape(const ShapeKernel::Shape2D& shape)
{
  features.push_back(std::make_shared<Feature>(std::make_shared<VecShape>(shape), nullptr));
}

int FeatureManager::saveOnFile(OGRLayer* layer, double tolerance, const TypeAttribute* description) const
{
  for (const auto& f : features) {
    if (!f)
      throw EXCEPTION::LayerStoreException(EXCEPTION::LayerStoreException::SaveRefused);
    const int result = f->saveOnFile(layer, tolerance, description);
    if (result != 0)
      throw EXCEPTION::LayerStoreException(result);
  }
  return 0;
}

}  // namespace LayerStore
}  // namespace QRN
