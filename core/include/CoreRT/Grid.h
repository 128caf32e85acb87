#pragma once
// A survey grid of straight lines of two kinds: T lines spaced along x by
// the T step and L lines spaced along y by the L step (metres), built in one
// step from a flat list of positions holding the polylines of all lines one
// after the other. The grid owns its lines and is not copied.

#include <CoreRT/GridLine.h>
#include <CoreRT/CoreExport.h>

#include <DataManager/Position.h>

#include <Framework/OpenGL/Color.h>
#include <GlmBox/box3.h>

#include <vector>

namespace CoreRT {

class CORE_EXPORT Grid {
public:
    Grid();
    ~Grid();
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    // Replaces the lines: nT T lines (ids 0 .. nT - 1, origin (i x tStep, 0,
    // 0), length tLength), then nL L lines (ids nT + j, origin (0, j x lStep,
    // 0), length lLength). Each line takes the next positions up to a
    // separator, a position whose z is +infinity (or NaN), which is skipped;
    // a line for which no positions remain has no points.
    void create(const std::vector<DataManager::Position<double>>& positions, double tStep, double lStep,
                double tLength, double lLength, int nT, int nL);
    // Deletes the lines; the bounding box and the steps stay.
    void clear();

    std::vector<GridLine*>& getLines() { return _lines; }
    void setColor(const OpenGL::Color& color);
    glm::box3 boundingBox() const { return _boundingBox; }
    double tStep() const { return _tStep; }
    double lStep() const { return _lStep; }

private:
    void updateBoundingBox();

    std::vector<GridLine*> _lines;
    glm::box3 _boundingBox;
    double _tStep = 0.0;
    double _lStep = 0.0;
};

}  // namespace CoreRT
