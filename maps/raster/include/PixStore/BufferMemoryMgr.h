#pragma once
// CBufferMemoryMgr: the process-wide memory budget of the tiles. It hands
// tile buffers to the tile managers, keeps them least recently used first,
// pushes the oldest free ones out when room is needed, keeps released
// buffers in a free pool (up to 20 MiB) for reuse, and holds the scratch-file
// budget and the cache folder.
//
// The cache folder: SetCacheFolder makes a subfolder of its own (mkdtemp)
// inside the folder given and keeps the scratch files there; only that
// subfolder is ever emptied or deleted, so files beside it are safe. Before
// any SetCacheFolder the folder is "7310FX/" under the user's XDG cache
// folder.
//
// Locks: the list lock guards the used list, the free pool and their byte
// counts; the disk lock the cached bytes. See CTileBufferMgr for the order.

#include <PixStore/PixStoreExport.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>

class CTileBuffer;
class CTileBufferMgr;

class PIXSTORE_EXPORT CBufferMemoryMgr {
public:
    static constexpr std::uint64_t kMiB = 1048576;

    // The manager, created on first use.
    static CBufferMemoryMgr* Instance();
    // Ends the manager (library shutdown): saves what can be pushed out.
    static void Destroy();

    // A buffer of the size (reused from the free pool when one has exactly
    // that size), appended as most recently used. No budget check: make room first.
    CTileBuffer* AllocBuffer(CTileBufferMgr* owner, int column, int row, unsigned size);
    void MxLastUsedBuffer(CTileBuffer* buffer);
    // Pushes out least recently used free tiles until bytes fit the budget;
    // remaining: the room left. True when they fit.
    bool MakeRoom(std::uint64_t bytes, std::uint64_t* remaining);
    void FreeBuffer(CTileBuffer* buffer);
    void RecycleBuffer(CTileBuffer* buffer);
    // Recycles the used buffers without owner that nobody holds.
    void DropOrphans();
    // A used buffer lost its owner: the next DropOrphans looks for it.
    void NoteOrphan() { m_orphansLikely = true; }
    void ClearFreePool();
    bool ReserveCacheSpace(std::uint64_t bytes);
    // Takes bytes off the cached bytes (never below 0).
    void ReleaseCacheSpace(std::uint64_t bytes);
    // The budget in MiB; shrinking pushes tiles out, and what cannot go
    // keeps the budget at the bytes still in use. Answers the budget in MiB.
    std::uint64_t SetMemorySize(std::uint64_t mib);
    // False for null, a relative path, "/", or a folder that cannot be made
    // or written; the stored folder is then empty.
    bool SetCacheFolder(const char* folder);
    std::string GetCacheFolder() const;

    std::uint64_t GetMemoryBudget() const;
    std::uint64_t GetUsedBytes() const;
    std::uint64_t GetFreeBytes() const;
    std::uint64_t GetCachedBytes() const;
    std::uint64_t GetDiskCacheBudget() const;
    void SetDiskCacheBudget(std::uint64_t bytes);
    std::uint64_t GetFreePoolLimit() const { return m_freePoolLimit; }
    size_t GetUsedCount() const;
    // The list lock, for the tile managers that take it before their map lock.
    std::recursive_mutex& GetListLock() const { return m_listLock; }
    size_t GetFreeCount() const;

private:
    CBufferMemoryMgr();
    ~CBufferMemoryMgr();
    CBufferMemoryMgr(const CBufferMemoryMgr&) = delete;
    CBufferMemoryMgr& operator=(const CBufferMemoryMgr&) = delete;

    void DeleteBuffer(CTileBuffer* buffer);
    void DropOwnFolder();

    // Used buffers, least recently used first; each keeps its own place in
    // the list, so that tile accesses reorder it without a walk or a lookup.
    std::list<CTileBuffer*> m_used;
    std::uint64_t m_memoryBudget = 64 * kMiB;
    std::uint64_t m_usedBytes = 0;
    std::atomic<bool> m_orphansLikely{false};  // a used buffer may have no owner
    mutable std::recursive_mutex m_listLock;
    mutable std::recursive_mutex m_diskLock;
    std::string m_cacheFolder;
    std::uint64_t m_cachedBytes = 0;
    std::uint64_t m_diskCacheBudget = 512 * kMiB;
    std::uint64_t m_freePoolLimit = 20 * kMiB;
    std::uint64_t m_freeBytes = 0;
    std::list<CTileBuffer*> m_free;
    std::string m_ownFolder;  // the subfolder this manager made, "" for none
};
