#pragma once
// The global models EGM84, EGM96 and EGM2008 through GeographicLib's Geoid,
// which reads its model file (PGM) from data folder 5 itself. Values 5..11.
// GeographicLib's object is not thread-safe; each object's lock serialises
// its evaluations.

#include <GeoFrame/VerticalDatum.h>

#include <memory>

namespace GeographicLib {
class Geoid;
}

namespace QRN {
namespace GeoFrame {

class GEOFRAME_EXPORT GeographicLibGeoid : public VerticalDatum
{
public:
  // Whatever GeographicLib throws (a missing model file) leaves the constructor.
  explicit GeographicLibGeoid(VerticalDatumEnumerator value);
  ~GeographicLibGeoid() override;

  // No fallback; a latitude outside (-90.0000001, 90.0000001) after the
  // conversion throws code 4.
  double getOndulation(const SpatialReferenceSystem* srs, double x, double y) override;
  bool equals(std::shared_ptr<VerticalDatum> other) const override;
  std::string getDescription() const override;
  std::wstring getDescriptionW() const override;
  std::string getDateTime() const override;

  // The model file name of a value ("egm96-5"); empty for other values.
  static std::string modelName(VerticalDatumEnumerator value);

private:
  std::shared_ptr<GeographicLib::Geoid> geoid;
};

}  // namespace GeoFrame
}  // namespace QRN
