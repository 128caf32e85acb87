#include <FeatureBase/Curve2d.h>
#include <FeatureBase/Curve3d.h>
#include <FeatureBase/OgrUtils.h>

#include "OgrOwned.h"

namespace vgs {

namespace {

// OGR's simplification of a line built for it (and destroyed here); null
// unless OGR answers a line string.
OgrOwned simplifiedLine(OGRLineString* built, double tolerance)
{
    OgrOwned line(built);
    OgrOwned result(line->Simplify(tolerance));
    if (result && wkbFlatten(result->getGeometryType()) != wkbLineString)
        result.reset();
    return result;
}

}  // namespace

bool CCurve2d::simplify(double tolerance)
{
    const auto result = simplifiedLine(UOgrUtils::Curve2dToOGRLineString(m_points), tolerance);
    if (!result)
        return false;
    UOgrUtils::OGRLineStringToCurve2D(result->toLineString(), *this);
    return true;
}

bool CCurve3d::simplify(double tolerance)
{
    const auto result = simplifiedLine(UOgrUtils::Curve3dToOGRLineString(m_points), tolerance);
    if (!result)
        return false;
    UOgrUtils::OGRLineStringToCurve3D(result->toLineString(), m_points);
    return true;
}

}  // namespace vgs
