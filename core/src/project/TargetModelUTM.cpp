#include <CoreRT/TargetModelUTM.h>

#include <CoreRT/Target.h>

#include <Framework/Objects/VCircle.h>
#include <Framework/Objects/VPolyLine.h>

namespace CoreRT {

TargetModelUTM::TargetModelUTM(const Target* target) : TargetModel(target)
{
    if (!target)
        return;
    const uint8_t* rgb = target->color();
    const OpenGL::Color color(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);

    VStyle circleStyle;
    circleStyle.setBaseColor(color.withAlpha(0.5f));
    circleStyle.setBorderColor(OpenGL::Color::black());
    circleStyle.setBorderSize(2.0f);

    std::vector<glm::dvec3> points;
    for (const Marker* marker : target->markers()) {
        const glm::dvec3 centre(marker->x(), marker->y(), marker->depth());
        std::shared_ptr<VCircle> circle = VCircle::New(centre, 0.025);
        circle->setStyle(circleStyle);
        _circles.push_back(circle);
        points.push_back(centre);
    }
    if (points.size() > 1) {
        VStyle lineStyle;
        lineStyle.setBaseColor(color);
        lineStyle.setBorderColor(OpenGL::Color::black());
        lineStyle.setBorderSize(2.0f);
        lineStyle.setPenSize(4.0f);
        _polyLine = VPolyLine::New(points);
        _polyLine->setStyle(lineStyle);
    }
}

TargetModelUTM::~TargetModelUTM() = default;

void TargetModelUTM::draw(OpenGL::Renderer* renderer, int textSize, double, double) const
{
    if (!renderer)
        return;
    if (_polyLine)
        _polyLine->draw(renderer);
    for (const auto& circle : _circles)
        drawLabelled(renderer, textSize, *circle);
}

glm::box3 TargetModelUTM::boundingBox() const
{
    glm::box3 box;
    if (_polyLine)
        box.extend(_polyLine->boundingBox());
    for (const auto& circle : _circles)
        box.extend(circle->boundingBox());
    return box;
}

}  // namespace CoreRT
