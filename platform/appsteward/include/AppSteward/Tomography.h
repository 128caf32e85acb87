#pragma once
// The depth slice of one antenna array of the current swath: a grid of P
// channels (across the array, in ascending cross-track offset) by Q sweeps.
// Cell (i, j) lies at the plan position (easting or local x, northing or
// local y, 0) of channel i at its j-th sweep; its value is the largest
// magnitude of the array's data within the depth band, or the signed sample
// at that depth when the band is a single depth (narrower than 1e-5 m).
//
// Every update builds only the new sweeps' cells (and those whose plan
// position may still move); what concerns every sweep builds the slice
// whole. Values that depend on a channel's background (a mean over its
// sweeps so far, stepping on as sweeps come) keep the background they were
// built with while no value lies farther from a slice built whole than the
// tolerance; beyond it the channel's cells are built again. Memory: one
// 32-byte cell a channel and sweep (the grid's capacity may run ahead of it
// by half while it grows).

#include <AppSteward/AppStewardExport.h>

#include <DataManager/DataType.h>
#include <DataManager/ScalarField.h>

#include <cstdint>
#include <vector>

namespace AppSteward {

class DepthSlices;

class APPSTEWARD_EXPORT Tomography {
public:
    typedef DataManager::ScalarField<double, short> Grid;

    ~Tomography();

    int arrayID() const { return _arrayId; }
    const std::vector<int>& channels() const { return _channels; }
    Grid* data() { return &_grid; }
    const Grid* data() const { return &_grid; }
    float minDepth() const { return _minDepth; }
    float maxDepth() const { return _maxDepth; }
    DataManager::DataType dataType() const { return static_cast<DataManager::DataType>(_type); }
    bool isEmpty() const { return _grid.isEmpty(); }
    // The leading sweeps (columns) the last update left as they were; 0
    // after a rebuild.
    int keptColumns() const { return _keptColumns; }

    // How far (sample units) a value that depends on the background may lie
    // from that of a slice built whole; a display passes what one step of
    // its colours spans. 0 (at construction) keeps every value exact.
    void setBackgroundTolerance(int units) { _backgroundTolerance = units > 0 ? units : 0; }
    int backgroundTolerance() const { return _backgroundTolerance; }

    Tomography(const Tomography&) = delete;
    Tomography& operator=(const Tomography&) = delete;

private:
    friend class DepthSlices;
    Tomography();

    int _arrayId = -1;
    int _type = 0;
    float _minDepth = 0.f;
    float _maxDepth = 0.f;
    std::vector<int> _channels;
    Grid _grid;
    uint64_t _builtGeneration = 0;
    uint64_t _builtPlacement = 0;
    unsigned _builtMask = 0;
    // The background each channel's cells were built with (empty: none),
    // its sum and the sweeps it held.
    std::vector<std::vector<float>> _builtMeans;
    std::vector<double> _builtTotals;
    std::vector<int> _builtCounts;
    float _stableAlong = 0.f;  // cells up to this distance keep their position
    int _keptColumns = 0;
    int _backgroundTolerance = 0;
};

}  // namespace AppSteward
