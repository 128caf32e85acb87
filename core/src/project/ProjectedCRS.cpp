#include <CoreRT/ProjectedCRS.h>

#include "EpsgTableRow.h"

namespace CoreRT {

ProjectedCRS::ProjectedCRS(const std::string& row)
{
    const std::vector<std::string> pieces = EpsgTable::split(row);
    EpsgTable::number(pieces, 0, code);
    name = EpsgTable::text(pieces, 1);
    for (std::size_t i = 0; i < 7; ++i)
        EpsgTable::number(pieces, 2 + i, integers[i]);
    // GDAL's columns: PARAMETER_CODE_n, PARAMETER_VALUE_n, PARAMETER_UOM_n.
    for (std::size_t i = 0; i < 7; ++i) {
        EpsgTable::number(pieces, 9 + 3 * i, parameters[i].code);
        EpsgTable::number(pieces, 10 + 3 * i, parameters[i].value);
        EpsgTable::number(pieces, 11 + 3 * i, parameters[i].unit);
    }
}

}  // namespace CoreRT
