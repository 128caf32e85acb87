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
// B-scans of 1000 x 600 and the plan view of 1024 x 768, set up as the
// window sets them up: the plan view showing raw data thinned to every 10th
// sweep, the B-scans processed data):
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
#include "SurveyRig.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace DisplayBench;

const int kTracesPerTick = 20;
const double kLineRate = 113000.0;  // 1040-byte sweeps a second on 1 GbE

// Runs the step once a benchmark iteration, with `newTraces` 20 new traces
// a channel before each (untimed). The step returns the seconds it took
// (the iteration's manual time). With `bare`, the same run's baseline
// follows each step: the pixels the views show then, drawn bare.
template <class Step>
void run(benchmark::State& state, const SurveyShape& shape, bool newTraces, Step step, bool bare = false)
{
    if (!haveDisplay()) {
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
    // As the window sets its views up (the plan view thinned to every 10th
    // sweep).
    shape.windowTypes = true;
    shape.subsampling = 10;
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

int main(int argc, char** argv) { return DisplayBench::benchmarkMain(argc, argv); }
