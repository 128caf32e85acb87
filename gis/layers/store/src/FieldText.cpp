#include "FieldText.h"

#include "NumberText.h"

#include <ogr_feature.h>

#include <cstdio>

namespace QRN {
namespace LayerStore {

FieldType fieldTypeOf(OGRFieldType type)
{
  switch (type) {
  case OFTInteger:
  case OFTInteger64:
    return FieldInteger;
  case OFTIntegerList:
  case OFTInteger64List:
    return FieldIntegerList;
  case OFTReal:
    return FieldReal;
  case OFTRealList:
    return FieldRealList;
  case OFTString:
    return FieldString;
  case OFTStringList:
    return FieldStringList;
  case OFTBinary:
    return FieldBinary;
  case OFTDate:
    return FieldDate;
  case OFTTime:
    return FieldTime;
  case OFTDateTime:
    return FieldDateTime;
  default:
    return FieldUndeclared;
  }
}

OGRFieldType ogrTypeOf(FieldType type)
{
  static const OGRFieldType table[] = {OFTInteger, OFTIntegerList, OFTReal,   OFTRealList, OFTString,
                                       OFTStringList, OFTBinary, OFTDate, OFTTime,     OFTDateTime};
  return table[type];
}

namespace {

// Each item followed by one blank, then a line feed.
template <class T, class Text>
std::string listText(const T* items, int count, Text text)
{
  std::string result;
  for (int i = 0; items && i < count; ++i)
    result += text(items[i]) + " ";
  return result + "\n";
}

std::string hexByte(GByte b)
{
  char buffer[4];
  std::snprintf(buffer, sizeof buffer, "%x", static_cast<unsigned>(b));
  return buffer;
}

}  // namespace

void readFieldValues(OGRFeature& feature, std::pmr::map<std::string, std::string>& values)
{
  const OGRFeatureDefn* definition = feature.GetDefnRef();
  for (int i = 0; i < definition->GetFieldCount(); ++i) {
    const OGRFieldDefn* field = definition->GetFieldDefn(i);
    std::string text;
    int count = 0;
    switch (field->GetType()) {
    case OFTInteger:
    case OFTInteger64:
      text = std::to_string(feature.GetFieldAsInteger64(i));
      break;
    case OFTIntegerList: {
      const int* items = feature.GetFieldAsIntegerList(i, &count);
      text = listText(items, count, [](int v) { return std::to_string(v); });
      break;
    }
    case OFTInteger64List: {
      const GIntBig* items = feature.GetFieldAsInteger64List(i, &count);
      text = listText(items, count, [](GIntBig v) { return std::to_string(v); });
      break;
    }
    case OFTReal:
      text = realText(feature.GetFieldAsDouble(i));
      break;
    case OFTRealList: {
      const double* items = feature.GetFieldAsDoubleList(i, &count);
      text = listText(items, count, [](double v) { return realText(v); });
      break;
    }
    case OFTString:
      text = feature.GetFieldAsString(i);
      break;
    case OFTStringList: {
      char** items = feature.GetFieldAsStringList(i);
      for (int n = 0; items && items[n]; ++n)
        text += std::string(items[n]) + " ";
      text += "\n";
      break;
    }
    case OFTBinary: {
      const GByte* items = feature.GetFieldAsBinary(i, &count);
      text = listText(items, count, hexByte);
      break;
    }
    case OFTDate:
    case OFTTime:
    case OFTDateTime:
      // OGR's own text: "YYYY/MM/DD", "HH:MM:SS", "YYYY/MM/DD HH:MM:SS", with
      // fractional seconds and the time zone when present.
      text = feature.IsFieldSetAndNotNull(i) ? feature.GetFieldAsString(i) : "";
      break;
    default:
      continue;
    }
    values.emplace(field->GetNameRef(), std::move(text));
  }
}

}  // namespace LayerStore
}  // namespace QRN
