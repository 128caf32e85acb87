#pragma once
// The processed data of one channel of the current swath, handed out page by
// page. A page is a grid of P samples (depth) by Q sweeps (along the swath):
// cell (i, j) holds sample i of the j-th sweep of the page at the position
// (distance along the swath, the channel's cross-track offset, depth of the
// sample), all in metres, depth positive downwards.
//
// The interface owns the object; its page changes only inside updateData()
// and clear(), so a reader that calls them under its own lock can draw from
// data() under the same lock.

#include <AppSteward/AppStewardExport.h>

#include <DataManager/DataType.h>
#include <DataManager/ScalarField.h>

#include <cstdint>
#include <vector>

namespace AppSteward {

class AcquisitionControl;
class ChannelPages;
class Engine;

class APPSTEWARD_EXPORT ChannelData {
public:
    typedef DataManager::ScalarField<double, short> Grid;

    ~ChannelData();

    int id() const { return _id; }
    int arrayID() const { return _arrayId; }
    float l() const { return _lateral; }  // cross-track position of the channel, metres

    // The most sweeps a page holds (at least 1; 1024 at construction).
    void setPageSize(int sweeps);
    int pageSize() const { return _pageSize; }

    // Refreshes the five values below from the current swath.
    void updateInfo(DataManager::DataType type);
    int sweepCount() const { return _sweepCount; }
    float tMin() const { return _tMin; }           // first sweep position, metres
    float tMax() const { return _tMax; }           // last sweep position, metres
    float sweepSize() const { return _sweepSize; } // metres between sweeps
    float depth() const { return _depth; }         // depth range of a sweep, metres

    // Newest pages with background removal (processed and envelope data)
    // keep the columns they hold when the background steps on, and build
    // the new ones with the same background, while no value can differ from
    // that of a page built whole by more than `units` sample units (a
    // display passes what one step of its colours spans); beyond that, or
    // with 0 (at construction), the page is built whole.
    void setBackgroundTolerance(int units) { _backgroundTolerance = units > 0 ? units : 0; }
    int backgroundTolerance() const { return _backgroundTolerance; }

    // The newest page (the last pageSize() sweeps). With onlyNew true the
    // page is left alone, and the result is false, when no sweep came since
    // the last page of the same kind; otherwise true when there is data.
    bool updateData(DataManager::DataType type, bool onlyNew);
    // The page over the sweeps positioned in [start, end], every k-th sweep
    // when more than pageSize() lie there; false when none does.
    bool updateData(DataManager::DataType type, float start, float end);

    Grid* data() { return &_grid; }
    const Grid* data() const { return &_grid; }
    int pageFirstSweep() const { return _pageFirst; }
    int pageStep() const { return _pageStep; }
    // The sweeps by which the last newest page moved on from the one before
    // while keeping that one's columns unchanged (now at the front of the
    // grid); 0 for a page built whole.
    int pageShift() const { return _pageShift; }

    // 0 in order; 1 silent while the others send; 2 flat signal;
    // 3 saturated; 4 sweeps of the wrong size. Set by the interface's
    // processing_updateChannelsStatus().
    int status() const { return _status; }

    // Empties the page (the recorded sweeps stay).
    void clear();

    ChannelData(const ChannelData&) = delete;
    ChannelData& operator=(const ChannelData&) = delete;

private:
    friend class AcquisitionControl;
    friend class ChannelPages;
    ChannelData(Engine* engine, int id);

    Engine* _engine;
    int _id;
    int _arrayId = -1;
    float _lateral = 0.f;
    int _pageSize = 1024;

    int _sweepCount = 0;
    float _tMin = 0.f;
    float _tMax = 0.f;
    float _sweepSize = 0.f;
    float _depth = 0.f;

    Grid _grid;
    int _pageFirst = 0;
    int _pageStep = 1;
    int _pageShift = 0;
    uint64_t _builtGeneration = 0;  // swath generation of the page
    int _builtCount = -1;           // sweeps the newest page was built from
    int _builtType = 0;
    int _builtPageSize = 0;
    int _builtBackground = 0;       // sweeps in the background the page was built with
    std::vector<float> _builtMean;  // and that background (empty without)
    double _builtTotal = 0.0;
    int _backgroundTolerance = 0;
    int _status = 0;
};

}  // namespace AppSteward
