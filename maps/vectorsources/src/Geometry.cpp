#include <FeatureBase/Geometry.h>

#include <ogr_geometry.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vgs {

namespace {

void curveFromOgr(const OGRSimpleCurve* line, Curve3d& curve)
{
    curve.clear();
    if (!line)
        return;
    const int count = line->getNumPoints();
    curve.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        curve.emplace_back(line->getX(i), line->getY(i), line->getZ(i));
}

void curveBounds(const Curve3d& curve, GeoRect& bounds)
{
    bounds = GeoRect();
    if (curve.empty())
        return;
    bounds.x0 = bounds.x1 = curve.front().x;
    bounds.y0 = bounds.y1 = curve.front().y;
    for (const auto& p : curve) {
        bounds.x0 = std::min(bounds.x0, p.x);
        bounds.x1 = std::max(bounds.x1, p.x);
        bounds.y0 = std::min(bounds.y0, p.y);
        bounds.y1 = std::max(bounds.y1, p.y);
    }
}

}  // namespace

CGeometry::~CGeometry() = default;

CPoint::CPoint(const CVectorSource* source)
    : CGeometry(eGeomPoint, source), m_point(std::numeric_limits<double>::quiet_NaN(), 0, 0)
{
}

void CPoint::CalcBounds()
{
    m_bounds = GeoRect();
    if (!std::isnan(m_point.x)) {
        m_bounds.x0 = m_bounds.x1 = m_point.x;
        m_bounds.y0 = m_bounds.y1 = m_point.y;
    }
}

void CPoint::SetPoint(const TmplPoint3d<double>& point)
{
    m_point = point;
    CalcBounds();
}

void CPoint::SetByOgrPoint(const OGRPoint* point)
{
    if (point)
        m_point = TmplPoint3d<double>(point->getX(), point->getY(), point->getZ());
    else
        m_point = TmplPoint3d<double>(std::numeric_limits<double>::quiet_NaN(), 0, 0);
    CalcBounds();
}

CLine::CLine(const CVectorSource* source) : CGeometry(eGeomLine, source) {}

void CLine::CalcBounds()
{
    curveBounds(m_curve, m_bounds);
}

void CLine::SetByOgrLine(const OGRLineString* line)
{
    curveFromOgr(line, m_curve);
    CalcBounds();
}

CPolygon::CPolygon(const CVectorSource* source) : CGeometry(eGeomPolygon, source) {}

void CPolygon::CalcBounds()
{
    curveBounds(m_external, m_bounds);
}

void CPolygon::SetByOgrPolygon(const OGRPolygon* polygon)
{
    m_external.clear();
    m_holes.clear();
    if (polygon) {
        curveFromOgr(polygon->getExteriorRing(), m_external);
        for (int i = 0, count = polygon->getNumInteriorRings(); i < count; ++i) {
            m_holes.emplace_back();
            curveFromOgr(polygon->getInteriorRing(i), m_holes.back());
        }
    }
    CalcBounds();
}

template <class Member>
CMultiGeometry<Member>::~CMultiGeometry()
{
    Clear();
}

template <class Member>
void CMultiGeometry<Member>::CalcBounds()
{
    m_bounds = GeoRect();
    bool first = true;
    for (Member* member : m_members) {
        member->CalcBounds();
        const GeoRect& b = member->GetBounds();
        if (first) {
            m_bounds = b;
            first = false;
            continue;
        }
        m_bounds.x0 = std::min(m_bounds.x0, b.x0);
        m_bounds.y0 = std::min(m_bounds.y0, b.y0);
        m_bounds.x1 = std::max(m_bounds.x1, b.x1);
        m_bounds.y1 = std::max(m_bounds.y1, b.y1);
    }
}

template <class Member>
void CMultiGeometry<Member>::SetFilterIdx(int index)
{
    CGeometry::SetFilterIdx(index);
    for (Member* member : m_members)
        member->SetFilterIdx(index);
}

template <class Member>
Member* CMultiGeometry<Member>::StealMember(unsigned index)
{
    if (index >= m_members.size())
        return nullptr;
    Member* member = m_members[index];
    m_members.erase(m_members.begin() + index);
    CalcBounds();
    return member;
}

template <class Member>
void CMultiGeometry<Member>::Clear()
{
    for (Member* member : m_members)
        delete member;
    m_members.clear();
}

template class CMultiGeometry<CPoint>;
template class CMultiGeometry<CLine>;
template class CMultiGeometry<CPolygon>;

CMultiPoint::CMultiPoint(const CVectorSource* source) : CMultiGeometry(eGeomMultiPoint, source) {}

void CMultiPoint::SetByOgrMultiPoint(const OGRMultiPoint* points)
{
    Clear();
    for (int i = 0, count = points ? points->getNumGeometries() : 0; i < count; ++i) {
        auto* member = new CPoint(nullptr);
        member->SetByOgrPoint(points->getGeometryRef(i));
        member->SetFilterIdx(m_filterIdx);
        m_members.push_back(member);
    }
    CalcBounds();
}

CMultiLine::CMultiLine(const CVectorSource* source) : CMultiGeometry(eGeomMultiLine, source) {}

void CMultiLine::SetByOgrMultiLine(const OGRMultiLineString* lines)
{
    Clear();
    for (int i = 0, count = lines ? lines->getNumGeometries() : 0; i < count; ++i) {
        auto* member = new CLine(nullptr);
        member->SetByOgrLine(lines->getGeometryRef(i));
        member->SetFilterIdx(m_filterIdx);
        m_members.push_back(member);
    }
    CalcBounds();
}

CMultiPolygon::CMultiPolygon(const CVectorSource* source) : CMultiGeometry(eGeomMultiPolygon, source) {}

void CMultiPolygon::SetByOgrMultiPolygon(const OGRMultiPolygon* polygons)
{
    Clear();
    for (int i = 0, count = polygons ? polygons->getNumGeometries() : 0; i < count; ++i) {
        auto* member = new CPolygon(nullptr);
        member->SetByOgrPolygon(polygons->getGeometryRef(i));
        member->SetFilterIdx(m_filterIdx);
        m_members.push_back(member);
    }
    CalcBounds();
}

void CMultiPolygon::SetByOgrPolygon(const OGRPolygon* polygon)
{
    Clear();
    if (polygon) {
        auto* member = new CPolygon(nullptr);
        member->SetByOgrPolygon(polygon);
        member->SetFilterIdx(m_filterIdx);
        m_members.push_back(member);
    }
    CalcBounds();
}

CGeometryArray::~CGeometryArray()
{
    clear();
}

bool CGeometryArray::push_back(CGeometry* geometry)
{
    if (!geometry)
        return false;
    m_items.push_back(geometry);
    return true;
}

void CGeometryArray::clear()
{
    for (CGeometry* geometry : m_items)
        delete geometry;
    m_items.clear();
}

}  // namespace vgs
