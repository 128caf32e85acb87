// Time-domain migration by diffraction summation, with the antenna above
// the ground and the refraction at its surface: the delay of a reflector,
// the delay table of a sample range, and three summations.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "Kernel.h"
#include "TraceEngine/TraceEngine.h"

using namespace TraceEngine;

namespace {

constexpr int32_t kMaxRows = 1024;
constexpr int32_t kMaxOffset = 256;
constexpr double kLightSpeed = 3e8;

struct DelayRow {
    int32_t aperture;
    std::array<int32_t, 2 * kMaxOffset + 1> index;  // index(m) at [m + 256]
    float velocity;
    int32_t at(int64_t m) const { return index[static_cast<std::size_t>(m + kMaxOffset)]; }
    void set(int64_t m, int32_t value) { index[static_cast<std::size_t>(m + kMaxOffset)] = value; }
};

struct MigrationState {
    float antennaHeight = 0.0f;
    float permittivity = 0.0f;
    float dx = 0.0f;
    // Rows 1..1024 (row 0 unused).
    std::array<DelayRow, kMaxRows + 1> rows {};
};

MigrationState& migration()
{
    static const std::unique_ptr<MigrationState> state = std::make_unique<MigrationState>();
    return *state;
}

// The two-way time to depth z at horizontal distance x from an antenna h
// above a ground of refractive index sqrt(permittivity).
double travelTime(double h, double v, double permittivity, double x, double z)
{
    if (h < 0.0001 || x < 0.0001)
        return 2.0 * std::sqrt(x * x + z * z) / v;
    const double n = std::sqrt(permittivity);
    double s = std::sin(std::atan(x / (h + z)));
    for (const double factor : {1.01, 1.001, 1.0001}) {
        // The reach grows with the sine and is past x at the latest where
        // the sine leaves 1 (its arc sine is then no number); the count only
        // bounds a sine that underflowed to 0.
        double reach = 0.0;
        int64_t steps = 0;
        do {
            s *= factor;
            reach = z * std::tan(std::asin(s / n)) + h * std::tan(std::asin(s));
        } while (reach < x && ++steps < 1000000);
        s /= factor;
    }
    const double air = std::asin(s);
    const double ground = std::asin(s / n);
    return 2.0 * ((z / std::cos(ground)) / v + (h / std::cos(air) - h) / kLightSpeed);
}

float delayUnderground(float h, float v, float permittivity, float x, float z)
{
    return static_cast<float>(travelTime(h, v, permittivity, x, z));
}

// jFirst + NINT(t / dt), held in the integers.
int32_t delaySample(int32_t jFirst, float t, float dt)
{
    const int64_t k = static_cast<int64_t>(jFirst) + Nint(static_cast<double>(t) / dt);
    return static_cast<int32_t>(std::clamp<int64_t>(k, INT32_MIN, INT32_MAX));
}

// Rows jFirst..jLast inside the table.
bool rowsInTable(int32_t jFirst, int32_t jLast)
{
    return jFirst >= 1 && jLast <= kMaxRows;
}

}  // namespace

extern "C" {

void SetMigrParameters(const float* antennaHeight, const float* permittivity)
{
    MigrationState& m = migration();
    m.antennaHeight = *antennaHeight;
    m.permittivity = *permittivity;
}

float DelayUnderground(const float* h, const float* v, const float* permittivity, const float* x, const float* z)
{
    return delayUnderground(*h, *v, *permittivity, *x, *z);
}

void ComputeMask(const int32_t* K, const int32_t* jFirst, const int32_t* jLast, const void*, const float* v,
                 const float* dx, const void*, const float* dt, const void*, const void*, const void*, const void*)
{
    MigrationState& m = migration();
    const int32_t j1 = *jFirst;
    const int32_t j2 = *jLast;
    const int32_t offsets = std::max(*K, 0);
    // The table holds 1024 rows of 256 offsets; a zero spacing, interval or
    // velocity has no delays.
    if (!rowsInTable(j1, j2) || offsets > kMaxOffset || !(*dx != 0.0f) || !(*dt != 0.0f) || !(*v != 0.0f))
        return;
    m.dx = *dx;
    for (int32_t j = j1; j <= j2; ++j) {
        DelayRow& row = m.rows[static_cast<std::size_t>(j)];
        if (j <= j1) {
            row.aperture = 0;
            row.set(0, j);
            continue;
        }
        const float z = static_cast<float>(static_cast<double>(j - j1) * *dt * *v / 2.0);
        row.set(0, std::min(j, j2));
        for (int32_t k = 1; k <= offsets; ++k) {
            const float x = static_cast<float>(k * static_cast<double>(*dx));
            const float t = delayUnderground(m.antennaHeight, *v, m.permittivity, x, z);
            const int32_t index = delaySample(j1, t, *dt);
            row.set(k, index);
            row.set(-k, index);
        }
        row.velocity = *v;
        int32_t aperture = 0;
        for (int32_t k = 0; k <= offsets; ++k)
            if (row.at(k) <= j2)
                aperture = k;
        row.aperture = aperture;
    }
}

void GetMask(const int32_t* j, const int32_t* n, int32_t* out)
{
    if (*j < 1 || *j > kMaxRows || *n > kMaxOffset)
        return;
    const DelayRow& row = migration().rows[static_cast<std::size_t>(*j)];
    for (int32_t k = 1; k <= *n; ++k)
        out[k - 1] = row.at(k);
}

void MigrationTD(const void*, const int32_t* jFirst, const int32_t* i, const int32_t* nTraces, const int32_t* ns,
                 const void*, const float* in, float* out)
{
    const MigrationState& st = migration();
    const int64_t nt = *nTraces;
    const int64_t n = *ns;
    const int64_t trace = *i;
    if (n < 1 || n > kMaxRows || *jFirst < 1 || trace < 1 || trace > nt)
        return;
    const auto sample = [n](const float* block, int64_t j, int64_t t) { return block[(t - 1) * n + (j - 1)]; };
    for (int64_t j = *jFirst; j <= n; ++j) {
        const DelayRow& row = st.rows[static_cast<std::size_t>(j)];
        const int64_t aperture = std::clamp(row.aperture, 0, kMaxOffset);
        double s = sample(out, j, trace);
        int64_t c = 0;
        for (int64_t m = -aperture; m <= aperture; ++m) {
            const int64_t t = trace + m;
            const int64_t index = std::min<int64_t>(row.at(m), n);
            // A row never built holds index 0: nothing to read.
            if (t < 1 || t > nt || index < 1)
                continue;
            s += sample(in, index, t);
            ++c;
        }
        out[(trace - 1) * n + (j - 1)] = static_cast<float>(s / static_cast<double>(std::max<int64_t>(c, 1)));
    }
}

void MigrationTDStep(const int32_t* ns, const int32_t* jFirst, const int32_t* jLast, const float* distance,
                     const float* in, float* out)
{
    const MigrationState& st = migration();
    if (!rowsInTable(*jFirst, *jLast) || !(st.dx != 0.0f))
        return;
    const int32_t m = Nint(static_cast<double>(*distance) / st.dx);
    if (std::abs(static_cast<int64_t>(m)) > kMaxOffset)
        return;
    for (int32_t j = *jFirst; j <= *jLast; ++j) {
        const int32_t index = st.rows[static_cast<std::size_t>(j)].at(m);
        // Strictly below ns: the last sample is never used.
        if (index >= 1 && index < *ns)
            out[j - 1] += in[index - 1];
    }
}

void MigrationTDAll(const int32_t* nTraces, const int32_t* ns, const int32_t* jFirst, const int32_t* jLast,
                    const float* xOut, const float* xs, const float* in, float* out)
{
    const MigrationState& st = migration();
    const int64_t n = *ns;
    if (n < 1 || !rowsInTable(*jFirst, *jLast) || !(st.dx != 0.0f))
        return;
    std::fill(out, out + n, 0.0f);
    // Rows past ns have no output sample.
    const int64_t last = std::min<int64_t>(*jLast, n);
    for (int64_t t = 1; t <= *nTraces; ++t) {
        const double offset = std::fabs(static_cast<double>(*xOut) - xs[t - 1]) / st.dx;
        // Beyond every aperture (at most 256): no contribution.
        if (!(offset < kMaxOffset + 1))
            continue;
        const int32_t m = Nint(offset);
        for (int64_t j = *jFirst; j <= last; ++j) {
            const DelayRow& row = st.rows[static_cast<std::size_t>(j)];
            if (m > row.aperture)
                continue;
            const int32_t index = row.at(m);
            if (index >= 1 && index <= n)
                out[j - 1] += in[(t - 1) * n + (index - 1)];
        }
    }
}

}  // extern "C"
