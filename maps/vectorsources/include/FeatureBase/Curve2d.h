#pragma once
// vgs::CCurve2d and vgs::CCurveSet2d: value lists of 2D points (and of such
// lists) for the OGR conversions of UOgrUtils and their callers.

#include <FeatureBase/FeatureBaseExport.h>
#include <FeatureBase/PointList.h>
#include <Mercaton/TmplPoint.h>

namespace vgs {

class FEATUREBASE_EXPORT CCurve2d : public CPointList<TmplPoint<double>> {
public:
    using CPointList::CPointList;
    using CPointList::erase;

    CCurve2d& operator=(const Points& points)
    {
        m_points = points;
        return *this;
    }
    // Nothing on an empty curve.
    void pop_back()
    {
        if (!m_points.empty())
            m_points.pop_back();
    }
    void erase(iterator position) { m_points.erase(position); }

    // OGR's Simplify with this tolerance; false, the curve unchanged, when
    // OGR gives no line string back.
    bool simplify(double tolerance);
};

class FEATUREBASE_EXPORT CCurveSet2d : public CCurveList<CCurve2d> {};

}  // namespace vgs
