// Costs of the plan view's display tick during an acquisition, with the
// engine holding 100,000 traces of every channel of one antenna array
// (8 channels x 64 samples, a trace every centimetre: a 1 km pass) and the
// view 1024 x 768:
//   TomographyUpdateData - SceneTomography::updateData(false) after 20 new
//                          traces per channel (what 100 ms bring at 2 m/s):
//                          the engine's slice brought up to date, the
//                          trajectory, and the plan-view mesh rebuilt;
//   TomographyPaint      - one paint of the view (mesh, outline, overlays),
//                          glFinish included;
//   TomographyTick       - both: one 100 ms refresh tick.
// The new traces are handed to the engine outside the timing. The argument
// is the subsampling factor of the plan view. Needs an X display (Xvfb with
// Mesa); without one the cases skip.

#include <CoreRT/RadarProgrammingDialog.h>
#include <CoreRT/CScanGL.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/SceneTomography.h>

#include <AppSteward/RadarDriver.h>
#include <AppStewardTesting/QueuedRadar.h>

#include <RadarSetup/RadarConfigurationReader.h>

#include <Framework/QtFwk/GLGraphicsView.h>

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QApplication>
#include <QGLWidget>
#include <QOpenGLContext>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

const int kChannels = 8;
const int kSamples = 64;
const int kTraces = 100000;
const int kTracesPerTick = 20;

bool g_haveDisplay = false;

// A radar that hands the engine the sweeps queued.
class QueuedRadar : public AppStewardTesting::QueuedRadar {
public:
    float currentSpeed() override { return 2.0f; }
    float maxSpeed() override { return 2.5f; }
};

// One unit, one antenna with an element pair per channel, one array, a
// 1 cm encoder step; written to `folder` and read back.
std::shared_ptr<RadarSetup::RadarConfiguration> configuration(const std::string& folder)
{
    std::filesystem::create_directories(folder + "/Antennas");
    std::ostringstream antenna;
    antenna << "<AntennaConfiguration Name=\"Bench\" Version=\"2\">\n"
            << "  <Antenna MUXType=\"1\" Width=\"0.9\" Height=\"0.3\">\n";
    for (const char* group : {"TX", "RX"}) {
        antenna << "    <" << group << "Group Count=\"" << kChannels << "\">\n";
        for (int e = 1; e <= kChannels; ++e)
            antenna << "      <" << group << " Id=\"" << e << "\" Frequency=\"600\" Orientation=\"0\" xy=\""
                    << (group[0] == 'T' ? -0.05 : 0.05) << ";" << 0.1 * e << "\"/>\n";
        antenna << "    </" << group << "Group>\n";
    }
    antenna << "  </Antenna>\n</AntennaConfiguration>\n";
    std::ofstream(folder + "/Antennas/Bench.xml") << antenna.str();

    std::ostringstream radar;
    radar << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          << "<RadarConfiguration Version=\"2\" Name=\"Bench\" Type=\"KVR\">\n  <Radar>\n"
          << "    <ACUs Count=\"1\">\n"
          << "      <ACU Id=\"1\" Type=\"2\" IP_Addr=\"127.0.0.1\" Port=\"5000\" Delay_ns=\"0\" SOS_High=\"100\""
          << " PhaseTX=\"0\" PhaseRX=\"0\" HWStacking=\"4\" PRF=\"400\" ADF=\"200\" Slave=\"false\""
          << " Interleaving=\"false\" InternalMux=\"0\"/>\n"
          << "    </ACUs>\n"
          << "    <Antennas Count=\"1\">\n"
          << "      <Antenna Id=\"1\" Type=\"Bench\" AcuId=\"1\" Orientation=\"0\" xyz=\"0;0;0\"/>\n"
          << "    </Antennas>\n"
          << "    <Channels Count=\"" << kChannels << "\">\n";
    for (int e = 1; e <= kChannels; ++e)
        radar << "      <Channel Id=\"" << e << "\" AcuId=\"1\" EncoderStack=\"1\" Range_ns=\"40\" Samples=\""
              << kSamples << "\" TX=\"1;" << e << "\" RX=\"1;" << e << "\"/>\n";
    radar << "    </Channels>\n"
          << "    <Encoders Count=\"1\">\n"
          << "      <Encoder Bidirectional=\"false\" XStep=\"0.01\" Clockwise=\"true\" xy=\"0;0\"/>\n"
          << "    </Encoders>\n  </Radar>\n</RadarConfiguration>\n";
    const std::string path = folder + "/Bench.xml";
    std::ofstream(path) << radar.str();
    std::shared_ptr<RadarSetup::RadarConfiguration> result;
    RadarSetup::RadarConfigurationReader::read(std::wstring(path.begin(), path.end()), result);
    return result;
}

// A survey under way: the project, its radar and a shown plan view.
class Survey {
public:
    explicit Survey(unsigned int subsampling)
    {
        char pattern[] = "/tmp/tomography-bench-XXXXXX";
        if (!::mkdtemp(pattern))
            return;
        _folder = pattern;
        AppSteward::RadarDriver::setDefaultFactory([this] {
            auto radar = std::make_unique<QueuedRadar>();
            _radar = radar.get();
            return std::unique_ptr<AppSteward::RadarDriver>(std::move(radar));
        });
        _project = std::make_unique<CoreRT::ProjectAcquisition>();
        AppSteward::RadarDriver::setDefaultFactory(nullptr);
        _project->setName(L"Bench");
        _project->setFolder(std::wstring(_folder.begin(), _folder.end()));
        const auto radarConfiguration = configuration(_folder + "/config");
        if (!radarConfiguration)
            return;
        _project->setRadarConfiguration(radarConfiguration);
        if (!_project->initRadarAcquisition(&CoreRT::radarProgressCallback, &CoreRT::radarMessageCallback,
                                             &CoreRT::radarStatusCallback) ||
            !_project->startRadarAcquisition(CoreRT::ProjectAcquisition::DefaultMode,
                                             CoreRT::ProjectAcquisition::Push, false, 1000))
            return;

        _view = std::make_unique<QtFwk::GLGraphicsView>();
        _scene = std::make_unique<CoreRT::SceneTomography>(_view.get());
        _scene->setProject(_project.get());
        _view->resize(1024, 768);
        _view->setScene(_scene.get());
        _view->show();
        for (int i = 0; i < 200 && !_scene->getData(); ++i) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!_scene->getData())
            return;
        _scene->setArray(1);
        _scene->setSubsamplingFactor(subsampling);
        _scene->onBeginAcquisition();
        addTraces(kTraces);
        _scene->updateData(false);
        paint();
        _ready = true;
    }
    ~Survey()
    {
        _scene.reset();
        _view.reset();
        if (_project)
            _project->stopRadarAcquisition();
        _project.reset();
        std::error_code ec;
        if (!_folder.empty())
            std::filesystem::remove_all(_folder, ec);
    }

    bool isReady() const { return _ready; }
    CoreRT::SceneTomography& scene() { return *_scene; }

    // `count` more traces of every channel, taken in by the engine.
    void addTraces(int count)
    {
        for (int k = 0; k < count; ++k, ++_traces) {
            for (int id = 1; id <= kChannels; ++id) {
                for (int i = 0; i < kSamples; ++i)
                    _trace[i] = static_cast<int16_t>(((i * 37 + _traces * 11 + id * 101) % 4001) - 2000);
                _radar->queue(id, static_cast<uint16_t>((4 * _traces) & 0xFFFF), _trace);
            }
            // Below half the wheel counter between the engine's looks.
            if (k % 2000 == 1999)
                waitDrained();
        }
        waitDrained();
    }

    void paint()
    {
        _view->viewport()->repaint();
        _view->makeCurrent();
        glFinish();
    }

    size_t meshVertices() const
    {
        return static_cast<CoreRT::CScanGL*>(_scene->getData())->vertices().size();
    }

private:
    // Until the engine has filed the newest trace.
    void waitDrained()
    {
        const float newest = static_cast<float>((_traces - 1) * 0.01);
        while (!_radar->drained() || _project->getCurrentX(1) < newest - 1e-3f)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::string _folder;
    QueuedRadar* _radar = nullptr;
    std::unique_ptr<CoreRT::ProjectAcquisition> _project;
    std::unique_ptr<QtFwk::GLGraphicsView> _view;
    std::unique_ptr<CoreRT::SceneTomography> _scene;
    std::vector<int16_t> _trace = std::vector<int16_t>(kSamples);
    int _traces = 0;
    bool _ready = false;
};

template <class Step>
void run(benchmark::State& state, bool newTraces, Step step)
{
    if (!g_haveDisplay) {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    Survey survey(static_cast<unsigned int>(state.range(0)));
    if (!survey.isReady()) {
        state.SkipWithError("the survey could not start");
        return;
    }
    for (auto _ : state) {
        if (newTraces) {
            state.PauseTiming();
            survey.addTraces(kTracesPerTick);
            state.ResumeTiming();
        }
        step(survey);
    }
    state.counters["meshVertices"] = static_cast<double>(survey.meshVertices());
}

void TomographyUpdateData(benchmark::State& state)
{
    run(state, true, [](Survey& s) { s.scene().updateData(false); });
}

void TomographyPaint(benchmark::State& state)
{
    run(state, false, [](Survey& s) { s.paint(); });
}

void TomographyTick(benchmark::State& state)
{
    run(state, true, [](Survey& s) {
        s.scene().updateData(false);
        s.paint();
    });
}

}  // namespace

BENCHMARK(TomographyUpdateData)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TomographyPaint)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TomographyTick)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb" : "offscreen", 1);
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QGLWidget* shared = QtFwk::GLGraphicsView::getSharedGLWidget();
        g_haveDisplay = shared != nullptr;
    }
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
