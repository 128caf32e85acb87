/*
 * Keeps rasters in byte vectors and passes them off as opened files. A test stores a builder under
 * a key in MemoryRasters(); OpenMemoryRaster cuts the "mem:" prefix, finds the key and runs the
 * builder, which adds levels from finest to coarsest and fills them through Data. The registry and
 * the open counter are inline, so the sources of one program share a single copy of each, and
 * registered keys outlast the test that set them.
 */
#pragma once
// Rasters of the tests held in memory: a base image and reduced levels,
// each a one-block georeferenced image with a linear georeference, opened
// by the raster layer through the tests' opener under names "mem:<key>".
#include <BurnKit/RasterLayerSource.h>

#include <MapImage/GeoPixImage.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/Projection.h>
#include <Mercaton/ProjectionImpl.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace burnkit_test {

struct MemoryLevel {
    std::vector<unsigned char> data;
    // Declared after the bytes so that it is destroyed before them: it was built on a pointer into
    // data, which must not be resized either.
    std::unique_ptr<CGeoPixImage> image;
};

class MemoryRaster : public brn::CRasterLayerSource {
public:
    // Level 0 first; every level shares the projection.
    MemoryRaster(int epsg) : m_epsg(epsg) {}

    // A level of w x h pixels whose upper-left corner is (x, y), pixel s.
    CGeoPixImage* AddLevel(int w, int h, pxs::EPixelChannelDepth depth, int channels, pxs::EColorModel model,
                           double x, double y, double s)
    {
        auto level = std::make_unique<MemoryLevel>();
        // The enum value of the depth is multiplied in as the bytes of one sample.
        level->data.assign(static_cast<std::size_t>(w) * h * channels * static_cast<int>(depth), 0);
        level->image = std::make_unique<CGeoPixImage>(TmplRect<int>(0, 0, w, h), pxs::eRasterPixelIsArea, depth,
                                                      channels, model, level->data.data(),
                                                      static_cast<int>(level->data.size()));
        if (m_epsg)
            level->image->SetProjection(mrc::CProjection::CreateFromEpsgCode(m_epsg));
        // Pixel (0, 0) is tied to map point (x, y), with s map units to a pixel on both axes.
        const double mapTie[3] = {x, y, 0};
        const double pixelTie[3] = {0, 0, 0};
        const double scale[3] = {s, s, 1};
        level->image->SetTransform(new CLinearTransform(mapTie, pixelTie, scale));
        m_levels.push_back(std::move(level));
        return m_levels.back()->image.get();
    }
    unsigned char* Data(int level) { return m_levels[static_cast<std::size_t>(level)]->data.data(); }

    CGeoPixImage* GetGeoImage() const override { return m_levels.empty() ? nullptr : m_levels[0]->image.get(); }
    // Needs at least one level, as do GetProjection and GetBasePixelScale: without any,
    // GetGeoImage returns null.
    GeoRect GetBounds() const override { return GetGeoImage()->GetBounds(); }
    pxs::EPxsError GetProjectionCode(int* code) const override
    {
        // Code 0 stands for no projection; *code is then left as it was.
        if (!m_epsg)
            return pxs::ePxsNoProjection;
        *code = m_epsg;
        return pxs::ePxsOk;
    }
    const mrc::CProjection* GetProjection() const override { return GetGeoImage()->GetProjection(); }
    void SetProjection(mrc::CProjection* projection) override
    {
        // Each level gets its own copy, and the argument, which the caller gives up, is deleted
        // afterwards.
        for (auto& level : m_levels)
            level->image->SetProjection(projection->CreateCopy());
        delete projection;
    }
    bool GetBasePixelScale(double* sx, double* sy) const override { return GetGeoImage()->GetScale(sx, sy); }
    // Level 0 is not counted: five levels give 4.
    int GetPyrCount() const override { return static_cast<int>(m_levels.size()) - 1; }
    CGeoPixImage* GetPyramidImageByIndex(int index) const override
    {
        // Index 0 is the base image, so valid indexes run from 0 to GetPyrCount() inclusive.
        return index >= 0 && index < static_cast<int>(m_levels.size()) ? m_levels[static_cast<std::size_t>(index)]->image.get()
                                                                         : nullptr;
    }

private:
    int m_epsg;
    std::vector<std::unique_ptr<MemoryLevel>> m_levels;
};

// The tests' rasters by key; each open builds a new one.
inline std::map<std::string, std::function<MemoryRaster*()>>& MemoryRasters()
{
    static std::map<std::string, std::function<MemoryRaster*()>> rasters;
    return rasters;
}

inline int gMemoryOpens = 0;

inline brn::CRasterLayerSource* OpenMemoryRaster(const char* file, pxs::EPxsError* error)
{
    const std::string name = file;
    // A reserved name that lets a test provoke the out-of-memory path.
    if (name == "mem:oom") {
        *error = pxs::ePxsNoMemory;
        return nullptr;
    }
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    const auto it = name.rfind("mem:", 0) == 0 ? MemoryRasters().find(name.substr(4)) : MemoryRasters().end();
    if (it == MemoryRasters().end()) {
        *error = pxs::ePxsNoDriver;
        return nullptr;
    }
    // Counts successful opens only; *error is not written on this path.
    ++gMemoryOpens;
    return it->second();
}

}  // namespace burnkit_test
