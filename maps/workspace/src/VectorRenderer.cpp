/*
 * Draws an array of vector geometries into a picture using one style. SetData supplies the array,
 * and Renderer walks it, drops geometries whose bounds miss the picture and sends the rest to a
 * drawing routine by geometry type. Curves are flattened into plain coordinate arrays first,
 * because the picture's drawing calls take raw pointers and counts. Both the data and the style
 * must be present before Renderer can draw.
 */
#include <BurnKit/VectorRenderer.h>

#include <FeatureBase/Geometry.h>
#include <MapImage/GeoImgBuffer.h>

#include <algorithm>
#include <vector>

namespace brn {

namespace {

// Flattens points to x, y, z in sequence, so (1,2,0), (3,4,0) becomes 1,2,0,3,4,0. Callers divide
// the size by 3 to get the point count back.
void ToTriples(const vgs::Curve3d& curve, std::vector<double>& out)
{
    out.clear();
    out.reserve(curve.size() * 3);
    for (const TmplPoint3d<double>& p : curve) {
        out.push_back(p.x);
        out.push_back(p.y);
        out.push_back(p.z);
    }
}

void StyleColor(int r, int g, int b, double out[4])
{
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = 255;
}

// The comparison is inclusive, because a single point has bounds without width or height. A point
// at x = 5 against a view from 0 to 10 gives max 5 <= min 5 and is kept; a strict test would drop
// it.
bool VectorBoundsMeet(const GeoRect& a, const GeoRect& b)
{
    return std::max(a.x0, b.x0) <= std::min(a.x1, b.x1) && std::max(a.y0, b.y0) <= std::min(a.y1, b.y1);
}

}  // namespace

void CVectorRenderer::InitCommon() { m_data = nullptr; }

// Twice the line width, so a width of 3 gives 6; without a style there is no margin.
int CVectorRenderer::GetMargin() { return m_style ? 2 * m_style->lineWidth : 0; }

EErrorCode CVectorRenderer::SetData(vgs::CGeometryArray* data)
{
    // Only the pointer is stored, so the array must stay alive for as long as Renderer may run.
    m_data = data;
    return eNoError;
}

EErrorCode CVectorRenderer::Renderer(CGeoImgBuffer& picture)
{
    if (!m_data || !m_style)
        return eMissingData;
    const GeoRect& view = picture.GetGeoImage()->GetBounds();
    for (unsigned i = 0; i < m_data->size(); ++i) {
        vgs::CGeometry* g = (*m_data)[i];
        if (!g)
            continue;
        // Bounds are compared as they stand, with no reprojection: the geometries must already be
        // in the picture's coordinates.
        if (!VectorBoundsMeet(g->GetBounds(), view))
            continue;
        switch (g->GetType()) {
        case vgs::eGeomPolygon:
            DrawPolygon(static_cast<vgs::CPolygon*>(g), picture);
            break;
        case vgs::eGeomMultiPolygon: {
            auto* m = static_cast<vgs::CMultiPolygon*>(g);
            for (int k = 0; k < m->GetPolygonCount(); ++k)
                DrawPolygon(m->GetPolygon(static_cast<unsigned>(k)), picture);
            break;
        }
        case vgs::eGeomLine:
            DrawLine(static_cast<vgs::CLine*>(g), picture);
            break;
        case vgs::eGeomMultiLine: {
            auto* m = static_cast<vgs::CMultiLine*>(g);
            for (int k = 0; k < m->GetLineCount(); ++k)
                DrawLine(m->GetLine(static_cast<unsigned>(k)), picture);
            break;
        }
        case vgs::eGeomPoint:
        case vgs::eGeomMultiPoint: {
            // Single points and multipoints are gathered into one list so that both go through the
            // same drawing loop; null members of a multipoint are skipped.
            std::vector<TmplPoint3d<double>> points;
            if (g->GetType() == vgs::eGeomPoint) {
                points.push_back(static_cast<vgs::CPoint*>(g)->GetPoint());
            } else {
                auto* m = static_cast<vgs::CMultiPoint*>(g);
                for (int k = 0; k < m->GetPointCount(); ++k)
                    if (vgs::CPoint* p = m->GetPoint(static_cast<unsigned>(k)))
                        points.push_back(p->GetPoint());
            }
            double color[4];
            StyleColor(m_style->pointRed, m_style->pointGreen, m_style->pointBlue, color);
            for (const TmplPoint3d<double>& p : points) {
                double xyz[3] = {p.x, p.y, p.z};
                picture.DrawPoints(xyz, 1, 3, m_style->pointSize, color);
            }
            break;
        }
        default:
            break;
        }
    }
    return eNoError;
}

EErrorCode CVectorRenderer::DrawPolygon(vgs::CPolygon* polygon, CGeoImgBuffer& picture)
{
    if (!polygon || !m_style)
        return eNotOfThisKind;
    std::vector<double> outer;
    ToTriples(polygon->GetExternalCurve(), outer);
    const std::vector<vgs::Curve3d>& holeCurves = polygon->GetHoles();
    // Sized once up front and not resized later, since holePointers keeps addresses into these
    // buffers until the draw call returns.
    std::vector<std::vector<double>> holes(holeCurves.size());
    std::vector<const double*> holePointers;
    std::vector<int> holeCounts;
    for (std::size_t h = 0; h < holeCurves.size(); ++h) {
        ToTriples(holeCurves[h], holes[h]);
        holePointers.push_back(holes[h].data());
        holeCounts.push_back(static_cast<int>(holeCurves[h].size()));
    }
    double vertexColor[4], lineColor[4], fillColor[4];
    StyleColor(m_style->pointRed, m_style->pointGreen, m_style->pointBlue, vertexColor);
    StyleColor(m_style->lineRed, m_style->lineGreen, m_style->lineBlue, lineColor);
    StyleColor(m_style->fillRed, m_style->fillGreen, m_style->fillBlue, fillColor);
    // A polygon without holes passes null arrays with a count of 0. The 3 after the hole count is
    // the number of doubles per point, matching ToTriples.
    picture.DrawPolygon(outer.data(), static_cast<int>(outer.size() / 3),
                        holePointers.empty() ? nullptr : holePointers.data(),
                        holeCounts.empty() ? nullptr : holeCounts.data(), static_cast<int>(holePointers.size()), 3,
                        m_style->showVertices != 0, m_style->fill != 0, m_style->lineWidth, m_style->pointSize,
                        vertexColor, lineColor, fillColor);
    return eNoError;
}

EErrorCode CVectorRenderer::DrawLine(vgs::CLine* line, CGeoImgBuffer& picture)
{
    if (!line || !m_style)
        return eNotOfThisKind;
    std::vector<double> points;
    ToTriples(line->GetCurve(), points);
    double color[4];
    StyleColor(m_style->lineRed, m_style->lineGreen, m_style->lineBlue, color);
    picture.DrawPolyline(points.data(), static_cast<int>(points.size() / 3), 3, color, m_style->lineWidth);
    return eNoError;
}

}  // namespace brn
