/*
 * Registers makers that build geoid models on demand, keyed by vertical datum enumerator.
 * registerGeoidModelMakers pairs the enumerators with model classes, and registerGeoidClass wraps
 * the construction in a lambda. No model is constructed during registration, so its files or
 * libraries are touched only once a maker runs.
 */
#include "GeoidFamilies.h"
#include "../VerticalDatumTable.h"

#include <GeoFrame/GeographicLibGeoid.h>
#include <GeoFrame/GeoTransGeoid.h>
#include <GeoFrame/IGMGeoid.h>
#include <GeoFrame/NGSGeoid.h>
#include <GeoFrame/NationalGeoids.h>

namespace QRN {
namespace GeoFrame {

namespace {

template <class Model>
void registerGeoidClass(int value)
{
  // The value is captured by copy because the maker can run after this call has returned.
  registerVerticalDatumMaker(value, [value]() -> std::shared_ptr<VerticalDatum> {
    return std::make_shared<Model>(static_cast<VerticalDatumEnumerator>(value));
  });
}

}  // namespace

void registerGeoidModelMakers()
{
  registerGeoidClass<GeoTransGeoid>(VD_EGM84_30);
  registerGeoidClass<GeoTransGeoid>(VD_EGM96_15);
  for (int value = VD_GEOGRAPHICLIB_EGM84_30; value <= VD_GEOGRAPHICLIB_EGM2008_1; ++value)
    registerGeoidClass<GeographicLibGeoid>(value);
  registerGeoidClass<NGSGeoid>(VD_NGS_FIRST);
  registerGeoidClass<NGSVertconGeoid>(VD_NGS_VERTCON);
  // Starts past VD_NGS_VERTCON, which keeps its own class from the line above.
  for (int value = VD_NGS_VERTCON + 1; value <= VD_NGS_LAST; ++value)
    registerGeoidClass<NGSGeoid>(value);
  for (int value : {VD_OSGM02_GB, VD_OSGM02_ROI, VD_OSGM02_NI})
    registerGeoidClass<OSGM02Geoid>(value);
  for (int value : {VD_AUSGEOID93, VD_AUSGEOID98, VD_AUSGEOID09})
    registerGeoidClass<AUSGeoid>(value);
  registerGeoidClass<AGM08Geoid>(VD_AGM08);
  registerGeoidClass<GHAGeoid>(VD_GHA);
  registerGeoidClass<GCGGeoid>(VD_GCG05);
  registerGeoidClass<GCGGeoid>(VD_GCG11);
  registerGeoidClass<BALTICGeoid>(VD_BALTIC);
  // IGMGeoid has no constructor taking an enumerator, so registerGeoidClass cannot build it.
  registerVerticalDatumMaker(VD_IGM, []() -> std::shared_ptr<VerticalDatum> { return std::make_shared<IGMGeoid>(); });
}

}  // namespace GeoFrame
}  // namespace QRN
