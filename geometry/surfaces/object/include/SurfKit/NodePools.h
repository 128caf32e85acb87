#pragma once
// Pools of small fixed-size blocks for list nodes, one pool per size in steps
// of 8 bytes up to 256 (larger requests go to the heap). One lock guards all
// pools, so lists on several threads may take nodes at once. Blocks go back
// to their pool, never to the system: node addresses stay stable and the
// memory is reused by the next list.

#include <SurfKit/SurfKitExport.h>

#include <cstddef>
#include <memory>

class SURFKIT_EXPORT NodePools
{
public:
  static constexpr std::size_t largestPooled = 256;

  NodePools();
  ~NodePools();
  NodePools(const NodePools&) = delete;
  NodePools& operator=(const NodePools&) = delete;

  // Aligned for any type of 8 bytes' alignment or less; throws
  // std::bad_alloc when memory runs out.
  void* allocate(std::size_t bytes);
  // `bytes` as given to allocate.
  void deallocate(void* block, std::size_t bytes) noexcept;

private:
  struct Pools;
  std::unique_ptr<Pools> pools;
};

// A standard allocator over one NodePools; the pools are found through
// `Source::nodePools()`, so lists of it hold no pointer of their own.
template <class T, class Source>
class NodePoolAllocator
{
public:
  using value_type = T;
  static_assert(alignof(T) <= 8, "pooled blocks are 8-byte aligned");

  NodePoolAllocator() noexcept = default;
  template <class U>
  NodePoolAllocator(const NodePoolAllocator<U, Source>&) noexcept
  {
  }

  template <class U>
  struct rebind
  {
    using other = NodePoolAllocator<U, Source>;
  };

  T* allocate(std::size_t n) { return static_cast<T*>(Source::nodePools().allocate(n * sizeof(T))); }
  void deallocate(T* block, std::size_t n) noexcept { Source::nodePools().deallocate(block, n * sizeof(T)); }

  template <class U>
  bool operator==(const NodePoolAllocator<U, Source>&) const noexcept
  {
    return true;
  }
  template <class U>
  bool operator!=(const NodePoolAllocator<U, Source>&) const noexcept
  {
    return false;
  }
};
