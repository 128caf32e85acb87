/*
 * Keeps points, lines, polygons and their multi forms as plain double coordinates and moves them
 * to and from OGR. The SetByOgr methods copy coordinates in, Reproject changes them in place, and
 * both then refresh the stored m_bounds through CalcBounds, a step that new code changing
 * coordinates has to repeat. The GetOgr methods build new OGR objects that belong to the caller.
 * Multi geometries pass the work on to m_members, and the arrays at the end own the geometries
 * pushed into them.
 */
#include <FeatureBase/Geometry.h>

#include <FeatureBase/OgrUtils.h>
#include <Mercaton/Projection.h>

#include "OgrOwned.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>

namespace vgs {

namespace {

static_assert(std::is_standard_layout<TmplPoint3d<double>>::value &&
                  sizeof(TmplPoint3d<double>) == 3 * sizeof(double),
              "a point list is handed to the projection as x, y, z triples");

// NaN in x marks a point as empty, since 0 is a valid coordinate. It has to be tested with isnan,
// because NaN compares unequal even to itself.
double emptyX() { return std::numeric_limits<double>::quiet_NaN(); }

// One call for the whole list, in place.
bool reprojectList(const mrc::CProjection& from, const mrc::CProjection& to, Curve3d& curve)
{
    return from.ProjToProj(to, reinterpret_cast<double*>(curve.data()), static_cast<int>(curve.size()), 3);
}

// Takes in x and y but not z. An empty curve gets a default GeoRect.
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

// A ring that OGR's buffer cannot take: under 4 points, or under 3
// consecutive pairs of distinct points.
bool degenerateHole(const Curve3d& hole)
{
    if (hole.size() < 4)
        return true;
    // The ring A B C A has three changes of position and passes. A A B B A has five points but
    // just two changes, A to B and B to A, so it is degenerate.
    int distinct = 0;
    for (std::size_t i = 1; i < hole.size() && distinct < 3; ++i)
        if (hole[i] != hole[i - 1])
            ++distinct;
    return distinct < 3;
}

// An edge parallel to an axis needs no square root: (0, -7) gives 0 + 7 = 7, while (3, 4) gives 5.
double edgeLength(double dx, double dy) { return dx != 0 && dy != 0 ? std::sqrt(dx * dx + dy * dy) : std::fabs(dx) + std::fabs(dy); }

}  // namespace

CGeometry::~CGeometry() = default;

CPoint::CPoint(const CVectorSource* source) : CGeometry(eGeomPoint, source), m_point(emptyX(), 0, 0) {}

void CPoint::CalcBounds()
{
    m_bounds = GeoRect();
    if (!std::isnan(m_point.x)) {
        m_bounds.x0 = m_bounds.x1 = m_point.x;
        m_bounds.y0 = m_bounds.y1 = m_point.y;
    }
}

// An empty point reports failure, whereas an empty line or polygon reports success. The
// coordinates are stored back and the bounds recomputed even if the projection fails, so that the
// two still match.
bool CPoint::Reproject(const mrc::CProjection* from, const mrc::CProjection* to)
{
    if (std::isnan(m_point.x) || !from || !to)
        return false;
    double xyz[3] = {m_point.x, m_point.y, m_point.z};
    const bool done = from->ProjToProj(*to, xyz, 1, 3);
    m_point = TmplPoint3d<double>(xyz[0], xyz[1], xyz[2]);
    CalcBounds();
    return done;
}

void CPoint::SetByOgrPoint(const OGRPoint* point)
{
    m_point = point ? UOgrUtils::OGRPointToPoint3d(point) : TmplPoint3d<double>(emptyX(), 0, 0);
    CalcBounds();
}

// An empty point gives null, which callers have to expect.
OGRPoint* CPoint::GetOgrPoint() const
{
    return std::isnan(m_point.x) ? nullptr : new OGRPoint(m_point.x, m_point.y, m_point.z);
}

CLine::CLine(const CVectorSource* source) : CGeometry(eGeomLine, source) {}

void CLine::CalcBounds() { curveBounds(m_curve, m_bounds); }

bool CLine::Reproject(const mrc::CProjection* from, const mrc::CProjection* to)
{
    bool done = true;
    // An empty line counts as done, even without projections.
    if (!m_curve.empty())
        done = from && to && reprojectList(*from, *to, m_curve);
    CalcBounds();
    return done;
}

void CLine::SetByOgrLine(const OGRLineString* line)
{
    if (line)
        UOgrUtils::OGRLineStringToCurve3D(line, m_curve);
    else
        m_curve.clear();
    CalcBounds();
}

OGRLineString* CLine::GetOgrLine() const { return UOgrUtils::Curve3dToOGRLineString(m_curve); }

CPolygon::CPolygon(const CVectorSource* source) : CGeometry(eGeomPolygon, source) {}

// Holes are left out because in a valid polygon they lie within the exterior ring.
void CPolygon::CalcBounds() { curveBounds(m_external, m_bounds); }

bool CPolygon::Reproject(const mrc::CProjection* from, const mrc::CProjection* to)
{
    bool done = true;
    if (!m_external.empty()) {
        if (!from || !to) {
            done = false;
        } else {
            done = reprojectList(*from, *to, m_external);
            // The call stands to the left of &&, so the remaining holes are still converted after
            // a failure. The other way round, one failed ring would leave the later holes in the
            // old projection.
            for (Curve3d& hole : m_holes)
                done = reprojectList(*from, *to, hole) && done;
        }
    }
    CalcBounds();
    return done;
}

void CPolygon::SetByOgrPolygon(const OGRPolygon* polygon)
{
    if (polygon) {
        UOgrUtils::OGRPolygonToCurves3D(polygon, m_external, m_holes);
    } else {
        m_external.clear();
        m_holes.clear();
    }
    CalcBounds();
}

OGRPolygon* CPolygon::GetOgrPolygon() const { return UOgrUtils::CurvesToOGRPolygon(m_external, m_holes, false); }

// Gives a new object that the caller must delete, and never null. An exception, a failed buffer or
// a result that is no flat polygon type leads to an empty multi polygon, so callers have to check
// for members.
CMultiPolygon* CPolygon::GetBuffer(double distance, int quadSegs) const
{
    auto* result = new CMultiPolygon(nullptr);
    OgrOwned buffered;
    try {
        // Filled just when at least one hole is degenerate. Otherwise m_holes is used directly and
        // no ring is copied here.
        CurveSet3d kept;
        const bool dropSome = std::any_of(m_holes.begin(), m_holes.end(), degenerateHole);
        if (dropSome)
            for (const Curve3d& hole : m_holes)
                if (!degenerateHole(hole))
                    kept.push_back(hole);
        OgrOwned polygon(UOgrUtils::CurvesToOGRPolygon(m_external, dropSome ? kept : m_holes, false));
        buffered.reset(polygon->Buffer(distance, quadSegs));
    } catch (...) {
        return result;
    }
    if (!buffered)
        return result;
    // GEOS gives flat results; a 2.5D type would be someone else's geometry.
    switch (buffered->getGeometryType()) {
    case wkbPolygon:
        result->SetByOgrPolygon(buffered->toPolygon());
        break;
    case wkbMultiPolygon:
        result->SetByOgrMultiPolygon(buffered->toMultiPolygon());
        break;
    default:
        break;
    }
    return result;
}

// The result is the edge as a vector (dx, dy), not a position, and (0, 0) when there is no usable
// edge. Holes play no part. For the ring (0,0) (0,2) (5,2) (5,0) (0,0), with a tolerance that
// keeps the corners, the edges measure 2, 5, 2 and 5, and the answer is (5, 0).
TmplPoint<double> CPolygon::FindMaxLenSegment(double tolerance) const
{
    if (m_external.empty())
        return {0, 0};
    OgrOwned simplified;
    {
        OgrOwned line(UOgrUtils::Curve3dToOGRLineString(m_external));
        simplified.reset(line->Simplify(tolerance));
    }
    // The line was built as 3D, so its type may carry the 2.5D flag. wkbFlatten removes that
    // before the comparison.
    if (!simplified || wkbFlatten(simplified->getGeometryType()) != wkbLineString)
        return {0, 0};
    const OGRLineString* line = simplified->toLineString();
    if (line->getNumPoints() < 2)
        return {0, 0};
    TmplPoint<double> longest(line->getX(1) - line->getX(0), line->getY(1) - line->getY(0));
    double length = edgeLength(longest.x, longest.y);
    for (int i = 2; i < line->getNumPoints(); ++i) {
        const double dx = line->getX(i) - line->getX(i - 1), dy = line->getY(i) - line->getY(i - 1);
        const double l = edgeLength(dx, dy);
        // With a strict comparison the earlier of two equally long edges wins.
        if (l > length) {
            length = l;
            longest = TmplPoint<double>(dx, dy);
        }
    }
    return longest;
}

CMultiPoint::CMultiPoint(const CVectorSource* source) : CGeometry(eGeomMultiPoint, source) {}

void CMultiPoint::CalcBounds() { m_bounds = m_members.bounds(); }

bool CMultiPoint::Reproject(const mrc::CProjection* from, const mrc::CProjection* to)
{
    const bool done = m_members.reproject(from, to);
    CalcBounds();
    return done;
}

// The index goes to the members as well, so that a member looked at by itself carries the same
// one.
void CMultiPoint::SetFilterIdx(int index)
{
    CGeometry::SetFilterIdx(index);
    m_members.setFilterIdx(index);
}

// Former members are replaced, not added to, and null leaves the collection empty. Entries of
// another type are skipped, so there may be fewer members than in the OGR object.
void CMultiPoint::SetByOgrMultiPoint(const OGRMultiPoint* points)
{
    m_members.clear();
    for (int i = 0, count = points ? points->getNumGeometries() : 0; i < count; ++i) {
        const OGRGeometry* g = points->getGeometryRef(i);
        if (!g || wkbFlatten(g->getGeometryType()) != wkbPoint)
            continue;
        // The unique_ptr frees the member if copying throws, until add takes it over.
        auto member = std::make_unique<CPoint>(nullptr);
        member->SetByOgrPoint(g->toPoint());
        m_members.add(member.release());
    }
    CalcBounds();
}

OGRMultiPoint* CMultiPoint::GetOgrMultiPoint() const
{
    auto* multi = new OGRMultiPoint;
    // Empty points give null and are left out, so the OGR object can hold fewer points than
    // m_members. addGeometryDirectly passes ownership to the multi geometry, so p must not be
    // deleted here.
    for (int i = 0; i < m_members.count(); ++i)
        if (OGRPoint* p = m_members.at(static_cast<unsigned>(i))->GetOgrPoint())
            multi->addGeometryDirectly(p);
    multi->set3D(TRUE);
    return multi;
}

CMultiLine::CMultiLine(const CVectorSource* source) : CGeometry(eGeomMultiLine, source) {}

void CMultiLine::CalcBounds() { m_bounds = m_members.bounds(); }

bool CMultiLine::Reproject(const mrc::CProjection* from, const mrc::CProjection* to)
{
    const bool done = m_members.reproject(from, to);
    CalcBounds();
    return done;
}

void CMultiLine::SetFilterIdx(int index)
{
    CGeometry::SetFilterIdx(index);
    m_members.setFilterIdx(index);
}

void CMultiLine::SetByOgrMultiLine(const OGRMultiLineString* lines)
{
    m_members.clear();
    for (int i = 0, count = lines ? lines->getNumGeometries() : 0; i < count; ++i) {
        const OGRGeometry* g = lines->getGeometryRef(i);
        if (!g || wkbFlatten(g->getGeometryType()) != wkbLineString)
            continue;
        auto member = std::make_unique<CLine>(nullptr);
        member->SetByOgrLine(g->toLineString());
        m_members.add(member.release());
    }
    CalcBounds();
}

OGRMultiLineString* CMultiLine::GetOgrMultiLine() const
{
    auto* multi = new OGRMultiLineString;
    // Unlike empty points, empty lines are kept, as GetOgrLine builds an object for them too.
    for (int i = 0; i < m_members.count(); ++i)
        multi->addGeometryDirectly(m_members.at(static_cast<unsigned>(i))->GetOgrLine());
    multi->set3D(TRUE);
    return multi;
}

CMultiPolygon::CMultiPolygon(const CVectorSource* source) : CGeometry(eGeomMultiPolygon, source) {}

void CMultiPolygon::CalcBounds() { m_bounds = m_members.bounds(); }

bool CMultiPolygon::Reproject(const mrc::CProjection* from, const mrc::CProjection* to)
{
    const bool done = m_members.reproject(from, to);
    CalcBounds();
    return done;
}

void CMultiPolygon::SetFilterIdx(int index)
{
    CGeometry::SetFilterIdx(index);
    m_members.setFilterIdx(index);
}

void CMultiPolygon::SetByOgrMultiPolygon(const OGRMultiPolygon* polygons)
{
    m_members.clear();
    for (int i = 0, count = polygons ? polygons->getNumGeometries() : 0; i < count; ++i) {
        const OGRGeometry* g = polygons->getGeometryRef(i);
        if (!g || wkbFlatten(g->getGeometryType()) != wkbPolygon)
            continue;
        auto member = std::make_unique<CPolygon>(nullptr);
        member->SetByOgrPolygon(g->toPolygon());
        m_members.add(member.release());
    }
    CalcBounds();
}

// Wraps one polygon as a collection with a single member, which lets GetBuffer return one type for
// both kinds of result. Null gives no members.
void CMultiPolygon::SetByOgrPolygon(const OGRPolygon* polygon)
{
    m_members.clear();
    if (polygon) {
        auto member = std::make_unique<CPolygon>(nullptr);
        member->SetByOgrPolygon(polygon);
        m_members.add(member.release());
    }
    CalcBounds();
}

OGRMultiPolygon* CMultiPolygon::GetOgrMultiPolygon() const
{
    auto* multi = new OGRMultiPolygon;
    for (int i = 0; i < m_members.count(); ++i)
        multi->addGeometryDirectly(m_members.at(static_cast<unsigned>(i))->GetOgrPolygon());
    multi->set3D(TRUE);
    return multi;
}

CGeometryArray::~CGeometryArray() { clear(); }

// The array becomes the owner and deletes the geometry in clear. A null is stored too, which is
// why Reproject tests each item.
bool CGeometryArray::push_back(CGeometry* geometry)
{
    m_items.push_back(geometry);
    return true;
}

void CGeometryArray::clear()
{
    for (CGeometry* geometry : m_items)
        delete geometry;
    m_items.clear();
}

bool CGeometryArray::Reproject(const mrc::CProjection* from, const mrc::CProjection* to)
{
    if (!from || !to)
        return false;
    // Equal projections end the call early, with coordinates and bounds untouched.
    if (from->IsTheSame(to))
        return true;
    // A failure is remembered but does not stop the loop, because Reproject is called before all
    // is looked at.
    bool all = true;
    for (CGeometry* geometry : m_items)
        if (geometry)
            all = geometry->Reproject(from, to) && all;
    return all;
}

// A multi polygon is taken apart: its first member is stolen until none is left, then the empty
// shell is deleted, so the passed pointer is dead afterwards. One with three members adds three
// entries, an empty one adds none and still gives true. On false nothing was stored and the
// geometry remains the caller's.
bool CPolygonArray::push_back(CGeometry* geometry)
{
    if (auto* multi = dynamic_cast<CMultiPolygon*>(geometry)) {
        while (CPolygon* member = multi->StealPolygon(0))
            CGeometryArray::push_back(member);
        delete multi;
        return true;
    }
    if (dynamic_cast<CPolygon*>(geometry))
        return CGeometryArray::push_back(geometry);
    return false;
}

CPolygon* CPolygonArray::operator[](unsigned index) const
{
    return dynamic_cast<CPolygon*>(CGeometryArray::operator[](index));
}

}  // namespace vgs
