// Angle and path-coordinate helpers for hosts that place traces on a map.
#include <cmath>

#include "Guarded.h"
#include "TraceMath/TraceMath.h"

using namespace TraceMath;

extern "C" {

float ArcTang(const float* x, const float* y)
{
    return guarded(0.0f, [&] {
        const double a = std::atan2(static_cast<double>(*y), static_cast<double>(*x));
        // (-pi, pi]: the negative half-axis gives +pi, also for y = -0.
        const float r = static_cast<float>(a);
        return r <= -static_cast<float>(M_PI) ? static_cast<float>(M_PI) : r;
    });
}

void Conv_TL_to_XY(const float* t, const float* l, double* x, double* y, const int32_t* n, const int32_t* /*unused*/,
                   const float* T, const float* A, const double* X0, const double* Y0)
{
    guarded([&] {
        if (*n < 1)
            return;
        // The segment holding t: the last that starts at or before it, the
        // first when t lies before the path.
        int32_t j = 1;
        for (int32_t k = 1; k <= *n; ++k)
            if (T[k - 1] <= *t)
                j = k;
        const long double s = static_cast<long double>(*t) - T[j - 1];
        const long double a = A[j - 1];
        long double sa = 0.0L;
        long double ca = 1.0L;
        if (std::isfinite(static_cast<double>(a)) && std::fabs(a) < 1.0e18L) {
            sa = std::sin(a);
            ca = std::cos(a);
        }
        *x = static_cast<double>(X0[j - 1] + s * ca - static_cast<long double>(*l) * sa);
        *y = static_cast<double>(Y0[j - 1] + s * sa + static_cast<long double>(*l) * ca);
    });
}

}  // extern "C"
