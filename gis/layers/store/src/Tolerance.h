#pragma once
// The library's geometric tolerance (1e-6 unless the record was changed).

#include <LayerStore/GeoParameters.h>

#include <SurfKit/QRNSkinParameters.h>

namespace QRN {
namespace LayerStore {

inline double libraryTolerance() { return g_geoParameters.parameters->tolerance; }

}  // namespace LayerStore
}  // namespace QRN
