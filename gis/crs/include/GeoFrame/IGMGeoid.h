#pragma once
// The IGM national geoid, computed by the outside library Meridiax, which each
// object loads (by absolute path: data folder 12, then the binaries folder)
// and prepares with its grid folder (data folder 12). Where Meridiax has no
// answer, the default chain answers. Value 35. Each object's lock serialises
// its calls into Meridiax.

#include <GeoFrame/VerticalDatum.h>

namespace QRN {
namespace GeoFrame {

class GEOFRAME_EXPORT IGMGeoid : public VerticalDatum
{
public:
  // Meridiax missing, incomplete or refusing its data: code 10.
  IGMGeoid();
  ~IGMGeoid() override;

  double getOndulation(const SpatialReferenceSystem* srs, double x, double y) override;
  bool equals(std::shared_ptr<VerticalDatum> other) const override;
  std::string getDescription() const override;
  std::wstring getDescriptionW() const override;
  std::string getDateTime() const override;

protected:
  void init();

private:
  void* module;
  int (*undulation)(double, double, double, int, int, double*);
  std::shared_ptr<VerticalDatum> defaultDatum;
};

}  // namespace GeoFrame
}  // namespace QRN
