/*
 * Serves small blocks from per-size pools made on first request and sends the other sizes to the
 * global operator new. One lock covers every pool. Deallocation picks its route from the size
 * again, so callers must pass the size they allocated with.
 */
#include <SurfKit/NodePools.h>

#include <boost/pool/pool.hpp>

#include <array>
#include <mutex>
#include <new>

namespace {

constexpr std::size_t poolStep = 8;
constexpr std::size_t poolSizes = NodePools::largestPooled / poolStep;
// Each pool's first block holds 32 nodes; later blocks double.
constexpr std::size_t poolFirstBlock = 32;

// Rounds up to a step of eight: 1 to 8 bytes give 0, and 20 bytes give 27 / 8 - 1 = 2, the pool of
// 24-byte nodes. Zero would wrap around, so callers divert it first.
std::size_t poolIndex(std::size_t bytes)
{
  return (bytes + poolStep - 1) / poolStep - 1;
}

}  // namespace

struct NodePools::Pools
{
  std::mutex lock;
  std::array<std::unique_ptr<boost::pool<>>, poolSizes> bySize;
};

NodePools::NodePools() : pools(std::make_unique<Pools>()) {}

NodePools::~NodePools() = default;

void* NodePools::allocate(std::size_t bytes)
{
  if (bytes == 0 || bytes > largestPooled)
    return ::operator new(bytes == 0 ? 1 : bytes);
  const std::size_t index = poolIndex(bytes);
  std::lock_guard<std::mutex> hold(pools->lock);
  std::unique_ptr<boost::pool<>>& pool = pools->bySize[index];
  if (!pool)
    pool = std::make_unique<boost::pool<>>((index + 1) * poolStep, poolFirstBlock);
  void* const block = pool->malloc();
  if (!block)
    throw std::bad_alloc();
  return block;
}

void NodePools::deallocate(void* block, std::size_t bytes) noexcept
{
  if (!block)
    return;
  if (bytes == 0 || bytes > largestPooled) {
    ::operator delete(block);
    return;
  }
  std::lock_guard<std::mutex> hold(pools->lock);
  pools->bySize[poolIndex(bytes)]->free(block);
}
