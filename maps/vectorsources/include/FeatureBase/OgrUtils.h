#pragma once
// UOgrUtils: conversions between the map stack's point lists and OGR's
// geometries, the regularisation of polygon rings, and planar tests on
// rings given as coordinate arrays (point i at a[i * s], a[i * s + 1]).
// Every OGR geometry returned is new and belongs to the caller (destroy it
// through OGRGeometryFactory). OGR arguments must not be null.

#include <FeatureBase/Curve2d.h>
#include <FeatureBase/Curve3d.h>
#include <FeatureBase/FeatureBaseExport.h>
#include <Mercaton/GeoRect.h>
#include <Mercaton/TmplPoint.h>
#include <Mercaton/TmplPoint3d.h>

#include <vector>

class OGRGeometry;
class OGRLineString;
class OGRLinearRing;
class OGRMultiLineString;
class OGRMultiPolygon;
class OGRPoint;
class OGRPolygon;

class FEATUREBASE_EXPORT UOgrUtils {
public:
    using Curve2d = std::vector<TmplPoint<double>>;
    using Curve3d = std::vector<TmplPoint3d<double>>;
    using CurveSet3d = std::vector<Curve3d>;

    // From OGR: the curve resized to the line's point count, then point i
    // set from OGR point i (z dropped in 2D). A polygon gives its exterior
    // ring (empty when it has none) and one list per interior ring.
    static TmplPoint3d<double> OGRPointToPoint3d(const OGRPoint* point);
    static void OGRLineStringToCurve2D(const OGRLineString* line, vgs::CCurve2d& curve);
    static void OGRLineStringToCurve3D(const OGRLineString* line, vgs::CCurve3d& curve);
    static void OGRLineStringToCurve3D(const OGRLineString* line, Curve3d& curve);
    static void OGRPolygonToCurves2D(const OGRPolygon* polygon, vgs::CCurve2d& exterior, vgs::CCurveSet2d& holes);
    static void OGRPolygonToCurves3D(const OGRPolygon* polygon, vgs::CCurve3d& exterior, vgs::CCurveSet3d& holes);
    static void OGRPolygonToCurves3D(const OGRPolygon* polygon, Curve3d& exterior, CurveSet3d& holes);

    // 2D: a line string; a linear ring (reversed: point i at n - 1 - i),
    // closed; a polygon of one closed ring with z 0, 2.5D unless flat.
    static OGRLineString* Curve2dToOGRLineString(const Curve2d& curve);
    static OGRLinearRing* Curve2dToOGRLinearRing(const Curve2d& curve, bool reversed);
    static OGRPolygon* Curve2dToOGRPolygon(const Curve2d& curve, bool flat);

    // 2.5D line string, multi-line string, polygon and multi-polygon
    // (polygons of type 3 when flat); rings closed.
    static OGRLineString* Curve3dToOGRLineString(const Curve3d& curve);
    static OGRMultiLineString* CurveSet3dToOGRMultiLineString(const CurveSet3d& curves);
    static OGRPolygon* CurvesToOGRPolygon(const Curve3d& outer, const CurveSet3d& holes, bool flat);
    // holes needs an entry for every outer list.
    static OGRMultiPolygon* CurveSet3dToOGRMultiPolygon(const CurveSet3d& outers, const std::vector<CurveSet3d>& holes,
                                                        bool flat);
    // The ring (min x, min y), (min x, max y), (max x, max y), (max x, min y), closed, z 0.
    static OGRPolygon* GeoRectToOGRPolygon(const GeoRect& rect);

    // A polygon or multi-polygon merged into one clean area: the union of
    // the outer rings minus every hole; null for other types or when OGR
    // cannot compute a step.
    static OGRGeometry* RegularizePolygon(const OGRGeometry* geometry);

    // Nonzero winding; no tolerance. The ring need not be closed.
    static bool PointIsInside(const double* a, int n, int s, double x, double y);
    // Exact: on a vertex, or strictly between the ends of an edge of a closed ring.
    static bool PointIsOnBorder(const double* a, int n, int s, double x, double y);
    static bool PointIsInsideOrOnBorder(const double* a, int n, int s, double x, double y);
    // Signed area: positive for clockwise rings (x right, y up).
    static double CalcCurveArea(const double* a, int n, int s);
    // 1, -1 or 0 by the sign of the area.
    static int GetOrientation(const double* a, int n, int s);
    // GDAL's last error text.
    static const char* GetLastErrorMsg();
};
