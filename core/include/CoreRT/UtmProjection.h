#pragma once
// A UTM zone as a projection: EPSG 32600 + zone in the northern hemisphere,
// 32700 + zone in the southern; named "UTM Zone <zone><N|S>". Zone and
// hemisphere are derived from the code alone.

#include <CoreRT/Projection.h>
#include <CoreRT/CoreExport.h>

#include <cstdint>

namespace CoreRT {

class CORE_EXPORT UtmProjection : public Projection {
public:
    UtmProjection(int zone, bool north);
    // Throws std::invalid_argument for a code that is not a UTM zone's (see
    // isUtmCode).
    explicit UtmProjection(uint32_t epsgCode);

    // code - 32600 below 32701, else code - 32700.
    int zone() const;
    // True below 32700.
    bool northHemisphere() const;

    Projection* clone() const override;

    static int zoneOf(uint32_t epsgCode);
    static bool isNorth(uint32_t epsgCode);
    // The codes of the UTM zones on WGS 84: 32601-32660 (north) and
    // 32700-32760 (south; 32700 is read as zone 100 south by the rule of
    // zoneOf, which older surveys may hold).
    static bool isUtmCode(uint32_t epsgCode);
};

}  // namespace CoreRT
