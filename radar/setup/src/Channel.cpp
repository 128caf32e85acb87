/*
 * Sets a channel's ids at construction and its three coordinates in one call.
 */
#include <RadarSetup/Channel.h>

namespace RadarSetup {

Channel::Channel(int32_t id, int32_t acuId) : _id(id), _acuID(acuId) {}

void Channel::setPosition(float x, float y, float z)
{
    _x = x;
    _y = y;
    _z = z;
}

}  // namespace RadarSetup
