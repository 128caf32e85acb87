#pragma once
// A layer type of the tests: a solid RGBA colour over given bounds in
// EPSG:4326, counting how often it renders. Registered under names that
// sort before the library's own types, so the factory asks it first.
#include <BurnKit/GeoPixImagePool.h>
#include <BurnKit/Layer.h>
#include <BurnKit/LayerFactory.h>
#include <BurnKit/Workspace.h>

#include <MapImage/GeoImgBuffer.h>
#include <Mercaton/Projection.h>
#include <PixStore/ImageSupport.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace burnkit_test {

class FakeLayer : public brn::CLayer {
public:
    explicit FakeLayer(std::uint32_t rgba)
        : brn::CLayer(brn::eLayerImage), m_rgba(rgba), m_projection(mrc::CProjection::CreateFromEpsgCode(4326))
    {
        InitCommon();
    }
    brn::EErrorCode Draw(CGeoImgBuffer* stage) override
    {
        if (failCode != brn::eNoError)
            return failCode;
        if (!m_invalid)
            if (CGeoImgBuffer* kept = GetImageFromCache(stage->GetGeoImage()->GetBounds(), stage->GetGeoImage()))
                return QueuePicture(kept);
        CGeoImgBuffer* picture = m_workspace->GetGeoImagePool()->GetGeoPixImage(
            wrongSize ? 1 : stage->Width(), wrongSize ? 1 : stage->Height(), stage->GetGeoImage());
        std::uint32_t value = m_rgba;
        SImageSupport::FastImageSet(picture->GetGeoImage(), &value, nullptr, pxs::eChannelAll, nullptr);
        ++renders;
        return QueuePicture(picture);
    }
    void Destroy() override { delete this; }
    GeoRect GetBounds() const override { return bounds; }
    brn::EErrorCode GetProjectionCode(int& code) const override
    {
        code = 4326;
        return brn::eNoError;
    }
    brn::EErrorCode GetProjection(const mrc::CProjection** projection) const override
    {
        *projection = m_projection.get();
        return brn::eNoError;
    }
    brn::EErrorCode HasProjection() const override { return brn::eNoError; }
    brn::EErrorCode SetProjection(mrc::CProjection* projection) override
    {
        m_projection.reset(projection);
        return brn::eNoError;
    }
    bool HasKeptPicture() const { return m_keptPicture != nullptr; }

    int renders = 0;
    brn::EErrorCode failCode = brn::eNoError;
    bool wrongSize = false;  // queues a picture that cannot be composed
    GeoRect bounds{-180, -90, 180, 90};

private:
    std::uint32_t m_rgba;
    std::unique_ptr<mrc::CProjection> m_projection;
};

// Memory order R, G, B, A as one little-endian word.
inline std::uint32_t Rgba(int r, int g, int b, int a)
{
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16 |
           static_cast<std::uint32_t>(a) << 24;
}

inline int gSecondTypeCalls = 0;

// "fake:<hex RGBA word>" makes a layer (0); "warn:" a layer with 3001;
// "err:" an error 2004 and no layer; other names are not of this type.
inline brn::EErrorCode CreateFirstTestLayer(brn::CLayer** layer, const char* file)
{
    const std::string name = file ? file : "";
    if (name.rfind("fake:", 0) == 0) {
        *layer = new FakeLayer(static_cast<std::uint32_t>(std::strtoul(name.c_str() + 5, nullptr, 16)));
        return brn::eNoError;
    }
    if (name.rfind("warn:", 0) == 0) {
        *layer = new FakeLayer(Rgba(0, 0, 0, 255));
        return brn::eWarnProjectionMissing;
    }
    if (name.rfind("err:", 0) == 0)
        return static_cast<brn::EErrorCode>(2004);
    return brn::eNotOfThisKind;
}

// Takes what the first type refused with an error.
inline brn::EErrorCode CreateSecondTestLayer(brn::CLayer** layer, const char* file)
{
    ++gSecondTypeCalls;
    if (std::string(file ? file : "").rfind("err:", 0) == 0) {
        *layer = new FakeLayer(Rgba(1, 2, 3, 255));
        return brn::eNoError;
    }
    return brn::eNotOfThisKind;
}

inline void RegisterTestTypes()
{
    brn::CLayerFactory::Register("brn::ATestLayer", &CreateFirstTestLayer);
    brn::CLayerFactory::Register("brn::BTestLayer", &CreateSecondTestLayer);
}

inline std::string FakeName(std::uint32_t rgba)
{
    char text[32];
    std::snprintf(text, sizeof text, "fake:%08x", rgba);
    return text;
}

inline FakeLayer* AsFake(brn::CWorkspace& ws, const std::string& id)
{
    return dynamic_cast<FakeLayer*>(ws.GetLayer(id));
}

// Pixel (x, y) of the drawn picture as a word.
inline std::uint32_t DrawnPixel(brn::CWorkspace& ws, int x, int y)
{
    char* rows = nullptr;
    int w = 0, h = 0;
    if (ws.GetDrawnImage(&rows, w, h) != brn::eNoError || x < 0 || y < 0 || x >= w || y >= h)
        return 0xDEADBEEF;
    std::uint32_t v;
    std::memcpy(&v, rows + (static_cast<std::ptrdiff_t>(y) * w + x) * 4, 4);
    return v;
}

// A raster layer's coverage comes from a forced remap of a tiled image,
// and a tiled source's remap leaves the two outer pixels on each of its
// edges undrawn: pixel (x, y) of a w x h raster drawn one to one.
inline bool OnUndrawnRim(int x, int y, int w, int h) { return x < 2 || y < 2 || x >= w - 2 || y >= h - 2; }

}  // namespace burnkit_test
