#pragma once
// The two Mercator charts of the chart-plotter makers, which have no GeoTIFF
// definition record and travel as ".prj" side files:
// - CMercatorNavionics: Mercator on the WGS 84 ellipsoid, true scale at the
//   equator, metres;
// - CMercatorLowrance: Mercator on a sphere of radius 6356752.3142 m (the
//   WGS 84 polar radius), metres.
// Both are on WGS 84 longitude and latitude.

#include <Mercaton/Projection.h>

namespace mrc {

class MERCATON_EXPORT CMercatorNavionics : public CProjection {
public:
    CMercatorNavionics();
    CProjection* CreateCopy() const override;

protected:
    CMercatorNavionics(const CMercatorNavionics& other);
};

class MERCATON_EXPORT CMercatorLowrance : public CProjection {
public:
    CMercatorLowrance();
    CProjection* CreateCopy() const override;

protected:
    CMercatorLowrance(const CMercatorLowrance& other);
};

}  // namespace mrc
