// The exported setter of the image filter's kernel.
#include "Guarded.h"
#include "ImageKernel.h"
#include "TraceMath/TraceMath.h"

using namespace TraceMath;

extern "C" {

void SetImageProcess(const int32_t* runs, const float* divisor, const int32_t* kernel)
{
    guarded([&] { setImageProcess(*runs, *divisor, kernel); });
}

}  // extern "C"
