#pragma once
// Strong handles to managed objects, as native code keeps them: a handle
// keeps its object alive until Free is called on it.
//
// A handle is a full-width integer (intptr_t), never 0 for a live handle; on
// a 64-bit process the values lie above 2^32, so code that cuts a handle to
// 32 bits loses it. Handles are not reused within a process. All operations
// are thread-safe.

#include <Managed/ManagedRuntimeExport.h>
#include <Managed/Object.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Managed {

class MANAGEDRUNTIME_EXPORT GCHandle {
public:
    // A new handle to the object; 0 for a null object.
    static intptr_t Alloc(std::shared_ptr<Object> target);

    // The object behind a live handle; null for 0, a freed or an unknown handle.
    static std::shared_ptr<Object> Target(intptr_t handle);

    template <class T>
    static std::shared_ptr<T> TargetAs(intptr_t handle)
    {
        return std::dynamic_pointer_cast<T>(Target(handle));
    }

    // Releases a live handle; false for 0, a freed or an unknown handle.
    static bool Free(intptr_t handle);

    // Number of live handles in the process.
    static std::size_t Count();

private:
    GCHandle() = delete;
};

// Frees the handle it holds when it goes out of scope.
class MANAGEDRUNTIME_EXPORT ScopedHandle {
public:
    explicit ScopedHandle(intptr_t handle = 0) : _handle(handle) {}
    ~ScopedHandle();
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;

    intptr_t get() const { return _handle; }
    // Gives the handle up without freeing it.
    intptr_t release();

private:
    intptr_t _handle;
};

}  // namespace Managed
