#include <LayerStore/Feature.h>

#include <LayerStore/Layer.h>
#include <LayerStore/LayerStoreException.h>
#include <LayerStore/VecGeometry.h>

#include "NumberText.h"

#include <ogrsf_frmts.h>

#include <cstdio>
#include <limits>

namespace QRN {
namespace LayerStore {

namespace {

struct FeatureDeleter
{
  void operator()(OGRFeature* f) const { OGRFeature::DestroyFeature(f); }
};

}  // namespace

Feature::Feature() = default;

Feature::Feature(std::shared_ptr<VecGeometry> g, std::shared_ptr<Attribute> a)
    : geometry(std::move(g)), attribute(std::move(a))
{
}

int Feature::saveOnFile(OGRLayer* layer, double tolerance, const TypeAttribute* description) const
{
  using EXCEPTION::LayerStoreException;
  if (!geometry)
    throw LayerStoreException(LayerStoreException::SaveRefused);
  const std::unique_ptr<OGRFeature, FeatureDeleter> feature(OGRFeature::CreateFeature(layer->GetLayerDefn()));
  const int result = geometry->saveOnFile(feature.get(), tolerance);
  if (result != 0)
    throw LayerStoreException(result);
  if (attribute && description) {
    for (const auto& [name, text] : attribute->values) {
      const auto declared = description->types.find(name);
      if (declared == description->types.end())
        continue;
      const int index = feature->GetFieldIndex(name.c_str());
      if (index < 0)
        continue;
      switch (declared->second) {
      case FieldInteger: {
        const std::int64_t value = parseInteger(text);
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
          feature->SetField(index, static_cast<int>(value));
        else
          feature->SetField(index, static_cast<GIntBig>(value));
        break;
      }
      case FieldReal:
        feature->SetField(index, parseReal(text));
        break;
      case FieldString:
        feature->SetField(index, text.c_str());
        break;
      default:
        break;
      }
    }
  }
  if (layer->CreateFeature(feature.get()) != OGRERR_NONE) {
    std::printf("Failed to create feature in shapefile.\n");
    std::fflush(stdout);
    throw LayerStoreException(LayerStoreException::SaveRefused);
  }
  return 0;
}

}  // namespace LayerStore
}  // namespace QRN
