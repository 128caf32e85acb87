#pragma once
// SkinForge's process-wide state, in one object reached through
// `skinForgeRuntime()`: the drawing hooks of its thirteen drawable classes
// (each class's static `painter` forwards to its slot here), the host's
// message, progress and log callbacks (QRNSkin's static ones forward here, so
// every skin of a process reports to one host), the junction numbers and
// names in use, the object-name registry with its copies, and the pools of
// list nodes and of mesh-vertex link records.
//
// Threads: the library is used from one thread at a time. The thread that
// made the live skins owns it until the last of them is gone; debug builds
// check that skins are made and the pools used on that thread only, and that
// the hooks are set and drawn through on one thread (see OwnerThread.h and
// PainterHook.h). Objects may die on any thread: the name registry's copies
// are locked. The object is made on first use and never destroyed, so what
// dies at exit still reaches it.

#include <SkinForge/SkinForgeExport.h>

#include <SurfKit/OwnerThread.h>
#include <SurfKit/PainterHook.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class QRNTagManager;

class SKINFORGE_EXPORT SkinForgeRuntime
{
public:
  // The classes whose static `painter` forwards here, one slot each.
  enum Hook : std::size_t
  {
    Node,
    Edge,
    Patch,
    FSS,
    SkinSolid,
    MeshBulk,
    MeshCanonicalNURBSSurface,
    MeshCanonicalSphere,
    MeshCanonicalEllipse,
    MeshCanonicalCone,
    Mesh1D,
    Mesh2D,
    MeshRef,
    HookCount
  };

  // The host's callbacks as QRNSkin installs them; SkinContext.cpp
  // keeps their types. Null: QRNSkin's defaults.
  using AnyCallback = void (*)();
  struct HostCallbacks
  {
    std::atomic<AnyCallback> message{nullptr};
    std::atomic<AnyCallback> progress{nullptr};
    std::atomic<AnyCallback> log{nullptr};
  };

  // The name registry's copies (QRNTagManager's copy constructor adds one).
  struct TagCopies
  {
    std::mutex lock;
    std::vector<QRNTagManager*> live;
    std::atomic<int> count{0};
  };

  SkinForgeRuntime();
  ~SkinForgeRuntime();
  SkinForgeRuntime(const SkinForgeRuntime&) = delete;
  SkinForgeRuntime& operator=(const SkinForgeRuntime&) = delete;

  PainterHooks& painters() { return hooks; }
  HostCallbacks& host() { return callbacks; }
  std::set<int>& junctionIDs() { return ids; }
  std::set<std::string>& junctionNames() { return names; }

  // Made on the first call, which also has every object's destruction
  // reported to the registry.
  QRNTagManager& tags();
  TagCopies& tagCopies() { return copies; }

  // Fixed blocks of three pointers (list nodes) and of two (link records),
  // from unlocked pools that never hand memory back, and the link records
  // a batch holds back (RuntimePools.h, for ListNodePool.cpp and
  // QRNPoolAlloc.cpp).
  struct Pools;
  Pools& pools() { return *nodePools; }

  // A skin's constructors and destructor: the first live skin's thread owns
  // the library until the last is gone.
  void skinMade();
  void skinGone();
  // Debug builds: aborts unless no skin lives or this is the skins' thread.
  void checkThread() const { owner.check(); }

  static PainterHooks& painterHooks();

private:
  PainterHooks hooks;
  HostCallbacks callbacks;
  std::set<int> ids;
  std::set<std::string> names;
  TagCopies copies;
  std::unique_ptr<Pools> nodePools;
  std::atomic<int> liveSkins{0};
  OwnerThread owner;
};

SKINFORGE_EXPORT SkinForgeRuntime& skinForgeRuntime();
