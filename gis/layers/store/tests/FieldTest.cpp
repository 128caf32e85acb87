// Field declarations and value texts read from OGR features of every field
// type, on an in-memory layer.
#include <LayerStore/Layer.h>
#include <LayerStore/VecCurve.h>
#include <LayerStore/VecGeometryCollection.h>
#include <LayerStore/VecPoint.h>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace QRN::LayerStore;

// One row per field. The row's position in the table is also its OGR field index, because the
// fields are created in table order; the checks afterwards go by name.
struct FieldCase
{
  const char* name;
  OGRFieldType ogrType;
  FieldType declared;
  std::function<void(OGRFeature&, int)> set;  // null: left unset
  const char* text;                           // null: no value read
};

TEST(LayerFields, DeclaredTypesAndValueTexts)
{
  GDALAllRegister();
  const std::unique_ptr<GDALDataset> memory(
      GetGDALDriverManager()->GetDriverByName("Memory")->Create("", 0, 0, 0, GDT_Unknown, nullptr));
  OGRLayer* ogrLayer = memory->CreateLayer("fields", nullptr, wkbPoint, nullptr);
  const std::vector<FieldCase> cases = {
      {"int", OFTInteger, FieldInteger, [](OGRFeature& f, int i) { f.SetField(i, -42); }, "-42"},
      {"int64", OFTInteger64, FieldInteger,
       [](OGRFeature& f, int i) { f.SetField(i, static_cast<GIntBig>(9876543210LL)); }, "9876543210"},
      {"ints", OFTIntegerList, FieldIntegerList,
       [](OGRFeature& f, int i) {
         // Each list item is followed by a space and the whole list by a newline, hence the blank
         // before the line end in the expected text.
         const int v[] = {1, 2, 3};
         f.SetField(i, 3, v);
       },
       "1 2 3 \n"},
      {"int64s", OFTInteger64List, FieldIntegerList,
       [](OGRFeature& f, int i) {
         // 5000000000 does not fit in 32 bits, so a narrowing anywhere on the way would change the
         // text.
         const GIntBig v[] = {5000000000LL};
         f.SetField(i, 1, v);
       },
       "5000000000 \n"},
      // Shortest round-trip text, not six digits.
      {"big real", OFTReal, FieldReal, [](OGRFeature& f, int i) { f.SetField(i, 1234567.0); }, "1234567"},
      {"tenth", OFTReal, FieldReal, [](OGRFeature& f, int i) { f.SetField(i, 0.1); }, "0.1"},
      {"third", OFTReal, FieldReal, [](OGRFeature& f, int i) { f.SetField(i, 1.0 / 3); }, "0.3333333333333333"},
      {"reals", OFTRealList, FieldRealList,
       [](OGRFeature& f, int i) {
         const double v[] = {0.5, -2e-7};
         f.SetField(i, 2, v);
       },
       "0.5 -2e-07 \n"},
      {"text", OFTString, FieldString, [](OGRFeature& f, int i) { f.SetField(i, "caf\xc3\xa9"); }, "caf\xc3\xa9"},
      {"texts", OFTStringList, FieldStringList,
       [](OGRFeature& f, int i) {
         // OGR string lists end at a null entry. The item "b c" holds a space itself, so the
         // joined text does not show where one item ends and the next begins.
         const char* v[] = {"a", "b c", nullptr};
         f.SetField(i, const_cast<char**>(v));
       },
       "a b c \n"},
      {"no texts", OFTStringList, FieldStringList, nullptr, "\n"},
      {"bytes", OFTBinary, FieldBinary,
       [](OGRFeature& f, int i) {
         // Bytes are written in hexadecimal without padding: 255 becomes "ff" and 10 becomes "a".
         GByte v[] = {0, 255, 10};
         f.SetField(i, 3, v);
       },
       "0 ff a \n"},
      {"day", OFTDate, FieldDate, [](OGRFeature& f, int i) { f.SetField(i, 2024, 2, 29); }, "2024/02/29"},
      {"clock", OFTTime, FieldTime, [](OGRFeature& f, int i) { f.SetField(i, 0, 0, 0, 13, 5, 9); }, "13:05:09"},
      {"moment", OFTDateTime, FieldDateTime, [](OGRFeature& f, int i) { f.SetField(i, 2024, 2, 29, 13, 5, 9); },
       "2024/02/29 13:05:09"},
      {"no moment", OFTDateTime, FieldDateTime, nullptr, ""},
      {"unset int", OFTInteger, FieldInteger, nullptr, "0"},
  };
  for (const FieldCase& c : cases) {
    OGRFieldDefn field(c.name, c.ogrType);
    ASSERT_EQ(ogrLayer->CreateField(&field), OGRERR_NONE) << c.name;
  }
  // Built after the fields are created, since an OGRFeature sizes its value array from the layer
  // definition at construction.
  OGRFeature feature(ogrLayer->GetLayerDefn());
  for (std::size_t i = 0; i < cases.size(); ++i)
    if (cases[i].set)
      cases[i].set(feature, static_cast<int>(i));
  OGRPoint point(1, 2);
  // SetGeometry stores a clone, so the point on the stack stays owned by this function.
  feature.SetGeometry(&point);

  Layer layer;
  layer.collectTypeAttribute(ogrLayer);
  layer.setFeature(&feature);
  ASSERT_EQ(layer.featureManager.features.size(), 1u);
  const auto& values = layer.featureManager.features[0]->attribute->values;
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(layer.getAttributeType(c.name), c.declared);
    // Unset fields are expected to have an entry too: "0" for the integer, a bare newline for the
    // list. The fatal check also keeps at() below from throwing on a missing name.
    ASSERT_EQ(values.count(c.name), c.text ? 1u : 0u);
    if (c.text) {
      EXPECT_EQ(values.at(c.name), c.text);
    }
  }
  EXPECT_EQ(layer.getAttributeType("never"), FieldUndeclared);
  // A name without any OGR field can still be declared by hand; before that, asking for it yields
  // FieldUndeclared and does not throw.
  layer.setAttributeType("never", FieldString);
  EXPECT_EQ(layer.getAttributeType("never"), FieldString);
}

// Four features go in: a point, a curve, a multi-curve and one with a null geometry. Each getter
// must return just its own kind, and the null one must neither crash a getter nor be counted.
TEST(LayerFields, KindsSelectedFromTheFeatures)
{
  Layer layer;
  const std::vector<VecPoint> ends{VecPoint(QRNReal3D(0, 0, 1)), VecPoint(QRNReal3D(1, 0, 2))};
  // The ends lie at heights 1 and 2, so this has to be a VecCurve3D; a plain VecCurve refuses
  // points at different heights.
  const auto curve = std::make_shared<VecCurve3D>(std::vector<const VecPoint*>{&ends[0], &ends[1]});
  auto multi = std::make_shared<VecMultiCurve>();
  // The same curve is also a feature of its own. A count of one from getCurves therefore shows
  // that members of a collection are not listed separately.
  multi->push_back(curve);
  for (std::shared_ptr<VecGeometry> g : std::vector<std::shared_ptr<VecGeometry>>{
           std::make_shared<VecPoint>(QRNReal3D(1, 2, 3)), curve, multi, nullptr})
    layer.featureManager.push_back(std::make_shared<Feature>(g, nullptr));
  ASSERT_EQ(layer.getCurves().size(), 1u);
  EXPECT_EQ(layer.getCurves()[0], curve);
  EXPECT_EQ(layer.getPoints().size(), 1u);
  EXPECT_EQ(layer.getCollections().size(), 1u);
  EXPECT_TRUE(layer.getShapes().empty());
}

}  // namespace
