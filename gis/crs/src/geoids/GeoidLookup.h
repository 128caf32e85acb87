#pragma once
// Steps every geoid model shares: its own lookup with the default chain
// behind it, and the model that a mean-sea-level datum stands for.

#include <GeoFrame/VerticalDatum.h>

#include <memory>

namespace QRN {
namespace GeoFrame {

// `ownLookup(n)` returns 0 and the model's undulation; a non-zero result or
// any throw hands the point, unchanged, to the default chain of `fallback`.
template <class OwnLookup>
double undulationOrDefault(OwnLookup ownLookup, VerticalDatum* fallback, const SpatialReferenceSystem* srs, double x,
                           double y)
{
  try {
    double n = 0.0;
    if (ownLookup(n) == 0)
      return n;
  } catch (...) {
  }
  return VerticalDatum::getDefaultOndulation(fallback, srs, x, y);
}

// The datum itself, or the model of a mean-sea-level datum.
inline std::shared_ptr<VerticalDatum> modelBehindMSL(const std::shared_ptr<VerticalDatum>& datum)
{
  if (auto generic = dynamic_cast<GenericVerticalDatum*>(datum.get()))
    return generic->getMSL();
  return datum;
}

}  // namespace GeoFrame
}  // namespace QRN
