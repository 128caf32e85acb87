#include <RadarSetup/ACU.h>

namespace RadarSetup {

ACU::ACU(int32_t id) : _id(id) {}

int32_t ACU::getAudioDivisor() const
{
    const double divisor = static_cast<double>(_prf) / static_cast<double>(_adf);
    // An ADF of 0 (or a quotient beyond 32 bits) has no integer value: 0.
    if (!(divisor > -2147483649.0 && divisor < 2147483648.0))
        return 0;
    return static_cast<int32_t>(divisor);
}

uint16_t ACU::hwStackingAutoMinValue() const { return _type == 3 ? 2 : 1; }

bool ACU::isAutoStackingEnabled() const { return _hwStacking == 0 && _type == 3; }

}  // namespace RadarSetup
