#pragma once
// The surface kit's process-wide state, in one object reached through
// `surfKitRuntime()`: the drawing hooks of its fifteen drawable classes (each
// class's static `painter` forwards to its slot here), the listener told of
// every object's destruction, and the node pools of the tessellation's lists.
//
// Threads: the host sets the hooks and the listener before it draws or builds
// anything, and draws on the thread that set the hooks (checked in debug
// builds, see PainterHook.h). The node pools take their own lock, so
// tessellations of distinct surfaces may run on several threads at once; a
// surface itself is used by one thread at a time. The object is made on first
// use and lives until the process ends, so lists destroyed at exit still give
// their nodes back.

#include <SurfKit/NodePools.h>
#include <SurfKit/PainterHook.h>
#include <SurfKit/SurfKitExport.h>

#include <atomic>
#include <cstddef>

class QRNObject;

class SURFKIT_EXPORT SurfKitRuntime
{
public:
  // The classes whose static `painter` forwards here, one slot each.
  enum Hook : std::size_t
  {
    Line,
    Segment,
    Arc,
    NUBSCurve,
    NURBSCurve,
    Surface,
    Polygon,
    ComplexShape,
    Cone,
    Cylinder,
    Disk,
    Sphere,
    Ellipsoid,
    NUBSSurface,
    NURBSSurface,
    HookCount
  };

  using DestructionListener = void (*)(const QRNObject* object);

  SurfKitRuntime();
  SurfKitRuntime(const SurfKitRuntime&) = delete;
  SurfKitRuntime& operator=(const SurfKitRuntime&) = delete;

  PainterHooks& painters() { return hooks; }
  NodePools& tessellationNodes() { return nodes; }

  DestructionListener destructionListener() const { return listener.load(std::memory_order_acquire); }
  void setDestructionListener(DestructionListener told) { listener.store(told, std::memory_order_release); }

  // The hooks and pools for PainterHook and NodePoolAllocator.
  static PainterHooks& painterHooks();
  static NodePools& nodePools();

private:
  PainterHooks hooks;
  NodePools nodes;
  std::atomic<DestructionListener> listener{nullptr};
};

SURFKIT_EXPORT SurfKitRuntime& surfKitRuntime();
