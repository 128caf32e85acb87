#include <CoreRT/VectorLayer.h>

#include <Framework/Objects/VCircle.h>
#include <Framework/Objects/VGroup.h>
#include <Framework/Objects/VPolyLine.h>
#include <Framework/Objects/VPolygon.h>
#include <LayerPort/Workspace.h>

#include <QString>

#include <optional>
#include <vector>

namespace CoreRT {

namespace {

const double kPointRadius = 0.025;

// The colour an entity's "Color" attribute gives its objects, if any. A
// field the feature leaves unset arrives as an empty text: no colour.
std::optional<OpenGL::Color> entityColor(const LayerPort::Entity& entity)
{
    const auto it = entity.attributes.find("Color");
    if (it == entity.attributes.end() || it->second.empty())
        return std::nullopt;
    const QString text = QString::fromStdWString(it->second);
    if (text.size() <= 5)
        return OpenGL::Color(0.0f, 0.0f, 1.0f, 1.0f);
    const auto channel = [&text](int at) { return static_cast<float>(text.mid(at, 2).toInt(nullptr, 16)) / 255.0f; };
    return OpenGL::Color(channel(0), channel(2), channel(4), 1.0f);
}

std::vector<glm::dvec3> entityPoints(const LayerPort::Entity& entity)
{
    std::vector<glm::dvec3> points;
    points.reserve(entity.points.size());
    for (const LayerPort::Point3d& p : entity.points)
        points.emplace_back(p.x, p.y, p.z);
    return points;
}

}  // namespace

VectorLayer::VectorLayer(const std::wstring& filename, int epsg)
    : _filename(filename), _epsg(epsg), _group(VGroup::New())
{
}

VectorLayer::VectorLayer(const std::wstring& filename, const LayerPort::Workspace& workspace, int epsg)
    : VectorLayer(filename, epsg)
{
    std::vector<std::pair<std::shared_ptr<VObject>, const LayerPort::Entity*>> made;
    for (const LayerPort::Entity* entity : workspace.getEntities(LayerPort::Entity::Point))
        for (const LayerPort::Point3d& p : entity->points)
            made.emplace_back(VCircle::New(glm::dvec3(p.x, p.y, p.z), kPointRadius), entity);
    for (const LayerPort::Entity* entity : workspace.getEntities(LayerPort::Entity::Line))
        made.emplace_back(VPolyLine::New(entityPoints(*entity)), entity);
    for (const LayerPort::Entity* entity : workspace.getEntities(LayerPort::Entity::Area))
        made.emplace_back(VPolygon::New(entityPoints(*entity)), entity);
    for (const auto& entry : made) {
        if (const std::optional<OpenGL::Color> color = entityColor(*entry.second))
            entry.first->setColor(*color);
        _group->addObject(entry.first);
    }
}

VectorLayer::~VectorLayer() = default;

void VectorLayer::draw(OpenGL::Renderer* renderer) const
{
    if (renderer && _enabled && _group->objectCount() > 0)
        _group->draw(renderer);
}

glm::box3 VectorLayer::boudingBox() const { return _group->boundingBox(); }

}  // namespace CoreRT
