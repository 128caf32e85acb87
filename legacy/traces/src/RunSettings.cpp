#include "RunSettings.h"

namespace TraceMath {

RunSettings& runSettings()
{
    static RunSettings settings {};
    return settings;
}

void AddPropVel(float position, float time, float velocity)
{
    RunSettings& r = runSettings();
    if (r.N_PROP_VEL < 0 || r.N_PROP_VEL >= kMaxPropVel)
        return;
    r.N_PROP_VEL += 1;
    r.PROP_VEL_X[r.N_PROP_VEL] = position;
    r.PROP_VEL_T[r.N_PROP_VEL] = time;
    r.PROP_VEL_V[r.N_PROP_VEL] = velocity;
}

}  // namespace TraceMath
