#pragma once
// vgs::CPointList: the list operations that the 2D and 3D curves share, over
// a std::vector of points. Indices and positions are not checked (the
// caller keeps them valid; front and back need points); a list may be
// empty, open or closed.

#include <algorithm>
#include <vector>

namespace vgs {

template <class Point>
class CPointList {
public:
    using Points = std::vector<Point>;
    using iterator = typename Points::iterator;
    using const_iterator = typename Points::const_iterator;

    // n points of zeros.
    explicit CPointList(unsigned n = 0) : m_points(n) {}

    Point front() const { return m_points.front(); }
    Point back() const { return m_points.back(); }
    unsigned size() const { return static_cast<unsigned>(m_points.size()); }
    Point& operator[](unsigned i) { return m_points[i]; }
    const Point& operator[](unsigned i) const { return m_points[i]; }
    iterator begin() { return m_points.begin(); }
    iterator end() { return m_points.end(); }
    const_iterator begin() const { return m_points.begin(); }
    const_iterator end() const { return m_points.end(); }

    void reverse() { std::reverse(m_points.begin(), m_points.end()); }
    void push_back(const Point& p) { m_points.push_back(p); }
    // Keeps the storage.
    void clear() { m_points.clear(); }
    // Cuts to n points or appends zero points up to n.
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

protected:
    Points m_points;
};

// The curves of one set, by value.
template <class Curve>
class CCurveList {
public:
    unsigned size() const { return static_cast<unsigned>(m_curves.size()); }
    Curve& operator[](unsigned i) { return m_curves[i]; }
    const Curve& operator[](unsigned i) const { return m_curves[i]; }
    // A copy appended.
    void push_back(const Curve& curve) { m_curves.push_back(curve); }
    // New curves are empty.
    void resize(unsigned n) { m_curves.resize(n); }
    void clear() { m_curves.clear(); }

protected:
    std::vector<Curve> m_curves;
};

}  // namespace vgs
