#include <CoreRT/TargetModelTL.h>

#include <Framework/Objects/VObject.h>

namespace CoreRT {

TargetModelTL::TargetModelTL(const Target* target, int, int, double, Scan*) : TargetModel(target) {}

TargetModelTL::~TargetModelTL() = default;

void TargetModelTL::draw(OpenGL::Renderer* renderer, int textSize, double, double) const
{
    if (!renderer)
        return;
    for (const auto& shape : _shapes)
        drawLabelled(renderer, textSize, *shape);
}

glm::box3 TargetModelTL::boundingBox() const
{
    glm::box3 box;
    for (const auto& shape : _shapes)
        box.extend(shape->boundingBox());
    return box;
}

}  // namespace CoreRT
