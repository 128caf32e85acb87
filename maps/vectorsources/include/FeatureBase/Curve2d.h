#pragma once
// vgs::CCurve2d and vgs::CCurveSet2d: value lists of 2D points (and of such
// lists) for the OGR conversions of UOgrUtils and their callers. Thin
// wrappers over std::vector: indices and positions are not checked (the
// caller keeps them valid; front and back need points), a curve may be
// empty, open or closed.

#include <FeatureBase/FeatureBaseExport.h>
#include <Mercaton/TmplPoint.h>

#include <algorithm>
#include <vector>

namespace vgs {

class FEATUREBASE_EXPORT CCurve2d {
public:
    using Points = std::vector<TmplPoint<double>>;
    using iterator = Points::iterator;
    using const_iterator = Points::const_iterator;

    // n points (0, 0).
    explicit CCurve2d(unsigned n = 0) : m_points(n) {}
    CCurve2d& operator=(const Points& points)
    {
        m_points = points;
        return *this;
    }

    TmplPoint<double> front() const { return m_points.front(); }
    TmplPoint<double> back() const { return m_points.back(); }
    unsigned size() const { return static_cast<unsigned>(m_points.size()); }
    TmplPoint<double>& operator[](unsigned i) { return m_points[i]; }
    const TmplPoint<double>& operator[](unsigned i) const { return m_points[i]; }
    iterator begin() { return m_points.begin(); }
    iterator end() { return m_points.end(); }
    const_iterator begin() const { return m_points.begin(); }
    const_iterator end() const { return m_points.end(); }

    void reverse() { std::reverse(m_points.begin(), m_points.end()); }
    void push_back(const TmplPoint<double>& p) { m_points.push_back(p); }
    // Nothing on an empty curve.
    void pop_back()
    {
        if (!m_points.empty())
            m_points.pop_back();
    }
    // Keeps the storage.
    void clear() { m_points.clear(); }
    // Cuts to n points or appends (0, 0) up to n.
    void resize(unsigned n) { m_points.resize(n); }
    void reserve(unsigned n) { m_points.reserve(n); }
    template <class It>
    void insert(iterator position, It first, It last)
    {
        m_points.insert(position, first, last);
    }
    // count points from index; 0 removes nothing.
    void erase(unsigned index, unsigned count)
    {
        m_points.erase(m_points.begin() + index, m_points.begin() + index + count);
    }
    void erase(iterator position) { m_points.erase(position); }

    // OGR's Simplify with this tolerance; false, the curve unchanged, when
    // OGR gives no line string back.
    bool simplify(double tolerance);

private:
    Points m_points;
};

class FEATUREBASE_EXPORT CCurveSet2d {
public:
    unsigned size() const { return static_cast<unsigned>(m_curves.size()); }
    CCurve2d& operator[](unsigned i) { return m_curves[i]; }
    const CCurve2d& operator[](unsigned i) const { return m_curves[i]; }
    void push_back(const CCurve2d& curve) { m_curves.push_back(curve); }
    // New curves are empty.
    void resize(unsigned n) { m_curves.resize(n); }
    void clear() { m_curves.clear(); }

private:
    std::vector<CCurve2d> m_curves;
};

}  // namespace vgs
