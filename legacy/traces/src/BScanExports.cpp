// Exports of the 16-bit copies, the B-scan generation and resampling, the
// measurements at a picked point and the cubic spline.
#include "BScanGeneration.h"
#include "Guarded.h"
#include "PickMeasures.h"
#include "Spline.h"
#include "TraceCopies.h"
#include "TraceMath/TraceMath.h"

using namespace TraceMath;

extern "C" {

void ConvertToVTK()
{
    guarded([] { ConvertToVTKSteps(); });
}

void ConvToVTK()
{
    guarded([] { ConvToVTKSteps(); });
}

void GenerateBScanF()
{
    guarded([] { GenerateBScanFSteps(); });
}

void GenerateBScan(const int32_t* idSwat, const float* xCell, const float* yTimeCell, const float* xStart,
                   const float* tSoilSample, const float* tCoord, const float* lCoord, const float* freqMHz,
                   const float* propVel, const int16_t* kind, const int32_t* nSweeps, const int32_t* nSamples,
                   const float* data)
{
    guarded([&] {
        GenerateBScanSteps({*idSwat, *xCell, *yTimeCell, *xStart, *tSoilSample, *tCoord, *lCoord, *freqMHz, *propVel,
                            *kind, *nSweeps, *nSamples, data});
    });
}

void SetSweep(const int32_t* index, const float* position, const int32_t* n, const float* samples)
{
    guarded([&] { SetSweepSteps(*index, *position, *n, samples); });
}

void InterpolateBScan(const float* dx, const int32_t* m, const int32_t* n, float* out)
{
    guarded([&] { InterpolateBScanSteps(*dx, *m, *n, out); });
}

void GroundExtim(const int32_t* first, const int32_t* last, float* result, const void* /*unused*/,
                 const void* /*unused*/)
{
    guarded([&] { GroundExtimSteps(*first, *last, *result); });
}

void ComputeMaxPower(float* x, float* t, float* power, float* velocity, int32_t* count)
{
    guarded([&] { ComputeMaxPowerSteps(*x, *t, *power, *velocity, *count); });
}

void ComputeEnergy(const float* position, const float* time, float* energy)
{
    guarded([&] { ComputeEnergySteps(*position, *time, *energy); });
}

void InterpSpline3(const int32_t* n, const float* x, const float* y, const int32_t* m, const float* u, float* v)
{
    guarded([&] { InterpSpline3Steps(*n, x, y, *m, u, v); });
}

}  // extern "C"
