/*
 * Turns a reference line and grid sizes into the manager's grid lines, shows them as polylines and
 * keeps the selected line the same in the view and the manager. setReferenceLine passes the points
 * on, then updateGrid fetches the lines and makes a view object for each that has points. Both
 * maps use the manager's line number as key, which is how selection and labels get from one to the
 * other. The manager and the object manager may each be absent, and the methods then do the part
 * that remains.
 */
#include <CoreRT/AssistedTrajectory.h>

#include "GridLineLabel.h"
#include "application/DisplayUnits.h"

#include <AppSteward/AssistedTrajectoryManager.h>
#include <AppSteward/GridLine.h>

#include <Framework/Objects/VObjectManager.h>
#include <Framework/Objects/VPoint.h>
#include <Framework/Objects/VPolyLine.h>
#include <Framework/OpenGL/Font.h>
#include <Framework/OpenGL/Renderer.h>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace CoreRT {

namespace {

typedef DataManager::Position<double> EnginePoint;

// Coordinates are copied as they are, with no change of axes or scale.
EnginePoint toEngine(const glm::dvec3& p) { return EnginePoint(p.x, p.y, p.z); }

glm::dvec3 fromEngine(const EnginePoint& p) { return glm::dvec3(p.x, p.y, p.z); }

}  // namespace

AssistedTrajectory::AssistedTrajectory(AppSteward::AssistedTrajectoryManager* manager) : _manager(manager) {}

AssistedTrajectory::~AssistedTrajectory() = default;

// The order of the fields is the format: fromBinary reads them back in the same sequence. It
// differs from the parameter order of updateGrid.
void AssistedTrajectory::toBinary(std::ostream& out) const
{
    writeValue(out, _tStep);
    writeValue(out, _lStep);
    writeValue(out, _width);
    writeValue(out, _length);
    // Written as one byte, whatever size bool has.
    const std::uint8_t flipped = _flipped ? 1 : 0;
    writeValue(out, flipped);
    // The points go out in the line's own order, not reversed, because the flip is stored beside
    // them. A missing line is written as count 0.
    const std::vector<glm::dvec3> points = _referenceLine ? _referenceLine->getPoints() : std::vector<glm::dvec3>();
    const std::int32_t count = static_cast<std::int32_t>(points.size());
    writeValue(out, count);
    for (const glm::dvec3& p : points) {
        writeValue(out, p.x);
        writeValue(out, p.y);
        writeValue(out, p.z);
    }
}

// Restores the fields only; updateGrid() must follow to pass them to the manager and build the
// grid. On false, fields read before the failure have their new values, but the reference line is
// still the old one.
bool AssistedTrajectory::fromBinary(std::istream& in, int)
{
    // Each field takes its value only once all its bytes were read.
    const auto read = [&](auto& field) {
        typename std::remove_reference<decltype(field)>::type value;
        if (!deserializeValues(in, &value, 1))
            return false;
        field = value;
        return true;
    };
    std::uint8_t flipped = 0;
    std::int32_t count = 0;
    if (!read(_tStep) || !read(_lStep) || !read(_width) || !read(_length) || !read(flipped))
        return false;
    _flipped = flipped != 0;
    if (!read(count))
        return false;

    // The count comes from the record: the points are read one by one, so a
    // damaged count ends where the input does.
    std::vector<glm::dvec3> points;
    // A negative count runs no round and so ends like 0, with no reference line.
    for (std::int32_t i = 0; i < count; ++i) {
        double xyz[3];
        if (!deserializeValues(in, xyz, 3))
            return false;
        points.emplace_back(xyz[0], xyz[1], xyz[2]);
    }
    if (points.empty())
        _referenceLine.reset();
    else
        _referenceLine = VPolyLine::New(points);
    return true;
}

// The radar marker isn't touched here; it follows the new state at the next updateRadarPosition.
void AssistedTrajectory::setEnabled(bool enabled)
{
    _enabled = enabled;
    if (_objectManager)
        _objectManager->unselectAll();
}

// Looks at the grid alone: a reference line or marker doesn't count.
bool AssistedTrajectory::isEmpty() const { return _lineObjects.empty() && _gridLines.empty(); }

// Forgets the grid but keeps the reference line and the sizes, so updateGrid() can build it again.
// Objects already handed to the object manager are not removed from it.
void AssistedTrajectory::reset()
{
    _lineObjects.clear();
    _gridLines.clear();
}

void AssistedTrajectory::setObjectManager(VObjectManager* manager)
{
    // Setting the same manager again adds nothing twice. A new one receives all present objects,
    // null just detaches, and the former manager is not emptied.
    if (manager && manager != _objectManager) {
        if (_referenceLine) {
            // The reference line can't be picked, as it has no line number that refreshSelection
            // could select.
            _referenceLine->enableSelection(false);
            manager->addObject(_referenceLine);
        }
        for (const auto& entry : _lineObjects)
            manager->addObject(entry.second);
        if (_radarMarker) {
            _radarMarker->enableSelection(false);
            manager->addObject(_radarMarker);
        }
    }
    _objectManager = manager;
}

// Keeps the line as given and reverses only the copy for the manager, so repeated calls with the
// same flip give the same result. A null line sends the manager an empty list. The view gets the
// line later, from updateGrid or setObjectManager.
void AssistedTrajectory::setReferenceLine(const std::shared_ptr<VObject>& line, bool flip)
{
    _referenceLine = line;
    _flipped = flip;
    const std::vector<glm::dvec3> points = line ? line->getPoints() : std::vector<glm::dvec3>();
    std::vector<EnginePoint> enginePoints;
    enginePoints.reserve(points.size());
    for (const glm::dvec3& p : points)
        enginePoints.push_back(toEngine(p));
    if (flip)
        std::reverse(enginePoints.begin(), enginePoints.end());
    if (_manager)
        _manager->setReferenceLine(enginePoints);
    // The box only grows here: the extent of an earlier line stays included.
    if (line)
        _boundingBox.extend(line->boundingBox());
}

void AssistedTrajectory::setReferenceLineColor(const OpenGL::Color& color)
{
    if (_referenceLine)
        _referenceLine->setColor(color);
}

// Colours the lines that exist now; the next updateGrid creates new ones in its own dark blue.
void AssistedTrajectory::setGridColor(const OpenGL::Color& color)
{
    for (const auto& entry : _lineObjects)
        entry.second->setColor(color);
}

// Returns the number of lines the manager delivered, including those without points, which get no
// view object. Without a manager the grid ends up empty and the result is 0.
int AssistedTrajectory::updateGrid(double width, double length, double tStep, double lStep)
{
    _width = width;
    _length = length;
    _tStep = tStep;
    _lStep = lStep;

    if (_objectManager) {
        // This empties the whole view, so the reference line is added back. The radar marker
        // returns with the next updateRadarPosition.
        _objectManager->removeAllObjects();
        if (_referenceLine)
            _objectManager->addObject(_referenceLine);
    }

    _lineObjects.clear();
    _gridLines.clear();
    if (_manager) {
        // The sizes must be set before grid() is read, or the lines would be those of the former
        // sizes.
        _manager->setGridParameters(width, length, tStep, lStep);
        _gridLines = _manager->grid();
    }

    VStyle style;
    style.setBaseColor(OpenGL::Color::blue().darker(0.5f));
    for (const auto& entry : _gridLines) {
        if (!entry.second)
            continue;
        const std::vector<EnginePoint> enginePoints = entry.second->points();
        if (enginePoints.empty())
            continue;
        std::vector<glm::dvec3> points;
        points.reserve(enginePoints.size());
        for (const EnginePoint& p : enginePoints)
            points.push_back(fromEngine(p));
        std::shared_ptr<VObject> object = VPolyLine::New(points);
        object->setStyle(style);
        // The shared key lets a line picked in the view be found again in the manager.
        _lineObjects[entry.first] = object;
        if (_objectManager)
            _objectManager->addObject(object);
    }
    return static_cast<int>(_gridLines.size());
}

// Rebuilds the grid from the stored values, for instance after fromBinary. Without a reference
// line it returns 0 and leaves the present grid alone.
int AssistedTrajectory::updateGrid()
{
    if (!_referenceLine)
        return 0;
    // Passes the line and its direction to the manager again, which may not have seen them yet.
    setReferenceLine(_referenceLine, _flipped);
    return updateGrid(_width, _length, _tStep, _lStep);
}

// Adds only the labels, one at the first point of each line; the lines themselves are objects of
// the object manager.
void AssistedTrajectory::draw(OpenGL::Renderer* renderer) const
{
    if (!renderer)
        return;
    const Distance unit = displayDistanceUnits();
    constexpr double size = 12.0;
    // A label that would cover one already placed is left out, so that a
    // dense grid seen whole keeps legible labels; zooming in brings the
    // others back. Boxes in viewport pixels: left, bottom, right, top.
    std::vector<glm::dvec4> placed;
    for (const auto& entry : _gridLines) {
        const auto object = _lineObjects.find(entry.first);
        if (!entry.second || object == _lineObjects.end())
            continue;
        const std::vector<glm::dvec3> points = object->second->getPoints();
        if (points.empty())
            continue;
        const std::string text = gridLineLabel(*entry.second, unit);
        const glm::dvec3 at = renderer->convertWorldToWindow(points.front());
        // Without a loaded font the width is estimated at 0.6 * 12 = 7.2 pixels for each byte of
        // the text.
        const double width = renderer->font() && renderer->font()->isLoaded()
                                 ? renderer->font()->width(text, size)
                                 : 0.6 * size * static_cast<double>(text.size());
        // A space's width between two labels keeps them apart.
        const double gap = 0.3 * size;
        const glm::dvec4 box(at.x, at.y, at.x + width + gap, at.y + size);
        // Boxes overlap when they do so on both axes; touching edges don't count. A three-letter
        // label at x = 100 without a font ends at 100 + 21.6 + 3.6 = 125.2, so at the same height
        // one starting at 120 is dropped and one at 126 stays.
        const bool covers = std::any_of(placed.begin(), placed.end(), [&](const glm::dvec4& other) {
            return box.x < other.z && other.x < box.z && box.y < other.w && other.y < box.w;
        });
        if (covers)
            continue;
        // Only labels that are shown take up room, and lines earlier in the map win.
        placed.push_back(box);
        renderer->addText(points.front(), text, OpenGL::Color::white(), true, nullptr, size, glm::dvec2(0.0, 0.0));
    }
}

void AssistedTrajectory::enableSelection(bool enable)
{
    for (const auto& entry : _lineObjects)
        entry.second->enableSelection(enable);
}

// Carries the selection one way: from the view to the manager when fromView is set, else from the
// manager to the view. The marker is renewed in both cases.
void AssistedTrajectory::refreshSelection(bool fromView)
{
    if (_manager) {
        const unsigned current = _manager->currentTrajectory();
        if (fromView) {
            for (const auto& entry : _lineObjects) {
                // The current line may still be selected beside the new one and is passed over:
                // with 3 current and 3 and 7 selected, 7 is chosen. The search stops there, so one
                // line at most is selected.
                if (entry.second->isSelected() && entry.first != current) {
                    _manager->selectTrajectory(entry.first, false, EnginePoint(0.0, 0.0, 0.0));
                    break;
                }
            }
        } else if (_objectManager) {
            const auto object = _lineObjects.find(current);
            if (object != _lineObjects.end())
                _objectManager->selectObject(object->second->id());
        }
    }
    updateRadarPosition();
}

// Finds the line by kind and by its index within that kind, then selects it by its key. Nothing
// changes when none fits, and the view follows only after refreshSelection(false).
void AssistedTrajectory::setCurrentTrajectory(bool isT, unsigned index)
{
    if (!_manager)
        return;
    for (const auto& entry : _gridLines) {
        // isL() must differ from isT: a T line is wanted when isT is true, an L line otherwise.
        if (entry.second && entry.second->isL() != isT && entry.second->index() == index) {
            _manager->selectTrajectory(entry.first, false, EnginePoint(0.0, 0.0, 0.0));
            return;
        }
    }
}

// Null without a manager or when its current number isn't in the grid last fetched. The line isn't
// owned here, so callers must not delete it.
AppSteward::GridLine* AssistedTrajectory::currentTrajectory() const
{
    if (!_manager)
        return nullptr;
    const auto line = _gridLines.find(_manager->currentTrajectory());
    return line == _gridLines.end() ? nullptr : line->second;
}

// Selects the current line once more, this time with an origin and flag, then moves the marker to
// the resulting radar position.
void AssistedTrajectory::setParameters(const glm::dvec3& origin, bool flag)
{
    if (_manager)
        _manager->selectTrajectory(_manager->currentTrajectory(), flag, toEngine(origin));
    updateRadarPosition();
}

// Without a manager the result is -1 and the output arguments keep their values.
int AssistedTrajectory::getCurrentSwathParameters(bool original, bool& isT, bool& backward, glm::dvec3& origin,
                                                  bool& modified) const
{
    if (!_manager)
        return -1;
    // The manager fills its own point type. If it leaves that untouched, origin becomes zero.
    EnginePoint offset(0.0, 0.0, 0.0);
    const int result = _manager->getCurrentSwathParameters(original, isT, backward, offset, modified);
    origin = fromEngine(offset);
    return result;
}

// This and the two methods below return the manager's answer, or false when there is none.
bool AssistedTrajectory::setParametersToCurrentSwath(const glm::dvec3& origin, bool flag)
{
    return _manager && _manager->setParametersToCurrentSwath(flag, toEngine(origin));
}

bool AssistedTrajectory::restoreOriginalParametersToCurrentSwath()
{
    return _manager && _manager->restoreOriginalParametersToCurrentSwath();
}

bool AssistedTrajectory::selectReferenceTrajectory(bool isT)
{
    return _manager && _manager->selectReferenceTrajectory(isT);
}

void AssistedTrajectory::updateRadarPosition()
{
    // The old marker has to go before it is replaced, while its id is still at hand.
    if (_radarMarker && _objectManager)
        _objectManager->removeObject(_radarMarker->id());
    if (!_enabled) {
        // A hidden marker is not kept, so a later object manager does not
        // show it either.
        _radarMarker.reset();
        return;
    }
    // Without a manager the marker stands at the origin.
    const glm::dvec3 position = _manager ? fromEngine(_manager->radarPosition()) : glm::dvec3(0.0);
    std::shared_ptr<VObject> marker = VPoint::New(position);
    marker->setColor(OpenGL::Color::yellow());
    marker->setAttribute("Name", "^");
    // Kept even when there is no object manager, so that setObjectManager can add it later.
    _radarMarker = marker;
    if (_objectManager)
        _objectManager->addObject(_radarMarker);
}

}  // namespace CoreRT
