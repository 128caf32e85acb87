/*
 * Sets an element's id at construction and its coordinates in one call.
 */
#include <RadarSetup/RTX.h>

namespace RadarSetup {

RTX::RTX(int32_t id) : _id(id) {}

void RTX::setPosition(float x, float y, float z)
{
    _x = x;
    _y = y;
    _z = z;
}

}  // namespace RadarSetup
