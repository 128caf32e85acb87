// Positions the sampler's bounds measure with: those of samples near the
// first one placed, made from its sines and cosines, against positions from
// the library's sine and cosine of each sample's own angles (the way every
// position was made before), within a hundredth of the slack the bounds allow
// for rounding.
#include "QuickMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace QRN::ShapeBridge;

namespace {

WorkingSample unplaced(double lon, double lat)
{
  WorkingSample s;
  s.x = s.coord0 = lon;
  s.y = s.coord1 = lat;
  return s;
}

// The Earth-centred position on WGS 84 at height 0, straight from the angles.
void directPosition(const WorkingSample& s, double out[3])
{
  const double a = 6378137.0;
  const double f = 1.0 / 298.257223563;
  const double e2 = f * (2.0 - f);
  const double degree = 3.14159265358979323846 / 180.0;
  const double lon = s.coord0 * degree;
  const double lat = s.coord1 * degree;
  const double n = a / std::sqrt(1.0 - e2 * std::sin(lat) * std::sin(lat));
  out[0] = n * std::cos(lat) * std::cos(lon);
  out[1] = n * std::cos(lat) * std::sin(lon);
  out[2] = n * (1.0 - e2) * std::sin(lat);
}

struct PlacedCase
{
  const char* name;
  double lon0, lat0;  // the first sample
  double dLon, dLat;  // the next one, in degrees off it
};

}  // namespace

TEST(QuickMeasures, PositionsNearTheFirstSampleAsFromTheirOwnAngles)
{
  const PlacedCase cases[] = {
      {"same point", 9.0, 45.1, 0.0, 0.0},
      {"a millimetre off", 9.0, 45.1, 1e-8, -1e-8},
      {"ten metres off", 9.0, 45.1, 1.2e-4, 0.9e-4},
      {"just inside the near angle", 9.0, 45.1, 0.0572, -0.0572},
      {"just outside it", 9.0, 45.1, 0.0574, 0.0574},
      {"far off", 9.0, 45.1, 3.0, -20.0},
      {"southern hemisphere, west", -71.5, -33.4, -2e-4, 3e-4},
      {"equator and prime meridian", 0.0, 0.0, -1e-5, -1e-5},
      {"across the antimeridian", 179.99999, 10.0, -359.99998, 0.0},
      {"near the pole", 120.0, 89.4, 5e-3, 5e-3},
  };
  for (const PlacedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QuickMeasures measures(true);
    std::vector<WorkingSample> samples = {unplaced(c.lon0, c.lat0), unplaced(c.lon0 + c.dLon, c.lat0 + c.dLat),
                                          unplaced(c.lon0 - c.dLon / 3.0, c.lat0 + c.dLat / 7.0)};
    for (WorkingSample& s : samples) {
      measures.place(s);
      double expected[3];
      directPosition(s, expected);
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(s.space[k], expected[k], 1e-9) << "coordinate " << k;
    }
  }
}
