// Ordering a pipe's markers along its axis (addMarkers of the argument's
// number of markers between two ends at (0, 0) and (10, 0)):
//   Apart       - every marker at a position of its own (the baseline);
//   OnOnePoint  - all of them on one point, as in a damaged target file.
// Both should grow alike, n log n.

#include <CoreRT/Marker.h>
#include <CoreRT/PropagationVelocity.h>
#include <CoreRT/TargetPipe.h>

#include <benchmark/benchmark.h>

#include <list>

namespace {

std::list<CoreRT::Marker> markers(int count, bool onOnePoint)
{
    std::list<CoreRT::Marker> list;
    auto add = [&list](double x) {
        CoreRT::Marker m(CoreRT::PropagationVelocity(1e8));
        m.setCoords(0.0, 0.0, 1.0);
        m.setUTMCoords(x, 0.0);
        list.push_back(m);
    };
    add(0.0);
    add(10.0);
    for (int n = 0; n < count; ++n)
        add(onOnePoint ? 5.0 : 10.0 * (n + 1) / (count + 1));
    return list;
}

void order(benchmark::State& state, bool onOnePoint)
{
    const std::list<CoreRT::Marker> list = markers(static_cast<int>(state.range(0)), onOnePoint);
    for (auto _ : state) {
        CoreRT::TargetPipe pipe;
        pipe.addMarkers(list);
        benchmark::DoNotOptimize(pipe.markers().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Apart(benchmark::State& state) { order(state, false); }
void OnOnePoint(benchmark::State& state) { order(state, true); }

BENCHMARK(Apart)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(OnOnePoint)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
