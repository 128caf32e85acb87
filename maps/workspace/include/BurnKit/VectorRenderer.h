#pragma once
// brn::CVectorRenderer: draws the geometries of one query (polygons with
// their holes, lines, points) into a layer's picture with the layer's
// style, through the drawing buffer's vector operations. The style and the
// geometries are the layer's; the renderer only points at them.

#include <BurnKit/Renderer.h>
#include <BurnKit/VectorStyle.h>

namespace vgs {
class CGeometryArray;
class CLine;
class CPolygon;
}  // namespace vgs

namespace brn {

class BURNKIT_EXPORT CVectorRenderer : public CRenderer {
public:
    CVectorRenderer() = default;
    CVectorRenderer(const CVectorRenderer&) = default;
    CVectorRenderer& operator=(const CVectorRenderer&) = default;

    void InitCommon() override;
    // 16 without data; geometries whose bounds miss the picture are skipped.
    EErrorCode Renderer(CGeoImgBuffer& picture) override;
    // Twice the line width.
    int GetMargin() override;
    virtual EErrorCode SetData(vgs::CGeometryArray* data);

    void SetStyle(SVectorStyle* style) { m_style = style; }
    EErrorCode DrawPolygon(vgs::CPolygon* polygon, CGeoImgBuffer& picture);
    EErrorCode DrawLine(vgs::CLine* line, CGeoImgBuffer& picture);

private:
    SVectorStyle* m_style = nullptr;
    vgs::CGeometryArray* m_data = nullptr;
};

}  // namespace brn
