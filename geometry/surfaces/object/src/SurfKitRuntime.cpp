#include <SurfKit/SurfKitRuntime.h>

SurfKitRuntime::SurfKitRuntime() : hooks(HookCount, "SurfKit's drawing hooks") {}

PainterHooks& SurfKitRuntime::painterHooks()
{
  return surfKitRuntime().painters();
}

NodePools& SurfKitRuntime::nodePools()
{
  return surfKitRuntime().tessellationNodes();
}

SurfKitRuntime& surfKitRuntime()
{
  // Never destroyed: objects and lists that outlive main still reach it.
  static SurfKitRuntime& runtime = *new SurfKitRuntime;
  return runtime;
}
