// Costs of the radar data display:
//   BScanRender      - BScanGL::update of one channel page of 100,000 traces
//                      x 512 samples: the pixel buffer, no OpenGL;
//   BScanUploadDraw  - update, then draw (the buffer uploaded into the
//                      texture, the unit square drawn) into an off-screen
//                      target, glFinish included;
//   BScanDrawOnly    - a draw with nothing new (the texture as it is);
//   SwathMerge       - mergeTSwaths + mergeLSwaths of the argument's number
//                      of swaths per family (16 channels x 1000 sweeps each,
//                      crossing each other): joining and triangulation;
//   SwathMergerDraw  - one frame of the merged picture (three off-screen
//                      passes at 512 x 512 and the quad over a 1024 x 768
//                      view), glFinish included.
// items_per_second is traces per second for the B-scan cases and swaths
// per second for the merge. Run under xvfb-run for the drawing cases.

#include <CoreRT/BScanGL.h>
#include <CoreRT/CScanGL.h>
#include <CoreRT/Swath.h>
#include <CoreRT/SwathMerger.h>

#include <Framework/OpenGL/FrameBuffer.h>
#include <Framework/OpenGL/Renderer.h>
#include <Framework/QtFwk/GLGraphicsView.h>

#include <benchmark/benchmark.h>

#include "BenchmarkMain.h"

#include <GL/gl.h>

#include <QApplication>
#include <QGLWidget>
#include <QOpenGLContext>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using Field = CoreRT::Scan::Field;

const int kTraces = 100000;
const int kSamples = 512;

bool g_haveContext = false;

// A page of decaying reflections with some noise, built once.
const Field& page()
{
    static const Field field = [] {
        Field f(kSamples, kTraces);
        Field::Cell* cells = f.elements();
        unsigned int noise = 12345;
        for (int j = 0; j < kTraces; ++j)
            for (int i = 0; i < kSamples; ++i) {
                noise = noise * 1103515245u + 12345u;
                const double signal = 20000.0 * std::exp(-i / 150.0) * std::sin(i * 0.2 + j * 0.001);
                Field::Cell& c = cells[static_cast<size_t>(j) * kSamples + i];
                c.position = DataManager::Position<double>(j * 0.02, 0.0, i * 0.005);
                c.value = static_cast<short>(signal + static_cast<int>((noise >> 16) % 2001) - 1000);
            }
        return f;
    }();
    return field;
}

// An off-screen target bound while it lives.
struct Target {
    OpenGL::FrameBuffer fbo;
    bool ready = false;
    Target(OpenGL::Renderer& renderer, int w, int h)
    {
        ready = fbo.create() && fbo.attachRenderBuffers(w, h, true);
        if (ready) {
            fbo.bind(w, h);
            renderer.setViewport(0, 0, w, h);
        }
    }
    ~Target() { fbo.unbind(); }
};

void BScanRender(benchmark::State& state)
{
    Field& field = const_cast<Field&>(page());
    CoreRT::BScanGL scan;
    for (auto _ : state) {
        scan.update(&field);
        benchmark::DoNotOptimize(scan.pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * kTraces);
    state.counters["texW"] = scan.textureWidth();
    state.counters["texH"] = scan.textureHeight();
    state.counters["colStep"] = scan.columnStep();
}

void BScanUploadDraw(benchmark::State& state)
{
    if (!g_haveContext) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    Field& field = const_cast<Field&>(page());
    OpenGL::Renderer renderer;
    Target target(renderer, 1024, 512);
    renderer.setOrthographicProjection(0.0, 1.0, 0.0, 1.0, -1.0, 1.0);
    renderer.setModelView(glm::dmat4(1.0));
    CoreRT::BScanGL scan;
    scan.update(&field);
    scan.draw(&renderer);  // makes the texture once
    glFinish();
    for (auto _ : state) {
        scan.update(&field);
        scan.draw(&renderer);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kTraces);
    state.counters["texW"] = scan.textureWidth();
}

void BScanDrawOnly(benchmark::State& state)
{
    if (!g_haveContext) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    Field& field = const_cast<Field&>(page());
    OpenGL::Renderer renderer;
    Target target(renderer, 1024, 512);
    renderer.setOrthographicProjection(0.0, 1.0, 0.0, 1.0, -1.0, 1.0);
    renderer.setModelView(glm::dmat4(1.0));
    CoreRT::BScanGL scan;
    scan.update(&field);
    scan.draw(&renderer);
    glFinish();
    for (auto _ : state) {
        scan.draw(&renderer);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kTraces);
}

// A swath of 16 channels x 1000 sweeps: transversal ones run along x,
// longitudinal ones along y, `offset` metres apart.
std::shared_ptr<CoreRT::Swath> makeSwath(bool transversal, double offset, unsigned int index)
{
    const int P = 16, Q = 1000;
    Field field(P, Q);
    for (int j = 0; j < Q; ++j)
        for (int i = 0; i < P; ++i) {
            const double along = j * 0.05, across = offset + i * 0.05;
            field.cell(i, j).position = transversal ? DataManager::Position<double>(along, across, 0)
                                                    : DataManager::Position<double>(across, along, 0);
            field.cell(i, j).value = static_cast<short>((i * 997 + j * 31) % 20000);
        }
    CoreRT::CScanGL scan;
    scan.setContrastRange(0.0, 0.3);
    scan.update(&field);
    auto swath = std::make_shared<CoreRT::Swath>();
    swath->create(index, &scan, OpenGL::Color(0.5f, 0.5f, 0.5f, 1.0f));
    return swath;
}

void families(int count, std::vector<std::shared_ptr<CoreRT::Swath>>& t,
              std::vector<std::shared_ptr<CoreRT::Swath>>& l)
{
    for (int n = 0; n < count; ++n) {
        t.push_back(makeSwath(true, n * 1.0, static_cast<unsigned>(2 * n)));
        l.push_back(makeSwath(false, n * 1.0, static_cast<unsigned>(2 * n + 1)));
    }
}

void SwathMerge(benchmark::State& state)
{
    std::vector<std::shared_ptr<CoreRT::Swath>> t, l;
    families(static_cast<int>(state.range(0)), t, l);
    CoreRT::SwathMerger merger;
    for (auto _ : state) {
        merger.mergeTSwaths(t);
        merger.mergeLSwaths(l);
        benchmark::DoNotOptimize(merger.tMesh().get());
    }
    state.SetItemsProcessed(state.iterations() * 2 * state.range(0));
}

void SwathMergerDraw(benchmark::State& state)
{
    if (!g_haveContext) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    std::vector<std::shared_ptr<CoreRT::Swath>> t, l;
    families(static_cast<int>(state.range(0)), t, l);
    CoreRT::SwathMerger merger;
    merger.init();
    merger.mergeTSwaths(t);
    merger.mergeLSwaths(l);
    OpenGL::Renderer renderer;
    Target target(renderer, 1024, 768);
    renderer.setOrthographicProjection(-1.0, 51.0, -1.0, 51.0, -10.0, 10.0);
    renderer.setModelView(glm::dmat4(1.0));
    for (auto _ : state) {
        merger.draw(&renderer);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BScanRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BScanUploadDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BScanDrawOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(SwathMerge)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(SwathMergerDraw)->Arg(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return DisplayBench::benchmarkMain(argc, argv, [](QGLWidget* shared) {
        if (shared) {
            shared->makeCurrent();
            g_haveContext = QOpenGLContext::currentContext() != nullptr;
        }
    });
}
