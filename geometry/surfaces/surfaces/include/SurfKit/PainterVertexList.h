#pragma once
// The triangle list of a tessellation: three vertex references per triangle.
// Its nodes, and those of the tessellation's own lists, come from the kit's
// node pools (SurfKitRuntime), which take their own lock: two threads
// tessellating two surfaces do not race.

#include <SurfKit/NodePools.h>
#include <SurfKit/SurfKitRuntime.h>

#include <list>

struct PainterVertex;

template <class T>
using TessellationPoolAllocator = NodePoolAllocator<T, SurfKitRuntime>;

using PainterVertexList = std::list<PainterVertex*, TessellationPoolAllocator<PainterVertex*>>;
