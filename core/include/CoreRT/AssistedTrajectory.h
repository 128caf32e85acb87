#pragma once
// The core library's side of an assisted (grid) survey. It hands the
// reference line drawn on the plan view and the four grid values (width,
// length, T step, L step; metres) to the engine's trajectory manager,
// mirrors the resulting grid as polylines in the plan view's object
// manager, labels every grid line with its offset in the user's distance
// unit, shows the radar's position on the current trajectory as a point,
// keeps the view's selection and the engine's current trajectory in step,
// and stores its values and reference line as a byte record.
//
// Record (little-endian): T step, L step, width, length (doubles), flipped
// (one byte 0 or 1), n (int32, the reference line's point count, 0 without
// one), then n points of three doubles x, y, z. 37 + 24 n bytes.
//
// The trajectory manager and the object manager are not owned; the grid
// lines belong to the trajectory manager and stay valid until its next
// setGridParameters. Without a trajectory manager every engine step is
// skipped (and the forwarded operations answer false or -1); without an
// object manager every drawing-object step is skipped. Copies share the
// drawing objects. GUI thread only.

#include <CoreRT/Serializable.h>
#include <CoreRT/CoreExport.h>

#include <Framework/OpenGL/Color.h>
#include <GlmBox/box3.h>

#include <glm/vec3.hpp>

#include <map>
#include <memory>

class VObject;
class VObjectManager;

namespace OpenGL {
class Renderer;
}

namespace AppSteward {
class AssistedTrajectoryManager;
class GridLine;
}  // namespace AppSteward

namespace CoreRT {

class CORE_EXPORT AssistedTrajectory : public Serializable {
public:
    explicit AssistedTrajectory(AppSteward::AssistedTrajectoryManager* manager);
    AssistedTrajectory(const AssistedTrajectory&) = default;
    AssistedTrajectory& operator=(const AssistedTrajectory&) = default;
    // Releases the drawing objects; they stay in the object manager.
    ~AssistedTrajectory() override;

    void toBinary(std::ostream& out) const override;
    using Serializable::fromBinary;
    // Reads the record (the version is not used). Stops at the first failed
    // read and returns false; the values read before it are kept and the
    // reference line is then unchanged. Hands nothing to the engine: call
    // updateGrid() afterwards.
    virtual bool fromBinary(std::istream& in, int version);

    // Whether the radar marker is shown. Setting it clears the object
    // manager's selection.
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);

    // The reference line goes to the engine in reverse order.
    bool isFlipped() const { return _flipped; }
    double tStep() const { return _tStep; }
    double lStep() const { return _lStep; }
    double width() const { return _width; }
    double length() const { return _length; }
    // Grows with every reference line set; never shrinks.
    glm::box3 boundingBox() const { return _boundingBox; }

    // No line objects and no grid lines.
    bool isEmpty() const;
    // Forgets the line objects and the grid lines; the reference line, the
    // values and the bounding box stay, the object manager keeps its objects.
    void reset();

    // Adds the reference line and the radar marker (both unselectable) and
    // every line object to a new manager; null or the same manager is only
    // stored.
    void setObjectManager(VObjectManager* manager);

    // Keeps the line (a polyline) and hands its points to the engine, in
    // reverse order when `flip` is set.
    void setReferenceLine(const std::shared_ptr<VObject>& line, bool flip);
    std::shared_ptr<VObject> referenceLine() const { return _referenceLine; }
    void setReferenceLineColor(const OpenGL::Color& color);
    void setGridColor(const OpenGL::Color& color);

    // Rebuilds the grid in the engine and its line objects (in the object
    // manager, which is emptied first, with the reference line); returns the
    // number of grid lines.
    int updateGrid(double width, double length, double tStep, double lStep);
    // Hands the stored reference line and values to the engine again (after
    // reading a record); 0 without a reference line.
    int updateGrid();

    // Queues each grid line's label (its offset, two decimals, in the
    // application's distance unit) at the line's first point.
    void draw(OpenGL::Renderer* renderer) const;

    void enableSelection(bool enable);
    // fromView true: the first line object selected in the view that is not
    // the current trajectory becomes current. false: the current
    // trajectory's object is selected in the view. The radar marker follows.
    void refreshSelection(bool fromView);
    // Makes the T (isT) or L line of that index current; nothing when there
    // is none.
    void setCurrentTrajectory(bool isT, unsigned index);
    // The grid line of the engine's current trajectory, or null.
    AppSteward::GridLine* currentTrajectory() const;
    // Re-selects the current trajectory with that start offset (grid frame)
    // and direction flag; the radar marker follows.
    void setParameters(const glm::dvec3& origin, bool flag);

    // Forwarded to the trajectory manager (flags as it defines them).
    int getCurrentSwathParameters(bool original, bool& isT, bool& backward, glm::dvec3& origin,
                                  bool& modified) const;
    bool setParametersToCurrentSwath(const glm::dvec3& origin, bool flag);
    bool restoreOriginalParametersToCurrentSwath();
    bool selectReferenceTrajectory(bool isT);

private:
    void updateRadarPosition();

    glm::box3 _boundingBox;
    std::map<unsigned, std::shared_ptr<VObject>> _lineObjects;
    std::shared_ptr<VObject> _referenceLine;
    std::shared_ptr<VObject> _radarMarker;
    VObjectManager* _objectManager = nullptr;
    double _tStep = 0.0;
    double _lStep = 0.0;
    double _width = 0.0;
    double _length = 0.0;
    bool _flipped = false;
    bool _enabled = true;
    AppSteward::AssistedTrajectoryManager* _manager;
    std::map<unsigned, AppSteward::GridLine*> _gridLines;
};

}  // namespace CoreRT
