#include <LayerStore/VectorInterface.h>

#include <LayerStore/LayerStoreException.h>

#include "GdalHandles.h"

#include <GeoFrame/Conversions.h>
#include <GeoFrame/Datum.h>
#include <GeoFrame/VerticalDatum.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace QRN {
namespace LayerStore {

namespace {

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Box = std::array<double, 6>;

Box emptyBox() { return {kMax, kMax, kMax, -kMax, -kMax, -kMax}; }

// NaN stays NaN: a comparison with it changes nothing.
void merge(Box& into, const Box& box)
{
  for (int i = 0; i < 3; ++i) {
    if (box[i] < into[i])
      into[i] = box[i];
    if (box[i + 3] > into[i + 3])
      into[i + 3] = box[i + 3];
  }
}

void finish(Box& box)
{
  if (!std::all_of(box.begin(), box.end(), [](double v) { return std::isfinite(v); }))
    box = emptyBox();
}

}  // namespace

VectorFileInfo::VectorFileInfo()
    : hasSRS(false), box(emptyBox()), boxWGS84(emptyBox()), layerCount(-1), featureCount(-1)
{
}

VectorFileInfo VectorInterface::getFileInfo(const std::wstring& path, bool force)
{
  const DatasetHandle source = openVector(GeoFrame::toGDalFormat(path));
  if (!source)
    throw EXCEPTION::LayerStoreException(EXCEPTION::LayerStoreException::CannotOpen);
  VectorFileInfo info;
  if (GDALDriver* driver = source->GetDriver())
    info.driverName = driver->GetDescription();
  const GeoFrame::SpatialReferenceSystem wgs84(GeoFrame::Datum("WGE", "ELL"), nullptr);
  const GeoFrame::SpatialReferenceSystem none;
  info.layerCount = source->GetLayerCount();
  std::int64_t count = 0;
  bool found = false;
  for (int i = 0; i < source->GetLayerCount(); ++i) {
    OGRLayer* layer = source->GetLayer(i);
    if (!layer)
      continue;
    GeoFrame::SpatialReferenceSystem system;
    if (const OGRSpatialReference* reference = layer->GetSpatialRef()) {
      system = GeoFrame::SpatialReferenceSystem(const_cast<OGRSpatialReference*>(reference),
                                                GeoFrame::VerticalDatum::FromAIXM("MSL"));
      if (!found) {
        found = true;
        info.srs = system;
      } else if (system != info.srs) {
        info.srs = none;
        info.box.fill(kNaN);
      }
    }
    const GIntBig n = layer->GetFeatureCount(force);
    if (n < 0 || count < 0)
      count = -1;
    else
      count += n;
    OGREnvelope extent;
    if (layer->GetExtent(&extent, force) != OGRERR_NONE) {
      info.box.fill(kNaN);
      info.boxWGS84.fill(kNaN);
      continue;
    }
    const Box layerBox{extent.MinX, extent.MinY, 0, extent.MaxX, extent.MaxY, 0};
    merge(info.box, layerBox);
    if (system == none)
      continue;
    try {
      Box wgs = layerBox;
      // A failed transformation may leave the box in the layer's units.
      if (GeoFrame::SRSTransformationBBox(system, wgs84, wgs[0], wgs[1], wgs[2], wgs[3], wgs[4], wgs[5],
                                          GeoFrame::INTERPOLATION_SAMPLED) == 0)
        merge(info.boxWGS84, wgs);
    } catch (...) {
    }
  }
  finish(info.box);
  finish(info.boxWGS84);
  info.hasSRS = found;
  info.featureCount = count > std::numeric_limits<std::int32_t>::max() ? -1 : static_cast<std::int32_t>(count);
  return info;
}

}  // namespace LayerStore
}  // namespace QRN
