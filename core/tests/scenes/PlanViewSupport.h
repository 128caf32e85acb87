// Plan-view grids for the tests: P channels across the track x Q sweeps
// along it, channel i at y = y0 + i * dy, sweep j at x = x0 + j * dx.
#pragma once

#include <CoreRT/Scan.h>

#include <cmath>

namespace scenes {

inline short sampleOf(double amplitude)
{
    return static_cast<short>(std::lround(amplitude / 1.5259021893143654e-05));
}

template <class F>
CoreRT::Scan::Field planGrid(int P, int Q, double x0, double dx, double y0, double dy, F amplitude)
{
    CoreRT::Scan::Field field(P, Q);
    for (int j = 0; j < Q; ++j)
        for (int i = 0; i < P; ++i) {
            field.cell(i, j).position = DataManager::Position<double>(x0 + j * dx, y0 + i * dy, 0.5);
            field.cell(i, j).value = sampleOf(amplitude(i, j));
        }
    return field;
}

}  // namespace scenes
