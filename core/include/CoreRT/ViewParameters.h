#pragma once
// The value range in which a view shows one kind of data, in the data's own
// unit; (-1, 1) by default.

#include <CoreRT/CoreExport.h>

namespace CoreRT {

class CORE_EXPORT ViewParameters {
public:
    ViewParameters() = default;
    ViewParameters(double minimum, double maximum) : minimum(minimum), maximum(maximum) {}

    double minimum = -1.0;
    double maximum = 1.0;
};

}  // namespace CoreRT
