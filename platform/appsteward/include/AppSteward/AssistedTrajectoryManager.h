#pragma once
// The grid of an assisted survey and the trajectory the operator follows.
// setReferenceLine() and setGridParameters() build the grid (see GridLine);
// selectTrajectory() makes one line current with the start offset (grid
// frame, metres from the line's origin) and direction of the next swath,
// which is then placed along that line. The swath operations act on the
// interface's current swath when it was recorded on a grid line.
//
// GUI thread only. Grid lines belong to the manager and stay valid until the
// next setGridParameters() or setReferenceLine().

#include <AppSteward/AppStewardExport.h>
#include <AppSteward/GridLine.h>

#include <DataManager/Position.h>

#include <climits>
#include <map>
#include <memory>
#include <vector>

namespace AppSteward {

class Engine;
class PositionKeeper;

class APPSTEWARD_EXPORT AssistedTrajectoryManager {
public:
    typedef DataManager::Position<double> Point;
    static constexpr unsigned noTrajectory = UINT_MAX;

    ~AssistedTrajectoryManager();

    // At least two distinct points; the grid is cleared.
    void setReferenceLine(const std::vector<Point>& points);
    // Rebuilds the grid; without a reference line, or with a step or size
    // not above 0 for a kind, that kind has no lines.
    void setGridParameters(double width, double length, double tStep, double lStep);
    std::map<unsigned, GridLine*> grid() const;

    unsigned currentTrajectory() const { return _current; }
    // False for an id not in the grid.
    bool selectTrajectory(unsigned id, bool backward, const Point& offset);
    // Where the radar is on the current trajectory (the swath's start while
    // nothing is recorded on it); the origin without a trajectory.
    Point radarPosition() const;

    // The current swath's placement (with `original`, the one it was
    // recorded with) and whether it differs from the recorded one. Returns
    // the swath id, or -1 when the current swath is not on a grid line; the
    // outputs then describe the current selection.
    int getCurrentSwathParameters(bool original, bool& isT, bool& backward, Point& offset, bool& modified) const;
    // Moves the current recorded swath (saved with it); false while
    // recording or when the current swath is not on a grid line.
    bool setParametersToCurrentSwath(bool backward, const Point& offset);
    bool restoreOriginalParametersToCurrentSwath();
    // Makes line 0 of that kind current (forward, no offset).
    bool selectReferenceTrajectory(bool isT);

    double width() const { return _width; }
    double length() const { return _length; }
    double tStep() const { return _tStep; }
    double lStep() const { return _lStep; }

    AssistedTrajectoryManager(const AssistedTrajectoryManager&) = delete;
    AssistedTrajectoryManager& operator=(const AssistedTrajectoryManager&) = delete;

private:
    friend class Engine;
    friend class PositionKeeper;
    explicit AssistedTrajectoryManager(Engine* engine);

    Engine* _engine;
    std::vector<Point> _reference;
    double _width = 0.0, _length = 0.0, _tStep = 0.0, _lStep = 0.0;
    std::map<unsigned, std::unique_ptr<GridLine>> _lines;
    unsigned _current = noTrajectory;
    bool _backward = false;
    Point _offset;
};

}  // namespace AppSteward
