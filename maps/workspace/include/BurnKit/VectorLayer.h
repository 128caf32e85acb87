#pragma once
// brn::CVectorLayer: the vector sources of one file (a shapefile, a DXF
// file, the layers of a KML file) drawn with one style. Each draw asks every
// source for the geometries inside the view (converted into the sources'
// projection), brings them into the view's projection and draws them onto a
// transparent picture of the view. The first source's projection stands for
// the layer. The layer owns its sources.

#include <BurnKit/Layer.h>
#include <BurnKit/VectorStyle.h>

#include <vector>

class CVectorSource;

namespace brn {

class BURNKIT_EXPORT CVectorLayer : public CLayer {
public:
    // The factory's creator: 1000 + the source code when the file does not
    // open; else 0, or 3001 when the first source has no EPSG code.
    static EErrorCode Create(CLayer** layer, const char* file);
    static bool CanManage(const char*) { return true; }
    static const char* GetType() { return "brn::CVectorLayer"; }

    ~CVectorLayer() override;
    // A failed source query leaves that source out of the picture, which is
    // still queued; the layer stays invalid and the draw answers 1000 + code.
    EErrorCode Draw(CGeoImgBuffer* stage) override;
    void Destroy() override;
    GeoRect GetBounds() const override;
    EErrorCode GetProjectionCode(int& code) const override;
    EErrorCode GetProjection(const mrc::CProjection** projection) const override;
    EErrorCode HasProjection() const override;
    // Each source gets its own copy; the layer deletes the one given.
    EErrorCode SetProjection(mrc::CProjection* projection) override;
    // 0 and nothing written: a vector layer has no resolution of its own.
    EErrorCode GetMaxResolution(double* resolution) override;
    // Only a brn::CVectorRenderer is taken (and owned); others are deleted.
    void AddRenderer(CRenderer* renderer) override;
    virtual void InitCommon();
    virtual void SetStyle(const SVectorStyle& style);
    virtual SVectorStyle GetStyle() const;

protected:
    explicit CVectorLayer(std::vector<CVectorSource*>& sources);

    std::vector<CVectorSource*> m_sources;
    SVectorStyle m_style;
};

}  // namespace brn
