#pragma once
// One row of the EPSG table "pcs.csv" (GDAL's layout): code, name, seven
// integer columns, then seven projection parameters as (code, value, unit)
// column triples. Only code and name are read by the system.

#include <CoreRT/CoreExport.h>

#include <cstdint>
#include <string>

namespace CoreRT {

class CORE_EXPORT ProjectedCRS {
public:
    struct Parameter {
        int32_t code = 0;
        int32_t unit = 0;
        float value = 0.f;
    };

    ProjectedCRS() = default;
    // Parses one line of the table; see GeographicalCRS for the rules.
    explicit ProjectedCRS(const std::string& row);

    int32_t code = 0;
    std::string name;
    int32_t integers[7] = {0, 0, 0, 0, 0, 0, 0};
    Parameter parameters[7];
};

}  // namespace CoreRT
