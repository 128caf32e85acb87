/*
 * Steps one linear congruential state shared by the whole process through an atomic exchange, so
 * concurrent calls take successive steps.
 */
#include <SkinForge/MeshRandom.h>

#include <atomic>

namespace {

// The runtime's initial state.
std::atomic<std::uint32_t> g_state{1};

}  // namespace

int MeshRandom::next()
{
  std::uint32_t current = g_state.load(std::memory_order_relaxed);
  std::uint32_t following = 0;
  do {
    following = current * 214013u + 2531011u;
  } while (!g_state.compare_exchange_weak(current, following, std::memory_order_relaxed));
  // From state 1 the step gives 2745024, whose bits 16 to 30 are 41.
  return static_cast<int>((following >> 16) & 0x7FFF);
}

std::uint32_t MeshRandom::state()
{
  return g_state.load(std::memory_order_relaxed);
}

void MeshRandom::restore(std::uint32_t value)
{
  g_state.store(value, std::memory_order_relaxed);
}
