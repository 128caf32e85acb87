#pragma once
// The model of a target in a T-scan, the cross-section of the antenna array
// at one position t along the swath: a circle of radius 0.05 (world units of
// the section) for every marker on the swath whose T coordinate is within
// 1e-5 m of t, placed at the marker's L coordinate and its depth at the
// given velocity (m/s). Circles inside the section's drawn extent take the
// target's colour at half opacity (alpha 128/255); the others keep the
// framework's default colour.
//
// The section is described by what the T-scan renderer tells: how T, L and
// depth map to its world plane (Scan::convertTLCoordToWorld) and the extent
// it drew (Scan::getBoundingBox).

#include <CoreRT/TargetModel.h>
#include <CoreRT/CoreExport.h>

#include <functional>

class VCircle;

namespace CoreRT {

class Scan;

class CORE_EXPORT TargetModelTransversal : public TargetModel {
public:
    struct Section {
        // T, L, depth (metres) to the world x and y of the section; false
        // when the point has no place on it (the marker is then left out).
        std::function<bool(double t, double l, double depth, double& wx, double& wy)> toWorld;
        // The world extent the renderer drew (x and y are compared).
        glm::box3 boundingBox;
    };

    // The section of a scan renderer: its conversion and its box. It refers
    // to the scan, which must outlive it; a null scan gives a section on
    // which nothing has a place.
    static Section sectionOf(Scan* scan);

    TargetModelTransversal(const Target* target, double t, int swath, double velocity, const Section& section);
    TargetModelTransversal(const Target* target, double t, int swath, double velocity, Scan* scan);
    ~TargetModelTransversal() override;

    void draw(OpenGL::Renderer* renderer, int textSize, double, double) const override;
    glm::box3 boundingBox() const override;

    const std::vector<std::shared_ptr<VCircle>>& circles() const { return _circles; }

private:
    std::vector<std::shared_ptr<VCircle>> _circles;
};

}  // namespace CoreRT
