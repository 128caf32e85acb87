#pragma once
// The marker manager of a B-scan view (one channel along the current swath):
// draws the collected markers of that channel and swath, turns a picked
// point of the view into a collected marker, and tells whether two markers
// fall on one point of the view.
//
// Where a marker lies in the view comes from a Placement that the view
// hands over: it converts between (T along the swath, depth), in metres, and
// the view's own drawing coordinates (for SceneBScan: viewport pixels,
// origin bottom left), and gives the part of the view the data covers and
// the radius of a marker's circle there. The B-scan renderer has no
// conversions of its own, so without a Placement the scan renderer's
// convertTLCoordToWorld / convertWorldToTLCoord and box are used and their
// answer is heeded: a marker they cannot place is not drawn, a point they
// cannot convert is not collected (never everything at the origin).
//
// Two markers are equal when their points of the view lie less than 0.0125
// units apart; with the scene's whole-pixel conversions that is the same
// pixel.
//
// The placement is not owned and must outlive its use here. GUI thread only
// (the shared marker list is not locked); a scene calls it under its lock.

#include <CoreRT/MarkerManager.h>
#include <CoreRT/CoreExport.h>

#include <GlmBox/box3.h>

namespace CoreRT {

class CORE_EXPORT MarkerManagerBScan : public MarkerManager {
public:
    class CORE_EXPORT Placement {
    public:
        virtual ~Placement();
        // The view point (z = 0) of position t along the swath at `depth`
        // (metres); false when the view cannot place it (no data).
        virtual bool toView(double t, double depth, glm::dvec3& point) const = 0;
        // Position t along the swath and depth (metres) of a view point;
        // false when the view has no data there.
        virtual bool fromView(const glm::dvec3& point, double& t, double& depth) const = 0;
        // The part of the view the data covers (bounds included).
        virtual glm::box3 viewBox() const = 0;
        // Radius of a marker's circle, in view units.
        virtual double markerRadius() const = 0;
    };

    static constexpr double kEqualDistance = 0.0125;
    // Radius (world units) while the scan renderer places the markers.
    static constexpr double kScanRadius = 0.0125;

    explicit MarkerManagerBScan(Project* project, const Placement* placement = nullptr);
    ~MarkerManagerBScan() override;

    void setPlacement(const Placement* placement) { _placement = placement; }
    const Placement* placement() const { return _placement; }

    // False for a null scan, without a project, or for a point outside the
    // data or that cannot be converted, or when the coordinate converter has
    // no plan coordinates for it. Otherwise collects a marker at the
    // project's velocity on that channel and the current swath: T and depth
    // of the point, L the channel's cross-track position, and its easting
    // and northing.
    bool collectMarker(int channel, const glm::dvec3& world, Scan* scan) override;
    // Same channel, both on the current swath, and their view points less
    // than kEqualDistance apart.
    bool checkEqualMarkers(const Marker& a, const Marker& b, Scan* scan) override;
    // Each collected marker of the channel and the current swath as a
    // filled circle in the marker colour, alpha 0.25 over the data and 0.5
    // off it. Nothing, and no OpenGL state touched, for a null scan or
    // while no marker is collected.
    void draw(OpenGL::Renderer* renderer, int channel, Scan* scan) override;

private:
    bool toView(const Marker& marker, double velocity, Scan* scan, glm::dvec3& point) const;
    bool fromView(const glm::dvec3& point, Scan* scan, double& t, double& depth) const;
    glm::box3 viewBox(Scan* scan) const;
    int currentSwath() const;

    const Placement* _placement;
};

}  // namespace CoreRT
