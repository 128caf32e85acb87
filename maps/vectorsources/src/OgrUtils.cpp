/*
 * Converts between OGR geometries and plain coordinate curves, and runs planar tests on raw
 * coordinate arrays. Reading goes through the templates lineInto and polygonInto, writing mostly
 * through ogrFillLine, ogrRing and polygonOf. OGR objects that are returned are new and belong to
 * the caller. The array functions take n points that lie s doubles apart, each starting with x and
 * y, so s is 2 for flat points and 3 for points with z.
 */
#include <FeatureBase/OgrUtils.h>

#include <cpl_error.h>
#include <ogr_geometry.h>

#include <algorithm>
#include <memory>

namespace {

// The element type of the curve picks the overload, so one lineInto serves both flat curves and
// curves with z.
void readPoint(const OGRSimpleCurve* line, int i, TmplPoint<double>& p) { p = {line->getX(i), line->getY(i)}; }
void readPoint(const OGRSimpleCurve* line, int i, TmplPoint3d<double>& p)
{
    p = {line->getX(i), line->getY(i), line->getZ(i)};
}

// Sized once, then filled in place: for std::vector and the vgs curves.
template <class Curve>
void lineInto(const OGRSimpleCurve* line, Curve& curve)
{
    const int count = line->getNumPoints();
    curve.resize(static_cast<unsigned>(count));
    for (int i = 0; i < count; ++i)
        readPoint(line, i, curve[static_cast<unsigned>(i)]);
}

template <class Curve, class CurveSet>
void polygonInto(const OGRPolygon* polygon, Curve& exterior, CurveSet& holes)
{
    // Cleared first because a polygon without an exterior ring skips lineInto, which would leave
    // the points of an earlier use.
    exterior.clear();
    if (const OGRLinearRing* ring = polygon->getExteriorRing())
        lineInto(ring, exterior);
    const int count = polygon->getNumInteriorRings();
    holes.resize(static_cast<unsigned>(count));
    for (int i = 0; i < count; ++i)
        lineInto(polygon->getInteriorRing(i), holes[static_cast<unsigned>(i)]);
}

// The polygon takes over the ring. Unless flat is set it is marked as 3D, even if each z is 0.
OGRPolygon* polygonOf(OGRLinearRing* ring, bool flat)
{
    auto* polygon = new OGRPolygon;
    polygon->addRingDirectly(ring);
    if (flat)
        polygon->flattenTo2D();
    else
        polygon->set3D(TRUE);
    return polygon;
}

void ogrFillLine(OGRLineString* line, const UOgrUtils::Curve3d& curve)
{
    line->setNumPoints(static_cast<int>(curve.size()));
    for (std::size_t i = 0; i < curve.size(); ++i)
        line->setPoint(static_cast<int>(i), curve[i].x, curve[i].y, curve[i].z);
}

OGRLinearRing* ogrRing(const UOgrUtils::Curve3d& curve)
{
    auto* ring = new OGRLinearRing;
    ogrFillLine(ring, curve);
    // Repeats the first point at the end if the ring is open: three corners become four points,
    // and a closed ring stays as it is.
    ring->closeRings();
    return ring;
}

}  // namespace

TmplPoint3d<double> UOgrUtils::OGRPointToPoint3d(const OGRPoint* point)
{
    return TmplPoint3d<double>(point->getX(), point->getY(), point->getZ());
}

void UOgrUtils::OGRLineStringToCurve2D(const OGRLineString* line, vgs::CCurve2d& curve) { lineInto(line, curve); }
void UOgrUtils::OGRLineStringToCurve3D(const OGRLineString* line, vgs::CCurve3d& curve) { lineInto(line, curve); }
void UOgrUtils::OGRLineStringToCurve3D(const OGRLineString* line, Curve3d& curve) { lineInto(line, curve); }

void UOgrUtils::OGRPolygonToCurves2D(const OGRPolygon* polygon, vgs::CCurve2d& exterior, vgs::CCurveSet2d& holes)
{
    polygonInto(polygon, exterior, holes);
}

void UOgrUtils::OGRPolygonToCurves3D(const OGRPolygon* polygon, vgs::CCurve3d& exterior, vgs::CCurveSet3d& holes)
{
    polygonInto(polygon, exterior, holes);
}

void UOgrUtils::OGRPolygonToCurves3D(const OGRPolygon* polygon, Curve3d& exterior, CurveSet3d& holes)
{
    polygonInto(polygon, exterior, holes);
}

OGRLineString* UOgrUtils::Curve2dToOGRLineString(const Curve2d& curve)
{
    auto* line = new OGRLineString;
    for (const TmplPoint<double>& p : curve)
        line->addPoint(p.x, p.y);
    return line;
}

OGRLinearRing* UOgrUtils::Curve2dToOGRLinearRing(const Curve2d& curve, bool reversed)
{
    auto* ring = new OGRLinearRing;
    const int n = static_cast<int>(curve.size());
    ring->setNumPoints(n);
    // Reversed, point i goes to slot n - 1 - i: A B C is stored as C B A, and closing the ring
    // then adds C.
    for (int i = 0; i < n; ++i)
        ring->setPoint(reversed ? n - 1 - i : i, curve[static_cast<std::size_t>(i)].x,
                       curve[static_cast<std::size_t>(i)].y);
    ring->closeRings();
    return ring;
}

OGRPolygon* UOgrUtils::Curve2dToOGRPolygon(const Curve2d& curve, bool flat)
{
    auto* ring = new OGRLinearRing;
    for (const TmplPoint<double>& p : curve)
        ring->addPoint(p.x, p.y, 0);
    ring->closeRings();
    return polygonOf(ring, flat);
}

OGRLineString* UOgrUtils::Curve3dToOGRLineString(const Curve3d& curve)
{
    auto* line = new OGRLineString;
    ogrFillLine(line, curve);
    line->set3D(TRUE);
    return line;
}

OGRMultiLineString* UOgrUtils::CurveSet3dToOGRMultiLineString(const CurveSet3d& curves)
{
    auto* multi = new OGRMultiLineString;
    for (const Curve3d& curve : curves)
        multi->addGeometryDirectly(Curve3dToOGRLineString(curve));
    multi->set3D(TRUE);
    return multi;
}

OGRPolygon* UOgrUtils::CurvesToOGRPolygon(const Curve3d& outer, const CurveSet3d& holes, bool flat)
{
    OGRPolygon* polygon = polygonOf(ogrRing(outer), flat);
    for (const Curve3d& hole : holes)
        polygon->addRingDirectly(ogrRing(hole));
    // The hole rings carry z and were added after polygonOf had flattened the polygon, so it has
    // to be flattened once more.
    if (flat)
        polygon->flattenTo2D();
    return polygon;
}

OGRMultiPolygon* UOgrUtils::CurveSet3dToOGRMultiPolygon(const CurveSet3d& outers, const std::vector<CurveSet3d>& holes,
                                                        bool flat)
{
    auto* multi = new OGRMultiPolygon;
    static const CurveSet3d none;
    // The list of hole sets may be shorter than the list of outer rings: with three outers and one
    // set, the second and third polygon get no holes.
    for (std::size_t i = 0; i < outers.size(); ++i)
        multi->addGeometryDirectly(CurvesToOGRPolygon(outers[i], i < holes.size() ? holes[i] : none, flat));
    multi->set3D(TRUE);
    return multi;
}

OGRPolygon* UOgrUtils::GeoRectToOGRPolygon(const GeoRect& rect)
{
    // Sorting the corners lets a rectangle with swapped sides give the same polygon.
    const double x0 = std::min(rect.x0, rect.x1), x1 = std::max(rect.x0, rect.x1);
    const double y0 = std::min(rect.y0, rect.y1), y1 = std::max(rect.y0, rect.y1);
    return Curve2dToOGRPolygon({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}, true);
}

// Joins the exterior rings of all members, then cuts out all their holes. As the holes come last,
// a hole of one member also cuts into another member that covers it. The caller owns the result,
// which is null for null input, for a member without exterior ring, for no members at all or when
// an OGR operation fails.
OGRGeometry* UOgrUtils::RegularizePolygon(const OGRGeometry* geometry)
{
    if (!geometry)
        return nullptr;
    std::vector<const OGRPolygon*> members;
    // The type is compared without flattening, so 2.5D polygons get null as well.
    const auto type = static_cast<int>(geometry->getGeometryType());
    if (type == wkbPolygon) {
        members.push_back(geometry->toPolygon());
    } else if (type == wkbMultiPolygon) {
        const OGRMultiPolygon* multi = geometry->toMultiPolygon();
        for (int i = 0; i < multi->getNumGeometries(); ++i)
            members.push_back(multi->getGeometryRef(i));
    } else {
        return nullptr;
    }
    std::vector<const OGRLinearRing*> outers, inners;
    for (const OGRPolygon* p : members) {
        if (!p->getExteriorRing())
            return nullptr;
        outers.push_back(p->getExteriorRing());
    }
    for (const OGRPolygon* p : members)
        for (int i = 0; i < p->getNumInteriorRings(); ++i)
            inners.push_back(p->getInteriorRing(i));
    if (outers.empty())
        return nullptr;
    auto* first = new OGRPolygon;
    first->addRingDirectly(outers[0]->clone());
    std::unique_ptr<OGRGeometry> result(new OGRMultiPolygon);
    static_cast<OGRMultiPolygon*>(result.get())->addGeometryDirectly(first);
    // Union gives null on failure, which ends the loop. The new geometry is computed before reset
    // deletes the old one it is made from.
    for (std::size_t i = 1; i < outers.size() && result; ++i) {
        OGRPolygon piece;
        piece.addRingDirectly(outers[i]->clone());
        result.reset(result->Union(&piece));
    }
    for (const OGRLinearRing* inner : inners) {
        if (!result)
            break;
        // Inner rings usually wind against the outer one. Turned round, the copy can serve as the
        // exterior of a polygon to subtract.
        std::unique_ptr<OGRLinearRing> reversed(inner->clone());
        reversed->reverseWindingOrder();
        OGRPolygon hole;
        hole.addRingDirectly(reversed.release());
        result.reset(result->Difference(&hole));
    }
    return result.release();
}

// Computes a winding number by following a ray from the point towards larger x and adding 1 or -1
// for each edge that crosses it, depending on direction. For the square (0,0) (0,2) (2,2) (2,0)
// and the point (1, 1), the left edge lies behind the point and the right edge counts -1, so the
// point is inside.
bool UOgrUtils::PointIsInside(const double* a, int n, int s, double x, double y)
{
    if (!a || n <= 0)
        return false;
    // Starting from the last point covers the closing edge, so the ring may be open or closed. A
    // repeated end point just adds an edge of no length, which crosses nothing.
    double px = a[(n - 1) * s], py = a[(n - 1) * s + 1];
    // A vertex exactly at height y falls on one fixed side, so two edges that meet there and pass
    // through the ray count once.
    bool previousBelow = y <= py;
    int winding = 0;
    for (int i = 0; i < n; ++i) {
        const double cx = a[i * s], cy = a[i * s + 1];
        const bool currentBelow = y <= cy;
        if (previousBelow != currentBelow) {
            bool counts = false;
            // An edge with both ends on one side of x is settled without a division. Otherwise the
            // crossing is computed, and py - cy cannot be 0 because the ends lie on different
            // sides of y.
            if (x <= px && x <= cx)
                counts = true;
            else if (x > px && x > cx)
                counts = false;
            else
                counts = x <= cx - (cy - y) * (px - cx) / (py - cy);
            if (counts)
                winding += previousBelow ? -1 : 1;
        }
        px = cx;
        py = cy;
        previousBelow = currentBelow;
    }
    return winding != 0;
}

// Compares exactly, with no tolerance. The edge from the last point back to the first is not
// tested, so a ring has to repeat its first point to have it covered.
bool UOgrUtils::PointIsOnBorder(const double* a, int n, int s, double x, double y)
{
    if (!a || n <= 0)
        return false;
    for (int i = 0; i < n; ++i)
        if (a[i * s] == x && a[i * s + 1] == y)
            return true;
    for (int j = 1; j < n; ++j) {
        const double px = a[(j - 1) * s], py = a[(j - 1) * s + 1];
        const double rx = a[j * s], ry = a[j * s + 1];
        const double dx = rx - px, dy = ry - py;
        // The two products differ in sign when the point lies between the ends, measured along the
        // edge. For the edge (0,0) to (4,0) and the point (1, 0) they are -12 and 4, and the cross
        // product 0 puts the point on the line.
        const double toR = dx * (x - rx) + dy * (y - ry);
        const double toP = dx * (x - px) + dy * (y - py);
        if (toR * toP < 0 && dx * (y - py) - dy * (x - px) == 0)
            return true;
    }
    return false;
}

// PointIsInside alone splits the border: in the square (0,0) (0,2) (2,2) (2,0) it counts (2, 1) as
// inside but (0, 1) as outside. The second test brings in the rest.
bool UOgrUtils::PointIsInsideOrOnBorder(const double* a, int n, int s, double x, double y)
{
    return PointIsInside(a, n, s, x, y) || PointIsOnBorder(a, n, s, x, y);
}

// Sums the trapezoids under the edges, including the one from last to first point. With y pointing
// up, clockwise rings are positive: (0,0) (0,2) (2,2) (2,0) sums to 8 and gives 4, the reverse
// order gives -4.
double UOgrUtils::CalcCurveArea(const double* a, int n, int s)
{
    if (!a || n <= 0)
        return 0;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const int p = i == 0 ? n - 1 : i - 1;
        sum += (a[p * s + 1] + a[i * s + 1]) * (a[i * s] - a[p * s]);
    }
    return sum * 0.5;
}

// With y pointing up, 1 means clockwise and -1 counter-clockwise. 0 stands for no points or no net
// area.
int UOgrUtils::GetOrientation(const double* a, int n, int s)
{
    const double area = CalcCurveArea(a, n, s);
    return area > 0 ? 1 : area < 0 ? -1 : 0;
}

// The text belongs to CPL and may change with the next error on this thread, so copy it if it has
// to last.
const char* UOgrUtils::GetLastErrorMsg() { return CPLGetLastErrorMsg(); }
