#include <LayerStore/GeoParameters.h>

#include <GeoFrame/Datum.h>
#include <GeoFrame/SpatialReferenceSystem.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gdal.h>

namespace QRN {
namespace LayerStore {

GeoParameters::GeoParameters() : parameters(std::make_unique<QRNSkinParameters>())
{
  parameters->tolerance = 1e-6;
  parameters->meshTolerance = 1e-5;
  parameters->maxNumTriPerPatch = 100000;
  parameters->autosmoothing = false;
}

GeoParameters::~GeoParameters() = default;

GeoParameters& g_geoParameters = *new GeoParameters();

bool initLayerStore(const GeoFrame::SpatialReferenceSystem& srs)
{
  GDALAllRegister();
  g_geoParameters.srs = std::make_shared<GeoFrame::SpatialReferenceSystem>(srs);
  return true;
}

bool initLayerStore(const GeoFrame::Datum& datum, const GeoFrame::Projection* projection)
{
  return initLayerStore(GeoFrame::SpatialReferenceSystem(datum, projection));
}

void releaseLayerStore() { g_geoParameters.srs.reset(); }

}  // namespace LayerStore
}  // namespace QRN
