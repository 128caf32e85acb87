/*
 * Lays two families of parallel lines over a rectangle anchored to a reference line, and remembers
 * which one is selected, with its direction and offset. A new reference line empties the grid, so
 * setGridParameters has to follow setReferenceLine before there is anything to select. Questions
 * about the current swath go to the engine first; the selection kept here answers when the engine
 * has no placement.
 */
#include <AppSteward/AssistedTrajectoryManager.h>

#include "Engine.h"

#include <cmath>

namespace AppSteward {
namespace {

// Lines of a kind: 0 .. floor(size / step) (a small tolerance keeps the
// last line when size is a multiple of step in floating point).
unsigned lineCount(double size, double step)
{
    // The negated comparisons turn NaN away as well. In doubles 0.3 / 0.1 falls just below 3, and
    // the tolerance still gives 4 lines; a size of 0 gives one.
    if (!(step > 0.0) || !(size >= 0.0) || !std::isfinite(size / step)) return 0;
    return static_cast<unsigned>(std::floor(size / step + 1e-9)) + 1;
}

}  // namespace

AssistedTrajectoryManager::AssistedTrajectoryManager(Engine* engine) : _engine(engine) {}
AssistedTrajectoryManager::~AssistedTrajectoryManager() = default;

void AssistedTrajectoryManager::setReferenceLine(const std::vector<Point>& points)
{
    _reference.clear();
    // Only the two end points give the direction, so a path that closes on itself is refused: its
    // zero length would be a divisor later.
    if (points.size() >= 2 &&
        std::hypot(points.back().x - points.front().x, points.back().y - points.front().y) > 0.0)
        _reference = points;
    _lines.clear();
    _current = noTrajectory;
}

void AssistedTrajectoryManager::setGridParameters(double width, double length, double tStep, double lStep)
{
    _width = width;
    _length = length;
    _tStep = tStep;
    _lStep = lStep;
    _lines.clear();
    _current = noTrajectory;
    // The parameters are kept even without a reference line, but the grid stays empty.
    if (_reference.size() < 2) return;

    const Point& a = _reference.front();
    const Point& b = _reference.back();
    double d = std::hypot(b.x - a.x, b.y - a.y);
    // With a reference from (0, 0) to (0, 10), e is (0, 1) and n is (-1, 0), so grid point (2, 3)
    // lands at (-3, 2).
    double ex = (b.x - a.x) / d, ey = (b.y - a.y) / d;  // grid x axis
    double nx = -ey, ny = ex;                            // grid y axis, to the left
    auto world = [&](double gx, double gy) { return Point(a.x + gx * ex + gy * nx, a.y + gx * ey + gy * ny, 0.0); };

    // The ids run on from one family to the next: with 3 T lines (0 to 2) the first of the others
    // gets id 3.
    unsigned id = 0;
    unsigned nT = lineCount(length, tStep), nL = lineCount(width, lStep);
    for (unsigned i = 0; i < nT; ++i, ++id) {
        double x = i * tStep;
        _lines[id].reset(new GridLine(id, true, i, Point(x, 0.0, 0.0), width, {world(x, 0.0), world(x, width)}));
    }
    for (unsigned j = 0; j < nL; ++j, ++id) {
        double y = j * lStep;
        _lines[id].reset(new GridLine(id, false, j, Point(0.0, y, 0.0), length, {world(0.0, y), world(length, y)}));
    }
}

// The pointers are borrowed: they hold until the reference line or the grid parameters are set
// again.
std::map<unsigned, GridLine*> AssistedTrajectoryManager::grid() const
{
    std::map<unsigned, GridLine*> result;
    for (const auto& entry : _lines) result[entry.first] = entry.second.get();
    return result;
}

bool AssistedTrajectoryManager::selectTrajectory(unsigned id, bool backward, const Point& offset)
{
    // An unknown id leaves the former selection as it was.
    if (!_lines.count(id)) return false;
    _current = id;
    _backward = backward;
    _offset = offset;
    return true;
}

AssistedTrajectoryManager::Point AssistedTrajectoryManager::radarPosition() const
{
    int swathId = 0;
    Placement p;
    double x = 0.0, y = 0.0;
    // The measured place counts only while the swath lies on the selected line; otherwise the
    // answer is that line's origin.
    if (_engine->currentGridPlacement(swathId, p) && static_cast<unsigned>(p.trajectoryId) == _current) {
        if (_engine->planCoordinates(static_cast<float>(_engine->currentAlong()), 0.f, x, y)) return Point(x, y, 0.0);
    }
    auto line = _lines.find(_current);
    if (line == _lines.end() || _reference.size() < 2) return Point();
    const Point& a = _reference.front();
    const Point& b = _reference.back();
    double d = std::hypot(b.x - a.x, b.y - a.y);
    double ex = (b.x - a.x) / d, ey = (b.y - a.y) / d;
    // The offset is added along the grid's axes, before the turn into plan coordinates.
    double gx = line->second->origin().x + _offset.x, gy = line->second->origin().y + _offset.y;
    return Point(a.x + gx * ex - gy * ey, a.y + gx * ey + gy * ex, 0.0);
}

int AssistedTrajectoryManager::getCurrentSwathParameters(bool original, bool& isT, bool& backward, Point& offset,
                                                         bool& modified) const
{
    int swathId = 0;
    Placement p;
    if (!_engine->currentGridPlacement(swathId, p)) {
        auto line = _lines.find(_current);
        isT = line != _lines.end() && line->second->isT();
        backward = _backward;
        offset = _offset;
        modified = false;
        return -1;
    }
    isT = p.isT;
    backward = original ? p.originalBackward : p.backward;
    offset = original ? Point(p.originalOffsetX, p.originalOffsetY, 0.0) : Point(p.offsetX, p.offsetY, 0.0);
    // Compares current with original values whichever of the two the caller asked for.
    modified = p.backward != p.originalBackward || p.offsetX != p.originalOffsetX || p.offsetY != p.originalOffsetY;
    return swathId;
}

bool AssistedTrajectoryManager::setParametersToCurrentSwath(bool backward, const Point& offset)
{
    return _engine->setCurrentGridPlacement(backward, offset.x, offset.y, false);
}

bool AssistedTrajectoryManager::restoreOriginalParametersToCurrentSwath()
{
    return _engine->setCurrentGridPlacement(false, 0.0, 0.0, true);
}

// Index 0 is the line through the reference's first point; choosing it resets direction and
// offset.
bool AssistedTrajectoryManager::selectReferenceTrajectory(bool isT)
{
    for (const auto& entry : _lines)
        if (entry.second->isT() == isT && entry.second->index() == 0)
            return selectTrajectory(entry.first, false, Point());
    return false;
}

}  // namespace AppSteward
