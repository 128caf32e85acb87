#pragma once
// One row of the EPSG table "gcs.csv" (GDAL's layout): code, name, datum
// code, datum name, eight integer columns and seven real columns (the
// datum shift). Only code and name are read by the system; the rest is
// carried as read.

#include <CoreRT/CoreExport.h>

#include <cstdint>
#include <string>

namespace CoreRT {

class CORE_EXPORT GeographicalCRS {
public:
    GeographicalCRS() = default;
    // Parses one line of the table. Columns split at commas; a piece in
    // double quotes may hold commas (a doubled quote is one quote). A piece
    // that is not a number leaves its field as it was; missing columns keep
    // their defaults.
    explicit GeographicalCRS(const std::string& row);

    int32_t code = 0;
    std::string name;
    int32_t datumCode = 0;
    std::string datumName;
    int32_t integers[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    float reals[7] = {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f};
};

}  // namespace CoreRT
