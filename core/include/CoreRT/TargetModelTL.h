#pragma once
// The model of a target in a channel's B-scan. It holds no shapes, so it
// draws nothing and its box is empty.

#include <CoreRT/TargetModel.h>
#include <CoreRT/CoreExport.h>

namespace CoreRT {

class Scan;

class CORE_EXPORT TargetModelTL : public TargetModel {
public:
    // Only the target is kept.
    TargetModelTL(const Target* target, int channel, int swath, double velocity, Scan* scan);
    ~TargetModelTL() override;

    void draw(OpenGL::Renderer* renderer, int textSize, double, double) const override;
    glm::box3 boundingBox() const override;

    const std::vector<std::shared_ptr<VObject>>& shapes() const { return _shapes; }

private:
    std::vector<std::shared_ptr<VObject>> _shapes;
};

}  // namespace CoreRT
