#include <CoreRT/VectorLayer.h>

#include <Framework/Objects/VGroup.h>

namespace CoreRT {

VectorLayer::VectorLayer(const std::wstring& filename, int epsg)
    : _filename(filename), _epsg(epsg), _group(VGroup::New())
{
}

VectorLayer::~VectorLayer() = default;

void VectorLayer::draw(OpenGL::Renderer* renderer) const
{
    if (renderer && _enabled && _group->objectCount() > 0)
        _group->draw(renderer);
}

glm::box3 VectorLayer::boudingBox() const { return _group->boundingBox(); }

}  // namespace CoreRT
