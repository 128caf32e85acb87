#include <LayerStore/Layer.h>

#include <LayerStore/LayerStoreException.h>

#include "FieldText.h"
#include "NumberText.h"

#include <GeoFrame/Conversions.h>
#include <GeoFrame/SpatialReferenceSystem.h>

#include <ogrsf_frmts.h>

#include <cstdio>
#include <limits>
#include <string>

namespace QRN {
namespace LayerStore {

namespace {

// Whether some feature's value of an integer field needs 64 bits.
bool needsWideInteger(const FeatureManager& features, const std::string& name)
{
  for (const auto& f : features.features) {
    if (!f || !f->attribute)
      continue;
    const auto value = f->attribute->values.find(name);
    if (value == f->attribute->values.end())
      continue;
    const std::int64_t v = parseInteger(value->second);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      return true;
  }
  return false;
}

}  // namespace

int Layer::saveField(const std::pair<std::string, FieldType>& field, OGRLayer* layer) const
{
  return saveField(field, layer, false);
}

int Layer::saveField(const std::pair<std::string, FieldType>& field, OGRLayer* layer, bool wide) const
{
  if (field.second == FieldUndeclared)
    return 0;
  if (field.second < FieldInteger || field.second > FieldDateTime)
    return 1;
  OGRFieldType type = ogrTypeOf(field.second);
  if (wide && type == OFTInteger)
    type = OFTInteger64;
  OGRFieldDefn definition(field.first.c_str(), type);
  // A field the driver does not create receives no values.
  layer->CreateField(&definition, TRUE);
  return 0;
}

int Layer::saveAttributeField(OGRLayer* layer) const
{
  for (const auto& field : typeAttribute->types) {
    const bool wide = field.second == FieldInteger && needsWideInteger(featureManager, field.first);
    const int result = saveField(field, layer, wide);
    if (result != 0)
      throw EXCEPTION::LayerStoreException(result);
  }
  return 0;
}

int Layer::saveOnFile(GDALDataset* dataset, double tolerance) const
{
  OGRLayer* created = nullptr;
  const std::string& name = typeAttribute->name;
  // Values are UTF-8; a shapefile's table would otherwise be ISO-8859-1 and
  // lose every character outside it.
  const char* utf8Table[] = {"ENCODING=UTF-8", nullptr};
  GDALDriver* driver = dataset->GetDriver();
  char** options = driver && std::string(driver->GetDescription()) == "ESRI Shapefile"
                       ? const_cast<char**>(utf8Table)
                       : nullptr;
  if (typeAttribute->srs && *typeAttribute->srs != GeoFrame::SpatialReferenceSystem()) {
    const std::string wkt = GeoFrame::toGDalFormat(typeAttribute->srs->getHorizontalWKTW());
    OGRSpatialReference reference;
    reference.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    if (reference.importFromWkt(wkt.c_str()) == OGRERR_NONE)
      created = dataset->CreateLayer(name.c_str(), &reference, wkbUnknown, options);
  } else {
    created = dataset->CreateLayer(name.c_str(), nullptr, wkbUnknown, options);
  }
  if (!created) {
    std::printf("Layer creation failed.\n");
    std::fflush(stdout);
    throw EXCEPTION::LayerStoreException(EXCEPTION::LayerStoreException::CannotCreate);
  }
  saveAttributeField(created);
  featureManager.saveOnFile(created, tolerance, typeAttribute.get());
  return 0;
}

}  // namespace LayerStore
}  // namespace QRN
