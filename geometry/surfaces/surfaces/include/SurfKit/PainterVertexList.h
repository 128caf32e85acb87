#pragma once
// The triangle list of a tessellation: three vertex references per triangle,
// its nodes from a process-wide pool in blocks of 32. The pool keeps Boost's
// default mutex so that two threads tessellating two surfaces do not race.

#include <boost/pool/pool_alloc.hpp>

#include <list>

struct PainterVertex;

template <class T>
using TessellationPoolAllocator =
    boost::fast_pool_allocator<T, boost::default_user_allocator_new_delete, boost::details::pool::default_mutex, 32>;

using PainterVertexList = std::list<PainterVertex*, TessellationPoolAllocator<PainterVertex*>>;
