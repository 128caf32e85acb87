// The live path over a long survey: an hour of recording with the shipped
// radar configuration (6 channels of 256 samples) over the simulated unit's
// ground (its pipes and cables, scripts/run's 40 ns window at 600 MHz), the
// cart moving one 1 cm encoder step a trace. The sweeps go through the
// engine (consumer, ingest, the swath file) and the acquisition window's
// three views at their size in scripts/run's window (the plan view 286 x
// 469 showing raw data thinned to every 10th sweep, two B-scans 286 x 216 of
// processed data), ticked as the window's refresh ticks them
// (Scene::refreshLive on each, the paints, glFinish) once per tenth of a
// second of recording, faster than real time: the ticks follow each other
// at once.
//
//   LiveSurvey/<traces a second a channel>: 30 (scripts/run's cart at
//   0.3 m/s) and 60 (the configuration's speed limit, 0.60 m/s, at one
//   trace an encoder step).
//
// Counters: cpuMinN, the process's CPU seconds spent on minute N of the
// recording (1, 2, 5, 10, 30, 60) - the engine's threads and the ticks, without
// the making and queueing of the sweeps; as a share of one core in real
// time that is cpuMinN / 60. vsMin1 is cpuMin60 / cpuMin1; refMinN the same
// run's baseline at minute N, the CPU seconds of a fixed piece of work on
// the GUI thread (the best of five): how fast the shared machine was then
// (its load changes a thread's CPU time for the same work); rssMinN the
// resident memory in MiB at the end of minute N; tickMs a tick's median in
// minute 60; planMsMinN, bscansMsMinN and paintMsMinN a tick's mean wall
// time in the plan view's refresh, the B-scans' and the paints; guiMinN, llvmpipeMinN and engineMinN split cpuMinN between the
// GUI thread, the software renderer's threads and the engine's threads.
// bareMinN is the same run's baseline of the drawing at minute N: the
// process's CPU seconds of a minute's worth of ticks (600) that draw only the
// pixels the views show then (one textured quad a view, glFinish, as
// bench/display's bare draw); vsBareMinN is cpuMinN / bareMinN, and
// vsMin1Bare is vsBareMin60 / vsBareMin1, the growth of a recorded minute's
// CPU net of how fast the shared machine drew at the time.
// Needs an X display (Xvfb with Mesa).

#include "SurveyRig.h"

#include <RadarSimulator/SyntheticScene.h>

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace DisplayBench;

double processSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The CPU seconds of the process's threads so far: the GUI thread (this one),
// the software renderer's threads ("llvmpipe-*") and the others (the
// engine's consumer, writer and position pump).
struct ThreadSeconds {
    double gui = 0.0, renderer = 0.0, engine = 0.0;
};
ThreadSeconds threadSecondsByKind()
{
    ThreadSeconds t;
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    const std::string self = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // Fields after the name in parentheses: state is the 3rd, utime
        // and stime the 14th and 15th.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        double seconds = 0.0;
        for (int k = 3; k <= 15 && fields >> field; ++k)
            if (k >= 14)
                seconds += std::atof(field.c_str()) / tick;
        if (entry.path().filename() == self)
            t.gui += seconds;
        else if (name.rfind("llvmpipe", 0) == 0)
            t.renderer += seconds;
        else
            t.engine += seconds;
    }
    return t;
}

// The same run's baseline of the machine's speed: the CPU seconds of a
// fixed piece of work (copies and arithmetic over 8 MiB) on this thread.
double referenceSeconds()
{
    static std::vector<float> from(std::size_t(2) << 20, 1.0f), to(from.size());
    const double begin = threadSeconds();
    float sum = 0.0f;
    for (int pass = 0; pass < 12; ++pass) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(float));
        for (std::size_t i = 0; i < to.size(); i += 4)
            sum += to[i] * 1.0001f;
        from[static_cast<std::size_t>(pass)] = sum;
    }
    benchmark::DoNotOptimize(sum);
    return threadSeconds() - begin;
}

// The baseline of the drawing: the process's CPU seconds of `ticks` bare
// draws of the pixels the views show now.
double bareSeconds(Survey& survey, int ticks)
{
    survey.takePictures();
    survey.bareDraw();  // once untimed: the first draw of new textures settles them
    const double begin = processSeconds();
    for (int t = 0; t < ticks; ++t)
        survey.bareDraw();
    return processSeconds() - begin;
}

// The ground of one period of the scene, a trace a centimetre, made once.
class Ground {
public:
    explicit Ground(int samples)
    {
        const GPRSim::SyntheticScene scene(40.0, 600.0, 0.0025);
        _traces = static_cast<int>(scene.period() / 0.01 + 0.5);
        for (int channel = 0; channel < 6; ++channel)
            for (int k = 0; k < _traces; ++k)
                _samples.push_back(scene.trace(channel, static_cast<uint32_t>(4 * k), samples));
    }
    void trace(int channelId, int k, std::vector<int16_t>& out) const
    {
        const std::vector<int16_t>& t =
            _samples[static_cast<size_t>((channelId - 1) % 6 * _traces + k % _traces)];
        std::copy(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(std::min(t.size(), out.size())), out.begin());
    }

private:
    int _traces = 0;
    std::vector<std::vector<int16_t>> _samples;
};

void LiveSurvey(benchmark::State& state)
{
    if (!haveDisplay()) {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    const int rate = static_cast<int>(state.range(0));
    const int minutes = 60;
    const Ground ground(256);
    SurveyShape shape;
    shape.configurationFile = GPR_SHIPPED_CONFIGURATION;
    shape.traces = 0;
    shape.bscans = true;
    shape.windowTypes = true;
    shape.subsampling = 10;
    shape.planWidth = 286;
    shape.planHeight = 469;
    shape.bscanWidth = 286;
    shape.bscanHeight = 216;
    shape.traceOf = [&ground](int channel, int trace, std::vector<int16_t>& samples) {
        ground.trace(channel, trace, samples);
    };
    Survey survey(shape);
    if (!survey.isReady()) {
        state.SkipWithError("the survey could not start");
        return;
    }
    const int ticksPerMinute = 600;
    for (auto _ : state) {
        // Traces come in whole numbers: a tick takes what its tenth of a
        // second brought so far.
        long long traces = 0;
        for (int minute = 1; minute <= minutes; ++minute) {
            survey.bscanSeconds = survey.planSeconds = survey.paintSeconds = 0.0;
            const ThreadSeconds threads0 = threadSecondsByKind();
            const double cpu0 = processSeconds();
            double making = 0.0;
            std::vector<double> tickMs;
            for (int t = 0; t < ticksPerMinute; ++t) {
                const long long due = (static_cast<long long>(minute - 1) * ticksPerMinute + t + 1) * rate / 10;
                making += survey.addTraces(static_cast<int>(due - traces));
                traces = due;
                tickMs.push_back(1000.0 * survey.tickNow());
            }
            const double cpu = processSeconds() - cpu0 - making;
            if (minute == 1 || minute == 2 || minute == 5 || minute == 10 || minute == 30 || minute == 60) {
                const std::string n = std::to_string(minute);
                state.counters["cpuMin" + n] = cpu;
                // The threads' split before the baselines run on this one.
                const ThreadSeconds threads = threadSecondsByKind();
                double reference = referenceSeconds();
                for (int k = 0; k < 4; ++k)
                    reference = std::min(reference, referenceSeconds());
                state.counters["refMin" + n] = reference;
                state.counters["guiMin" + n] = threads.gui - threads0.gui - making;
                state.counters["llvmpipeMin" + n] = threads.renderer - threads0.renderer;
                state.counters["engineMin" + n] = threads.engine - threads0.engine;
                state.counters["rssMin" + n] = statusMiB("VmRSS:");
                // A tick's wall time by step: the plan view's refresh, the
                // B-scans', the paints.
                state.counters["planMsMin" + n] = 1000.0 * survey.planSeconds / ticksPerMinute;
                state.counters["bscansMsMin" + n] = 1000.0 * survey.bscanSeconds / ticksPerMinute;
                state.counters["paintMsMin" + n] = 1000.0 * survey.paintSeconds / ticksPerMinute;
                const double bare = bareSeconds(survey, ticksPerMinute);
                state.counters["bareMin" + n] = bare;
                state.counters["vsBareMin" + n] = cpu / std::max(1e-9, bare);
            }
            if (minute == minutes) {
                std::nth_element(tickMs.begin(), tickMs.begin() + tickMs.size() / 2, tickMs.end());
                state.counters["tickMs"] = tickMs[tickMs.size() / 2];
            }
        }
        state.counters["vsMin1"] = state.counters["cpuMin60"] / std::max(1e-9, double(state.counters["cpuMin1"]));
        state.counters["vsMin1Bare"] =
            state.counters["vsBareMin60"] / std::max(1e-9, double(state.counters["vsBareMin1"]));
        state.SetItemsProcessed(traces * 6);
    }
}

}  // namespace

BENCHMARK(LiveSurvey)->ArgName("tracesPerSecond")->Arg(30)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond)
    ->UseRealTime();

int main(int argc, char** argv) { return DisplayBench::benchmarkMain(argc, argv); }
