#pragma once
// A survey under way for the display benchmarks: a project recording with a
// queued radar (the sweeps the benchmark makes), the acquisition window's
// three views (the plan view, then two B-scans) on views of their own, the
// window's data timer, and the bare baseline of what those views show.

#include <CoreRT/RadarProgrammingDialog.h>
#include <CoreRT/CScanGL.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/SceneBScan.h>
#include <CoreRT/SceneTomography.h>

#include <AppSteward/RadarDriver.h>
#include <AppStewardTesting/QueuedRadar.h>

#include <RadarSetup/RadarConfigurationReader.h>

#include <Framework/QtFwk/GLGraphicsView.h>

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QApplication>
#include <QEvent>
#include <QGLWidget>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace DisplayBench {

// The survey a case runs on.
struct SurveyShape {
    int channels = 8;
    int samples = 64;
    int traces = 100000;
    unsigned int subsampling = 1;
    bool bscans = false;  // the two B-scan views too
    // A radar configuration file to record with (its channels 1 and 2 in
    // the B-scans), instead of one unit of `channels` x `samples`.
    std::string configurationFile;
    // The views' sizes in pixels.
    int planWidth = 1024, planHeight = 768;
    int bscanWidth = 1000, bscanHeight = 600;
    // Set up as the acquisition window sets its views up: the plan view
    // showing raw data of array 1, the B-scans processed data.
    bool windowTypes = false;
    // The samples of `channel`'s (1, 2, ...) `trace`-th trace, the cart
    // moving one encoder step a trace; a sawtooth without it.
    std::function<void(int channel, int trace, std::vector<int16_t>& samples)> traceOf;
};

// The calling thread's CPU seconds.
inline double threadSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

inline bool& haveDisplay()
{
    static bool have = false;
    return have;
}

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
inline std::shared_ptr<RadarSetup::RadarConfiguration> configuration(const std::string& folder, int channels,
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
        std::shared_ptr<RadarSetup::RadarConfiguration> radarConfiguration;
        if (shape.configurationFile.empty())
            radarConfiguration = configuration(_folder + "/config", shape.channels, shape.samples);
        else
            RadarSetup::RadarConfigurationReader::read(
                std::wstring(shape.configurationFile.begin(), shape.configurationFile.end()), radarConfiguration);
        if (!radarConfiguration)
            return;
        _channelIds.clear();
        for (const auto& entry : radarConfiguration->channels())
            _channelIds.push_back(static_cast<int>(entry.first));
        _samples.clear();
        for (int id : _channelIds)
            _samples.push_back(std::max(0, radarConfiguration->channel(id).samples()));
        _project->setRadarConfiguration(radarConfiguration);
        if (!_project->initRadarAcquisition(&CoreRT::radarProgressCallback, &CoreRT::radarMessageCallback,
                                             &CoreRT::radarStatusCallback) ||
            !_project->startRadarAcquisition(CoreRT::ProjectAcquisition::DefaultMode,
                                             CoreRT::ProjectAcquisition::Push, false, 1000))
            return;

        _view = std::make_unique<QtFwk::GLGraphicsView>();
        _scene = std::make_unique<CoreRT::SceneTomography>(_view.get());
        _scene->setProject(_project.get());
        _view->resize(shape.planWidth, shape.planHeight);
        _view->setScene(_scene.get());
        _view->show();
        if (shape.bscans) {
            for (int b = 0; b < 2; ++b) {
                _bscanViews[b] = std::make_unique<QtFwk::GLGraphicsView>();
                _bscans[b] = std::make_unique<CoreRT::SceneBScan>(_bscanViews[b].get());
                _bscans[b]->setProject(_project.get());
                _bscans[b]->setChannel(static_cast<unsigned int>(b + 1));
                _bscanViews[b]->resize(shape.bscanWidth, shape.bscanHeight);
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
        if (shape.windowTypes) {
            _scene->setDataType(DataManager::RawData);
            for (auto& b : _bscans)
                if (b)
                    b->setDataType(DataManager::ProcessedData);
        }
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
        QObject::connect(&_timer, &QTimer::timeout, [this] { beginTick(); });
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
        return finishTick();
    }
    // The same tick at once, without the timer (which stops for good).
    double tickNow()
    {
        _timer.stop();
        beginTick();
        return finishTick();
    }

private:
    // The timer's slot: every view refreshed and redrawn.
    void beginTick()
    {
        _tickStart = std::chrono::steady_clock::now();
        _paintsBefore.clear();
        for (auto& c : _counters)
            _paintsBefore.push_back(c->paints);
        for (CoreRT::Scene* scene : scenes())
            refresh(scene, true);
        _fired = true;
    }
    // The paints the refresh asked for, then glFinish in every view.
    double finishTick()
    {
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

public:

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

    // `count` more traces of every channel, taken in by the engine; the
    // CPU seconds this thread spent making and queueing them.
    double addTraces(int count)
    {
        const double begin = threadSeconds();
        for (int k = 0; k < count; ++k, ++_traces) {
            for (std::size_t c = 0; c < _channelIds.size(); ++c) {
                const int id = _channelIds[c];
                _trace.resize(static_cast<size_t>(_samples[c]));
                if (_shape.traceOf)
                    _shape.traceOf(id, _traces, _trace);
                else
                    for (int i = 0; i < _samples[c]; ++i)
                        _trace[i] = static_cast<int16_t>(((i * 37 + _traces * 11 + id * 101) % 4001) - 2000);
                _radar->queue(id, static_cast<uint16_t>((4 * _traces) & 0xFFFF), _trace);
            }
            // Below half the wheel counter between the engine's looks.
            if (k % 2000 == 1999)
                waitDrained();
        }
        const double made = threadSeconds() - begin;
        waitDrained();
        return made;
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
    std::vector<int> _channelIds;
    std::vector<int> _samples;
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
inline double statusMiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0)
            return std::atof(line.c_str() + length) / 1024.0;
    return -1.0;
}

// The survey benchmarks' main: a display when the views' shared GL widget
// could be made.
inline int benchmarkMain(int argc, char** argv)
{
    return benchmarkMain(argc, argv, [](QGLWidget* shared) { haveDisplay() = shared != nullptr; });
}

}  // namespace DisplayBench
