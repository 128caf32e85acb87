#pragma once
// Rasters of the tests held in memory: a base image and reduced levels,
// each a one-block georeferenced image with a linear georeference, opened
// by the raster layer through the tests' opener under names "mem:<key>"
// as georeferenced raster sources.
#include <BurnKit/RasterOpener.h>

#include <MapImage/GeoPixImage.h>
#include <MapImage/GeoRasterSource.h>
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
    std::unique_ptr<CGeoPixImage> image;
    double scale = 1;
};

// The levels and their pixels; a MemorySource takes the images over.
class MemoryRaster {
public:
    // Level 0 first; every level shares the projection (none for 0).
    explicit MemoryRaster(int epsg) : m_epsg(epsg) {}

    // A level of w x h pixels whose upper-left corner is (x, y), pixel s.
    CGeoPixImage* AddLevel(int w, int h, pxs::EPixelChannelDepth depth, int channels, pxs::EColorModel model,
                           double x, double y, double s)
    {
        auto level = std::make_unique<MemoryLevel>();
        level->data.assign(static_cast<std::size_t>(w) * h * channels * static_cast<int>(depth), 0);
        level->image = std::make_unique<CGeoPixImage>(TmplRect<int>(0, 0, w, h), pxs::eRasterPixelIsArea, depth,
                                                      channels, model, level->data.data(),
                                                      static_cast<int>(level->data.size()));
        if (m_epsg)
            level->image->SetProjection(mrc::CProjection::CreateFromEpsgCode(m_epsg));
        const double mapTie[3] = {x, y, 0};
        const double pixelTie[3] = {0, 0, 0};
        const double scale[3] = {s, s, 1};
        level->image->SetTransform(new CLinearTransform(mapTie, pixelTie, scale));
        level->scale = s;
        m_levels.push_back(std::move(level));
        return m_levels.back()->image.get();
    }
    unsigned char* Data(int level) { return m_levels[static_cast<std::size_t>(level)]->data.data(); }
    std::size_t LevelCount() const { return m_levels.size(); }
    MemoryLevel& Level(std::size_t i) { return *m_levels[i]; }

private:
    int m_epsg;
    std::vector<std::unique_ptr<MemoryLevel>> m_levels;
};

// A georeferenced raster source over a MemoryRaster: the base image and the
// reduced levels by their factor. The source's release ends the images;
// the pixels live as long as the source.
class MemorySource : public CGeoRasterSource {
public:
    explicit MemorySource(std::unique_ptr<MemoryRaster> raster)
        : CGeoRasterSource(raster->Level(0).image.release()), m_raster(std::move(raster))
    {
        const double base = m_raster->Level(0).scale;
        for (std::size_t i = 1; i < m_raster->LevelCount(); ++i) {
            MemoryLevel& level = m_raster->Level(i);
            m_pPyrList->Insert(level.scale / base, level.image.release());
        }
    }

private:
    std::unique_ptr<MemoryRaster> m_raster;
};

// The tests' rasters by key; each open builds a new one.
inline std::map<std::string, std::function<MemoryRaster*()>>& MemoryRasters()
{
    static std::map<std::string, std::function<MemoryRaster*()>> rasters;
    return rasters;
}

inline int gMemoryOpens = 0;

inline CGeoRasterSource* OpenMemoryRaster(const char* file, pxs::EPxsError* error)
{
    const std::string name = file;
    if (name == "mem:oom") {
        *error = pxs::ePxsNoMemory;
        return nullptr;
    }
    const auto it = name.rfind("mem:", 0) == 0 ? MemoryRasters().find(name.substr(4)) : MemoryRasters().end();
    if (it == MemoryRasters().end()) {
        *error = pxs::ePxsNoDriver;
        return nullptr;
    }
    ++gMemoryOpens;
    return new MemorySource(std::unique_ptr<MemoryRaster>(it->second()));
}

}  // namespace burnkit_test
