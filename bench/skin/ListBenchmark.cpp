// ListImpl (sentinel ring, pool nodes, live-iterator set) against
// std::list with boost's fast pool allocator: push 10^6 pointers, walk them
// with an iterator, and walk while erasing every element under the iterator.
#include <SkinForge/ListImpl.h>

#include <benchmark/benchmark.h>
#include <boost/pool/pool_alloc.hpp>

#include <list>
#include <vector>

namespace {

constexpr int kCount = 1000000;

using PooledList = std::list<int*, boost::fast_pool_allocator<int*, boost::default_user_allocator_new_delete,
                                                              boost::details::pool::null_mutex, 32>>;

std::vector<int>& values()
{
  static std::vector<int> v(kCount);
  return v;
}

void BM_ListImplPush(benchmark::State& state)
{
  for (auto _ : state) {
    ListImpl<int*> list;
    for (int& v : values())
      list.pushBack(&v);
    benchmark::DoNotOptimize(list.size());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_StdListPush(benchmark::State& state)
{
  for (auto _ : state) {
    PooledList list;
    for (int& v : values())
      list.push_back(&v);
    benchmark::DoNotOptimize(list.size());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_ListImplWalk(benchmark::State& state)
{
  ListImpl<int*> list;
  for (int& v : values())
    list.pushBack(&v);
  for (auto _ : state) {
    ListIteratorImpl<int*> it;
    long sum = 0;
    for (it.first(list); !it.isEnd(); it.advance())
      sum += reinterpret_cast<long>(it.current());
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_StdListWalk(benchmark::State& state)
{
  PooledList list;
  for (int& v : values())
    list.push_back(&v);
  for (auto _ : state) {
    long sum = 0;
    for (int* p : list)
      sum += reinterpret_cast<long>(p);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_ListImplWalkAndErase(benchmark::State& state)
{
  for (auto _ : state) {
    state.PauseTiming();
    ListImpl<int*> list;
    for (int& v : values())
      list.pushBack(&v);
    state.ResumeTiming();
    ListIteratorImpl<int*> it;
    for (it.first(list); !it.isEnd(); it.advance())
      list.eraseAt(it);
    benchmark::DoNotOptimize(list.size());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_StdListWalkAndErase(benchmark::State& state)
{
  for (auto _ : state) {
    state.PauseTiming();
    PooledList list;
    for (int& v : values())
      list.push_back(&v);
    state.ResumeTiming();
    for (auto it = list.begin(); it != list.end();)
      it = list.erase(it);
    benchmark::DoNotOptimize(list.size());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_ListImplPush)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdListPush)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListImplWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdListWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListImplWalkAndErase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdListWalkAndErase)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
