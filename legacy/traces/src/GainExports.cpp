// The exported setter of the user gain curve.
#include <cstddef>
#include <cstring>

#include "GainSteps.h"
#include "Guarded.h"
#include "TraceMath/TraceMath.h"

using namespace TraceMath;

extern "C" {

void SetSTC(const void* record)
{
    guarded([&] {
        // The count first: a refused record is not read past its header.
        GainRecord r {};
        std::memcpy(&r, record, offsetof(GainRecord, depth));
        if (r.n < 0 || r.n > kMaxUserGain)
            return;
        std::memcpy(&r, record, sizeof r);
        setUserGain(r);
    });
}

}  // extern "C"
