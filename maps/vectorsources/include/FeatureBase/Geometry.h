#pragma once
// The vector geometry model that sources read into: points, lines,
// polygons and their collections, each with its bounding rectangle, the
// source that made it and the index of the source filter that selected it.
// Filled from OGR geometries, which are only read. Collections own their
// members. Coordinates are those of the source's projection.

#include <FeatureBase/FeatureBaseExport.h>
#include <Mercaton/TmplPoint3d.h>
#include <Mercaton/GeoRect.h>

#include <vector>

class CVectorSource;
class OGRLineString;
class OGRMultiLineString;
class OGRMultiPoint;
class OGRMultiPolygon;
class OGRPoint;
class OGRPolygon;

namespace vgs {

enum EGeometryType {
    eGeomPolygon = 1,
    eGeomMultiPolygon = 2,
    eGeomLine = 3,
    eGeomMultiLine = 4,
    eGeomPoint = 5,
    eGeomMultiPoint = 6,
};

using Curve3d = std::vector<TmplPoint3d<double>>;

class FEATUREBASE_EXPORT CGeometry {
public:
    CGeometry(const CGeometry&) = delete;
    CGeometry& operator=(const CGeometry&) = delete;

    // Bounds from the content; all 0 for an empty geometry.
    virtual void CalcBounds() = 0;
    virtual void SetFilterIdx(int index) { m_filterIdx = index; }
    virtual ~CGeometry();

    EGeometryType GetType() const { return m_type; }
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
    // x is NaN while the point is empty.
    TmplPoint3d<double> GetPoint() const { return m_point; }
    void SetPoint(const TmplPoint3d<double>& point);
    // Null makes the point empty.
    void SetByOgrPoint(const OGRPoint* point);

private:
    TmplPoint3d<double> m_point;
};

class FEATUREBASE_EXPORT CLine : public CGeometry {
public:
    explicit CLine(const CVectorSource* source = nullptr);
    void CalcBounds() override;
    const Curve3d& GetCurve() const { return m_curve; }
    void SetByOgrLine(const OGRLineString* line);

private:
    Curve3d m_curve;
};

class FEATUREBASE_EXPORT CPolygon : public CGeometry {
public:
    explicit CPolygon(const CVectorSource* source = nullptr);
    // Over the outer ring only.
    void CalcBounds() override;
    const Curve3d& GetExternalCurve() const { return m_external; }
    const std::vector<Curve3d>& GetHoles() const { return m_holes; }
    void SetByOgrPolygon(const OGRPolygon* polygon);

private:
    Curve3d m_external;
    std::vector<Curve3d> m_holes;
};

// Members of a collection carry no source; the filter index passes to them.
template <class Member>
class FEATUREBASE_EXPORT CMultiGeometry : public CGeometry {
public:
    ~CMultiGeometry() override;
    void CalcBounds() override;
    void SetFilterIdx(int index) override;
    int GetCount() const { return static_cast<int>(m_members.size()); }
    Member* GetMember(unsigned index) const { return index < m_members.size() ? m_members[index] : nullptr; }
    Member* StealMember(unsigned index);
    void Clear();

protected:
    CMultiGeometry(EGeometryType type, const CVectorSource* source) : CGeometry(type, source) {}
    std::vector<Member*> m_members;
};

class FEATUREBASE_EXPORT CMultiPoint : public CMultiGeometry<CPoint> {
public:
    explicit CMultiPoint(const CVectorSource* source = nullptr);
    int GetPointCount() const { return GetCount(); }
    CPoint* GetPoint(unsigned index) const { return GetMember(index); }
    CPoint* StealPoint(unsigned index) { return StealMember(index); }
    void SetByOgrMultiPoint(const OGRMultiPoint* points);
};

class FEATUREBASE_EXPORT CMultiLine : public CMultiGeometry<CLine> {
public:
    explicit CMultiLine(const CVectorSource* source = nullptr);
    int GetLineCount() const { return GetCount(); }
    CLine* GetLine(unsigned index) const { return GetMember(index); }
    CLine* StealLine(unsigned index) { return StealMember(index); }
    void SetByOgrMultiLine(const OGRMultiLineString* lines);
};

class FEATUREBASE_EXPORT CMultiPolygon : public CMultiGeometry<CPolygon> {
public:
    explicit CMultiPolygon(const CVectorSource* source = nullptr);
    int GetPolygonCount() const { return GetCount(); }
    CPolygon* GetPolygon(unsigned index) const { return GetMember(index); }
    CPolygon* StealPolygon(unsigned index) { return StealMember(index); }
    void SetByOgrMultiPolygon(const OGRMultiPolygon* polygons);
    // One member.
    void SetByOgrPolygon(const OGRPolygon* polygon);
};

extern template class CMultiGeometry<CPoint>;
extern template class CMultiGeometry<CLine>;
extern template class CMultiGeometry<CPolygon>;

// An ordered list of owned geometries.
class FEATUREBASE_EXPORT CGeometryArray {
public:
    CGeometryArray() = default;
    CGeometryArray(const CGeometryArray&) = delete;
    CGeometryArray& operator=(const CGeometryArray&) = delete;
    virtual ~CGeometryArray();
    // Takes ownership; false (and the geometry deleted) for null.
    virtual bool push_back(CGeometry* geometry);

    unsigned size() const { return static_cast<unsigned>(m_items.size()); }
    CGeometry* operator[](unsigned index) const { return m_items[index]; }
    void clear();
    // Empties the list without deleting: the caller holds the geometries.
    void ReleaseGeometries() { m_items.clear(); }

private:
    std::vector<CGeometry*> m_items;
};

}  // namespace vgs
