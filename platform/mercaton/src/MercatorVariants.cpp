/*
 * Builds each chart by importing a fixed PROJ string into a new SrsCore for the CProjection base,
 * while CreateCopy duplicates that core through the protected copy constructor and answers null if
 * this throws.
 */
#include <Mercaton/MercatorVariants.h>

#include "SrsCore.h"

namespace mrc {

namespace {

std::unique_ptr<SrsCore> mercatorCore(const char* definition)
{
    auto core = std::make_unique<SrsCore>();
    try {
        core->ImportText(definition);
    } catch (...) {
        // A constructor cannot answer null as the factories do, so a throw during import becomes
        // an invalid projection that IsValid reports.
        core->valid = false;
    }
    return core;
}

}  // namespace

CMercatorNavionics::CMercatorNavionics()
    : CProjection(mercatorCore("+proj=merc +lon_0=0 +lat_ts=0 +x_0=0 +y_0=0 +datum=WGS84 +units=m +no_defs +type=crs"))
{
}

CMercatorNavionics::CMercatorNavionics(const CMercatorNavionics& other) = default;

CProjection* CMercatorNavionics::CreateCopy() const
{
    try {
        return new CMercatorNavionics(*this);
    } catch (...) {
        return nullptr;
    }
}

CMercatorLowrance::CMercatorLowrance()
    : CProjection(mercatorCore("+proj=merc +lon_0=0 +lat_ts=0 +x_0=0 +y_0=0 +R=6356752.3142 +units=m +no_defs +type=crs"))
{
}

CMercatorLowrance::CMercatorLowrance(const CMercatorLowrance& other) = default;

CProjection* CMercatorLowrance::CreateCopy() const
{
    try {
        return new CMercatorLowrance(*this);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace mrc
