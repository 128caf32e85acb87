#pragma once
#include <cstdint>

namespace DataMill {

// The byte mapping of values over lo .. hi (mode 1: absolute values).
unsigned char ByteOf(float value, int32_t mode, float lo, float hi);

}  // namespace DataMill
