#pragma once
// The 15-bit pseudo-random generator of the fractal noise: the classic C
// runtime recurrence (state * 214013 + 2531011, bits 16 to 30), one state
// for the whole process and never seeded, so equal states give equal draws.
// glibc's rand() reaches 2^31 - 1 and would scale the heights 65536 times.

#include <SkinForge/SkinForgeExport.h>

#include <cstdint>

namespace MeshRandom {

constexpr int kMax = 32767;

// The next draw, 0..32767.
SKINFORGE_EXPORT int next();
// The state, for tests that replay a run.
SKINFORGE_EXPORT std::uint32_t state();
SKINFORGE_EXPORT void restore(std::uint32_t value);

}  // namespace MeshRandom
