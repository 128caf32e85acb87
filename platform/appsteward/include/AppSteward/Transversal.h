#pragma once
// The section across one antenna array at one position of the current
// swath: a grid of P samples (depth) by Q channels (ascending cross-track
// offset). Cell (i, j) holds sample i of channel j's sweep nearest to t() at
// (that sweep's distance along the swath, the channel's offset, depth).

#include <AppSteward/AppStewardExport.h>

#include <DataManager/ScalarField.h>

#include <cstdint>

namespace AppSteward {

class DepthSlices;

class APPSTEWARD_EXPORT Transversal {
public:
    typedef DataManager::ScalarField<double, short> Grid;

    ~Transversal();

    int arrayID() const { return _arrayId; }
    float t() const { return _t; }
    Grid* data() { return &_grid; }
    const Grid* data() const { return &_grid; }
    bool isEmpty() const { return _grid.isEmpty(); }

    Transversal(const Transversal&) = delete;
    Transversal& operator=(const Transversal&) = delete;

private:
    friend class DepthSlices;
    Transversal();

    int _arrayId = -1;
    float _t = 0.f;
    Grid _grid;
    uint64_t _builtGeneration = 0;
    int _builtCount = -1;
    int _builtType = 0;
};

}  // namespace AppSteward
