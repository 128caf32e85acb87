#include <CoreRT/LayerStore.h>

#include <QString>

#include <filesystem>
#include <iostream>
#include <system_error>

namespace CoreRT {

namespace {

// The import library's answer when the coordinate library beneath it cannot
// start from its folders.
const int kInitializationFailed = 2;

bool isFolder(const std::wstring& folder)
{
    std::error_code ec;
    return !folder.empty() &&
           std::filesystem::is_directory(std::filesystem::u8path(QString::fromStdWString(folder).toStdString()), ec);
}

}  // namespace

LayerStore::LayerStore() = default;

LayerStore::~LayerStore() = default;

bool LayerStore::init(const std::wstring& first, const std::wstring& second, const std::wstring& third,
                      const std::wstring&)
{
    const int code = isFolder(first) && isFolder(second) && isFolder(third) ? 0 : kInitializationFailed;
    if (code != 0) {
        std::cout << "Layer Store initialization failed. ErrorCode: " << code << std::endl;
        return false;
    }
    std::cout << "Layer Store initialized correctly. " << std::endl;
    return true;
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
