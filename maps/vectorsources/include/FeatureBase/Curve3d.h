#pragma once
// vgs::CCurve3d and vgs::CCurveSet3d: value lists of 3D points (and of such
// lists). A CCurve3d reads as the std::vector of TmplPoint3d<double> that
// the geometry model's lines and rings are, so it goes wherever such a list
// is taken; z is carried along.

#include <FeatureBase/FeatureBaseExport.h>
#include <FeatureBase/PointList.h>
#include <Mercaton/TmplPoint3d.h>

namespace vgs {

class FEATUREBASE_EXPORT CCurve3d : public CPointList<TmplPoint3d<double>> {
public:
    using CPointList::CPointList;
    using CPointList::insert;

    CCurve3d& operator=(const Points& points)
    {
        m_points = points;
        return *this;
    }
    operator const Points&() const { return m_points; }
    // Before index, or appended when index is size() or more.
    void insert(unsigned index, const TmplPoint3d<double>& p)
    {
        m_points.insert(index < m_points.size() ? m_points.begin() + index : m_points.end(), p);
    }

    // As CCurve2d::simplify, on a 2.5D line string: z survives.
    bool simplify(double tolerance);
};

class FEATUREBASE_EXPORT CCurveSet3d : public CCurveList<CCurve3d> {
public:
    using CCurveList::push_back;
    // One more curve, holding a copy of points.
    void push_back(const CCurve3d::Points& points)
    {
        m_curves.emplace_back();
        m_curves.back() = points;
    }
    // The points of all curves.
    unsigned GetVertexCount() const
    {
        unsigned count = 0;
        for (const CCurve3d& c : m_curves)
            count += c.size();
        return count;
    }
};

}  // namespace vgs
