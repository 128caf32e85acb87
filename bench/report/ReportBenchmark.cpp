// Costs of the survey report builder on a 1024 x 1024 drawable (a hidden
// OpenGL widget sharing the views' context, as the report dialog makes it):
//   PicturesOnly - the baseline: 101 pictures (an overview and one per
//                  target) cleared, read back, flipped and compressed, with
//                  nothing drawn;
//   SurveyBuild  - Builder::build of a survey of four tracks and 100 pipe
//                  targets of three markers each: 101 maps drawn and
//                  compressed, the document destroyed after each run.
// items_per_second is pictures per second. Run under xvfb-run.

#include <CoreRT/Array.h>
#include <CoreRT/CScanGL.h>
#include <CoreRT/GraphicResources.h>
#include <CoreRT/Marker.h>
#include <CoreRT/Project.h>
#include <CoreRT/Report/Builder.h>
#include <CoreRT/Report/Document.h>
#include <CoreRT/Report/Template.h>
#include <CoreRT/Swath.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/TargetPipe.h>
#include <CoreRT/Track.h>
#include <CoreRT/TrackManager.h>

#include <Framework/OpenGL/Color.h>
#include <Framework/OpenGL/Image.h>
#include <Framework/OpenGL/Renderer.h>
#include <Framework/QtFwk/GLGraphicsView.h>

#include "ReportBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QApplication>
#include <QGLWidget>
#include <QOpenGLContext>
#include <QWindow>

#include <cmath>
#include <cstdlib>
#include <list>
#include <memory>

namespace {

const int kSize = 1024;
const int kTargets = 100;
const int kPictures = kTargets + 1;

bool g_haveContext = false;

class BenchProject : public CoreRT::Project {
public:
    bool isAcquisitionRunning() const override { return false; }
};

// Track `id`: 8 channels 0.25 m apart from y0, 400 sweeps 0.1 m apart.
std::shared_ptr<CoreRT::Track> benchTrack(unsigned id, double y0)
{
    CoreRT::Scan::Field field(8, 400);
    for (int j = 0; j < 400; ++j)
        for (int i = 0; i < 8; ++i) {
            field.cell(i, j).position = DataManager::Position<double>(j * 0.1, y0 + i * 0.25, 0.5);
            field.cell(i, j).value = static_cast<short>((i * 977 + j * 131) % 20000 - 10000);
        }
    CoreRT::CScanGL scan;
    scan.setArray(1);
    scan.update(&field);
    auto swath = std::make_shared<CoreRT::Swath>();
    swath->create(id - 1, &scan, CoreRT::TrackManager::trackBaseColor());
    auto track = CoreRT::Track::New(id, CoreRT::Track::GPS, CoreRT::Track::Push, -1);
    track->addSwath(swath);
    return track;
}

void fillSurvey(BenchProject& project)
{
    CoreRT::TrackManager* tracks = project.trackManager();
    tracks->addArray(CoreRT::Array::New(1, "A", CoreRT::Array::HH, 400));
    for (unsigned id = 1; id <= 4; ++id)
        tracks->addTrack(benchTrack(id, (id - 1) * 3.0));
    tracks->setCurrentArray(1);
    CoreRT::TargetManager::reset();
    for (int n = 0; n < kTargets; ++n) {
        auto* pipe = new CoreRT::TargetPipe;
        pipe->setName(L"Pipe " + std::to_wstring(n));
        pipe->setColor(255, 0, 0);
        std::list<CoreRT::Marker> markers;
        for (int k = 0; k < 3; ++k) {
            CoreRT::Marker marker{CoreRT::PropagationVelocity(1e8)};
            marker.setCoords(0.0, 0.0, 1.0);
            marker.setUTMCoords(0.4 * n, k * 4.5);
            markers.push_back(marker);
        }
        pipe->addMarkers(markers);
        CoreRT::TargetManager::addTarget(pipe);
    }
}

void BM_PicturesOnly(benchmark::State& state)
{
    if (!g_haveContext) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    OpenGL::Renderer renderer;
    renderer.setClearColor(OpenGL::Color::white());
    for (auto _ : state) {
        for (int n = 0; n < kPictures; ++n) {
            glDrawBuffer(GL_BACK);
            glReadBuffer(GL_BACK);
            renderer.setViewport(0, 0, kSize, kSize);
            renderer.clearBackground();
            std::unique_ptr<OpenGL::Image> image(renderer.readBuffer(0, 0, 0, kSize, kSize));
            image->flip();
            image->compress(95);
            benchmark::DoNotOptimize(image->byteCount());
        }
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_PicturesOnly)->Unit(benchmark::kMillisecond);

void BM_SurveyBuild(benchmark::State& state)
{
    if (!g_haveContext) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    BenchProject project;
    fillSurvey(project);
    for (auto _ : state) {
        CoreRT::Report::Template tmpl;
        tmpl.setScale(200);
        tmpl.setPageWidth(0.210);
        tmpl.setPageHeight(0.297);
        CoreRT::Report::Builder builder;
        if (!builder.build(&project, &tmpl, kSize, kSize)) {
            state.SkipWithError("build refused");
            break;
        }
        delete builder.document();
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
    CoreRT::TargetManager::reset();
}
BENCHMARK(BM_SurveyBuild)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return reportBenchmarkMain(argc, argv, kSize, g_haveContext);
}
