#pragma once
// OGR field types and values as the layer's declared types and text values.
// 64-bit integers (and their lists) read as integers in decimal; wide-string
// and unknown types are not read.

#include <LayerStore/Feature.h>

#include <ogr_core.h>

#include <map>
#include <memory_resource>
#include <string>

class OGRFeature;

namespace QRN {
namespace LayerStore {

FieldType fieldTypeOf(OGRFieldType type);
OGRFieldType ogrTypeOf(FieldType type);
// Every readable field of the feature, the first of a repeated name kept.
void readFieldValues(OGRFeature& feature, std::pmr::map<std::string, std::string>& values);

}  // namespace LayerStore
}  // namespace QRN
