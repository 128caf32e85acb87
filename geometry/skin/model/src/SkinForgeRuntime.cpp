#include <SkinForge/SkinForgeRuntime.h>

#include <SkinForge/QRNTagManager.h>

#include <SurfKit/QRNObject.h>

#include <boost/pool/pool.hpp>

namespace {

// Each pool grows by 32 blocks when first empty, then by twice its last
// growth, with no maximum.
constexpr std::size_t runtimePoolFirstGrowth = 32;

}  // namespace

struct SkinForgeRuntime::Pools
{
  boost::pool<> listNodes{3 * sizeof(void*), runtimePoolFirstGrowth, 0};
  boost::pool<> linkRecords{2 * sizeof(void*), runtimePoolFirstGrowth, 0};
};

SkinForgeRuntime::SkinForgeRuntime()
    : hooks(HookCount, "SkinForge's drawing hooks"), pools(std::make_unique<Pools>()), owner("SkinForge's skins and pools")
{
}

SkinForgeRuntime::~SkinForgeRuntime() = default;

QRNTagManager& SkinForgeRuntime::tags()
{
  // One runtime per process, so one registry.
  static QRNTagManager* const registry = [] {
    auto* made = new QRNTagManager;
    QRNObject::setDestructionListener(&QRNTagManager::forget);
    return made;
  }();
  return *registry;
}

void* SkinForgeRuntime::allocateListNode()
{
  owner.check();
  return pools->listNodes.malloc();
}

void SkinForgeRuntime::freeListNode(void* block)
{
  owner.check();
  pools->listNodes.free(block);
}

void* SkinForgeRuntime::allocateLinkRecord()
{
  owner.check();
  return pools->linkRecords.malloc();
}

void SkinForgeRuntime::freeLinkRecord(void* block)
{
  owner.check();
  pools->linkRecords.free(block);
}

void SkinForgeRuntime::skinMade()
{
  owner.claim();
  liveSkins.fetch_add(1, std::memory_order_relaxed);
}

void SkinForgeRuntime::skinGone()
{
  owner.check();
  if (liveSkins.fetch_sub(1, std::memory_order_relaxed) == 1)
    owner.release();
}

PainterHooks& SkinForgeRuntime::painterHooks()
{
  return skinForgeRuntime().painters();
}

SkinForgeRuntime& skinForgeRuntime()
{
  // Never destroyed: objects and lists that outlive main still reach it.
  static SkinForgeRuntime& runtime = *new SkinForgeRuntime;
  return runtime;
}
