#pragma once
// vgs::CCurve3d and vgs::CCurveSet3d: value lists of 3D points (and of such
// lists). A CCurve3d reads as the std::vector of TmplPoint3d<double> that
// the geometry model's lines and rings are, so it goes wherever such a list
// is taken. Indices and positions are not checked; z is carried along.

#include <FeatureBase/FeatureBaseExport.h>
#include <Mercaton/TmplPoint3d.h>

#include <algorithm>
#include <vector>

namespace vgs {

class FEATUREBASE_EXPORT CCurve3d {
public:
    using Points = std::vector<TmplPoint3d<double>>;
    using iterator = Points::iterator;
    using const_iterator = Points::const_iterator;

    // n points (0, 0, 0).
    explicit CCurve3d(unsigned n = 0) : m_points(n) {}
    CCurve3d& operator=(const Points& points)
    {
        m_points = points;
        return *this;
    }
    operator const Points&() const { return m_points; }

    TmplPoint3d<double> front() const { return m_points.front(); }
    TmplPoint3d<double> back() const { return m_points.back(); }
    unsigned size() const { return static_cast<unsigned>(m_points.size()); }
    TmplPoint3d<double>& operator[](unsigned i) { return m_points[i]; }
    const TmplPoint3d<double>& operator[](unsigned i) const { return m_points[i]; }
    iterator begin() { return m_points.begin(); }
    iterator end() { return m_points.end(); }
    const_iterator begin() const { return m_points.begin(); }
    const_iterator end() const { return m_points.end(); }

    void reverse() { std::reverse(m_points.begin(), m_points.end()); }
    void push_back(const TmplPoint3d<double>& p) { m_points.push_back(p); }
    void clear() { m_points.clear(); }
    void resize(unsigned n) { m_points.resize(n); }
    void reserve(unsigned n) { m_points.reserve(n); }
    template <class It>
    void insert(iterator position, It first, It last)
    {
        m_points.insert(position, first, last);
    }
    // Before index, or appended when index is size() or more.
    void insert(unsigned index, const TmplPoint3d<double>& p)
    {
        m_points.insert(index < m_points.size() ? m_points.begin() + index : m_points.end(), p);
    }
    void erase(unsigned index, unsigned count)
    {
        m_points.erase(m_points.begin() + index, m_points.begin() + index + count);
    }

    // As CCurve2d::simplify, on a 2.5D line string: z survives.
    bool simplify(double tolerance);

private:
    Points m_points;
};

class FEATUREBASE_EXPORT CCurveSet3d {
public:
    unsigned size() const { return static_cast<unsigned>(m_curves.size()); }
    CCurve3d& operator[](unsigned i) { return m_curves[i]; }
    const CCurve3d& operator[](unsigned i) const { return m_curves[i]; }
    void push_back(const CCurve3d& curve) { m_curves.push_back(curve); }
    // One more curve, holding a copy of points.
    void push_back(const CCurve3d::Points& points)
    {
        m_curves.emplace_back();
        m_curves.back() = points;
    }
    void resize(unsigned n) { m_curves.resize(n); }
    void clear() { m_curves.clear(); }
    // The points of all curves.
    unsigned GetVertexCount() const
    {
        unsigned count = 0;
        for (const CCurve3d& c : m_curves)
            count += c.size();
        return count;
    }

private:
    std::vector<CCurve3d> m_curves;
};

}  // namespace vgs
