#pragma once
// brn::CDemRenderer: an elevation raster (one channel of 32-bit float
// heights, metres) shown as a hill-shaded colour relief: a colour from a
// ramp with linear interpolation, darkened by the raster library's hill
// shade (base 80, exaggeration 0.8). Heights of -32767 or less have no data
// and stay transparent. The height data carries a border of 4 pixels on
// every side so the shading reads real neighbours at the picture's edges.

#include <BurnKit/Renderer.h>

#include <vector>

namespace brn {

class BURNKIT_EXPORT CDemRenderer : public CRenderer {
public:
    CDemRenderer();
    CDemRenderer(const CDemRenderer&) = default;
    CDemRenderer& operator=(const CDemRenderer&) = default;

    // The default ramp of 12 entries; no height data.
    void InitCommon() override;
    EErrorCode Renderer(CGeoImgBuffer& picture) override;
    int GetMargin() override { return 4; }
    // Not owned; the pixel size becomes the larger of its pixel scales.
    virtual EErrorCode SetData(CGeoImgBuffer* heights);
    // heights ascend strictly (not checked); colours packed red + 256 green +
    // 65536 blue.
    virtual EErrorCode SetHeightMap(const float* heights, const int* colours, int count);

    // 0x00FFFFFF for 4 channels, else dark grey 0x555555.
    int GetNullPixel(int channels) const;
    // The ramp colour of a height; hint: where the previous search ended.
    int Height2Color(int& hint, float height, int& red, int& green, int& blue, int& channels) const;

    std::size_t GetStepCount() const { return m_steps.size(); }

private:
    CGeoImgBuffer* m_heights = nullptr;
    double m_pixelSize = 0;
    std::vector<float> m_rampHeights;
    std::vector<int> m_rampColours;
    std::vector<float> m_steps;
};

}  // namespace brn
