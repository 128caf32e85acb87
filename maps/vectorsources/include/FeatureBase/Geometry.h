#pragma once
// The vector geometry model that sources read their features into: points,
// lines, polygons and their collections (vgs::EGeometryType by number), and
// the owning lists vgs::CGeometryArray and vgs::CPolygonArray.
//
// Every geometry keeps its bounding rectangle current (each filling and
// each reprojection ends with CalcBounds; the steal operations leave it
// until the next one), carries the source that made it (null for members
// of collections and buffer results) and the index of the source filter
// that selected it. Coordinates are those of the geometry's projection;
// z is carried along but takes no part in bounds, lengths or tests.
//
// Ownership: a list or collection owns what it holds and deletes it when
// cleared, refilled or destroyed; the steal operations hand a member over
// to the caller; OGR geometries passed in are only read, those returned
// (GetOgr..., buffers) are new and the caller's (destroy them through
// OGRGeometryFactory), as is the multi-polygon GetBuffer returns.
//
// Failures: only the truth values of Reproject, empty results and null
// accessors; nothing throws but allocation failure. No locks: one thread
// at a time per geometry or list.

#include <FeatureBase/FeatureBaseExport.h>
#include <Mercaton/GeoRect.h>
#include <Mercaton/TmplPoint.h>
#include <Mercaton/TmplPoint3d.h>

#include <vector>

class CVectorSource;
class OGRLineString;
class OGRMultiLineString;
class OGRMultiPoint;
class OGRMultiPolygon;
class OGRPoint;
class OGRPolygon;

namespace mrc {
class CProjection;
}

namespace vgs {

enum EGeometryType {
    eGeomPolygon = 1,
    eGeomMultiPolygon = 2,
    eGeomLine = 3,
    eGeomMultiLine = 4,
    eGeomPoint = 5,
    eGeomMultiPoint = 6,
};

// The point list of a line or ring, as OGR delivers it (closed rings repeat
// their first point); the holes of a polygon.
using Curve3d = std::vector<TmplPoint3d<double>>;
using CurveSet3d = std::vector<Curve3d>;

class CMultiPolygon;

class FEATUREBASE_EXPORT CGeometry {
public:
    CGeometry(const CGeometry&) = delete;
    CGeometry& operator=(const CGeometry&) = delete;

    // Bounds from the content; all 0 for an empty geometry.
    virtual void CalcBounds() = 0;
    // In place, through from's ProjToProj (x, y, z triples, one call a point
    // list). False when a call failed (or a projection is missing); nothing
    // is rolled back: the coordinates stay as the projection left them
    // (HUGE_VAL where a point could not be converted), bounds follow them.
    virtual bool Reproject(const mrc::CProjection* from, const mrc::CProjection* to) = 0;
    // Collections pass the index on to their members.
    virtual void SetFilterIdx(int index) { m_filterIdx = index; }
    virtual ~CGeometry();

    EGeometryType GetType() const { return m_type; }
    // As last computed, not recomputed here.
    const GeoRect& GetBounds() const { return m_bounds; }
    int GetFilterIdx() const { return m_filterIdx; }
    const CVectorSource* GetSource() const { return m_source; }

protected:
    CGeometry(EGeometryType type, const CVectorSource* source) : m_type(type), m_source(source) {}

    EGeometryType m_type;
    GeoRect m_bounds;
    const CVectorSource* m_source;
    int m_filterIdx = 0;
};

class FEATUREBASE_EXPORT CPoint : public CGeometry {
public:
    explicit CPoint(const CVectorSource* source = nullptr);
    void CalcBounds() override;
    // An empty point answers false and is not touched.
    bool Reproject(const mrc::CProjection* from, const mrc::CProjection* to) override;
    // x is NaN while the point is empty.
    TmplPoint3d<double> GetPoint() const { return m_point; }
    // Null makes the point empty.
    void SetByOgrPoint(const OGRPoint* point);
    // A 2.5D point; null for an empty one.
    OGRPoint* GetOgrPoint() const;

private:
    TmplPoint3d<double> m_point;
};

class FEATUREBASE_EXPORT CLine : public CGeometry {
public:
    explicit CLine(const CVectorSource* source = nullptr);
    void CalcBounds() override;
    // An empty line answers true without asking the projection.
    bool Reproject(const mrc::CProjection* from, const mrc::CProjection* to) override;
    const Curve3d& GetCurve() const { return m_curve; }
    // Null empties the line.
    void SetByOgrLine(const OGRLineString* line);
    // A 2.5D line string.
    OGRLineString* GetOgrLine() const;

private:
    Curve3d m_curve;
};

class FEATUREBASE_EXPORT CPolygon : public CGeometry {
public:
    explicit CPolygon(const CVectorSource* source = nullptr);
    // Over the outer ring only: holes never widen the bounds.
    void CalcBounds() override;
    // Without an outer ring nothing is converted (true); otherwise the outer
    // ring and then every hole, each in one call.
    bool Reproject(const mrc::CProjection* from, const mrc::CProjection* to) override;
    const Curve3d& GetExternalCurve() const { return m_external; }
    const CurveSet3d& GetHoles() const { return m_holes; }
    // Outer ring and holes in OGR's order; null (or a polygon without
    // exterior ring) empties both.
    void SetByOgrPolygon(const OGRPolygon* polygon);
    // A 2.5D polygon, rings closed.
    OGRPolygon* GetOgrPolygon() const;
    // OGR's buffer by distance (quadSegs segments a quarter circle) of the
    // polygon without its degenerate holes (under 4 points or under 3
    // distinct consecutive pairs). Never null; empty when OGR gives no
    // polygon or multi-polygon back.
    CMultiPolygon* GetBuffer(double distance, int quadSegs) const;
    // (dx, dy) of the longest edge of the outer ring simplified by OGR with
    // this tolerance, the first of equally long ones; (0, 0) when there is
    // no edge.
    TmplPoint<double> FindMaxLenSegment(double tolerance) const;

private:
    Curve3d m_external;
    CurveSet3d m_holes;
};

// The members a collection owns, in order.
template <class Member>
class CMemberList {
public:
    CMemberList() = default;
    CMemberList(const CMemberList&) = delete;
    CMemberList& operator=(const CMemberList&) = delete;
    ~CMemberList() { clear(); }

    int count() const { return static_cast<int>(m_members.size()); }
    Member* at(unsigned i) const { return i < m_members.size() ? m_members[i] : nullptr; }
    // Removed from the list (later members move up) and handed over.
    Member* steal(unsigned i)
    {
        if (i >= m_members.size())
            return nullptr;
        Member* member = m_members[i];
        m_members.erase(m_members.begin() + i);
        return member;
    }
    void add(Member* member) { m_members.push_back(member); }
    void clear()
    {
        for (Member* member : m_members)
            delete member;
        m_members.clear();
    }
    // Each member's own bounds first; the first copied whole, the others
    // widen them. All 0 without members.
    GeoRect bounds() const
    {
        GeoRect out;
        for (std::size_t i = 0; i < m_members.size(); ++i) {
            m_members[i]->CalcBounds();
            const GeoRect& b = m_members[i]->GetBounds();
            if (i == 0) {
                out = b;
                continue;
            }
            if (b.x0 <= out.x0)
                out.x0 = b.x0;
            if (b.y0 <= out.y0)
                out.y0 = b.y0;
            if (b.x1 >= out.x1)
                out.x1 = b.x1;
            if (b.y1 >= out.y1)
                out.y1 = b.y1;
        }
        return out;
    }
    void setFilterIdx(int index)
    {
        for (Member* member : m_members)
            member->SetFilterIdx(index);
    }
    // Every member, also after one failed.
    bool reproject(const mrc::CProjection* from, const mrc::CProjection* to)
    {
        bool all = true;
        for (Member* member : m_members)
            all = member->Reproject(from, to) && all;
        return all;
    }

private:
    std::vector<Member*> m_members;
};

class FEATUREBASE_EXPORT CMultiPoint : public CGeometry {
public:
    explicit CMultiPoint(const CVectorSource* source = nullptr);
    void CalcBounds() override;
    bool Reproject(const mrc::CProjection* from, const mrc::CProjection* to) override;
    void SetFilterIdx(int index) override;

    int GetPointCount() const { return m_members.count(); }
    // Null at or beyond the count.
    CPoint* GetPoint(unsigned i) const { return m_members.at(i); }
    CPoint* StealPoint(unsigned i) { return m_members.steal(i); }
    // The collection's points (others skipped), members without source and
    // with filter index 0.
    void SetByOgrMultiPoint(const OGRMultiPoint* points);
    // 2.5D; empty members left out.
    OGRMultiPoint* GetOgrMultiPoint() const;

private:
    CMemberList<CPoint> m_members;
};

class FEATUREBASE_EXPORT CMultiLine : public CGeometry {
public:
    explicit CMultiLine(const CVectorSource* source = nullptr);
    void CalcBounds() override;
    bool Reproject(const mrc::CProjection* from, const mrc::CProjection* to) override;
    void SetFilterIdx(int index) override;

    int GetLineCount() const { return m_members.count(); }
    CLine* GetLine(unsigned i) const { return m_members.at(i); }
    CLine* StealLine(unsigned i) { return m_members.steal(i); }
    void SetByOgrMultiLine(const OGRMultiLineString* lines);
    OGRMultiLineString* GetOgrMultiLine() const;

private:
    CMemberList<CLine> m_members;
};

class FEATUREBASE_EXPORT CMultiPolygon : public CGeometry {
public:
    explicit CMultiPolygon(const CVectorSource* source = nullptr);
    void CalcBounds() override;
    bool Reproject(const mrc::CProjection* from, const mrc::CProjection* to) override;
    void SetFilterIdx(int index) override;

    int GetPolygonCount() const { return m_members.count(); }
    CPolygon* GetPolygon(unsigned i) const { return m_members.at(i); }
    CPolygon* StealPolygon(unsigned i) { return m_members.steal(i); }
    void SetByOgrMultiPolygon(const OGRMultiPolygon* polygons);
    // One member; none for null.
    void SetByOgrPolygon(const OGRPolygon* polygon);
    OGRMultiPolygon* GetOgrMultiPolygon() const;

private:
    CMemberList<CPolygon> m_members;
};

// An ordered list of owned geometries (null entries included).
class FEATUREBASE_EXPORT CGeometryArray {
public:
    CGeometryArray() = default;
    CGeometryArray(const CGeometryArray&) = delete;
    CGeometryArray& operator=(const CGeometryArray&) = delete;
    virtual ~CGeometryArray();
    // Appends (null too) and takes ownership; true.
    virtual bool push_back(CGeometry* geometry);

    unsigned size() const { return static_cast<unsigned>(m_items.size()); }
    // Not range-checked.
    CGeometry* operator[](unsigned index) const { return m_items[index]; }
    void clear();
    // Empties the list without deleting: the caller holds the geometries.
    void ReleaseGeometries() { m_items.clear(); }
    // Every geometry, also after one failed; true and nothing touched when
    // from calls to the same projection.
    bool Reproject(const mrc::CProjection* from, const mrc::CProjection* to);

private:
    std::vector<CGeometry*> m_items;
};

// Polygons only: a multi-polygon is taken apart into its members.
class FEATUREBASE_EXPORT CPolygonArray : public CGeometryArray {
public:
    // A multi-polygon: its members appended in order, the emptied
    // multi-polygon deleted, true. A polygon: appended, true. Anything else:
    // false, and it stays the caller's.
    bool push_back(CGeometry* geometry) override;
    // Null when the entry is no polygon; not range-checked.
    CPolygon* operator[](unsigned index) const;
};

}  // namespace vgs
