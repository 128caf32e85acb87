#pragma once
// The depth slice of one antenna array of the current swath: a grid of P
// channels (across the array, in ascending cross-track offset) by Q sweeps.
// Cell (i, j) lies at the plan position (easting or local x, northing or
// local y, 0) of channel i at its j-th sweep; its value is the largest
// magnitude of the array's data within the depth band, or the signed sample
// at that depth when the band is a single depth (narrower than 1e-5 m).

#include <AppSteward/AppStewardExport.h>

#include <DataManager/DataType.h>
#include <DataManager/ScalarField.h>

#include <cstdint>
#include <vector>

namespace AppSteward {

class Engine;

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

    Tomography(const Tomography&) = delete;
    Tomography& operator=(const Tomography&) = delete;

private:
    friend class Engine;
    explicit Tomography(Engine* engine);

    Engine* _engine;
    int _arrayId = -1;
    int _type = 0;
    float _minDepth = 0.f;
    float _maxDepth = 0.f;
    std::vector<int> _channels;
    Grid _grid;
    uint64_t _builtGeneration = 0;
    uint64_t _builtPlacement = 0;
    unsigned _builtMask = 0;
    long long _builtGround = 0;  // background counts a raw band was taken off with
    float _stableAlong = 0.f;  // cells up to this distance keep their position
    int _keptColumns = 0;
};

}  // namespace AppSteward
