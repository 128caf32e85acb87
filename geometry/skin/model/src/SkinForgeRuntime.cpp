/*
 * Makes the process's one runtime object on first use and hands it out from then on. Skins report
 * their making and their going here, and the live count decides when the owner claim is dropped;
 * the tag registry is likewise made once and kept.
 */
#include <SkinForge/SkinForgeRuntime.h>

#include <SkinForge/QRNTagManager.h>

#include "RuntimePools.h"

#include <SurfKit/QRNObject.h>

SkinForgeRuntime::SkinForgeRuntime()
    : hooks(HookCount, "SkinForge's drawing hooks"), nodePools(std::make_unique<Pools>()), owner("SkinForge's skins and pools")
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

void SkinForgeRuntime::skinMade()
{
  owner.claim();
  liveSkins.fetch_add(1, std::memory_order_relaxed);
}

void SkinForgeRuntime::skinGone()
{
  owner.check();
  // fetch_sub returns the count before the decrement, so 1 means the last skin has just gone.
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
