#include <CoreRT/LayerStore.h>

#include <LayerPort/LayerPort.h>
#include <LayerPort/Reader.h>
#include <LayerPort/Workspace.h>

#include <QString>

#include <iostream>

namespace CoreRT {

LayerStore::LayerStore() = default;

LayerStore::~LayerStore() = default;

bool LayerStore::init(const std::wstring& first, const std::wstring& second, const std::wstring& third,
                      const std::wstring& fourth)
{
    const LayerPort::ErrorCode code = LayerPort::initialize(first, second, third, fourth);
    if (code != LayerPort::Success) {
        std::cout << "Layer Store initialization failed. ErrorCode: " << code << std::endl;
        return false;
    }
    std::cout << "Layer Store initialized correctly. " << std::endl;
    return true;
}

int LayerStore::addLayer(const std::wstring& file, int projectEpsg, int layerEpsg, const std::wstring& located)
{
    LayerPort::Workspace workspace;
    int discarded = 0;
    const LayerPort::ErrorCode code =
        LayerPort::Reader::readFile(located.empty() ? file : located, workspace, projectEpsg, layerEpsg, &discarded);
    const std::string path = QString::fromStdWString(file).toStdString();
    if (code != LayerPort::Success) {
        std::cout << "Vector Layer " << path << " NOT loaded.\n"
                  << "   Error Code: " << code << "\n"
                  << "   Discarded features: " << discarded << std::endl;
        return -static_cast<int>(code);
    }
    std::cout << "Vector Layer " << path << " loaded. Discarded features: " << discarded << std::endl;
    return addLayer(std::make_shared<VectorLayer>(file, workspace, layerEpsg));
}

int LayerStore::addLayer(const std::shared_ptr<VectorLayer>& layer)
{
    if (!layer)
        return -1;
    const int32_t id = _nextId++;
    _layers[static_cast<uint32_t>(id)] = layer;
    return id;
}

std::shared_ptr<VectorLayer> LayerStore::layer(uint32_t id) const
{
    const auto it = _layers.find(id);
    return it == _layers.end() ? nullptr : it->second;
}

bool LayerStore::removeLayer(uint32_t id) { return _layers.erase(id) > 0; }

void LayerStore::draw(OpenGL::Renderer* renderer) const
{
    for (const auto& entry : _layers)
        entry.second->draw(renderer);
}

glm::box3 LayerStore::boundingBox() const
{
    glm::box3 box;
    for (const auto& entry : _layers)
        box.extend(entry.second->boudingBox());
    return box;
}

}  // namespace CoreRT
