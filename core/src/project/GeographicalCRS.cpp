#include <CoreRT/GeographicalCRS.h>

#include "EpsgTableRow.h"

namespace CoreRT {

GeographicalCRS::GeographicalCRS(const std::string& row)
{
    const std::vector<std::string> pieces = EpsgTable::split(row);
    EpsgTable::number(pieces, 0, code);
    name = EpsgTable::text(pieces, 1);
    EpsgTable::number(pieces, 2, datumCode);
    datumName = EpsgTable::text(pieces, 3);
    for (std::size_t i = 0; i < 8; ++i)
        EpsgTable::number(pieces, 4 + i, integers[i]);
    for (std::size_t i = 0; i < 7; ++i)
        EpsgTable::number(pieces, 12 + i, reals[i]);
}

}  // namespace CoreRT
