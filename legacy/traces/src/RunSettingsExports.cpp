// Exports of the run settings.
#include "Guarded.h"
#include "RunSettings.h"
#include "TraceMath/TraceMath.h"

// Reads its three arguments through pointers inside the guarded call, so none may be null.
extern "C" void ProcessAddPropVel(const float* position, const float* time, const float* velocity)
{
    TraceMath::guarded([&] { TraceMath::AddPropVel(*position, *time, *velocity); });
}
