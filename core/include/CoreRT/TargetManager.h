#pragma once
// The process-wide registry of targets, by identifier (ascending), which
// owns the targets in it. The acquisition and review windows add and remove
// targets, the project description file stores them as target records, the
// review window exports them as XYZ text, and the views find and draw them.
//
// Target records: one per target in identifier order, nothing before,
// between or after: "<Target>" (8 ASCII bytes), the kind (int32: 0 pipe,
// 1 manhole cover), the kind's body (see TargetPipe, TargetManHole),
// "</Target>" (9 ASCII bytes).
//
// XYZ export: the lines "<VERSION>", "TARVO_XYZ 01.00", "<DEPTH_STYLE>",
// "<CENTER>", "0,0,0", then each target's own lines (Target::exportTo),
// every line ending in a line feed; numbers in fixed-point with three
// decimals.
//
// What the registry needs of the current project comes through
// ProjectQueries, given with the project: the propagation velocity that
// depths are compared at, the current swath the views draw, the conversion
// of swath positions into plan coordinates, and the position of the T-scan
// section. A query that is not given answers as the engine does before it
// knows anything: 1e8 m/s, no current swath (0), no conversion succeeds,
// and the section position is the one the caller passes.
//
// GUI thread only; nothing here is locked.

#include <CoreRT/PropagationVelocity.h>
#include <CoreRT/Target.h>
#include <CoreRT/TargetModelTransversal.h>
#include <CoreRT/CoreExport.h>

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace OpenGL {
class Renderer;
}

namespace CoreRT {

class Project;
class Scan;

class CORE_EXPORT TargetManager {
public:
    struct ProjectQueries {
        // The project's current propagation velocity.
        std::function<PropagationVelocity()> propagationVelocity;
        // The project's current swath; 0 when none.
        std::function<int()> currentSwath;
        // Plan coordinates (easting, northing) of a point of the current
        // swath at distance t along it and lateral offset l; false when the
        // position is not known.
        std::function<bool(double t, double l, double& easting, double& northing)> utmCoords;
        // The position t along the current swath of the T-scan section the
        // project's data holds (metres).
        std::function<double()> sectionPosition;
    };

    TargetManager() = delete;

    // The current project (null detaches the registry) and what it answers.
    static void setProject(Project* project, const ProjectQueries& queries = ProjectQueries());
    static Project* project() { return _project; }

    static const std::map<uint32_t, Target*>& targets() { return _targets; }
    static bool isEmpty() { return _targets.empty(); }
    // Null when there is none.
    static Target* target(uint32_t id);

    // Takes the target over, filed under its identifier (replacing and
    // deleting a different target filed there). A null target, or any
    // target while no project is set, is ignored and stays the caller's.
    static void addTarget(Target* target);
    static void removeTarget(uint32_t id);
    // Deletes every target (the identifier counter goes on).
    static void reset();

    // The first marker (in list order) of the highest-identifier target that
    // has one on that swath and channel with |t - T| < tTolerance and
    // |depth - its depth at the project's velocity| < depthTolerance; null
    // when none matches. findTarget gives that marker's target.
    static Marker* findMarker(int swath, int channel, double t, double depth, double tTolerance,
                              double depthTolerance);
    static Target* findTarget(int swath, int channel, double t, double depth, double tTolerance,
                              double depthTolerance);
    // The target whose nearest marker is closest to `marker` (the lower
    // identifier on equal distances); null when no target has markers.
    static Target* getTargetContainsNearestMarker(Marker marker);
    // The targets with a marker on that channel, in identifier order.
    static std::vector<Target*> targetsByChannel(int channel);
    // Deletes the markers taken on that swath, then every target left
    // without markers.
    static void removeMarkersOnSwath(int swath);
    // New plan coordinates for the markers on that swath, from their T and L
    // coordinates; a marker whose conversion fails keeps its own.
    static void updateXYCoordinates(int swath);

    // Drawing in the current OpenGL context (attributes saved and restored,
    // smoothing and blending on, depth test and writes off), text size 16.
    // A channel's B-scan: its model holds no shapes.
    static void drawByChannel(int channel, OpenGL::Renderer* renderer, Scan* scan);
    // A T-scan: the section at position t of the current swath, at the
    // project's velocity.
    static void drawSection(double t, const TargetModelTransversal::Section& section, OpenGL::Renderer* renderer);
    // A T-scan renderer's section (nothing for a null scan), at the
    // project's section position; `t` stands in only while no project
    // answers for the position.
    static void drawByT(double t, OpenGL::Renderer* renderer, Scan* scan);
    // The plan view: every target (the depth bounds are not used).
    static void drawByDepth(double minDepth, double maxDepth, OpenGL::Renderer* renderer);

    // Writes the records of the pipes and covers; true (check the output).
    // A plain target has no record that could be read back and is left out.
    static bool save(std::ostream& out);
    // Reads records until the input ends, adding each target (the registry
    // is not emptied first). False at the first incomplete or damaged record
    // or a record of an unknown kind, or while no project is set; the
    // targets read before stay.
    static bool load(std::istream& in);
    // The XYZ text export; true (check the output).
    static bool saveToQrnPlotwell(std::ostream& out);

private:
    enum class Tag { Matched, EndOfData, Damaged };
    static Tag checkTag(std::istream& in, const std::string& tag);
    // The kind and body of one record; null when they cannot be read.
    static Target* loadTarget(std::istream& in);
    static int currentSwath();
    static PropagationVelocity currentVelocity();

    static std::map<uint32_t, Target*> _targets;
    static Project* _project;
    static ProjectQueries _queries;
};

}  // namespace CoreRT
