#pragma once
// A UTM zone as a projection: EPSG 32600 + zone in the northern hemisphere,
// 32700 + zone in the southern; named "UTM Zone <zone><N|S>". Zone and
// hemisphere are derived from the code alone.

#include <CoreRT/Projection.h>
#include <Core/CoreExport.h>

#include <cstdint>

namespace CoreRT {

class CORE_EXPORT UtmProjection : public Projection {
public:
    UtmProjection(int zone, bool north);
    explicit UtmProjection(uint32_t epsgCode);

    // code - 32600 below 32701, else code - 32700.
    int zone() const;
    // True below 32700.
    bool northHemisphere() const;

    Projection* clone() const override;

    static int zoneOf(uint32_t epsgCode);
    static bool isNorth(uint32_t epsgCode);
};

}  // namespace CoreRT
