// The exported spectrum and analytic-signal routines of one trace.
#include "Guarded.h"
#include "LegacyShared/Fft.h"
#include "TraceMath/TraceMath.h"

using namespace TraceMath;

extern "C" {

void GetSpectrum(const int32_t* n, float* x)
{
    guarded([&] { Legacy::GetSpectrum(*n, x); });
}

void HilbertFilter(const int32_t* n, const float* x, float* amp, float* phase)
{
    guarded([&] { Legacy::HilbertFilter(*n, x, amp, phase); });
}

}  // extern "C"
