#pragma once
// Interpolating cubic spline (Forsythe, Malcolm and Moler), end conditions
// from the cubics through the four end points; 1e-16 added to the inner
// interval lengths. On interval i the spline is
// y(i) + b(i) h + c(i) h^2 + d(i) h^3, h = u - x(i). Arrays from 0 here.
#include <cstdint>

namespace TraceMath {

void SplineCoefficients(int32_t n, const double* x, const double* y, double* b, double* c, double* d);
// v(k) at u(k) (non-decreasing; the search never moves back). n < 2 or
// x(1) = x(2): every v(k) is y(1).
void InterpSpline3Steps(int32_t n, const float* x, const float* y, int32_t m, const float* u, float* v);

}  // namespace TraceMath
