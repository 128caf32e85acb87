#pragma once
// The model of a target in the plan view, in UTM coordinates (metres): a
// circle of radius 0.025 at (x, y, depth) of every marker, in the target's
// colour at half opacity with a black border of 2 pixels, and with two or
// more markers a polyline through them in list order (the target's colour,
// opaque, pen 4 pixels, black border of 2).

#include <CoreRT/TargetModel.h>
#include <CoreRT/CoreExport.h>

class VCircle;
class VPolyLine;

namespace CoreRT {

class CORE_EXPORT TargetModelUTM : public TargetModel {
public:
    explicit TargetModelUTM(const Target* target);
    ~TargetModelUTM() override;

    // The polyline first (unlabelled), then each circle with its label.
    void draw(OpenGL::Renderer* renderer, int textSize, double, double) const override;
    glm::box3 boundingBox() const override;

    // Null with fewer than two markers.
    const std::shared_ptr<VPolyLine>& polyLine() const { return _polyLine; }
    const std::vector<std::shared_ptr<VCircle>>& circles() const { return _circles; }

private:
    std::shared_ptr<VPolyLine> _polyLine;
    std::vector<std::shared_ptr<VCircle>> _circles;
};

}  // namespace CoreRT
