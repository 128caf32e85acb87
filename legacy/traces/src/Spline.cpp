/*
 * Fits a cubic through the knots in double precision and evaluates it at a rising list of
 * positions. SplineCoefficients sets up a tridiagonal system in the caller's b, c and d, solves it
 * there and overwrites it with the coefficients, so no work arrays are needed.
 */
#include "Spline.h"

#include <algorithm>
#include <vector>

namespace TraceMath {

void SplineCoefficients(int32_t n, const double* x, const double* y, double* b, double* c, double* d)
{
    if (n < 2)
        return;
    // 1-based views of the arrays.
    const double* X = x - 1;
    const double* Y = y - 1;
    double* B = b - 1;
    double* C = c - 1;
    double* D = d - 1;
    if (n == 2) {
        B[1] = B[2] = (Y[2] - Y[1]) / (X[2] - X[1]);
        C[1] = C[2] = D[1] = D[2] = 0.0;
        return;
    }
    D[1] = X[2] - X[1];
    C[2] = (Y[2] - Y[1]) / D[1];
    for (int32_t i = 2; i <= n - 1; ++i) {
        // The small addition keeps the division below finite when two inner knots coincide.
        D[i] = X[i + 1] - X[i] + 1e-16;
        B[i] = 2.0 * (D[i - 1] + D[i]);
        C[i + 1] = (Y[i + 1] - Y[i]) / D[i];
        C[i] = C[i + 1] - C[i];
    }
    B[1] = -D[1];
    B[n] = -D[n - 1];
    C[1] = 0.0;
    C[n] = 0.0;
    // The end conditions need four points; with three, both right-hand sides stay 0.
    if (n > 3) {
        C[1] = C[3] / (X[4] - X[2]) - C[2] / (X[3] - X[1]);
        C[n] = C[n - 1] / (X[n] - X[n - 2]) - C[n - 2] / (X[n - 1] - X[n - 3]);
        C[1] = C[1] * D[1] * D[1] / (X[4] - X[1]);
        C[n] = -C[n] * D[n - 1] * D[n - 1] / (X[n] - X[n - 3]);
    }
    // Forward elimination, then back substitution from the last row, leaves the solution in C.
    for (int32_t i = 2; i <= n; ++i) {
        const double t = D[i - 1] / B[i - 1];
        B[i] = B[i] - t * D[i - 1];
        C[i] = C[i] - t * C[i - 1];
    }
    C[n] = C[n] / B[n];
    for (int32_t i = n - 1; i >= 1; --i)
        C[i] = (C[i] - D[i] * C[i + 1]) / B[i];
    // Must come before the loop, which scales C and replaces the interval lengths in D.
    B[n] = (Y[n] - Y[n - 1]) / D[n - 1] + D[n - 1] * (C[n - 1] + 2.0 * C[n]);
    for (int32_t i = 1; i <= n - 1; ++i) {
        // Row i needs C[i + 1] before its scaling by 3, so the loop has to run upwards.
        B[i] = (Y[i + 1] - Y[i]) / D[i] - D[i] * (C[i + 1] + 2.0 * C[i]);
        D[i] = (C[i + 1] - C[i]) / D[i];
        C[i] = 3.0 * C[i];
    }
    C[n] = 3.0 * C[n];
    D[n] = D[n - 1];
}

void InterpSpline3Steps(int32_t n, const float* x, const float* y, int32_t m, const float* u, float* v)
{
    if (n < 1 || m < 1)
        return;
    // The first interval gets no small addition, so equal first knots would divide by zero.
    if (n < 2 || x[0] == x[1]) {
        std::fill(v, v + m, y[0]);
        return;
    }
    const std::size_t count = static_cast<std::size_t>(n);
    const std::vector<double> X(x, x + count);
    const std::vector<double> Y(y, y + count);
    std::vector<double> b(count), c(count), d(count);
    SplineCoefficients(n, X.data(), Y.data(), b.data(), c.data(), d.data());
    int32_t i = 1;
    for (int32_t k = 0; k < m; ++k) {
        while (i <= n && x[i - 1] <= u[k])
            ++i;
        // For knots 0, 1, 3 and u = 2 the search stops at knot 3, and knot 2 is used with h = 1.
        // Positions outside the knots extend the cubic of the nearest end.
        const std::size_t idx = static_cast<std::size_t>(std::clamp(i - 1, 1, n) - 1);
        const long double h = static_cast<long double>(u[k]) - X[idx];
        v[k] = static_cast<float>(Y[idx] + h * (b[idx] + h * (c[idx] + h * d[idx])));
    }
}

}  // namespace TraceMath
