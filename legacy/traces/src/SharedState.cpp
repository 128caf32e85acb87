/*
 * Hands out the one shared block, zeroed on first use, and antenna entries checked against their
 * range.
 */
#include "SharedState.h"

namespace TraceMath {

SharedState& state()
{
    static SharedState shared {};
    return shared;
}

const Antenna& antennaAt(const Antenna* table, int32_t number)
{
    static const Antenna none {};
    if (number < 1 || number > kMaxAntennas)
        return none;
    return table[number];
}

}  // namespace TraceMath
