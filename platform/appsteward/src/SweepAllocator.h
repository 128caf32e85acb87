#pragma once
// The allocator of a survey's sample storage. Blocks from 2 MiB up come
// straight from mmap, aligned to 2 MiB, with transparent huge pages asked
// for: filling a growing survey then faults once per huge page instead of
// once per 4 KiB page (on a virtual machine the faults cost more than the
// copying). Blocks from a page up come from mmap too, so that a block the
// cache lets go gives its pages back at once: the ordinary allocator would
// keep them in the arena of the thread that made the block (ingest's), while
// a read back on another thread (a rebuild after the stop) takes new ones
// from its own, and the process would hold the cache's budget twice. Smaller
// blocks come from the ordinary allocator.

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace AppSteward {

template <class T>
class SweepAllocator {
public:
    using value_type = T;

    SweepAllocator() = default;
    template <class U>
    SweepAllocator(const SweepAllocator<U>&)
    {
    }

    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kPage)
            return std::allocator<T>().allocate(n);
        if (bytes < kHugePage) {
            void* mapped = ::mmap(nullptr, pageLength(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                                  -1, 0);
            if (mapped == MAP_FAILED)
                throw std::bad_alloc();
            return static_cast<T*>(mapped);
        }
        const std::size_t length = mappedLength(bytes);
        void* mapped = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        // The mapping's first 2 MiB boundary; what lies before and after
        // the block goes back.
        const auto start = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
        if (aligned > start)
            ::munmap(mapped, aligned - start);
        const std::size_t after = start + length + kHugePage - (aligned + length);
        if (after > 0)
            ::munmap(reinterpret_cast<void*>(aligned + length), after);
        ::madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
        return reinterpret_cast<T*>(aligned);
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kPage)
            std::allocator<T>().deallocate(p, n);
        else if (bytes < kHugePage)
            ::munmap(p, pageLength(bytes));
        else
            ::munmap(p, mappedLength(bytes));
    }

    // Elements are left uninitialised: every sample is written before it
    // is read, and zeroing a block first would touch it twice.
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const SweepAllocator<U>&) const
    {
        return true;
    }
    template <class U>
    bool operator!=(const SweepAllocator<U>&) const
    {
        return false;
    }

private:
    static constexpr std::size_t kPage = 4096;
    static constexpr std::size_t kHugePage = std::size_t(2) << 20;
    static std::size_t pageLength(std::size_t bytes) { return (bytes + kPage - 1) & ~(kPage - 1); }
    static std::size_t mappedLength(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }
};

}  // namespace AppSteward
