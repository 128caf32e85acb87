#pragma once
// brn::CRasterLayer: a georeferenced raster drawn into the workspace's view.
// Each draw chooses the pyramid level whose pixel fits the view (a level up
// to 1.4 times finer than the view's pixel is read before the next, coarser
// one), copies it into a working buffer of the view's geometry, and makes an
// RGBA picture transparent outside the raster. RGBA rasters keep their own
// alpha; RGB and 8-bit grey rasters get their alpha from the coverage mask
// (grey shown in all three colour channels); a raster of one float channel
// is an elevation model, coloured and shaded by its brn::CDemRenderer.

#include <BurnKit/Layer.h>

class CGeoRasterSource;

namespace brn {

class BURNKIT_EXPORT CRasterLayer : public CLayer {
public:
    // The factory's creator: 37 for vector file names (".kml", ".dxf",
    // ".shp" at the end, any case); a raster that does not open: 1 or 2000 +
    // the library's code.
    static EErrorCode Create(CLayer** layer, const char* file);
    static bool CanManage(const char* file);
    static const char* GetType() { return "brn::CRasterLayer"; }

    ~CRasterLayer() override;
    EErrorCode Draw(CGeoImgBuffer* stage) override;
    void Destroy() override;
    GeoRect GetBounds() const override;
    EErrorCode GetProjectionCode(int& code) const override;
    EErrorCode GetProjection(const mrc::CProjection** projection) const override;
    EErrorCode HasProjection() const override;
    EErrorCode SetProjection(mrc::CProjection* projection) override;
    // The larger base pixel scale; 22 without source.
    EErrorCode GetMaxResolution(double* resolution) override;
    virtual void SetInterpolation(int interpolation);
    int GetInterpolation() const { return m_interpolation; }

protected:
    // Takes the source over; the layer closes it.
    explicit CRasterLayer(CGeoRasterSource* source);
    void SetType(ELayerType type) { m_type = type; }
    CGeoPixImage* GetScaleAndPyramidLevel(CGeoPixImage* stage, double& wanted);
    // 255 wherever the level lies in the view, 0 elsewhere; the caller owns it.
    CGeoImgBuffer* GetMask(CGeoPixImage* level, CGeoPixImage* stage);
    CGeoImgBuffer* ConvertFormat(CGeoImgBuffer* picture, CGeoImgBuffer* model, EErrorCode& code,
                                 ESectStatus& status);

private:
    // The RGBA picture of an RGB or grey working buffer; null on failure
    // with the code.
    CGeoImgBuffer* ExpandToRgba(CGeoImgBuffer* work, CGeoPixImage* level, CGeoPixImage* stage, EErrorCode& code);

    CGeoRasterSource* m_source;
    int m_interpolation = 2;
};

}  // namespace brn
