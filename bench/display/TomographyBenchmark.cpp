// Costs of the acquisition window's display tick over the acquisition
// engine, and of the engine's intake.
//
// Every tick is the acquisition window's own: a timer of the window's
// interval (Scene::liveRefreshInterval) whose timeout runs
// Scene::refreshLive on every view in the window's order (the plan view,
// then the two B-scans), the paints that asks for through the event loop,
// and glFinish in every view; its time runs from the timeout to the last
// glFinish.
//
// Plan view alone, the engine holding 100,000 traces of every channel of one
// antenna array (8 channels x 64 samples, a trace every centimetre: a 1 km
// pass) and the view 1024 x 768:
//   TomographyUpdateData - the tick's data step after 20 new traces per
//                          channel (what 100 ms bring at 2 m/s): the
//                          engine's slice brought up to date, the
//                          trajectory, and the plan-view mesh;
//   TomographyPaint      - one paint of the view (mesh, outline, overlays),
//                          glFinish included;
//   TomographyTick       - both: one tick.
// The argument is the subsampling factor of the plan view.
//
// The whole tick of the acquisition window (16 channels x 512 samples, two
// B-scans of 1000 x 600 and the plan view of 1024 x 768):
//   RefreshTick          - after 20 new traces a channel: one tick; the
//                          argument is the traces a channel the engine
//                          already holds (1,000 to 1,000,000, the last with
//                          64 samples). Its same-run baseline, bareMs, draws
//                          the pixels each view shows after that tick, taken
//                          into a texture of its size, as one textured quad
//                          in the view's own context, swaps and finishes:
//                          what those pixels cost with no work of ours.
//                          vsBare is the tick's median over the baseline's.
//   RefreshTickPaintOnly - the three paints and glFinish with nothing new.
// Their counters bscansMs, planMs and paintMs split a tick's time between
// the B-scans' refresh, the plan view's and the paints (bscanPaintMs of it
// the two B-scans'); medianMs is a tick's median, residentMiB and
// peakResidentMiB the process's memory at the end, planHeldMiB what the
// plan view holds of its mesh.
//
// Intake (no display): EngineIntake hands 512-sample sweeps of 16 channels
// to the engine (with the swath file written) and waits until every sweep
// is filed and written; items_per_second is sweeps a second, and vsLine the
// ratio to the 1 GbE line rate (113,000 sweeps a second). IntakeMemcpy, the
// baseline, copies the same bytes once.
//
// New traces are handed to the engine outside the timing of the tick cases.
// Needs an X display (Xvfb with Mesa) for the drawing cases; without one
// they skip.

#include <CoreRT/RadarProgrammingDialog.h>
#include <CoreRT/CScanGL.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/SceneBScan.h>
#include <CoreRT/SceneTomography.h>

#include <AppSteward/RadarDriver.h>
#include <AppStewardTesting/QueuedRadar.h>

#include <RadarSetup/RadarConfigurationReader.h>

#include <Framework/QtFwk/GLGraphicsView.h>

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QApplication>
#include <QEvent>
#include <QGLWidget>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const int kTracesPerTick = 20;
const double kLineRate = 113000.0;  // 1040-byte sweeps a second on 1 GbE

// The survey a case runs on.
struct SurveyShape {
    int channels = 8;
    int samples = 64;
    int traces = 100000;
    unsigned int subsampling = 1;
    bool bscans = false;  // the two B-scan views too
};

bool g_haveDisplay = false;

// Counts the paints a widget was sent; by the time the event loop returns
// from delivering one, the paint is done.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// What a view shows, held as a texture of the view's size in its own
// context, and drawn as one quad: the bare cost of those pixels.
class BarePicture {
public:
    explicit BarePicture(QtFwk::GLGraphicsView& view) : _widget(view.glWidget()) {}
    ~BarePicture()
    {
        if (_texture) {
            _widget->makeCurrent();
            glDeleteTextures(1, &_texture);
        }
    }

    // The pixels the view shows now.
    void take()
    {
        _widget->makeCurrent();
        const QImage image = _widget->grabFrameBuffer().convertToFormat(QImage::Format_RGBA8888).mirrored();
        _width = image.width();
        _height = image.height();
        if (!_texture)
            glGenTextures(1, &_texture);
        glBindTexture(GL_TEXTURE_2D, _texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.constBits());
        glBindTexture(GL_TEXTURE_2D, 0);
        glFinish();
    }

    // One textured quad over the whole view, the swap, glFinish.
    void draw()
    {
        _widget->makeCurrent();
        QOpenGLContext::currentContext()->functions()->glUseProgram(0);
        QOpenGLContext::currentContext()->functions()->glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, _width, _height);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, _texture);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glBegin(GL_TRIANGLE_STRIP);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(-1.0f, -1.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(1.0f, -1.0f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(-1.0f, 1.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(1.0f, 1.0f);
        glEnd();
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        _widget->swapBuffers();
        glFinish();
    }

private:
    QGLWidget* _widget;
    GLuint _texture = 0;
    int _width = 0;
    int _height = 0;
};

// A radar that hands the engine the sweeps queued.
class QueuedRadar : public AppStewardTesting::QueuedRadar {
public:
    float currentSpeed() override { return 2.0f; }
    float maxSpeed() override { return 2.5f; }
};

// One unit, one antenna with an element pair per channel, one array, a
// 1 cm encoder step; written to `folder` and read back.
std::shared_ptr<RadarSetup::RadarConfiguration> configuration(const std::string& folder, int channels,
                                                              int samples)
{
    std::filesystem::create_directories(folder + "/Antennas");
    std::ostringstream antenna;
    antenna << "<AntennaConfiguration Name=\"Bench\" Version=\"2\">\n"
            << "  <Antenna MUXType=\"1\" Width=\"0.9\" Height=\"0.3\">\n";
    for (const char* group : {"TX", "RX"}) {
        antenna << "    <" << group << "Group Count=\"" << channels << "\">\n";
        for (int e = 1; e <= channels; ++e)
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
          << "    <Channels Count=\"" << channels << "\">\n";
    for (int e = 1; e <= channels; ++e)
        radar << "      <Channel Id=\"" << e << "\" AcuId=\"1\" EncoderStack=\"1\" Range_ns=\"40\" Samples=\""
              << samples << "\" TX=\"1;" << e << "\" RX=\"1;" << e << "\"/>\n";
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
    explicit Survey(const SurveyShape& shape) : _shape(shape), _trace(static_cast<size_t>(shape.samples))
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
        const auto radarConfiguration = configuration(_folder + "/config", shape.channels, shape.samples);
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
        if (shape.bscans) {
            for (int b = 0; b < 2; ++b) {
                _bscanViews[b] = std::make_unique<QtFwk::GLGraphicsView>();
                _bscans[b] = std::make_unique<CoreRT::SceneBScan>(_bscanViews[b].get());
                _bscans[b]->setProject(_project.get());
                _bscans[b]->setChannel(static_cast<unsigned int>(b + 1));
                _bscanViews[b]->resize(1000, 600);
                _bscanViews[b]->setScene(_bscans[b].get());
                _bscanViews[b]->show();
            }
        }
        for (int i = 0; i < 200 && !initialised(); ++i) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!initialised())
            return;
        _scene->setArray(1);
        _scene->setSubsamplingFactor(shape.subsampling);
        _scene->onBeginAcquisition();
        for (auto& b : _bscans)
            if (b)
                b->onBeginAcquisition();
        for (QtFwk::GLGraphicsView* v : views()) {
            _counters.push_back(std::make_unique<PaintCounter>());
            v->viewport()->installEventFilter(_counters.back().get());
        }
        addTraces(shape.traces);
        update();
        paint();
        // The window's data timer: every view refreshed and redrawn.
        _timer.setInterval(CoreRT::Scene::liveRefreshInterval);
        QObject::connect(&_timer, &QTimer::timeout, [this] {
            _tickStart = std::chrono::steady_clock::now();
            _paintsBefore.clear();
            for (auto& c : _counters)
                _paintsBefore.push_back(c->paints);
            for (CoreRT::Scene* scene : scenes())
                refresh(scene, true);
            _fired = true;
        });
        _timer.start();
        _ready = true;
    }
    ~Survey()
    {
        _timer.stop();
        _pictures.clear();
        for (int b = 0; b < 2; ++b) {
            _bscans[b].reset();
            _bscanViews[b].reset();
        }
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

    // The views in the acquisition window's order: the plan view, then the
    // B-scans.
    std::vector<CoreRT::Scene*> scenes()
    {
        std::vector<CoreRT::Scene*> result{_scene.get()};
        for (auto& b : _bscans)
            if (b)
                result.push_back(b.get());
        return result;
    }
    std::vector<QtFwk::GLGraphicsView*> views()
    {
        std::vector<QtFwk::GLGraphicsView*> result{_view.get()};
        for (auto& v : _bscanViews)
            if (v)
                result.push_back(v.get());
        return result;
    }

    // The tick's data step, as the window's refresh takes it, without the
    // redraw.
    void update()
    {
        for (CoreRT::Scene* scene : scenes())
            refresh(scene, false);
    }

    // One tick of the window's data timer: waits for its timeout, whose
    // slot refreshes every view (shown), then for the paints that asks for
    // and glFinish in every view. The seconds from the timeout to the last
    // glFinish.
    double tick()
    {
        _fired = false;
        while (!_fired)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const auto refreshed = std::chrono::steady_clock::now();
        for (;;) {
            bool painted = true;
            for (size_t v = 0; v < _counters.size(); ++v)
                painted = painted && _counters[v]->paints > _paintsBefore[v];
            if (painted)
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        for (QtFwk::GLGraphicsView* v : views()) {
            v->makeCurrent();
            glFinish();
        }
        const auto end = std::chrono::steady_clock::now();
        paintSeconds += std::chrono::duration<double>(end - refreshed).count();
        return std::chrono::duration<double>(end - _tickStart).count();
    }

    // The views' paints alone, nothing new, glFinish in each.
    void paint()
    {
        const auto begin = std::chrono::steady_clock::now();
        for (auto& v : _bscanViews)
            if (v) {
                v->viewport()->repaint();
                v->makeCurrent();
                glFinish();
            }
        bscanPaint += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        _view->viewport()->repaint();
        _view->makeCurrent();
        glFinish();
        paintSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }

    // The pixels every view shows now, as the bare baseline's textures.
    void takePictures()
    {
        if (_pictures.empty())
            for (QtFwk::GLGraphicsView* v : views())
                _pictures.push_back(std::make_unique<BarePicture>(*v));
        for (auto& p : _pictures)
            p->take();
    }
    // The baseline: one textured quad a view, in the window's order.
    double bareDraw()
    {
        const auto begin = std::chrono::steady_clock::now();
        for (auto& p : _pictures)
            p->draw();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }

    // Time spent in each step of the ticks so far.
    double bscanSeconds = 0.0, planSeconds = 0.0, paintSeconds = 0.0, bscanPaint = 0.0;

    // `count` more traces of every channel, taken in by the engine.
    void addTraces(int count)
    {
        for (int k = 0; k < count; ++k, ++_traces) {
            for (int id = 1; id <= _shape.channels; ++id) {
                for (int i = 0; i < _shape.samples; ++i)
                    _trace[i] = static_cast<int16_t>(((i * 37 + _traces * 11 + id * 101) % 4001) - 2000);
                _radar->queue(id, static_cast<uint16_t>((4 * _traces) & 0xFFFF), _trace);
            }
            // Below half the wheel counter between the engine's looks.
            if (k % 2000 == 1999)
                waitDrained();
        }
        waitDrained();
    }

    // What the plan view holds of its mesh (asking for the lists would make
    // them).
    size_t planHeldBytes() const { return static_cast<CoreRT::CScanGL*>(_scene->getData())->heldBytes(); }

private:
    // Scene::refreshLive, timed by the kind of view.
    void refresh(CoreRT::Scene* scene, bool shown)
    {
        const auto begin = std::chrono::steady_clock::now();
        scene->refreshLive(shown);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        (scene == _scene.get() ? planSeconds : bscanSeconds) += seconds;
    }

    bool initialised() const
    {
        for (const auto& b : _bscans)
            if (b && !b->getData())
                return false;
        return _scene->getData() != nullptr;
    }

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
    std::unique_ptr<QtFwk::GLGraphicsView> _bscanViews[2];
    std::unique_ptr<CoreRT::SceneBScan> _bscans[2];
    SurveyShape _shape;
    std::vector<int16_t> _trace;
    int _traces = 0;
    bool _ready = false;
    std::vector<std::unique_ptr<PaintCounter>> _counters;
    std::vector<int> _paintsBefore;
    std::vector<std::unique_ptr<BarePicture>> _pictures;
    QTimer _timer;
    bool _fired = false;
    std::chrono::steady_clock::time_point _tickStart;
};

// A field of /proc/self/status, in MiB.
double statusMiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0)
            return std::atof(line.c_str() + length) / 1024.0;
    return -1.0;
}

// Runs the step once a benchmark iteration, with `newTraces` 20 new traces
// a channel before each (untimed). The step returns the seconds it took
// (the iteration's manual time). With `bare`, the same run's baseline
// follows each step: the pixels the views show then, drawn bare.
template <class Step>
void run(benchmark::State& state, const SurveyShape& shape, bool newTraces, Step step, bool bare = false)
{
    if (!g_haveDisplay) {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    Survey survey(shape);
    if (!survey.isReady()) {
        state.SkipWithError("the survey could not start");
        return;
    }
    // One step untimed: the first after the set-up makes what a running
    // acquisition has made long before (the measured ticks are the steady
    // ones of a survey under way).
    if (newTraces)
        survey.addTraces(kTracesPerTick);
    step(survey);
    survey.bscanSeconds = survey.planSeconds = survey.paintSeconds = survey.bscanPaint = 0.0;
    std::vector<double> tickMs, bareMs;
    for (auto _ : state) {
        if (newTraces)
            survey.addTraces(kTracesPerTick);
        const double seconds = step(survey);
        state.SetIterationTime(seconds);
        tickMs.push_back(1000.0 * seconds);
        if (bare) {
            survey.takePictures();
            survey.bareDraw();  // once untimed: the first draw of new textures settles them
            bareMs.push_back(1000.0 * survey.bareDraw());
        }
    }
    // Medians: the mean of a few ticks takes a stall of the shared machine
    // whole.
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    if (!tickMs.empty())
        state.counters["medianMs"] = median(tickMs);
    if (!bareMs.empty()) {
        state.counters["bareMs"] = median(bareMs);
        state.counters["vsBare"] = median(tickMs) / std::max(1e-9, median(bareMs));
    }
    state.counters["residentMiB"] = statusMiB("VmRSS:");
    state.counters["peakResidentMiB"] = statusMiB("VmHWM:");
    state.counters["planHeldMiB"] = static_cast<double>(survey.planHeldBytes()) / (1024.0 * 1024.0);
    // Where a tick's time goes, in ms.
    const double ticks = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["bscansMs"] = 1000.0 * survey.bscanSeconds / ticks;
    state.counters["planMs"] = 1000.0 * survey.planSeconds / ticks;
    state.counters["paintMs"] = 1000.0 * survey.paintSeconds / ticks;
    state.counters["bscanPaintMs"] = 1000.0 * survey.bscanPaint / ticks;
}

// The wall time of a step.
template <class Step>
double timed(Step step)
{
    const auto begin = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

SurveyShape planView(benchmark::State& state)
{
    SurveyShape shape;
    shape.subsampling = static_cast<unsigned int>(state.range(0));
    return shape;
}

void TomographyUpdateData(benchmark::State& state)
{
    run(state, planView(state), true, [](Survey& s) { return timed([&s] { s.update(); }); });
}

// The second argument 0 draws every triangle (levels of detail off): the
// baseline of the same run.
void TomographyPaint(benchmark::State& state)
{
    const bool levels = state.range(1) != 0;
    run(state, planView(state), false, [levels](Survey& s) {
        static_cast<CoreRT::CScanGL*>(s.scene().getData())->enableLevelsOfDetail(levels);
        return timed([&s] { s.paint(); });
    });
}

void TomographyTick(benchmark::State& state)
{
    run(state, planView(state), true, [](Survey& s) { return s.tick(); });
}

// The acquisition window's survey: 16 channels of 512 samples (64 for a
// million traces, which would not fit in memory at 512).
SurveyShape acquisitionWindow(benchmark::State& state)
{
    SurveyShape shape;
    shape.channels = 16;
    shape.traces = static_cast<int>(state.range(0));
    shape.samples = shape.traces >= 1000000 ? 64 : 512;
    shape.bscans = true;
    return shape;
}

void RefreshTick(benchmark::State& state)
{
    run(state, acquisitionWindow(state), true, [](Survey& s) { return s.tick(); }, true);
}

void RefreshTickPaintOnly(benchmark::State& state)
{
    run(state, acquisitionWindow(state), false, [](Survey& s) { return timed([&s] { s.paint(); }); });
}

// The engine's intake: sweeps of 16 channels x 512 samples queued on the
// radar and taken in by the engine, the swath file written, until every
// one is filed; the survey starts anew for every batch.
void EngineIntake(benchmark::State& state)
{
    const int kBatch = 20000;
    const int channels = 16;
    const int samples = 512;
    char pattern[] = "/tmp/intake-bench-XXXXXX";
    if (!::mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = pattern;
    QueuedRadar* radar = nullptr;
    AppSteward::RadarDriver::setDefaultFactory([&radar] {
        auto r = std::make_unique<QueuedRadar>();
        radar = r.get();
        return std::unique_ptr<AppSteward::RadarDriver>(std::move(r));
    });
    auto project = std::make_unique<CoreRT::ProjectAcquisition>();
    AppSteward::RadarDriver::setDefaultFactory(nullptr);
    project->setName(L"Intake");
    project->setFolder(std::wstring(folder.begin(), folder.end()));
    project->setRadarConfiguration(configuration(folder + "/config", channels, samples));
    if (!project->initRadarAcquisition(&CoreRT::radarProgressCallback, &CoreRT::radarMessageCallback,
                                       &CoreRT::radarStatusCallback)) {
        state.SkipWithError("the engine could not start");
        return;
    }
    std::vector<AppSteward::RadarSweep> sweeps(static_cast<size_t>(kBatch));
    double takenSeconds = 0.0, stopSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int k = 0; k < kBatch; ++k) {
            AppSteward::RadarSweep& s = sweeps[static_cast<size_t>(k)];
            s.channelId = k % channels + 1;
            s.wheelCount = static_cast<uint16_t>((4 * (k / channels)) & 0xFFFF);
            s.samples.assign(static_cast<size_t>(samples), static_cast<int16_t>(k));
        }
        if (!project->startRadarAcquisition(CoreRT::ProjectAcquisition::DefaultMode,
                                            CoreRT::ProjectAcquisition::Push, false, 1000)) {
            state.SkipWithError("the acquisition could not start");
            break;
        }
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        for (AppSteward::RadarSweep& s : sweeps)
            radar->queue(std::move(s));
        // The stop files what is queued and waits for the swath file. The
        // wait sleeps: a spinning one would take a core from the engine.
        while (!radar->drained())
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        const auto taken = std::chrono::steady_clock::now();
        project->stopRadarAcquisition();
        takenSeconds += std::chrono::duration<double>(taken - begin).count();
        stopSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - taken).count();
    }
    state.counters["takenMs"] = 1000.0 * takenSeconds / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["stopMs"] = 1000.0 * stopSeconds / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.SetBytesProcessed(state.iterations() * kBatch * samples * 2);
    state.counters["vsLine"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kBatch) / kLineRate, benchmark::Counter::kIsRate);
    project.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

void IntakeMemcpy(benchmark::State& state)
{
    const int kBatch = 20000;
    const size_t bytes = 512 * 2;
    std::vector<int16_t> from(static_cast<size_t>(kBatch) * 512, 7);
    std::vector<int16_t> to(from.size());
    for (auto _ : state) {
        for (int k = 0; k < kBatch; ++k)
            std::memcpy(to.data() + static_cast<size_t>(k) * 512, from.data() + static_cast<size_t>(k) * 512, bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.SetBytesProcessed(state.iterations() * kBatch * static_cast<int64_t>(bytes));
    state.counters["vsLine"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kBatch) / kLineRate, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(TomographyUpdateData)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(TomographyPaint)->Args({1, 0})->Args({1, 1})->Args({4, 0})->Args({4, 1})->Unit(benchmark::kMillisecond)->UseManualTime();
// Ticks of the window's timer: ten a second at most.
BENCHMARK(TomographyTick)->Arg(1)->Arg(4)->Iterations(20)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(RefreshTickPaintOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)
    ->Unit(benchmark::kMillisecond)->UseManualTime();
// Ticks in one run: a second run would set the survey up again (minutes at
// 100,000 traces).
BENCHMARK(RefreshTick)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)
    ->Iterations(20)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(IntakeMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EngineIntake)->Unit(benchmark::kMillisecond)->UseRealTime();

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
