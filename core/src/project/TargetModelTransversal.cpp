#include <CoreRT/TargetModelTransversal.h>

#include <CoreRT/Target.h>

#include <Framework/Objects/VCircle.h>

#include <cmath>

namespace CoreRT {

TargetModelTransversal::TargetModelTransversal(const Target* target, double t, int swath, double velocity,
                                               const Section& section)
    : TargetModel(target)
{
    if (!target || !section.toWorld)
        return;
    const uint8_t* rgb = target->color();
    const OpenGL::Color color(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 128.0f / 255.0f);
    const glm::box3& extent = section.boundingBox;
    const PropagationVelocity v(velocity);
    for (const Marker* marker : target->markers()) {
        if (marker->swath() != swath || !(std::fabs(marker->tCoord() - t) <= 1e-5))
            continue;
        double wx = 0.0;
        double wy = 0.0;
        if (!section.toWorld(marker->tCoord(), marker->lCoord(), marker->depth(v), wx, wy))
            continue;
        std::shared_ptr<VCircle> circle = VCircle::New(glm::dvec3(wx, wy, 0.0), 0.05);
        // The section is a plane: only x and y of its extent count.
        if (!extent.isEmpty(1e-8) && wx >= extent.min.x && wx <= extent.max.x && wy >= extent.min.y &&
            wy <= extent.max.y)
            circle->setColor(color);
        _circles.push_back(circle);
    }
}

TargetModelTransversal::~TargetModelTransversal() = default;

void TargetModelTransversal::draw(OpenGL::Renderer* renderer, int textSize, double, double) const
{
    if (!renderer)
        return;
    for (const auto& circle : _circles)
        drawLabelled(renderer, textSize, *circle);
}

glm::box3 TargetModelTransversal::boundingBox() const
{
    glm::box3 box;
    for (const auto& circle : _circles)
        box.extend(circle->boundingBox());
    return box;
}

}  // namespace CoreRT
