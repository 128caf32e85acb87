#pragma once
// One line of an assisted survey's grid. The grid frame has its origin at
// the reference line's first point, x along the reference line (towards its
// last point) and y to its left; T lines run along y at x = index x T step,
// L lines along x at y = index x L step. points() is the line in plan
// coordinates; origin() and length() are in the grid frame (metres).

#include <AppSteward/AppStewardExport.h>

#include <DataManager/Position.h>

#include <vector>

namespace AppSteward {

class APPSTEWARD_EXPORT GridLine {
public:
    GridLine(unsigned id, bool isT, unsigned index, const DataManager::Position<double>& origin, double length,
             std::vector<DataManager::Position<double>> points);

    unsigned id() const { return _id; }
    bool isT() const { return _isT; }
    bool isL() const { return !_isT; }
    unsigned index() const { return _index; }
    DataManager::Position<double> origin() const { return _origin; }
    double length() const { return _length; }
    std::vector<DataManager::Position<double>> points() const { return _points; }

private:
    unsigned _id;
    bool _isT;
    unsigned _index;
    DataManager::Position<double> _origin;
    double _length;
    std::vector<DataManager::Position<double>> _points;
};

}  // namespace AppSteward
