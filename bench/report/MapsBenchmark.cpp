// Costs of the data-analysis report's pictures in a 1024 x 682 viewport (a
// hidden OpenGL widget sharing the views' context, as the report dialog
// makes it):
//   ColourPart  - the baseline: one full part (1500 sweeps of 512 samples)
//                 coloured through the palette, nothing drawn;
//   DrawPart    - the same part coloured, drawn with its axes, read back
//                 and painted over (one picture);
//   TwentyParts - the part loop over a recorded channel of 30000 sweeps:
//                 twenty full parts coloured and drawn.
// items_per_second is pictures (parts) per second. Run under xvfb-run.
#include <CoreRT/ColorMap.h>
#include <CoreRT/GraphicResources.h>
#include <CoreRT/Project.h>
#include <CoreRT/Report/ImageElement.h>
#include <CoreRT/Report/MapsBuilder.h>

#include <Framework/OpenGL/Color.h>
#include <Framework/OpenGL/Renderer.h>
#include <Framework/QtFwk/GLGraphicsView.h>

#include "ReportBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <QApplication>
#include <QGLWidget>
#include <QOpenGLContext>
#include <QWindow>

#include <cstdlib>
#include <memory>

namespace CoreRT {
namespace Report {

struct MapsBuilderProbe {
    static ImageElement* picture(MapsBuilder& builder, Project* project, int channel, unsigned char* pixels,
                                 const glm::box3& box, int columns, int rows, OpenGL::Renderer& renderer)
    {
        return builder.buildImageMap(project, channel, pixels, box, columns, rows, renderer);
    }
};

}  // namespace Report
}  // namespace CoreRT

namespace {

using CoreRT::Report::MapsBuilder;
using CoreRT::Report::MapsBuilderProbe;

const int kWidth = 1024;
bool g_mapsContext = false;

class MapsBenchProject : public CoreRT::Project {
public:
    bool isAcquisitionRunning() const override { return false; }
};

// A recorded channel of `sweeps` sweeps 0.01 m apart, 512 samples each.
struct MapsBenchChannel {
    int sweeps = 30000;
    int page = 1024;
    AppSteward::ChannelData::Grid grid;

    void updateInfo(DataManager::DataType) {}
    int pageSize() const { return page; }
    void setPageSize(int size) { page = size; }
    float tMin() const { return 0.0f; }
    float tMax() const { return 0.01f * (sweeps - 1); }
    int sweepCount() const { return sweeps; }
    float sweepSize() const { return 0.01f; }
    float depth() const { return 2.0f; }
    bool updateData(DataManager::DataType, float from, float to)
    {
        const int first = static_cast<int>(from / 0.01f + 0.5f);
        const int last = std::min(sweeps, static_cast<int>(to / 0.01f + 0.5f));
        const int n = std::max(0, last - first);
        grid.resize(512, n);
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < 512; ++r)
                grid.cell(r, c).value = static_cast<short>((r * 97 + (first + c) * 13) % 65536 - 32768);
        return n > 0;
    }
    const AppSteward::ChannelData::Grid* data() const { return &grid; }
};

OpenGL::Renderer& mapsRenderer()
{
    static OpenGL::Renderer renderer;
    renderer.setViewport(0, 0, kWidth, 2 * kWidth / 3);
    renderer.setFont(&CoreRT::GraphicResources::fonts);
    renderer.setClearColor(OpenGL::Color::white());
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    return renderer;
}

void BM_ColourPart(benchmark::State& state)
{
    MapsBenchChannel channel;
    channel.updateData(DataManager::DataType(2), 0.0f, 15.0f);
    const CoreRT::ColorMap palette = CoreRT::ColorMap::build(CoreRT::ColorMap::BGP);
    for (auto _ : state) {
        std::unique_ptr<unsigned char[]> pixels(MapsBuilder::updateData(channel.data(), palette, -0.125, 0.125));
        benchmark::DoNotOptimize(pixels.get());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ColourPart)->Unit(benchmark::kMillisecond);

void BM_DrawPart(benchmark::State& state)
{
    if (!g_mapsContext) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    MapsBenchProject project;
    MapsBenchChannel channel;
    channel.updateData(DataManager::DataType(2), 0.0f, 15.0f);
    const CoreRT::ColorMap palette = CoreRT::ColorMap::build(CoreRT::ColorMap::BGP);
    OpenGL::Renderer& renderer = mapsRenderer();
    glm::box3 box;
    box.extend(glm::dvec3(0.0));
    box.extend(glm::dvec3(15.0, 2.0, 0.0));
    MapsBuilder builder;
    for (auto _ : state) {
        std::unique_ptr<unsigned char[]> pixels(MapsBuilder::updateData(channel.data(), palette, -0.125, 0.125));
        std::unique_ptr<CoreRT::Report::ImageElement> picture(
            MapsBuilderProbe::picture(builder, &project, 1, pixels.get(), box, 1500, 512, renderer));
        benchmark::DoNotOptimize(picture.get());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawPart)->Unit(benchmark::kMillisecond);

void BM_TwentyParts(benchmark::State& state)
{
    if (!g_mapsContext) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    MapsBenchProject project;
    const CoreRT::ColorMap palette = CoreRT::ColorMap::build(CoreRT::ColorMap::BGP);
    OpenGL::Renderer& renderer = mapsRenderer();
    MapsBuilder builder;
    int64_t parts = 0;
    for (auto _ : state) {
        MapsBenchChannel channel;
        parts += MapsBuilder::forEachPart(
            channel, 1500, [&](const AppSteward::ChannelData::Grid* grid, const glm::box3& box, int c, int r) {
                std::unique_ptr<unsigned char[]> pixels(MapsBuilder::updateData(grid, palette, -0.125, 0.125));
                std::unique_ptr<CoreRT::Report::ImageElement> picture(
                    MapsBuilderProbe::picture(builder, &project, 1, pixels.get(), box, c, r, renderer));
                benchmark::DoNotOptimize(picture.get());
            });
    }
    state.SetItemsProcessed(parts);
}
BENCHMARK(BM_TwentyParts)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    return reportBenchmarkMain(argc, argv, kWidth, g_mapsContext);
}
