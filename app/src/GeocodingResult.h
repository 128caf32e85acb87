#pragma once
// One place found by the address search: its display text, its position and
// its extent in WGS 84 degrees as the geocoding service gives them. The
// viewport runs from the north-west corner (x west, y north) to the
// south-east one, so its height is zero or negative; it is never normalised.

#include <QPointF>
#include <QRectF>
#include <QString>

namespace Scandor {

struct GeocodingResult {
    QString formattedAddress;
    QPointF location;   // x longitude, y latitude
    QRectF viewport;    // x west, y north, width east - west, height south - north
    int32_t epsgCode = 0;  // always 0 from the search
    bool valid = false;
};

}  // namespace Scandor
