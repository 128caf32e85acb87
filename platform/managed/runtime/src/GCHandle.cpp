/*
 * Maps integer handles to shared references in one process-wide table guarded by a mutex. Alloc
 * adds an entry, Target copies its reference out, and Free removes it, so an object lives at least
 * as long as its entry. ScopedHandle calls Free on scope exit unless release was called first.
 */
#include <Managed/GCHandle.h>

#include <mutex>
#include <unordered_map>
#include <utility>

namespace Managed {

namespace {

// Handle values start above 32 bits where intptr_t is wide enough, and step
// by 16 like aligned addresses, so that a truncated handle never resolves.
constexpr intptr_t kFirstHandle = sizeof(intptr_t) >= 8 ? (intptr_t(1) << 36) : intptr_t(0x10000);
// With 64-bit handles the first two are 2^36 and 2^36 + 16; cut to 32 bits they become 0 and 16,
// which are not in the table.
constexpr intptr_t kHandleStep = 16;

struct HandleTable {
    std::mutex lock;
    std::unordered_map<intptr_t, std::shared_ptr<Object>> targets;
    intptr_t next = kFirstHandle;
};

HandleTable& table()
{
    static HandleTable instance;
    return instance;
}

}  // namespace

intptr_t GCHandle::Alloc(std::shared_ptr<Object> target)
{
    if (!target)
        return 0;
    HandleTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    const intptr_t handle = t.next;
    // Only ever moves forward, so a freed value is not handed out again.
    t.next += kHandleStep;
    t.targets.emplace(handle, std::move(target));
    return handle;
}

std::shared_ptr<Object> GCHandle::Target(intptr_t handle)
{
    HandleTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.targets.find(handle);
    return it == t.targets.end() ? nullptr : it->second;
}

bool GCHandle::Free(intptr_t handle)
{
    // The object's destructor may itself call GCHandle, which would lock the non-recursive mutex a
    // second time.
    std::shared_ptr<Object> released;  // destroyed outside the table's lock
    {
        HandleTable& t = table();
        std::lock_guard<std::mutex> guard(t.lock);
        auto it = t.targets.find(handle);
        if (it == t.targets.end())
            return false;
        released = std::move(it->second);
        t.targets.erase(it);
    }
    return true;
}

std::size_t GCHandle::Count()
{
    HandleTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.targets.size();
}

ScopedHandle::~ScopedHandle()
{
    if (_handle)
        GCHandle::Free(_handle);
}

intptr_t ScopedHandle::release()
{
    const intptr_t handle = _handle;
    // Zero tells the destructor there is nothing left to free.
    _handle = 0;
    return handle;
}

}  // namespace Managed
