#pragma once
// The markers of a T-scan view, the section across one antenna array at one
// position T of the current swath (TScanGL): drawing the collected markers
// that lie on the section, collecting a picked point as a marker on the
// nearest channel of the array, and telling whether two markers are one
// point of the section.
//
// A marker belongs to the view when it was taken on the project's current
// swath and its T lies within 1e-5 m of the section's position; it is drawn
// at (-L, -depth) as a circle of radius 0.05 (world units, metres) in the
// marker colour, a quarter opaque inside the section's drawn box and half
// opaque outside it. Depths are taken at the project's current velocity.
//
// The scan passed in must be a TScanGL (its position and array are what
// the view shows); with any other scan, a null scan or no project nothing
// is drawn or collected. The project is not owned. GUI thread only; the
// shared marker list is not locked.

#include <CoreRT/MarkerManager.h>
#include <CoreRT/CoreExport.h>

namespace CoreRT {

class CORE_EXPORT MarkerManagerTScan : public MarkerManager {
public:
    explicit MarkerManagerTScan(Project* project);
    ~MarkerManagerTScan() override;

    // A marker at the picked world point (z = 0) of the section: T the
    // section's position, L the cross-track position of the array's channel
    // nearest to -x (the first of equally near ones), depth -y. The channel
    // argument is not used. False, and nothing collected, when the point
    // lies outside the section's box, the array has no channel or the
    // position has no map coordinates.
    bool collectMarker(int channel, const glm::dvec3& world, Scan* scan) override;
    // Same channel, both on the current swath, and (L, depth) less than
    // 0.0125 m apart.
    bool checkEqualMarkers(const Marker& a, const Marker& b, Scan* scan) override;
    // The collected markers on the section (the channel is not used). With
    // no marker collected the OpenGL state is not touched.
    void draw(OpenGL::Renderer* renderer, int channel, Scan* scan) override;
};

}  // namespace CoreRT
