#pragma once
// A feature: one geometry and one record of attribute values kept as text
// under their field names, whatever their type in the file; the types are
// declared once per layer (TypeAttribute). Both are shared by copies.

#include <LayerStore/LayerStoreExport.h>

#include <cstdint>
#include <map>
#include <memory_resource>
#include <memory>
#include <string>

class OGRLayer;

namespace QRN {
namespace GeoFrame {
class SpatialReferenceSystem;
}

namespace LayerStore {

class VecGeometry;
struct TypeAttribute;

// The declared type of a field, with the OGR type it stands for; -1 for a
// name the layer does not declare.
enum FieldType : std::int32_t
{
  FieldUndeclared = -1,
  FieldInteger = 0,      // OFTInteger (and OFTInteger64 when read)
  FieldIntegerList = 1,  // OFTIntegerList (and OFTInteger64List when read)
  FieldReal = 2,
  FieldRealList = 3,
  FieldString = 4,
  FieldStringList = 5,
  FieldBinary = 6,
  FieldDate = 7,
  FieldTime = 8,
  FieldDateTime = 9
};

// The attribute record of one feature. `values` are UTF-8; numbers are in
// the C locale (reals as their shortest round-trip text).
struct LAYERSTORE_EXPORT Attribute
{
  Attribute() = default;
  // The values' entries taken from `resource` (a writer's arena that
  // outlives the record).
  explicit Attribute(std::pmr::memory_resource* resource) : values(resource) {}

  // Set by LayerPort's writer; not read here.
  std::shared_ptr<GeoFrame::SpatialReferenceSystem> srs;
  std::pmr::map<std::string, std::string> values;
};

class LAYERSTORE_EXPORT Feature
{
public:
  Feature();
  Feature(std::shared_ptr<VecGeometry> geometry, std::shared_ptr<Attribute> attribute);

  void setGeometry(std::shared_ptr<VecGeometry> value) { geometry = std::move(value); }
  void setAttribute(std::shared_ptr<Attribute> value) { attribute = std::move(value); }

  // Writes the feature into `layer`: the geometry approximated within
  // `tolerance`, then the values of the fields that `description` declares as
  // integer, real or string and the layer has. Returns 0; throws
  // LayerStoreException 1 without geometry or when OGR refuses the feature.
  int saveOnFile(OGRLayer* layer, double tolerance, const TypeAttribute* description) const;

  std::shared_ptr<VecGeometry> geometry;
  std::shared_ptr<Attribute> attribute;
};

}  // namespace LayerStore
}  // namespace QRN
