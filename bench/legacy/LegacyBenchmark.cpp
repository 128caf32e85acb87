// The older family's filters, gains, background removal, envelope and
// migration over a section of 10^4 traces of 512 float32 samples, each
// beside the same maths in NumPy and SciPy (legacy_baseline.py, started by
// this program with the section; its own times per run, the interpreter's
// start left out). The NumPy result is compared with ours: the counter
// "difference" is the largest difference over the largest magnitude.
#include <LegacyShared/TraceFilters.h>
#include <TraceEngine/TraceEngine.h>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int32_t kTraces = 10000;
constexpr int32_t kSamples = 512;
constexpr float kDt = 1e-10f;     // seconds per sample
constexpr float kDx = 0.02f;      // metres between traces
constexpr float kVelocity = 1e8f;  // metres per second in the ground
constexpr int32_t kFirst = 20;     // the ground surface's sample
constexpr int32_t kOffsets = 64;   // migration aperture in traces

// Hyperbolas of a few buried points under a direct wave, with noise.
const std::vector<float>& section()
{
    static const std::vector<float> data = [] {
        std::vector<float> s(static_cast<std::size_t>(kTraces) * kSamples);
        std::mt19937 random(7);
        std::normal_distribution<float> noise(0.0f, 0.02f);
        const double targets[][3] = {{40.0, 0.6, 1.0}, {90.0, 1.1, 0.7}, {150.0, 0.4, 0.5}, {170.0, 1.6, 0.4}};
        for (int32_t t = 0; t < kTraces; ++t)
            for (int32_t j = 0; j < kSamples; ++j) {
                const double time = (j - kFirst) * kDt;
                double v = std::exp(-std::pow((j - kFirst) / 3.0, 2.0)) * 2.0;
                for (const auto& target : targets) {
                    const double x = t * kDx - target[0];
                    const double arrival = 2.0 * std::sqrt(x * x + target[1] * target[1]) / kVelocity;
                    const double u = (time - arrival) / 1.5e-9;
                    v += target[2] * (1.0 - 2.0 * u * u) * std::exp(-u * u);
                }
                s[static_cast<std::size_t>(t) * kSamples + j] = static_cast<float>(v) + noise(random);
            }
        return s;
    }();
    return data;
}

// A file removed at exit.
struct TempFile {
    std::string path;
    TempFile()
    {
        char name[] = "/tmp/legacy-bench-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0)
            std::abort();
        ::close(fd);
        path = name;
    }
    ~TempFile() { std::filesystem::remove(path); }
};

template <class T>
void writeRaw(const std::string& path, const std::vector<T>& values)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(values.data()),
                                                static_cast<std::streamsize>(values.size() * sizeof(T)));
}

const std::string& sectionFile()
{
    static const TempFile file;
    static const bool written = (writeRaw(file.path, section()), true);
    (void)written;
    return file.path;
}

// --- Our side -----------------------------------------------------------------

// The migration's delay table for the section, built once.
void buildMask()
{
    static const bool built = [] {
        const float height = 0.05f, permittivity = 9.0f;
        SetMigrParameters(&height, &permittivity);
        const int32_t last = kSamples;
        ComputeMask(&kOffsets, &kFirst, &last, nullptr, &kVelocity, &kDx, nullptr, &kDt, nullptr, nullptr, nullptr,
                    nullptr);
        return true;
    }();
    (void)built;
}

// Each case on the whole section, in place (migration: out from in).
void runOurs(const std::string& name, std::vector<float>& data)
{
    const int32_t n = kSamples, nt = kTraces;
    const auto trace = [&](int32_t t) { return data.data() + static_cast<std::ptrdiff_t>(t) * n; };
    if (name == "bandpass_freq") {
        for (int32_t t = 0; t < nt; ++t)
            Legacy::BandPassFreq(100e6f, 800e6f, kDt, n, trace(t));
    } else if (name == "notch") {
        const float low = 240e6f, high = 260e6f;
        for (int32_t t = 0; t < nt; ++t)
            FilterNotch(&low, &high, &kDt, &n, trace(t));
    } else if (name == "envelope") {
        for (int32_t t = 0; t < nt; ++t)
            Legacy::EnvelopeFreq(n, trace(t));
    } else if (name == "hilbert") {
        for (int32_t t = 0; t < nt; ++t)
            FilterHilbert(&n, trace(t));
    } else if (name == "bandpass_time") {
        const float low = 100e6f, high = 800e6f;
        for (int32_t t = 0; t < nt; ++t)
            FilterFir(&kDt, &low, &high, &n, trace(t));
    } else if (name == "gain_smooth") {
        const float window = 0.0f, unused = 0.0f;
        StcSmoothMat(&window, &unused, &unused, &kDx, &nt, &n, &kFirst, data.data());
    } else if (name == "gain_linear") {
        const float depthStep = 0.005f;
        StcLinMat(&nt, &n, &kFirst, &depthStep, data.data());
    } else if (name == "background_mean") {
        std::vector<float> mean(static_cast<std::size_t>(n), 0.0f);
        for (int32_t t = 0; t < nt; ++t) {
            const int32_t k = t + 1;
            MeanArray(&k, &n, trace(t), mean.data());
        }
        for (int32_t t = 0; t < nt; ++t)
            BCKGRemoval(&n, trace(t), mean.data());
    } else if (name == "migration") {
        buildMask();
        const std::vector<float> in = data;
        std::fill(data.begin(), data.end(), 0.0f);
        for (int32_t i = 1; i <= nt; ++i)
            MigrationTD(nullptr, &kFirst, &i, &nt, &n, nullptr, in.data(), data.data());
    }
}

// The delay table as legacy_baseline.py reads it: per row the aperture and
// index(-K .. K).
const std::string& maskFile()
{
    static const TempFile file;
    static const bool written = [] {
        buildMask();
        std::vector<int32_t> rows;
        std::vector<int32_t> index(kOffsets);
        for (int32_t j = 1; j <= kSamples; ++j) {
            GetMask(&j, &kOffsets, index.data());
            const bool built = j >= kFirst;
            int32_t aperture = 0;
            if (built && j > kFirst)
                for (int32_t k = 1; k <= kOffsets && index[k - 1] <= kSamples; ++k)
                    aperture = k;
            rows.push_back(aperture);
            const int32_t centre = built ? std::min(j, kSamples) : 0;
            for (int32_t m = -kOffsets; m <= kOffsets; ++m)
                rows.push_back(!built ? 0 : m == 0 ? centre : index[std::abs(m) - 1]);
        }
        writeRaw(file.path, rows);
        return true;
    }();
    (void)written;
    return file.path;
}

const char* const kCases[] = {"bandpass_freq", "notch",       "envelope",        "hilbert",  "bandpass_time",
                              "gain_smooth",   "gain_linear", "background_mean", "migration"};

void BM_Legacy(benchmark::State& state)
{
    const std::string name = kCases[state.range(0)];
    state.SetLabel(name);
    std::vector<float> data;
    for (auto _ : state) {
        state.PauseTiming();
        data = section();
        state.ResumeTiming();
        runOurs(name, data);
        benchmark::DoNotOptimize(data.data());
    }
    state.SetItemsProcessed(state.iterations() * kTraces);
}

// --- The NumPy side -------------------------------------------------------------

// The script's standard output, its arguments as given (no shell).
std::string runScript(const std::vector<std::string>& arguments)
{
    int out[2];
    if (::pipe(out) != 0)
        return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(out[0]);
    int status = 0;
    if (spawned == 0)
        ::waitpid(pid, &status, 0);
    return spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "";
}

constexpr int kNumPyRuns = 5;

void BM_NumPy(benchmark::State& state)
{
    const std::string name = kCases[state.range(0)];
    state.SetLabel(name);
    const TempFile result;
    std::vector<std::string> arguments{LEGACY_BENCH_PYTHON, LEGACY_BENCH_SCRIPT, sectionFile(), std::to_string(kTraces),
                                       std::to_string(kSamples), name, std::to_string(kNumPyRuns), result.path};
    if (name == "migration")
        arguments.push_back(maskFile());
    std::istringstream times(runScript(arguments));
    std::vector<double> seconds;
    for (double s = 0; times >> s;)
        seconds.push_back(s);
    if (seconds.size() != static_cast<std::size_t>(kNumPyRuns)) {
        state.SkipWithError("legacy_baseline.py did not run (python3 with numpy and scipy)");
        return;
    }
    std::size_t k = 0;
    for (auto _ : state)
        state.SetIterationTime(seconds[k++ % seconds.size()]);
    // How far NumPy's result lies from ours.
    std::vector<float> ours = section();
    runOurs(name, ours);
    std::vector<float> theirs(ours.size());
    std::ifstream(result.path, std::ios::binary)
        .read(reinterpret_cast<char*>(theirs.data()), static_cast<std::streamsize>(theirs.size() * sizeof(float)));
    double largest = 0.0, difference = 0.0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        largest = std::max(largest, std::fabs(static_cast<double>(ours[i])));
        difference = std::max(difference, std::fabs(static_cast<double>(ours[i]) - theirs[i]));
    }
    state.counters["difference"] = largest > 0.0 ? difference / largest : difference;
    state.SetItemsProcessed(state.iterations() * kTraces);
}

void cases(benchmark::internal::Benchmark* b)
{
    b->ArgName("case");
    for (int i = 0; i < static_cast<int>(std::size(kCases)); ++i)
        b->Arg(i);
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_NumPy)->Apply(cases)->UseManualTime()->Iterations(kNumPyRuns);
BENCHMARK(BM_Legacy)->Apply(cases)->Iterations(3);

BENCHMARK_MAIN();
