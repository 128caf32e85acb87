#include <CoreRT/TargetModel.h>

#include <CoreRT/Target.h>

#include "TargetText.h"

#include <Framework/Objects/VObject.h>
#include <Framework/OpenGL/Renderer.h>

#include <glm/vec2.hpp>

namespace CoreRT {

TargetModel::~TargetModel() = default;

void TargetModel::drawLabelled(OpenGL::Renderer* renderer, int textSize, const VObject& shape) const
{
    shape.draw(renderer);
    const glm::box3 box = shape.boundingBox();
    const glm::dvec3 anchor = box.isEmpty(1e-8) ? glm::dvec3(0.0) : box.center();
    renderer->addText(anchor, _target ? targetNameText(_target->name()) : std::string(), OpenGL::Color::white(), true,
                      nullptr, textSize, glm::dvec2(-0.5, 1.0));
}

}  // namespace CoreRT
