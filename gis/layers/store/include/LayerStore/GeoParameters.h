#pragma once
// The library's process-wide defaults: the reference system given to layers
// read from files that declare none, and the tolerance record of its 3D
// curves. Written by initLayerStore without a lock: initialise once, from one
// thread, before any file is read.

#include <LayerStore/LayerStoreExport.h>

#include <memory>

class QRNSkinParameters;

namespace QRN {
namespace GeoFrame {
class Datum;
class Projection;
class SpatialReferenceSystem;
}  // namespace GeoFrame

namespace LayerStore {

struct LAYERSTORE_EXPORT GeoParameters
{
  GeoParameters();
  ~GeoParameters();
  GeoParameters(const GeoParameters&) = delete;
  GeoParameters& operator=(const GeoParameters&) = delete;

  // None until initLayerStore. A later call replaces the pointer; layers read
  // before keep their own share of the earlier system.
  std::shared_ptr<GeoFrame::SpatialReferenceSystem> srs;
  // Geometric tolerance 1e-6 (not the kit's 0.001): the largest height
  // difference of equal heights, and the distance under which consecutive 3D
  // points merge. Mesh tolerance 1e-5, 100000 elements, no smoothing.
  std::unique_ptr<QRNSkinParameters> parameters;
};

// Never destroyed with the library's statics (releasing a system needs
// PROJ's own state, which may be gone by then); releaseLayerStore empties it.
LAYERSTORE_EXPORT extern GeoParameters& g_geoParameters;

// Registers the OGR drivers and makes a copy of `srs` the default system.
LAYERSTORE_EXPORT bool initLayerStore(const GeoFrame::SpatialReferenceSystem& srs);
// The same with the system of the datum, projected when `projection` is given.
LAYERSTORE_EXPORT bool initLayerStore(const GeoFrame::Datum& datum, const GeoFrame::Projection* projection);
// Drops the default system (layers read before keep their own share); for the
// end of the process, before GeoFrame's own shutdown.
LAYERSTORE_EXPORT void releaseLayerStore();

}  // namespace LayerStore
}  // namespace QRN
